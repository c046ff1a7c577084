#pragma once

// Names for the cases of parameterised suites, so that each test is known by what it checks
// (Values/RoundHalfEvenTest.NearestWithHalvesToTheEvenNeighbour/2_5_to_2) and the same commit
// always lists the same names.

#include <gtest/gtest.h>

#include <cctype>
#include <string>
#include <string_view>

namespace testsupport {

// A description made into a test name: letters and digits stay, "->" becomes "to", a minus
// sign "minus", escape "Esc", and every other run of characters one underscore.
inline std::string caseName(std::string_view description) {
    std::string name;
    auto separate = [&] {
        if (!name.empty() && name.back() != '_') {
            name += '_';
        }
    };
    for (std::size_t index = 0; index < description.size(); ++index) {
        const unsigned char c = static_cast<unsigned char>(description[index]);
        if (std::isalnum(c)) {
            name += static_cast<char>(c);
        } else if (description.substr(index, 2) == "->") {
            separate();
            name += "to_";
            ++index;
        } else if (c == '-') {
            separate();
            name += "minus";
        } else if (c == 0x1b) {
            separate();
            name += "Esc";
        } else {
            separate();
        }
    }
    while (!name.empty() && name.back() == '_') {
        name.pop_back();
    }
    return name.empty() ? "Empty" : name;
}

// Names each case by what PrintTo writes for its parameter.
struct NamedByPrintTo {
    template <typename Parameter>
    std::string operator()(const ::testing::TestParamInfo<Parameter>& info) const {
        return caseName(::testing::PrintToString(info.param));
    }
};

}  // namespace testsupport
