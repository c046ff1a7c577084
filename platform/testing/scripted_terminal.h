#pragma once

#include <deque>
#include <stdexcept>
#include <string_view>

#include "platform/terminal.h"

namespace platform::testing {

// Thrown when the game waits for a key and the script has none left: a test's way to stop a
// game at a known point.
class ScriptExhausted : public std::runtime_error {
public:
    ScriptExhausted() : std::runtime_error("the scripted keys ran out") {}
};

// Keys from a script; presentations counted and the last one kept.
class ScriptedTerminal : public Terminal {
public:
    void present(const ScreenModel& screen) override {
        ++presentCount_;
        lastPresented_ = screen;
    }
    Key waitForKey() override {
        if (keys_.empty()) {
            throw ScriptExhausted();
        }
        Key key = keys_.front();
        keys_.pop_front();
        ++keysTaken_;
        return key;
    }

    void pressKey(Key key) { keys_.push_back(std::move(key)); }
    // Each byte of the text as a key, then Enter.
    void typeLine(std::string_view text) {
        for (const char c : text) {
            keys_.push_back(Key(1, c));
        }
        keys_.push_back("\r");
    }
    std::size_t keysLeft() const { return keys_.size(); }
    int keysTaken() const { return keysTaken_; }
    int presentCount() const { return presentCount_; }
    const ScreenModel& lastPresented() const { return lastPresented_; }

private:
    std::deque<Key> keys_;
    int keysTaken_ = 0;
    int presentCount_ = 0;
    ScreenModel lastPresented_;
};

}  // namespace platform::testing
