/*
 * Runs the console's line input against a test terminal and checks both the answer it returns and
 * what is left on the screen. Keys are queued on the terminal first, or supplied by a player
 * function at each wait, and then readLine() shows the prompt, echoes, edits and returns at Enter.
 * A queued line must therefore end with Enter. Rows and columns count from 1, and the prompt takes
 * up the given text and "? ".
 */
#include "platform/keys/line_input.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/keys/key_decoder.h"
#include "platform/testing/screen_text.h"
#include "platform/testing/test_back_end.h"

namespace platform {
namespace {

using platform::testing::textAt;

// The code page 437 text of a row from a column.
class ReadLineTest : public ::testing::Test {
  protected:
    // Queues keys as they are, with no Enter added; typeLine() is for whole lines.
    void pressKeys(std::initializer_list<Key> keys) {
        for (const Key& key : keys) {
            backEnd.terminal.pressKey(key);
        }
    }
    const ScreenModel& screen() const { return backEnd.console.screen(); }

    testing::TestBackEnd backEnd;
    // Refers into backEnd, so it must be declared after it: members are initialised in the order
    // of their declaration.
    Console& console = backEnd.console;
};

// The prompt fills columns 5 to 10, so the echo starts in column 11 with its two spaces; only the
// returned answer is trimmed. The seven characters and Enter make the eight screens shown.
TEST_F(ReadLineTest, PromptEchoAndTrimmedAnswerThenTheNextRow) {
    console.moveCursor(10, 5);
    backEnd.terminal.typeLine("  Bob  ");
    EXPECT_EQ(console.readLine("Name"), "Bob");
    EXPECT_EQ(textAt(screen(), 10, 1, 20), "    Name?   Bob     ");
    EXPECT_EQ(screen().cursorRow(), 11);
    EXPECT_EQ(screen().cursorColumn(), 1);
    // The player saw the whole echo before pressing Enter.
    EXPECT_EQ(textAt(backEnd.terminal.lastPresented(), 10, 5, 15), "Name?   Bob    ");
    EXPECT_EQ(backEnd.terminal.presentCount(), 8) << "shown before each of the eight keys";
}

// The first Backspace finds an empty line and must leave the prompt's last space alone.
TEST_F(ReadLineTest, BackspaceTakesBackTheLastCharacterButNeverThePrompt) {
    console.moveCursor(10, 1);
    pressKeys({kBackspaceKey, "B", "x", kBackspaceKey, "o", "b", "b", kBackspaceKey, kEnterKey});
    EXPECT_EQ(console.readLine("Name"), "Bob");
    EXPECT_EQ(textAt(screen(), 10, 1, 12), "Name? Bob   ");
}

// "a" to "e" fill columns 76 to 80 and "f" starts row 11. The two Backspaces remove "f" and "e",
// going back up a row, so "X" lands in column 80 and "Y" wraps again.
TEST_F(ReadLineTest, BackspaceStepsBackOverTheEdgeOfAWrappedEcho) {
    // "Name? " ends in column 75; the sixth typed character wraps onto the next row.
    console.moveCursor(10, 70);
    pressKeys({"a", "b", "c", "d", "e", "f", kBackspaceKey, kBackspaceKey, "X", "Y", kEnterKey});
    EXPECT_EQ(console.readLine("Name"), "abcdXY");
    EXPECT_EQ(textAt(screen(), 10, 70, 11), "Name? abcdX");
    EXPECT_EQ(textAt(screen(), 11, 1, 2), "Y ");
    EXPECT_EQ(screen().cursorRow(), 12);
}

// A comma separates items and one is wanted, so nothing of "a,b" is kept. The refusal takes row 11
// and the new prompt row 12.
TEST_F(ReadLineTest, TwoItemsAreRefusedAndThePromptIsShownAgain) {
    console.moveCursor(10, 1);
    backEnd.terminal.typeLine("a,b");
    backEnd.terminal.typeLine("c");
    EXPECT_EQ(console.readLine("Colour"), "c");
    EXPECT_EQ(textAt(screen(), 10, 1, 12), "Colour? a,b ");
    EXPECT_EQ(textAt(screen(), 11, 1, 16), "Redo from start ");
    EXPECT_EQ(textAt(screen(), 12, 1, 10), "Colour? c ");
    EXPECT_EQ(screen().cursorRow(), 13);
    EXPECT_EQ(screen().cursorColumn(), 1);
}

TEST_F(ReadLineTest, EmptyLineIsAnEmptyAnswer) {
    backEnd.terminal.typeLine("   ");
    EXPECT_EQ(console.readLine(""), "");
    EXPECT_EQ(textAt(screen(), 1, 1, 2), "? ");
}

// Row 24 is the last of the text area: the line moves up to row 23 and the cursor stays on a blank
// row 24.
TEST_F(ReadLineTest, EnterOnTheLastRowScrollsTheTextArea) {
    console.moveCursor(24, 1);
    backEnd.terminal.typeLine("x");
    EXPECT_EQ(console.readLine("Go"), "x");
    EXPECT_EQ(textAt(screen(), 23, 1, 5), "Go? x");
    EXPECT_EQ(textAt(screen(), 24, 1, 5), "     ");
    EXPECT_EQ(screen().cursorRow(), 24);
    EXPECT_EQ(screen().cursorColumn(), 1);
}

TEST_F(ReadLineTest, TheCaretShowsWhileTheLineWaitsForKeysAndOnlyThen) {
    int waits = 0;
    backEnd.terminal.setPlayer([&](const ScreenModel& shown) -> std::optional<Key> {
        EXPECT_TRUE(shown.caretShown()) << "wait " << waits;
        // The first two waits get "a" and the third gets Enter, which makes exactly three waits.
        return ++waits < 3 ? Key("a") : kEnterKey;
    });
    EXPECT_EQ(console.readLine("Name"), "aa");
    EXPECT_EQ(waits, 3);
    EXPECT_FALSE(screen().caretShown());
    // The new player replaces the first and checks that waitKey(), unlike readLine(), shows no
    // caret.
    backEnd.terminal.setPlayer([&](const ScreenModel& shown) -> std::optional<Key> {
        EXPECT_FALSE(shown.caretShown()) << "shown for a single key";
        return Key("x");
    });
    console.waitKey();
}

// The one-byte keys are typed glyphs and join the line; Tab, Escape and the special key are passed
// over without ending or changing it.
TEST_F(ReadLineTest, TypedGlyphsOfControlCodesAreCharactersAndControlKeysAreNot) {
    // ♪, ◘ and ⌂ are codes 13, 8 and 127: glyphs in the line, not Enter, Backspace or Delete.
    pressKeys({"A", "\x0D", "\x08", "\x7F", kTabKey, kEscapeKey, specialKey('H'), "B", kEnterKey});
    // The literal is split before "B" because a hex escape takes in all the hex digits after it:
    // "\x7FB" would be one character.
    EXPECT_EQ(console.readLine("Name"),
              "A\x0D\x08\x7F"
              "B");
    EXPECT_EQ(testing::glyphsAt(screen(), 1, 1, 11), "Name? A♪◘⌂B");
}

// Joins the decoder to the line input: C3 AB becomes the single key 0x89 and "\r" becomes Enter.
// No byte here is an Escape, so no delay has to pass before the keys are taken.
TEST_F(ReadLineTest, TypedAccentedLetterArrivesAsItsCodePageCode) {
    // The terminal sends UTF-8; the bean's name holds code page 437 bytes. ë is code 137.
    KeyDecoder decoder;
    for (const char byte : std::string("Zo\xC3\xAB\r")) {
        decoder.feed(static_cast<std::uint8_t>(byte));
    }
    while (decoder.hasKey()) {
        backEnd.terminal.pressKey(decoder.takeKey());
    }
    EXPECT_EQ(console.readLine("Name"), "Zo\x89");
    // The prompt takes six columns and "Zo" two, so the letter stands in column 9, in one cell
    // although it came as two bytes.
    EXPECT_EQ(screen().cell(1, 9).code, 137);
    EXPECT_EQ(testing::glyphsAt(screen(), 1, 1, 9), "Name? Zoë");
}

}  // namespace
}  // namespace platform
