#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "platform/sound/tone_sink.h"
#include "platform/time/clock.h"

namespace platform {

// Plays the tone timeline on the sound card through SDL. The sound runs a fixed latency behind
// the timeline, so that a tone placed on time is always ahead of the samples being rendered;
// the game's pace never waits on the device. If the device goes away mid-game the game plays
// on in silence.
//
// An open device wakes its sound thread for every buffer, silent or not. So that a game
// waiting for a key uses no processor at all, the device is closed once the timeline has been
// quiet for a moment, and opened again for the next tone.
//
// Opening and closing a device can block for good (a sound server that hangs, a device that
// is a pipe nobody reads), so neither ever happens on the game's thread: a thread of the
// sink's own does both, while the game goes on. Tones that come while the device opens wait
// for it, and start late or not at all if it is slow; a device that has not answered within
// a second is given up, and the game plays on in silence.
class SdlToneSink : public ToneSink {
  public:
    // Starts opening the default sound device (SDL_AUDIODRIVER chooses the driver as usual)
    // and returns at once; whether it opened is known later (deviceLost, silenceNotice).
    // Null, with the line to tell the player in `whyNot`, only if the sink cannot even start.
    // `clock` must be the tone queue's clock and outlive the sink; it is read from the sound
    // threads. `appName` is what the sound server shows the player the sound comes from.
    static std::unique_ptr<SdlToneSink> open(Clock& clock, std::string_view appName,
                                             std::string& whyNot);
    ~SdlToneSink() override;
    SdlToneSink(const SdlToneSink&) = delete;
    SdlToneSink& operator=(const SdlToneSink&) = delete;

    void play(const ScheduledTone& tone) override;
    void stopAt(Nanoseconds moment) override;
    void pause() override;
    void resume() override;
    // Whether the game has gone silent: there was no device, it did not answer, or it stopped
    // playing of its own accord (unplugged, or failed).
    bool deviceLost() const;
    // The line to tell the player once the game ends: that it played silent, what to do to
    // hear it, and SDL's own reason where SDL gave one. Empty while it has sound.
    std::string silenceNotice() const;
    // Told once, with that line, the moment the sink goes silent, on whichever thread finds it
    // so: the sink's own (no device, one that would not open or stopped playing) or the game's
    // (one that did not answer in time); at once if it has gone silent already. The sink's
    // lock is held meanwhile, so the listener must not call the sink.
    using SilenceListener = std::function<void(const std::string& notice)>;
    void tellWhenSilent(SilenceListener listener);

    // For tests and measurements: waits up to `timeout` until the device has opened or been
    // given up; whether it is open.
    bool waitUntilAnswered(std::chrono::milliseconds timeout) const;
    // Once the device has opened: its sample rate and the sound's lag behind the timeline.
    int sampleRateHz() const;
    Nanoseconds latency() const;

    // For measuring the latency: called on the sound thread after each buffer is rendered, with
    // the clock time then, the buffer's first sample index and its samples.
    using RenderObserver = std::function<void(Nanoseconds renderedAt, std::int64_t firstSample,
                                              const float* samples, std::size_t count)>;
    void setRenderObserver(RenderObserver observer);

  private:
    struct Shared;

    explicit SdlToneSink(std::shared_ptr<Shared> shared) : shared_(std::move(shared)) {}

    // Shared with the sink's thread, which may outlive the sink while it is stuck in a device
    // that does not answer.
    std::shared_ptr<Shared> shared_;
};

}  // namespace platform
