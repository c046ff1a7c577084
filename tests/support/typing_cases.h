#pragma once

// The shared table of typing (typing_cases.json beside this file): what a player types, by
// key, paste or held key, during the title's tune or at a prompt, and the rows the game shows
// at its next prompt. The terminal's tests and the browser tests play the same cases, and the
// test back end gives the screen both are checked against.

#include <ostream>
#include <string>
#include <vector>

#include "platform/keys/key.h"
#include "platform/screen/screen_model.h"
#include "support/captured_screen.h"

namespace testsupport {

struct TypingStep {
    enum class When { title, prompt } when = When::prompt;
    enum class How { keys, paste, held } how = How::keys;
    std::string text;  // UTF-8; in keys, a line break is the Enter key
    std::string key;   // a key that is not a character: "Backspace" or "Enter"
    int times = 1;     // copies of a pasted text; keys sent by a held key
};

struct ShownRow {
    int row;
    int column;
    std::string text;  // UTF-8
};

struct TypingCase {
    std::string name;
    std::string about;
    std::vector<TypingStep> steps;
    std::vector<ShownRow> shows;
};

// A case by its name in a failure message.
inline void PrintTo(const TypingCase& typingCase, std::ostream* out) {
    *out << typingCase.name;
}

std::string typingCasesPath();
std::vector<TypingCase> loadTypingCases(const std::string& path = typingCasesPath());

// The game's key for a named key of the table.
platform::Key namedKey(const std::string& name);
// The keys one step gives as the game's rules make them, before any are lost.
std::vector<platform::Key> keysOfStep(const TypingStep& step);
// The bytes a terminal sends for a step, key by key (a paste all in one): characters as
// UTF-8, the Enter key as CR (a paste keeps its line feeds), Backspace as DEL.
std::vector<std::string> terminalKeysOf(const TypingStep& step);

// The case played on the test back end: the screen at the prompt where the game waits once
// every key typed has been taken.
platform::ScreenModel screenAfterTyping(const TypingCase& typingCase);

// Where the screen differs from the rows the case expects, one line each; empty if nowhere.
// `glyphsAt(row, column, length)` gives the UTF-8 glyphs of that many cells.
template <typename GlyphsAt>
std::string rowsDifferingFrom(const TypingCase& typingCase, GlyphsAt glyphsAt);

template <typename GlyphsAt>
std::string rowsDifferingFrom(const TypingCase& typingCase, GlyphsAt glyphsAt) {
    // The title's frame takes columns 79 and 80.
    constexpr int kLastColumnInsideTheFrame = 78;
    std::string differences;
    for (const ShownRow& shown : typingCase.shows) {
        const int length = kLastColumnInsideTheFrame - shown.column + 1;
        const std::string wanted =
            shown.text + std::string(static_cast<std::size_t>(length - cellCount(shown.text)), ' ');
        const std::string seen = glyphsAt(shown.row, shown.column, length);
        if (seen != wanted) {
            differences += "row " + std::to_string(shown.row) + " shows \"" + seen + "\", not \"" +
                           wanted + "\"\n";
        }
    }
    return differences;
}

}  // namespace testsupport
