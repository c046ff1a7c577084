// The page asks the game whether its address plays a game, and which: an address with no game's
// field is a page to play a new game on, while one with the field, however damaged, is a link
// for the reader to judge. A link the game makes gives back its code from any page address.

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "recording/game_code.h"
#include "support/case_names.h"

namespace {

struct LinkCase {
    const char* name;
    const char* address;
    std::optional<std::string> code;
};

class GameCodeInLink : public testing::TestWithParam<LinkCase> {};

TEST_P(GameCodeInLink, IsTheGameFieldOfTheFragmentOrNone) {
    EXPECT_EQ(platform::gameCodeInLink(GetParam().address), GetParam().code)
        << "the address " << GetParam().address;
}

INSTANTIATE_TEST_SUITE_P(
    Addresses, GameCodeInLink,
    testing::Values(
        LinkCase{"no fragment", "https://example.org/k/", std::nullopt},
        LinkCase{"a replay's address", "https://example.org/k/?replay=game.kzr", std::nullopt},
        LinkCase{"an empty fragment", "https://example.org/k/#", std::nullopt},
        LinkCase{"another fragment", "https://example.org/k/#top", std::nullopt},
        LinkCase{"a field that only ends in game", "https://e.org/#endgame=kz1.AB", std::nullopt},
        LinkCase{"a game", "https://example.org/k/#game=kz1.AAAA", "kz1.AAAA"},
        LinkCase{"a game among fields", "https://e.org/k/index.html#mute&game=kz1.AB&x=1",
                 "kz1.AB"},
        LinkCase{"the first of two games", "https://e.org/#game=kz1.A&game=kz1.B", "kz1.A"},
        LinkCase{"an empty game", "https://e.org/#game=", ""},
        LinkCase{"a game with a second hash", "https://e.org/#game=kz1.AB#CD&x", "kz1.AB#CD"},
        LinkCase{"escapes as a browser writes them", "https://e.org/#game=kz1.%3Cimg%20src%3E",
                 "kz1.<img src>"},
        LinkCase{"escapes in either case", "https://e.org/#game=kz1%2EAB%2d", "kz1.AB-"},
        LinkCase{"a percent that names no byte", "https://e.org/#game=kz1.AB%zz%2", "kz1.AB%zz%2"},
        LinkCase{"a page opened from disk", "file:///home/bob/kazootron.html#game=kz1.AB",
                 "kz1.AB"}),
    [](const auto& named) { return testsupport::caseName(named.param.name); });

TEST(GameLink, PlaysItsCodeFromAnyPageAddress) {
    const std::string code = "kz1.AbC-_9";
    for (const char* address :
         {"https://example.org/k/", "https://example.org/k/index.html?x=1",
          "https://example.org/k/#game=kz1.old", "https://example.org/k/#mute&game=kz1.old",
          "file:///home/bob/kazootron.html"}) {
        const std::string link = platform::gameLink(address, code);
        EXPECT_EQ(platform::gameCodeInLink(link), code) << "the link " << link;
        EXPECT_EQ(platform::gameCodeIn(link), code) << "the link " << link;
        EXPECT_EQ(link.substr(link.find('#')), "#game=" + code) << "the link " << link;
    }
}

}  // namespace
