#include "platform/keys/line_input.h"

#include <optional>

namespace platform {
namespace {

std::string_view trimBlanks(std::string_view text) {
    const auto first = text.find_first_not_of(' ');
    if (first == std::string_view::npos) {
        return {};
    }
    const auto last = text.find_last_not_of(' ');
    return text.substr(first, last - first + 1);
}

bool isTypedCharacter(const Key& key) {
    // Every code is a glyph on this screen, 1-31 and 127 included; control keys are special
    // keys and never part of the line.
    return key.size() == 1 && key[0] != '\0';
}

// The caret shows while the line waits for keys, however the reading ends.
class CaretShown {
  public:
    explicit CaretShown(ScreenModel& screen) : screen_(screen) { screen_.setCaretShown(true); }
    ~CaretShown() { screen_.setCaretShown(false); }
    CaretShown(const CaretShown&) = delete;
    CaretShown& operator=(const CaretShown&) = delete;

  private:
    ScreenModel& screen_;
};

}  // namespace

std::optional<std::string> singleItem(std::string_view line) {
    bool insideQuotes = false;
    for (const char c : line) {
        if (c == '"') {
            insideQuotes = !insideQuotes;
        } else if (c == ',' && !insideQuotes) {
            return std::nullopt;
        }
    }
    std::string_view item = trimBlanks(line);
    if (item.size() >= 2 && item.front() == '"' && item.back() == '"') {
        item = item.substr(1, item.size() - 2);
    }
    return std::string(item);
}

std::string LineInput::read(std::string_view prompt) {
    const std::string promptText = std::string(prompt) + "? ";
    for (;;) {
        screen_.writeText(promptText);
        const std::string line = editLine();
        if (auto item = singleItem(line)) {
            return *item;
        }
        screen_.writeText("Redo from start");
        screen_.newLine();
    }
}

std::string LineInput::editLine() {
    std::string line;
    for (;;) {
        Key key;
        {
            const CaretShown caret(screen_);
            key = nextKey_();
        }
        if (key == kEnterKey) {
            screen_.newLine();
            return line;
        }
        if (key == kBackspaceKey) {
            if (!line.empty()) {
                line.pop_back();
                if (screen_.cursorColumn() == 1 && screen_.cursorRow() > 1) {
                    // The echo wrapped onto this row: step back to the end of the row above.
                    screen_.moveCursor(screen_.cursorRow() - 1, ScreenModel::kColumns);
                    screen_.writeText(" ");
                    screen_.moveCursor(screen_.cursorRow(), ScreenModel::kColumns);
                } else {
                    screen_.eraseBackward();
                }
            }
            continue;
        }
        if (isTypedCharacter(key) && line.size() < kMaximumLength) {
            line += key;
            screen_.writeText(key);
        }
    }
}

}  // namespace platform
