#pragma once

#include "platform/sound/tone_sink.h"
#include "platform/time/clock.h"

namespace platform {

// Holds the game where it stands while the player cannot see it: its terminal given back for
// a suspend, or too small to play in. Its time stands still and its sound pauses, and both go
// on together on release. Holds nest (a suspend while the size request is up, and a return
// to a terminal still too small), so only the first hold stops them and only the last release
// starts them again: a sound resumed by an inner release would play over the request.
class GameHold {
  public:
    GameHold(Clock& clock, ToneSink& sound) : clock_(clock), sound_(sound) {}
    GameHold(const GameHold&) = delete;
    GameHold& operator=(const GameHold&) = delete;

    void hold();
    // A release without a hold is ignored.
    void release();
    bool held() const { return holds_ > 0; }

  private:
    Clock& clock_;
    ToneSink& sound_;
    int holds_ = 0;
};

}  // namespace platform
