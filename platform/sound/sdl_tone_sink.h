#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "platform/clock.h"
#include "platform/tone_sink.h"

namespace platform {

// Plays the tone timeline on the sound card through SDL. The sound runs a fixed latency behind
// the timeline, so that a tone placed on time is always ahead of the samples being rendered;
// the game's pace never waits on the device. If the device goes away mid-game the game plays
// on in silence.
class SdlToneSink : public ToneSink {
  public:
    // Opens the default sound device (SDL_AUDIODRIVER chooses the driver as usual). Returns
    // null with a short reason in `whyNot` when there is none, and the caller goes silent.
    // `clock` must be the tone queue's clock and outlive the sink; it is read from the sound
    // thread.
    static std::unique_ptr<SdlToneSink> open(Clock& clock, std::string& whyNot);
    ~SdlToneSink() override;
    SdlToneSink(const SdlToneSink&) = delete;
    SdlToneSink& operator=(const SdlToneSink&) = delete;

    void play(const ScheduledTone& tone) override;
    void stopAt(Nanoseconds moment) override;
    void pause() override;
    void resume() override;
    // Whether the device has stopped playing of its own accord (unplugged, or failed).
    bool deviceLost() const;

    int sampleRateHz() const;
    Nanoseconds latency() const;

    // For measuring the latency: called on the sound thread after each buffer is rendered, with
    // the clock time then, the buffer's first sample index and its samples.
    using RenderObserver = std::function<void(Nanoseconds renderedAt, std::int64_t firstSample,
                                              const float* samples, std::size_t count)>;
    void setRenderObserver(RenderObserver observer);

  private:
    struct Device;

    explicit SdlToneSink(std::unique_ptr<Device> device);

    std::unique_ptr<Device> device_;
    bool paused_ = false;
};

}  // namespace platform
