#include "platform/base/printable.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace platform {
namespace {

struct PrintableCase {
    std::string name;
    std::string text;
    std::string shown;
};

// The table the page's status line is checked against too (tests/editions/web/printable.test.mjs).
std::vector<PrintableCase> sharedCases() {
    // Named by the build, not by __FILE__, which a distribution's build maps to a relative path
    // (-ffile-prefix-map) that the test, run in the build directory, would not find.
    const std::filesystem::path path = KAZOOTRON_PRINTABLE_CASES;
    std::ifstream file(path);
    std::vector<std::string> lines;
    for (std::string line; std::getline(file, line);) {
        if (!line.empty() && line[0] != '#') {
            lines.push_back(line);
        }
    }
    std::vector<PrintableCase> cases;
    for (std::size_t i = 0; i + 2 < lines.size(); i += 3) {
        std::string text;
        for (std::size_t at = 0; at < lines[i + 1].size(); at += 3) {
            text += static_cast<char>(std::stoi(lines[i + 1].substr(at, 2), nullptr, 16));
        }
        cases.push_back({lines[i], text, lines[i + 2]});
    }
    return cases;
}

TEST(PrintableTest, ShowsEachSharedCaseAsTheTableSays) {
    const std::vector<PrintableCase> cases = sharedCases();
    ASSERT_GE(cases.size(), 10u) << "the table of cases was not read";
    for (const PrintableCase& c : cases) {
        EXPECT_EQ(printable(c.text), c.shown) << c.name;
    }
}

// Raw bytes, which the page never sees (its text is decoded before it is shown): a byte from
// 0x80 to 0x9F that is no part of a UTF-8 character is a C1 control to a terminal reading
// Latin-1, and is escaped; every other byte of a broken character goes through as it is, and a
// whole character's continuation bytes are never taken for stray ones.
TEST(PrintableTest, EscapesTheRawC1BytesOfBrokenUtf8AndNothingElse) {
    const std::vector<PrintableCase> cases = {
        {"a raw control sequence introducer",
         "\x9B"
         "31m",
         "\\x9B31m"},
        {"the first and last raw C1 bytes", "a\x80z\x9F", "a\\x80z\\x9F"},
        {"a lead byte with nothing after it", "a\xC2", "a\xC2"},
        {"a lead byte before a C1 control", "\xC2\xC2\x85", "\xC2\\xC2\\x85"},
        {"a character cut short before its last byte", "\xE2\x80", "\xE2\\x80"},
        {"a cut character before an override", "\xE2\x80\xE2\x80\xAE", "\xE2\\x80\\xE2\\x80\\xAE"},
        {"a stray continuation byte above the C1 controls", "\xA0\xBF", "\xA0\xBF"},
        {"an overlong NUL", "\xC0\x80", "\xC0\\x80"},
        {"a surrogate", "\xED\xA0\x80", "\xED\xA0\\x80"},
        {"past U+10FFFF", "\xF4\x90\x80\x80", "\xF4\\x90\\x80\\x80"},
        {"a four-byte character cut short", "\xF0\x9F\x98", "\xF0\\x9F\\x98"},
    };
    for (const PrintableCase& c : cases) {
        EXPECT_EQ(printable(c.text), c.shown) << c.name;
        EXPECT_EQ(holdsControls(c.text), c.shown != c.text) << c.name;
    }
}

}  // namespace
}  // namespace platform
