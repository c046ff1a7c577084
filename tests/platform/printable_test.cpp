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

// The table the page's status line is checked against too (tests/web/printable.test.mjs).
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

// Broken UTF-8, which the page never sees (its text is decoded before it is shown): a byte that
// only begins a control or a mark goes through as it is, as any other byte does.
TEST(PrintableTest, LeavesTheBytesOfABrokenCharacterAsTheyAre) {
    EXPECT_EQ(printable("a\xC2"), "a\xC2");
    EXPECT_EQ(printable("\xC2\xC2\x85"), "\xC2\\xC2\\x85");
    EXPECT_EQ(printable("\xE2\x80"), "\xE2\x80");
    EXPECT_EQ(printable("\xE2\x80\xE2\x80\xAE"), "\xE2\x80\\xE2\\x80\\xAE");
}

}  // namespace
}  // namespace platform
