// What is typed or pasted into the game never acts on the terminal: escape sequences, controls
// and broken UTF-8 are not echoed, only printable characters are; and a very long name is
// cut as the line editor and the game cut it, with the game playing on.

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "support/game_player.h"
#include "support/game_screens.h"
#include "support/process_state.h"
#include "support/terminal_test.h"
#include "support/tmux_session.h"
#include "support/waited.h"

namespace {

using namespace testsupport;
using std::chrono::milliseconds;

// The terminal's own state that a sequence reaching it could change, as tmux sees it.
constexpr const char* kTerminalState =
    "title=#{pane_title} alternate=#{alternate_on} cursor=#{cursor_flag} "
    "insert=#{insert_flag} keypad=#{keypad_flag} cursor-keys=#{keypad_cursor_flag} "
    "mouse=#{mouse_any_flag} origin=#{origin_flag} wrap=#{wrap_flag} "
    "bracketed-paste=#{?bracketed_paste,1,0}";

// Fewer keys than the typeahead holds, and the next only once the game has taken them: what a
// player types is kept whole, where a paste all at once would keep only the first 15 keys.
constexpr std::size_t kKeysAtOnce = 7;

class TypedInput : public TmuxGameTest<> {
  protected:
    void startGame() override {
        TmuxGameTest::startGame();
        ASSERT_TRUE(session_->waitForText(kNamePrompt, 10, 5).found) << session_->capture().dump();
    }

