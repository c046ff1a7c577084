/*
 * Plays the vampirism superpower show and checks where the bean ends, what it leaves behind and
 * how it sounds. The tests look at a show in two ways: as a finished run with its last screen and
 * list of tones, or as a series of screens recorded one per tone. The tones fall into two
 * stretches, first the glide and then a sound and a rest for each note of the tune, so kGlideTones
 * is also the index of the tune's first tone. Each test plays the show afresh and shares only the
 * constants.
 */
#include <map>
#include <string>
#include <vector>

#include "game/figures.h"
#include "support/show_test.h"

namespace shows {
namespace {

constexpr int kBlinkingRed = blinking(kRed);
constexpr int kBlinkingLightGrey = blinking(kWhite);
// One tone for each counter from 100 to 530, both ends included: 530 - 100 + 1 = 431. A tenth of
// the counter, rounded, is the column the bean is drawn in.
constexpr int kGlideTones = 431;

// Each drawing one column further right covers the one before except for the first cell of each
// line. Columns 10 to 52 therefore leave 43 cells in a row, and column 53 adds none, because the
// bean stops there in another colour.
TEST(VampirismShowTest, TheGlideLeavesABlinkingTrailOfEveryLinesFirstCell) {
    const testsupport::ShowRun run =
        testsupport::runShow(playBeanSuperpower<Superpower::vampirism>);
    struct Trail {
        int row;
        std::uint8_t code;
        int firstColumn;
        int lastColumn;
    };
    // Row 11 is the bean's widest line and starts two columns left of the others, so its trail
    // runs from 8 to 50 instead of 10 to 52. Both spans hold 43 cells.
    const std::vector<Trail> trails = {
        {9, 220, 10, 52}, {10, 219, 10, 52}, {11, 220, 8, 50}, {12, 223, 10, 52}, {13, 220, 10, 52},
    };
    for (const Trail& trail : trails) {
        const int cells = trail.lastColumn - trail.firstColumn + 1;
        EXPECT_EQ(testsupport::countCells(run.screen, trail.row, trail.firstColumn,
                                          trail.lastColumn, trail.code, kBlinkingLightGrey),
                  cells)
            << "row " << trail.row << "\n"
            << describe(run.screen);
    }
    // The fangs are covered frame by frame: none is left blinking.
    for (int row = 1; row <= 24; ++row) {
        EXPECT_EQ(testsupport::countCells(run.screen, row, 1, 80, 219, kBlinkingRed), 0)
            << "row " << row;
    }
}

TEST(VampirismShowTest, TheBeanStopsBrightWhiteWithSteadyRedFangsOverHarry) {
    const testsupport::ShowRun run =
        testsupport::runShow(playBeanSuperpower<Superpower::vampirism>);
    const platform::ScreenModel& screen = run.screen;
    const auto bean = game::beanFigureLines(53);
    for (const game::FigureLine& line : bean) {
        for (int offset = 0; offset < static_cast<int>(line.text.size()); ++offset) {
            const int column = line.column + offset;
            // The fangs stand 2 and 4 columns right of the figure's own column: 53 + 2 = 55 and 53
            // + 4 = 57.
            const bool fang = line.row == 11 && (column == 55 || column == 57);
            EXPECT_EQ(screen.cell(line.row, column).code,
                      static_cast<std::uint8_t>(line.text[offset]))
                << "row " << line.row << ", column " << column << "\n"
                << describe(screen);
            EXPECT_EQ(screen.cell(line.row, column).foreground, fang ? kRed : kBrightWhite)
                << "row " << line.row << ", column " << column;
        }
    }
    // Harry is not redrawn: what the bean does not cover of him is still his.
    EXPECT_EQ(glyphsAt(screen, 9, 60, 8), "█▀▀█▀▀█▄");
    // The bean's row 11 is 11 cells wide, from column 51 to 61, so Harry shows from 62 there. Row
    // 9 of the bean ends at column 59, which leaves him visible from 60.
    EXPECT_EQ(glyphsAt(screen, 11, 62, 9), "███▄▄▄▄▄█");
    EXPECT_EQ(glyphsAt(screen, 13, 60, 8), "███████▄");
    for (const auto& [row, column] : {std::pair{9, 60}, {11, 62}, {11, 70}, {13, 60}, {7, 60}}) {
        EXPECT_EQ(screen.cell(row, column).foreground, kHarryColour)
            << "row " << row << ", column " << column;
    }
}

TEST(VampirismShowTest, EachColumnOfTheGlideLastsAsManyFramesAsRoundToIt) {
    const auto frames = testsupport::recordToneFrames(playBeanSuperpower<Superpower::vampirism>);
    // At least, not exactly, since the tune's tones follow in the same recording. It has to stop
    // the test, because the loop below indexes the frames up to 430.
    ASSERT_GE(static_cast<int>(frames.size()), kGlideTones);

    std::map<int, int> framesAtColumn;
    for (int frame = 0; frame < kGlideTones; ++frame) {
        const platform::ScreenModel& screen = frames[frame].screen;
        std::vector<int> fangColumns;
        for (int column = 1; column <= 80; ++column) {
            if (screen.cell(11, column).foreground == kBlinkingRed) {
                fangColumns.push_back(column);
            }
        }
        // Exactly two also means that the fangs of the previous column are covered already. The
        // lines below index both elements.
        ASSERT_EQ(fangColumns.size(), 2u) << "frame " << frame + 1 << "\n" << describe(screen);
        // The left fang gives the bean's place: fangs in columns 12 and 14 mean the bean is at
        // column 10.
        const int anchorColumn = fangColumns[0] - 2;
        ASSERT_EQ(fangColumns[1], anchorColumn + 4) << "frame " << frame + 1;
        EXPECT_EQ(glyphsAt(screen, 9, anchorColumn, 7), "▄█▀█▀█▄") << "frame " << frame + 1;
        EXPECT_EQ(glyphsAt(screen, 11, anchorColumn - 2, 11), "▄▀███████▀▄")
            << "frame " << frame + 1;
        ++framesAtColumn[anchorColumn];
    }
    // Column 10 gets counters 100 to 105, since 10.5 rounds to the even 10. Column 53 gets only
    // 526 to 530, since 52.5 goes to 52.
    EXPECT_EQ(framesAtColumn[10], 6);
    EXPECT_EQ(framesAtColumn[53], 5);
    for (int column = 11; column <= 52; ++column) {
        // An even column takes the halves on both sides: 12 gets counters 115 to 125, 11 frames,
        // which leaves 106 to 114, 9 frames, for column 11.
        EXPECT_EQ(framesAtColumn[column], column % 2 == 0 ? 11 : 9) << "column " << column;
    }
}

TEST(VampirismShowTest, TheBuzzRisesFromThirtySevenToEightyHertz) {
    const testsupport::ShowRun run =
        testsupport::runShow(playBeanSuperpower<Superpower::vampirism>);
    ASSERT_GE(static_cast<int>(run.tones.size()), kGlideTones);
    struct BuzzCase {
        int counter;
        int frequencyHz;
    };
    // The 27 is odd, so the halves at counters ending in 5 round away from the column + 27.
    const std::vector<BuzzCase> cases = {{100, 37}, {104, 37}, {105, 38}, {106, 38}, {115, 38},
                                         {116, 39}, {125, 40}, {524, 79}, {525, 80}, {530, 80}};
    for (const BuzzCase& buzz : cases) {
        // The counter starts at 100, so counter 525 is tone 425: 52.5 + 27 = 79.5, which rounds to
        // the even 80.
        const auto& tone = run.tones[buzz.counter - 100];
        EXPECT_EQ(tone.frequencyHz, buzz.frequencyHz) << "counter " << buzz.counter;
        EXPECT_EQ(tone.durationSubTicks, 2) << "counter " << buzz.counter;
    }
}

TEST(VampirismShowTest, TheTuneFollowsTheGlideNoteForNote) {
    const testsupport::ShowRun run =
        testsupport::runShow(playBeanSuperpower<Superpower::vampirism>);
    // Octave 2 C, E flat and D, then the B of octave 1; each eighth at tempo 200 lasts 60
    // sub-ticks: 52 of sound, 7 of silence.
    const std::vector<int> notesHz = {262, 262, 262, 262, 262, 262, 311,
                                      294, 294, 262, 262, 247, 262};
    // 431 + 2 * 13 = 457 tones, with nothing sounding after the last rest.
    ASSERT_EQ(run.tones.size(), kGlideTones + 2 * notesHz.size());
    for (std::size_t note = 0; note < notesHz.size(); ++note) {
        // Sounds and rests alternate from tone 431 on: the third note is tone 435 and its rest
        // 436.
        const auto& sounding = run.tones[kGlideTones + 2 * note];
        const auto& rest = run.tones[kGlideTones + 2 * note + 1];
        EXPECT_EQ(sounding.frequencyHz, notesHz[note]) << "note " << note + 1;
        EXPECT_EQ(sounding.durationSubTicks, 52) << "note " << note + 1;
        EXPECT_EQ(rest.frequencyHz, 0) << "note " << note + 1;
        EXPECT_EQ(rest.durationSubTicks, 7) << "note " << note + 1;
    }
    // The show waits for the tune to end before it hands the turn on.
    const auto& last = run.tones.back();
    // The closing rest counts as part of the tune, so the show may neither cut it short nor wait
    // beyond it.
    EXPECT_EQ(run.elapsedSubTicks, last.startSubTicks + last.durationSubTicks);
}

}  // namespace
}  // namespace shows
