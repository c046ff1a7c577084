#pragma once

#include <deque>
#include <functional>
#include <optional>
#include <stdexcept>
#include <string_view>
#include <vector>

#include "platform/console/terminal.h"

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
        if (presentCount_ == 1) {
            firstPresented_ = screen;
        }
        lastPresented_ = screen;
        if (recordFrames_) {
            frames_.push_back(screen);
        }
    }
    Key waitForKey() override {
        if (keys_.empty() && player_) {
            if (auto key = player_(lastPresented_)) {
                keys_.push_back(std::move(*key));
            }
        }
        if (keys_.empty()) {
            throw ScriptExhausted();
        }
        Key key = keys_.front();
        keys_.pop_front();
        ++keysTaken_;
        return key;
    }

    void pressKey(Key key) { keys_.push_back(std::move(key)); }
    // Once the scripted keys are used up, asks this player for the next key, showing it the
    // screen the game presented as it began to wait; no key ends the script.
    using Player = std::function<std::optional<Key>(const ScreenModel& shown)>;
    void setPlayer(Player player) { player_ = std::move(player); }
    // Each byte of the text as a key, then Enter.
    void typeLine(std::string_view text) {
        for (const char c : text) {
            keys_.push_back(Key(1, c));
        }
        keys_.push_back(kEnterKey);
    }
    std::size_t keysLeft() const { return keys_.size(); }
    int keysTaken() const { return keysTaken_; }
    int presentCount() const { return presentCount_; }
    const ScreenModel& lastPresented() const { return lastPresented_; }
    // A blank screen until the first presentation.
    const ScreenModel& firstPresented() const { return firstPresented_; }
    // Keeps every presented screen from now on.
    void recordFrames() { recordFrames_ = true; }
    const std::vector<ScreenModel>& frames() const { return frames_; }

  private:
    std::deque<Key> keys_;
    Player player_;
    int keysTaken_ = 0;
    int presentCount_ = 0;
    ScreenModel lastPresented_;
    ScreenModel firstPresented_;
    bool recordFrames_ = false;
    std::vector<ScreenModel> frames_;
};

}  // namespace platform::testing