    // Each piece is kept whole (a piece gives two keys at most) and never split in two.
    void sendInPieces(const std::vector<std::string>& pieces) {
        const std::optional<pid_t> game = session_->programPid();
        ASSERT_TRUE(game.has_value()) << "the game did not start";
        for (std::size_t first = 0; first < pieces.size(); first += kKeysAtOnce) {
            std::string bytes;
            for (std::size_t i = first; i < pieces.size() && i < first + kKeysAtOnce; ++i) {
                bytes += pieces[i];
            }
            const std::optional<std::uint64_t> before = bytesRead(*game);
            ASSERT_TRUE(before.has_value()) << "the game has ended";
            session_->sendBytes(bytes);
            ASSERT_TRUE(waitForInputTaken(*game, *before + bytes.size(), milliseconds(10000)))
                << "the game did not take the " << bytes.size() << " bytes from piece " << first + 1
                << " on:\n"
                << session_->capture().dump();
        }
    }
};

// Every byte but those the terminal itself acts on before the game can see them (Ctrl-C,
// Ctrl-\ and Ctrl-Z send signals, Ctrl-S and Ctrl-Q stop and start the output), Enter, which
// ends the line, and the comma, which makes it two answers. Backspace and Delete are each
// preceded by a character for them to take back.
std::vector<std::string> everySafeByte() {
    std::vector<std::string> bytes;
    for (int byte = 0; byte <= 0xFF; ++byte) {
        if (byte == 0x03 || byte == 0x1C || byte == 0x1A || byte == 0x13 || byte == 0x11 ||
            byte == '\r' || byte == '\n' || byte == ',' || byte == 0x1B) {
            continue;
        }
        bytes.push_back(byte == 0x08 || byte == 0x7F ? "x" : "");
        bytes.back() += static_cast<char>(byte);
    }
    return bytes;
}

TEST_F(TypedInput, PastedSequencesAndBytesEchoOnlyPrintableCharacters) {
    const CapturedScreen before = session_->capture();
    const std::string stateBefore = session_->paneFormat(kTerminalState);

    std::vector<std::string> paste = {"<"};
    for (std::string& byte : everySafeByte()) {
        paste.push_back(std::move(byte));
    }
    // Sequences a terminal would act on, were they written back to it.
    paste.insert(paste.end(), {"\x1b[201~", "\x1b[200~"});  // the ends of a bracketed paste
    paste.insert(paste.end(), {"\x1b]0;pwned\x07", "\x1b]2;pwned\x1b\\"});  // window titles
    paste.push_back("\x1bP+q544e\x1b\\");  // a device control string
    paste.insert(paste.end(),
                 {"\x1b[2J", "\x1b[?1049h", "\x1b[?25h", "\x1b[31m", "\x1b[?1000h", "\x1b[?2004h",
                  "\x1b"
                  "c"});
    paste.insert(paste.end(), {"\xc2\x9b"
                               "2J",
                               "\xc2\x9d"
                               "0;pwned\xc2\x9c"});  // C1 controls in UTF-8
    paste.push_back(
        "\x9b"
        "2J");                                                        // an 8-bit CSI alone
    paste.push_back("\xc0\xaf\xed\xa0\x80\xf4\x90\x80\x80\xe2\x82");  // broken UTF-8
    paste.push_back("é>");
    // A paste keeps only what the typeahead holds, so this one comes in pieces.
    ASSERT_NO_FATAL_FAILURE(sendInPieces(paste));

    // The echo starts after the prompt in column 31 of row 10 and wraps onto the rows below.
    const TmuxSession::WaitResult echoed = session_->waitFor([](const CapturedScreen& screen) {
        std::string all;
        for (int row = 10; row <= 14; ++row) {
            all += screen.rowText(row);
        }
        return all.find("é>") != std::string::npos;
    });
    ASSERT_TRUE(echoed.found) << echoed.screen.dump();
    const CapturedScreen& after = echoed.screen;
    const ScreenOnFailure report(after, "after the paste");
    EXPECT_EQ(session_->paneFormat(kTerminalState), stateBefore);

    const std::string end = "é>";
    std::string echo;
    int row = 10;
    int column = 31;
    for (;;) {
        const TerminalCell& cell = after.cell(row, column);
        echo += cell.glyph;
        EXPECT_EQ(cell.foreground, shown(kBrightWhite)) << "row " << row << ", column " << column;
        EXPECT_EQ(cell.background, before.cell(row, column).background);
        if (echo.ends_with(end)) {
            break;
        }
        if (++column > 80) {
            column = 1;
            ASSERT_LE(++row, 14) << "no end to the echo";
        }
    }
    const int lastRow = row;
    const int lastColumn = column;
    // The printable ASCII comes through as it was sent, backspaces taking back their x's.
    std::string printable;
    for (int byte = 0x20; byte <= 0x7E; ++byte) {
        if (byte != ',') {
            printable += static_cast<char>(byte);
        }
    }
    EXPECT_TRUE(echo.starts_with("<" + printable)) << echo;
    // Whatever of the sequences is echoed is plain printable ASCII: no control, no C1
    // character, no character from the broken UTF-8.
    const std::string rest =
        echo.substr(1 + printable.size(), echo.size() - 1 - printable.size() - end.size());
    for (const char c : rest) {
        EXPECT_TRUE(c >= 0x20 && c <= 0x7E) << "echo \"" << rest << "\" holds byte "
                                            << static_cast<int>(static_cast<unsigned char>(c));
    }
    // Every other cell is as it was.
    for (int r = 1; r <= 25; ++r) {
        for (int c = 1; c <= 80; ++c) {
            const bool echoCell = (r > 10 || (r == 10 && c >= 31)) &&
                                  (r < lastRow || (r == lastRow && c <= lastColumn));
            if (!echoCell) {
                EXPECT_TRUE(after.cell(r, c) == before.cell(r, c))
                    << "row " << r << ", column " << c << " changed to \"" << after.cell(r, c).glyph
                    << "\"";
            }
        }
    }

    // The line is still a name: Enter takes it and the game asks for the colour.
    session_->pressEnter();
    ASSERT_TRUE(session_->waitForText(kColourPrompt, 11, 5).found) << session_->capture().dump();
}

TEST_F(TypedInput, ATenThousandCharacterNameIsCutTo255OnTheLineAnd8InTheGame) {
    std::string name;
    for (int i = 0; i < 10000; ++i) {
        name += static_cast<char>('a' + i % 26);
    }
    // More than the line holds is typed, then the rest pasted, of which the typeahead keeps
    // 15 keys, and the line none.
    std::vector<std::string> typed;
    for (std::size_t i = 0; i < 300; ++i) {
        typed.push_back(name.substr(i, 1));
    }
    ASSERT_NO_FATAL_FAILURE(sendInPieces(typed));
    const std::optional<pid_t> game = session_->programPid();
    ASSERT_TRUE(game.has_value());
    const std::optional<std::uint64_t> before = bytesRead(*game);
    ASSERT_TRUE(before.has_value()) << "the game has ended";
    const std::string pasted = name.substr(300);
    session_->type(pasted);
    // Enter on its own, once the game has read the whole paste.
    ASSERT_TRUE(waitForInputTaken(*game, *before + pasted.size(), milliseconds(20000)))
        << "the game did not read the paste";
    session_->pressEnter();
    // Enter comes after every character, so with the colour prompt all have been taken.
    const TmuxSession::WaitResult asked =
        session_->waitForText(kColourPrompt, 11, 5, milliseconds(20000));
    ASSERT_TRUE(asked.found) << asked.screen.dump();
    const CapturedScreen& line = asked.screen;
    const ScreenOnFailure report(line, "at the colour prompt");
    // 255 characters from column 31: 50 on row 10, 80 on each of rows 11 and 12, 45 on row 13.
    EXPECT_TRUE(showsText(line, 10, 31, name.substr(0, 50), kBrightWhite));
    EXPECT_TRUE(showsText(line, 11, 31, name.substr(80, 50), kBrightWhite));
    EXPECT_TRUE(showsText(line, 12, 1, name.substr(130, 80), kBrightWhite));
    EXPECT_TRUE(showsText(line, 13, 1, name.substr(210, 45), kBrightWhite));
    EXPECT_EQ(line.text(13, 46, 33), std::string(33, ' ')) << "more than 255 characters";

    session_->type("yellow");
    session_->pressEnter();
    const TmuxSession::WaitResult created =
        session_->waitForText("abcdefgh has ", 20, 5, milliseconds(5000));
    ASSERT_TRUE(created.found) << created.screen.dump();
    const CapturedScreen& creation = created.screen;
    EXPECT_TRUE(showsText(creation, 13, 17, " <- abcdefgh", kBrightWhite));
    EXPECT_TRUE(creation.text(17, 5, 13) == "abcdefgh has ") << creation.dump();

    session_->pressKey("Space");
    const TmuxSession::WaitResult fight = session_->waitForText(firstTurnPrompt("abcdefgh"), 18, 3);
    ASSERT_TRUE(fight.found) << fight.screen.dump();
    EXPECT_TRUE(showsText(fight.screen, 2, 3, "abcdefgh ", kLightCyan));
    const TmuxSession::WaitResult played = playFirstTurn(*session_);
    ASSERT_TRUE(played.found) << "no outcome after the key:\n" << played.screen.dump();
}

}  // namespace
