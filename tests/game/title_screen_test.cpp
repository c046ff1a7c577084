#include "game/title_screen.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/testing/screen_text.h"
#include "platform/testing/test_back_end.h"

namespace game {
namespace {

using platform::testing::LoggedTone;

std::string repeat(std::string_view text, int times) {
    std::string out;
    for (int i = 0; i < times; ++i) {
        out += text;
    }
    return out;
}

const std::string kDisclaimer = "No beans nor spleens are harmed during the playing of this game.";
const std::string kTitleLine = "  K A Z O O T R O N" + std::string(41, ' ');

// The frame alone, as UTF-8 glyph rows 1 to 22.
std::vector<std::string> frameGlyphRows() {
    const std::string fullBar = repeat("█", 80);
    const std::string sideLine = "██" + std::string(76, ' ') + "██";
    std::vector<std::string> rows(22, sideLine);
    rows[0] = rows[4] = rows[21] = fullBar;
    return rows;
}

// Rows 1 to 24 of glyphs: the frame, the title on row 3 from column 10, and the disclaimer
// on row 7 from column 9 if it has been written yet.
std::string expectedGlyphs(bool withDisclaimer) {
    std::vector<std::string> rows = frameGlyphRows();
    rows[2] = "██" + std::string(7, ' ') + kTitleLine + std::string(9, ' ') + "██";
    if (withDisclaimer) {
        rows[6] = "██" + std::string(6, ' ') + kDisclaimer + std::string(6, ' ') + "██";
    }
    std::string out;
    for (const std::string& row : rows) {
        out += row + "\n";
    }
    out += std::string(80, ' ') + "\n" + std::string(80, ' ') + "\n";
    return out;
}

// Rows 1 to 22 of foregrounds: magenta (5) frame and blanks, yellow (e) for the texts. Appended
// in place: GCC 12 optimising at link time takes a sum of temporary strings for an overflow.
std::string expectedForegrounds(bool withDisclaimer) {
    const std::string magentaRow(80, '5');
    std::string out;
    for (int row = 1; row <= 22; ++row) {
        if (row == 3) {
            out.append(9, '5').append(60, 'e').append(11, '5');
        } else if (row == 7 && withDisclaimer) {
            out.append(8, '5').append(64, 'e').append(8, '5');
        } else {
            out += magentaRow;
        }
        out += "\n";
    }
    return out;
}

// C o2, C o3, B G A B o2, C o3, an eighth rest, C o1: each sixteenth at tempo 200 is 30
// sub-ticks, 26 sounding and 3 silent; the rest is 60.
std::vector<LoggedTone> expectedTune() {
    std::vector<LoggedTone> tones;
    std::int64_t start = 0;
    auto note = [&](int frequencyHz) {
        tones.push_back({frequencyHz, start, 26});
        tones.push_back({0, start + 26, 3});
        start += 29;
    };
    for (const int frequencyHz : {262, 523, 494, 392, 440, 494, 523}) {
        note(frequencyHz);
    }
    tones.push_back({0, start, 60});
    start += 60;
    note(131);
    return tones;
}
constexpr std::int64_t kTuneSubTicks = 7 * 29 + 60 + 29;

class TitleScreenTest : public ::testing::Test {
  protected:
    const platform::ScreenModel& screen() const { return backEnd.console.screen(); }
    std::int64_t nowSubTicks() { return backEnd.clock.now() / platform::kNanosecondsPerSubTick; }

    platform::testing::TestBackEnd backEnd;
    Context context{backEnd.console, {}};
};

TEST_F(TitleScreenTest, WholeScreenCellByCell) {
    showTitle(context);
    EXPECT_EQ(platform::testing::glyphRows(screen()), expectedGlyphs(true));
    EXPECT_EQ(platform::testing::foregroundRows(screen(), 1, 22), expectedForegrounds(true));
    EXPECT_EQ(platform::testing::backgroundRows(screen()), repeat(std::string(80, '0') + "\n", 24));
    EXPECT_EQ(platform::testing::glyphsAt(screen(), 3, 12, 17), "K A Z O O T R O N");
}

TEST_F(TitleScreenTest, LeavesTheCursorBelowTheDisclaimerInYellow) {
    showTitle(context);
    EXPECT_EQ(screen().cursorRow(), 8);
    EXPECT_EQ(screen().cursorColumn(), 1);
    EXPECT_EQ(screen().foreground(), 14);
    EXPECT_EQ(screen().background(), 0);
    EXPECT_EQ(context.state, GameState{}) << "the title uses no game state";
}

TEST_F(TitleScreenTest, TunePlaysToItsEndBeforeTheDisclaimer) {
    showTitle(context);
    EXPECT_EQ(backEnd.toneLog.tones(), expectedTune());
    // The screen was shown once, for the wait on the tune: frame and title, no disclaimer.
    EXPECT_EQ(backEnd.terminal.presentCount(), 1);
    EXPECT_EQ(platform::testing::glyphRows(backEnd.terminal.lastPresented()),
              expectedGlyphs(false));
    EXPECT_EQ(platform::testing::foregroundRows(backEnd.terminal.lastPresented(), 1, 22),
              expectedForegrounds(false));
    // Back just as the last note ends, and no later: a scroll would have been held on the
    // display and shown up here too.
    EXPECT_EQ(nowSubTicks(), kTuneSubTicks);
    EXPECT_EQ(backEnd.terminal.keysTaken(), 0) << "no key is awaited";
}

TEST_F(TitleScreenTest, AfterABattleEverythingOfTheLastScreenIsGoneAndTheTuneIsTheSame) {
    // A finished game leaves a full screen in other colours, and a show's tune may leave the
    // music in the background at another octave, length and tempo.
    backEnd.console.setColour(12, 0);
    for (int row = 1; row <= 24; ++row) {
        backEnd.console.moveCursor(row, 1);
        backEnd.console.printText(std::string(80, static_cast<char>(177)));
    }
    backEnd.console.setColour(20, 0);
    backEnd.console.playTune("MB o5 l2 t60");
    const std::int64_t start = nowSubTicks();

    showTitle(context);

    EXPECT_EQ(platform::testing::glyphRows(screen()), expectedGlyphs(true));
    EXPECT_EQ(platform::testing::foregroundRows(screen(), 1, 22), expectedForegrounds(true));
    EXPECT_EQ(backEnd.toneLog.tones(), expectedTune());
    EXPECT_EQ(nowSubTicks() - start, kTuneSubTicks);
}

}  // namespace
}  // namespace game
