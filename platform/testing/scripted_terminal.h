#pragma once

#include <deque>
#include <functional>
#include <optional>
#include <stdexcept>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/console/keyboard_terminal.h"

namespace platform::testing {

// Thrown when the game waits for a key and the script has none left: a test's way to stop a
// game at a known point.
class ScriptExhausted : public std::runtime_error {
  public:
    ScriptExhausted() : std::runtime_error("the scripted keys ran out") {}
};

// Keys from a script, through the typeahead as every keyboard has them; presentations counted
// and the last one kept.
class ScriptedTerminal : public KeyboardTerminal {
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

    // A key pressed just as the game waits for it.
    void pressKey(Key key) { bursts_.push_back({std::move(key)}); }
    // Keys that come in all at once, typed while the game was busy or pasted, once the game
    // has taken the keys before them: as in the real terminal, the typeahead keeps 15 of them.
    void pressAtOnce(std::vector<Key> keys) { bursts_.push_back(std::move(keys)); }
    // Once the scripted keys are used up, asks this player for the next key, showing it the
    // screen the game presented as it began to wait; no key ends the script.
    using Player = std::function<std::optional<Key>(const ScreenModel& shown)>;
    void setPlayer(Player player) { player_ = std::move(player); }
    // Each byte of the text as a key, then Enter.
    void typeLine(std::string_view text) {
        for (const char c : text) {
            pressKey(Key(1, c));
        }
        pressKey(kEnterKey);
    }
    // The scripted keys not yet taken, waiting or still to come.
    std::size_t keysLeft() const {
        std::size_t left = typeahead().size();
        for (const auto& burst : bursts_) {
            left += burst.size();
        }
        return left;
    }
    int keysTaken() const { return keysTaken_; }
    int presentCount() const { return presentCount_; }
    const ScreenModel& lastPresented() const { return lastPresented_; }
    // A blank screen until the first presentation.
    const ScreenModel& firstPresented() const { return firstPresented_; }
    // Keeps every presented screen from now on.
    void recordFrames() { recordFrames_ = true; }
    const std::vector<ScreenModel>& frames() const { return frames_; }

  private:
    void bringInKeys(Typeahead& typeahead) override {
        // The next burst of the script comes in once the game has taken every key before it.
        if (typeahead.empty() && bursts_.empty() && player_) {
            if (auto key = player_(lastPresented_)) {
                pressKey(std::move(*key));
            }
        }
        while (typeahead.empty() && !bursts_.empty()) {
            for (Key& key : bursts_.front()) {
                typeahead.offer(std::move(key));
            }
            bursts_.pop_front();
        }
        if (typeahead.empty()) {
            throw ScriptExhausted();
        }
        ++keysTaken_;
    }

    std::deque<std::vector<Key>> bursts_;
    Player player_;
    int keysTaken_ = 0;
    int presentCount_ = 0;
    ScreenModel lastPresented_;
    ScreenModel firstPresented_;
    bool recordFrames_ = false;
    std::vector<ScreenModel> frames_;
};

}  // namespace platform::testing
