/*
 * Turns the JSON table of typing into cases and plays them. Loading checks each step's words and
 * key name, so a bad entry throws before any case is played. A step then becomes either the game's
 * own keys, by way of the platform's typing rules, or the strings a terminal would send. Playing a
 * case queues all its keys on a scripted terminal first, then runs the title and the bean's
 * creation until the script runs dry, and gives back the last screen presented.
 */
#include "support/typing_cases.h"

#include <stdexcept>

#include "game/bean_creation.h"
#include "game/title_screen.h"
#include "platform/keys/typeahead.h"
#include "platform/keys/typed_text.h"
#include "platform/screen/cp437.h"
#include "platform/testing/test_back_end.h"
#include "support/captured_screen.h"
#include "support/json_reader.h"

namespace testsupport {
namespace {

// Decodes UTF-8 by hand: the lead byte gives the length and the top bits, and each following byte
// adds six more. For example C3 A9 has length 2, so the lead keeps C3 & 1F = 3, and 3 << 6 | 29
// gives E9.
std::u32string codePointsOf(const std::string& utf8) {
    std::u32string codePoints;
    for (std::size_t at = 0; at < utf8.size();) {
        const auto lead = static_cast<unsigned char>(utf8[at]);
        const std::size_t length = utf8Length(lead);
        char32_t codePoint = length == 1 ? lead : lead & (0x7F >> length);
        // The second bound keeps a character cut short at the end of the text from being read past
        // it.
        for (std::size_t i = 1; i < length && at + i < utf8.size(); ++i) {
            codePoint = (codePoint << 6) | (static_cast<unsigned char>(utf8[at + i]) & 0x3F);
        }
        codePoints.push_back(codePoint);
        at += length;
    }
    return codePoints;
}

TypingStep stepFrom(const JsonValue& value) {
    TypingStep step;
    const std::string when = value["when"].text("prompt");
    const std::string how = value["how"].text("keys");
    if (when != "title" && when != "prompt") {
        throw std::runtime_error("a step typed neither during the title nor at a prompt");
    }
    if (how != "keys" && how != "paste" && how != "held") {
        throw std::runtime_error("a step typed neither as keys, a paste nor a held key");
    }
    step.when = when == "title" ? TypingStep::When::title : TypingStep::When::prompt;
    step.how = how == "keys"    ? TypingStep::How::keys
               : how == "paste" ? TypingStep::How::paste
                                : TypingStep::How::held;
    step.text = value["text"].text();
    step.key = value["key"].text();
    step.times = value["times"].integer(1);
    // The result is dropped: the call is here for its throw, so that a misspelt key stops the
    // loading and not some later test.
    if (!step.key.empty()) {
        namedKey(step.key);  // refuses a key the table has no bytes for
    }
    return step;
}

}  // namespace

std::string typingCasesPath() {
    return KAZOOTRON_TYPING_CASES;
}

std::vector<TypingCase> loadTypingCases(const std::string& path) {
    const JsonValue table = readJsonFile(path);
    std::vector<TypingCase> cases;
    for (const JsonValue& entry : table["cases"].array) {
        TypingCase typingCase;
        typingCase.name = entry["name"].text();
        typingCase.about = entry["about"].text();
        for (const JsonValue& step : entry["steps"].array) {
            typingCase.steps.push_back(stepFrom(step));
        }
        for (const JsonValue& row : entry["shows"].array) {
            typingCase.shows.push_back(
                {row["row"].integer(), row["column"].integer(1), row["text"].text()});
        }
        cases.push_back(std::move(typingCase));
    }
    // With no cases, a test that loops over them would pass without checking anything.
    if (cases.empty()) {
        throw std::runtime_error(path + " holds no cases");
    }
    return cases;
}

platform::Key namedKey(const std::string& name) {
    if (name == "Backspace") {
        return platform::kBackspaceKey;
    }
    if (name == "Enter") {
        return platform::kEnterKey;
    }
    throw std::runtime_error("no such key in the typing table: " + name);
}

// A named key takes precedence over the text, and the repeat count applies whichever way the step
// is typed: Backspace with times 3 gives three keys, and times 0 gives none.
std::vector<platform::Key> keysOfStep(const TypingStep& step) {
    std::vector<platform::Key> keys;
    const int copies = step.times;
    for (int copy = 0; copy < copies; ++copy) {
        if (!step.key.empty()) {
            keys.push_back(namedKey(step.key));
            continue;
        }
        // The core's own rules, taken a key at a time, so that none is lost here.
        platform::Typeahead typeahead;
        // Made anew for each copy, so nothing half typed in one copy carries over into the next.
        platform::TypedText typing(typeahead);
        for (const char32_t codePoint : codePointsOf(step.text)) {
            typing.type(codePoint);
            // Emptied after every character, so the waiting keys never pile up; the loop also
            // copes with a character that gives no key or more than one.
            while (!typeahead.empty()) {
                keys.push_back(typeahead.take());
            }
        }
    }
    return keys;
}

// A named key is looked at before the manner of typing, so its byte is sent even in a paste. Held
// text is split into characters just as typed text is.
std::vector<std::string> terminalKeysOf(const TypingStep& step) {
    std::vector<std::string> keys;
    for (int copy = 0; copy < step.times; ++copy) {
        if (step.key == "Backspace") {
            keys.emplace_back("\x7F");
        } else if (step.key == "Enter") {
            keys.emplace_back("\r");
        } else if (step.how == TypingStep::How::paste) {
            keys.push_back(step.text);
        } else {
            for (std::size_t at = 0; at < step.text.size();) {
                const std::size_t length = utf8Length(static_cast<unsigned char>(step.text[at]));
                const std::string character = step.text.substr(at, length);
                keys.push_back(character == "\n" ? "\r" : character);
                at += length;
            }
        }
    }
    // A paste reaches the terminal as one string however many copies it has: "ab" with times 3
    // gives the single entry "ababab", and times 0 a single empty one.
    if (step.how == TypingStep::How::paste) {
        std::string paste;
        for (const std::string& copy : keys) {
            paste += copy;
        }
        return {paste};
    }
    return keys;
}

// The steps are gone through twice because the title's keys must be first in the script, wherever
// they stand in the table. They are gathered over all title steps and pressed together, while each
// prompt step is added on its own in table order.
platform::ScreenModel screenAfterTyping(const TypingCase& typingCase) {
    platform::testing::TestBackEnd backEnd;
    // Keys typed during the title's tune all wait when the game first asks for one; a paste
    // comes in at once; keys typed at a prompt come one by one, each as the game waits for it.
    std::vector<platform::Key> typedAhead;
    for (const TypingStep& step : typingCase.steps) {
        const std::vector<platform::Key> keys = keysOfStep(step);
        if (step.when == TypingStep::When::title) {
            typedAhead.insert(typedAhead.end(), keys.begin(), keys.end());
        }
    }
    if (!typedAhead.empty()) {
        backEnd.terminal.pressAtOnce(typedAhead);
    }
    for (const TypingStep& step : typingCase.steps) {
        if (step.when == TypingStep::When::title) {
            continue;
        }
        if (step.how == TypingStep::How::paste) {
            backEnd.terminal.pressAtOnce(keysOfStep(step));
        } else {
            for (const platform::Key& key : keysOfStep(step)) {
                backEnd.terminal.pressKey(key);
            }
        }
    }
    // The script must be complete by now, since running out of keys is what ends the run below.
    game::Context context{backEnd.console, {}};
    try {
        game::showTitle(context);
        game::createBean(context);
    } catch (const platform::testing::ScriptExhausted&) {
        // The game waits for a key with none left: the prompt the case is after.
    }
    return backEnd.terminal.lastPresented();
}

}  // namespace testsupport
