#pragma once

#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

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

    SdlToneSink(Clock& clock, std::unique_ptr<Device> device);
    // Opens the device, or opens it again after a rest; false if it will not open.
    static bool openDevice(Device& device, std::string& whyNot);
    void restWhileQuiet();
    // deviceLost() for a caller that already holds the mutex.
    bool lostWhileLocked() const;

    Clock& clock_;
    std::unique_ptr<Device> device_;
    mutable std::mutex mutex_;  // guards what follows, and the device's opening and closing
    std::condition_variable wake_;
    bool deviceOpen_ = true;
    bool lost_ = false;
    bool paused_ = false;
    bool quitting_ = false;
    Nanoseconds lastToneEnd_ = 0;
    std::thread restThread_;
};

}  // namespace platform
