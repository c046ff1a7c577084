// The line editor on arbitrary typing. The bytes are decoded as the terminal's would be and
// typed into a prompt placed anywhere on the screen, so that echoes wrap at the right edge,
// scroll at the bottom and are rubbed out again across rows. Whatever is typed, the cursor
// stays on the screen, the echo shows exactly the line typed so far, and the answer is one the
// game can take: at most 255 characters, its blanks trimmed.
//
// The first three bytes choose the prompt's row, column and length; the rest is typed, and
// Enter is pressed for as long as the editor asks for more.

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <deque>
#include <string>

#include "platform/keys/key_decoder.h"
#include "platform/keys/line_input.h"
#include "platform/screen/screen_model.h"

namespace {

using platform::Key;
using platform::ScreenModel;

void require(bool condition, const char* what) {
    if (!condition) {
        std::fprintf(stderr, "broken: %s\n", what);
        std::abort();
    }
}

void checkCursor(const ScreenModel& screen) {
    require(screen.cursorRow() >= 1 && screen.cursorRow() <= ScreenModel::kTextAreaRows,
            "the cursor stays in rows 1-24");
    require(screen.cursorColumn() >= 1 && screen.cursorColumn() <= ScreenModel::kColumns + 1,
            "the cursor stays in columns 1-81");
}

bool isBlank(char c) {
    return c == ' ';
}

// What the player has typed on the line being edited, as the keys build it: characters from
// the blank up, Backspace taking the last one off, at most 255 kept. The echo on the screen
// must show exactly this, and a quoted answer may keep blanks inside its quotes.
class TypedLine {
  public:
    void take(const Key& key) {
        if (atLineStart_) {
            text_.clear();
            atLineStart_ = false;
        }
        if (key == platform::kEnterKey) {
            atLineStart_ = true;
        } else if (key == platform::kBackspaceKey) {
            if (!text_.empty()) {
                text_.pop_back();
            }
        } else if (key.size() == 1 && text_.size() < platform::LineInput::kMaximumLength) {
            text_ += key;
        }
    }

    // True before the first key of a line: the editor has just written its prompt.
    bool atLineStart() const { return atLineStart_; }
    const std::string& text() const { return text_; }

    bool quoted() const {
        const auto first = text_.find_first_not_of(' ');
        const auto last = text_.find_last_not_of(' ');
        return first != std::string::npos && last > first && text_[first] == '"' &&
               text_[last] == '"';
    }

  private:
    std::string text_;
    bool atLineStart_ = true;
};

// The echo runs on from where the prompt left the cursor, row after row, and everything after
// it is blank: what was rubbed out must not stay on the screen. The cursor stands right after
// the last character (column 81 of a full row counts as the start of the next).
void checkEcho(const ScreenModel& screen, const std::string& line, int startRow, int startColumn) {
    constexpr int kWidth = ScreenModel::kColumns;
    const int startOffset = startColumn - 1;
    // A line never reaches further than its longest form, 255 characters and the cursor.
    for (int p = 0; p <= static_cast<int>(platform::LineInput::kMaximumLength); ++p) {
        const int row = startRow + (startOffset + p) / kWidth;
        const int column = (startOffset + p) % kWidth + 1;
        if (row > ScreenModel::kTextAreaRows) {
            break;
        }
        if (row < 1) {
            continue;
        }
        const auto shown = static_cast<char>(screen.cell(row, column).code);
        if (p < static_cast<int>(line.size())) {
            require(shown == line[static_cast<std::size_t>(p)], "the echo shows what was typed");
        } else {
            require(shown == ' ', "nothing is left on the screen after the echo");
        }
    }
    const int cursorOffset =
        (screen.cursorRow() - startRow) * kWidth + screen.cursorColumn() - 1 - startOffset;
    require(cursorOffset == static_cast<int>(line.size()), "the cursor follows the echo");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 3) {
        return 0;
    }
    const int row = 1 + data[0] % ScreenModel::kTextAreaRows;
    const int column = 1 + data[1] % ScreenModel::kColumns;
    const std::string prompt(data[2] % 100, 'P');

    platform::KeyDecoder decoder;
    std::deque<Key> keys;
    for (std::size_t i = 3; i < size; ++i) {
        decoder.feed(data[i]);
    }
    decoder.escapeDelayPassed();
    while (decoder.hasKey()) {
        keys.push_back(decoder.takeKey());
    }

    const std::size_t typedKeys = keys.size();

    ScreenModel screen;
    int scrolls = 0;
    screen.setScrollObserver([&scrolls] { ++scrolls; });
    screen.moveCursor(row, column);
    TypedLine typed;
    int echoRow = 0;
    int echoColumn = 0;
    int scrollsBeforeEcho = 0;
    std::size_t keysGiven = 0;
    platform::LineInput input(screen, [&]() -> Key {
        checkCursor(screen);
        if (typed.atLineStart()) {
            echoRow = screen.cursorRow();
            echoColumn = screen.cursorColumn();
            scrollsBeforeEcho = scrolls;
        } else {
            checkEcho(screen, typed.text(), echoRow - (scrolls - scrollsBeforeEcho), echoColumn);
        }
        // Once the typing is used up, Enter on an empty line is always taken.
        require(++keysGiven <= typedKeys + 2, "the editor stops asking");
        Key key = platform::kEnterKey;
        if (!keys.empty()) {
            key = keys.front();
            keys.pop_front();
        }
        typed.take(key);
        return key;
    });
    const std::string answer = input.read(prompt);
    checkCursor(screen);

    require(answer.size() <= platform::LineInput::kMaximumLength, "at most 255 characters");
    if (!answer.empty() && (isBlank(answer.front()) || isBlank(answer.back()))) {
        require(typed.quoted(), "only a quoted answer keeps blanks at its ends");
    }
    return 0;
}
