#include "platform/sdl/sdl_tone_sink.h"

#include <SDL.h>
#include <pthread.h>
#include <signal.h>

#include <algorithm>
#include <chrono>
#include <optional>

#include "platform/posix/signals_blocked.h"
#include "platform/posix/terminal_ending_signals.h"
#include "platform/sound/synthesizer.h"

namespace platform {
namespace {

constexpr int kPreferredSampleRateHz = 48000;
// About 10 ms at 48 kHz: short enough that the latency below stays well under the gap the eye
// would notice between a picture and its sound. SDL wants a power of two here.
constexpr int kBufferSamples = 512;
// The sound lags the timeline by this many buffers: one for the buffer that may be rendered
// just as a tone is placed, the rest for the queue's leave to place a tone up to 5 ms after
// its time and for the sound thread waking late.
constexpr int kLatencyBuffers = 2;

void discardLog(void*, int, SDL_LogPriority, const char*) {}

// The signals sent to the game, kept away from the sound threads started while they are
// blocked (a thread starts with its starter's blocked signals): they must reach the game's own
// thread, which draws, and so is the one that can give the terminal back without a picture
// being drawn after it. A sound thread's own SIGPIPE, from a device that writes to a pipe no
// one reads any more, then stays with it, and the write fails instead.
SignalsBlocked keepTerminalSignalsAway() {
    return SignalsBlocked(signalsForTheGameThread());
}

}  // namespace

struct SdlToneSink::Device {
    explicit Device(Clock& deviceClock) : clock(deviceClock) {}

    static void fill(void* self, Uint8* stream, int bytes) {
        static_cast<Device*>(self)->render(reinterpret_cast<float*>(stream),
                                           static_cast<std::size_t>(bytes) / sizeof(float));
    }

    void render(float* out, std::size_t count) {
        if (synthesizer->idle()) {
            // Between sounds the clock is tied to the samples afresh: the first sample of this
            // buffer stands for `latency` ago. That takes up however far the device fills
            // ahead when it starts, and keeps the sound card's crystal and the system clock
            // from drifting apart over a long game. While anything sounds the tie is left
            // alone, so that back-to-back tones meet on their exact samples.
            anchor(clock.now());
        }
        const std::int64_t firstSample = synthesizer->nextSampleIndex();
        synthesizer->render(out, count);
        if (observer) {
            observer(clock.now(), firstSample, out, count);
        }
    }

    // The next sample to render stands for clock time `now - latency`.
    void anchor(Nanoseconds now) {
        const Nanoseconds sinceSampleZero =
            synthesizer->clockTimeOf(synthesizer->nextSampleIndex()) - synthesizer->clockTimeOf(0);
        synthesizer->setOrigin(now - latency - sinceSampleZero);
    }

    bool playing() const { return SDL_GetAudioDeviceStatus(id) == SDL_AUDIO_PLAYING; }

    Clock& clock;
    std::optional<Synthesizer> synthesizer;
    Nanoseconds latency = 0;
    SDL_AudioDeviceID id = 0;
    RenderObserver observer;
};

bool SdlToneSink::openDevice(Device& device, std::string& whyNot) {
    const SignalsBlocked keptAway = keepTerminalSignalsAway();
    SDL_AudioSpec wanted{};
    wanted.freq = kPreferredSampleRateHz;
    wanted.format = AUDIO_F32SYS;
    wanted.channels = 1;
    wanted.samples = kBufferSamples;
    wanted.callback = &Device::fill;
    wanted.userdata = &device;
    SDL_AudioSpec obtained{};
    // Only the rate and buffer size may differ; SDL converts the format and channels itself.
    // The device opens paused, so nothing calls back before the synthesizer is ready.
    device.id =
        SDL_OpenAudioDevice(nullptr, 0, &wanted, &obtained,
                            SDL_AUDIO_ALLOW_FREQUENCY_CHANGE | SDL_AUDIO_ALLOW_SAMPLES_CHANGE);
    if (device.id == 0) {
        whyNot = std::string("no sound: ") + SDL_GetError();
        return false;
    }
    if (!device.synthesizer || device.synthesizer->sampleRateHz() != obtained.freq) {
        device.synthesizer.emplace(obtained.freq);
    }
    device.latency = kLatencyBuffers * static_cast<Nanoseconds>(obtained.samples) *
                     kNanosecondsPerSecond / obtained.freq;
    device.anchor(device.clock.now());
    SDL_PauseAudioDevice(device.id, 0);
    return true;
}

std::unique_ptr<SdlToneSink> SdlToneSink::open(Clock& clock, std::string& whyNot) {
    // The audio system may start threads of its own as it starts, and the sink starts one.
    const SignalsBlocked keptAway = keepTerminalSignalsAway();
    // SDL must not write on the terminal the game is drawn on, nor take over its signals.
    SDL_LogSetOutputFunction(discardLog, nullptr);
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    SDL_SetHint(SDL_HINT_AUDIO_DEVICE_APP_NAME, "KAZOOTRON");
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        whyNot = std::string("no sound: ") + SDL_GetError();
        return nullptr;
    }
    auto device = std::make_unique<Device>(clock);
    if (!openDevice(*device, whyNot)) {
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return nullptr;
    }
    return std::unique_ptr<SdlToneSink>(new SdlToneSink(clock, std::move(device)));
}

SdlToneSink::SdlToneSink(Clock& clock, std::unique_ptr<Device> device)
    : clock_(clock), device_(std::move(device)), lastToneEnd_(clock.now()) {
    restThread_ = std::thread([this] { restWhileQuiet(); });
}

SdlToneSink::~SdlToneSink() {
    {
        std::lock_guard lock(mutex_);
        quitting_ = true;
    }
    wake_.notify_one();
    restThread_.join();
    if (deviceOpen_) {
        SDL_CloseAudioDevice(device_->id);
    }
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void SdlToneSink::restWhileQuiet() {
    // Long enough that the tones of a scene, and the pauses between them, keep the device
    // open; short enough that a game waiting for a key is soon at rest.
    constexpr Nanoseconds kQuietBeforeRest = 250'000'000;
    std::unique_lock lock(mutex_);
    while (!quitting_) {
        if (!deviceOpen_ || paused_ || lost_) {
            wake_.wait(lock);
            continue;
        }
        // The last tone is heard a latency after its end on the timeline.
        const Nanoseconds restFrom = lastToneEnd_ + device_->latency + kQuietBeforeRest;
        const Nanoseconds now = clock_.now();
        if (now < restFrom) {
            wake_.wait_for(lock, std::chrono::nanoseconds(restFrom - now));
            continue;
        }
        SDL_CloseAudioDevice(device_->id);
        deviceOpen_ = false;
    }
}

void SdlToneSink::play(const ScheduledTone& tone) {
    {
        std::lock_guard lock(mutex_);
        // A device that has gone away takes no more tones, so none pile up unrendered.
        if (lostWhileLocked()) {
            lost_ = true;
            return;
        }
        if (!deviceOpen_) {
            std::string whyNot;
            if (!openDevice(*device_, whyNot)) {
                lost_ = true;
                return;
            }
            deviceOpen_ = true;
            if (paused_) {
                SDL_PauseAudioDevice(device_->id, 1);
            }
        }
        lastToneEnd_ = std::max(lastToneEnd_, tone.end());
        SDL_LockAudioDevice(device_->id);
        device_->synthesizer->schedule(tone);
        SDL_UnlockAudioDevice(device_->id);
    }
    wake_.notify_one();
}

void SdlToneSink::stopAt(Nanoseconds moment) {
    std::lock_guard lock(mutex_);
    if (!deviceOpen_) {
        return;
    }
    SDL_LockAudioDevice(device_->id);
    device_->synthesizer->stopAt(moment);
    SDL_UnlockAudioDevice(device_->id);
}

void SdlToneSink::pause() {
    std::lock_guard lock(mutex_);
    paused_ = true;
    if (deviceOpen_) {
        SDL_PauseAudioDevice(device_->id, 1);
    }
}

void SdlToneSink::resume() {
    {
        std::lock_guard lock(mutex_);
        paused_ = false;
        if (deviceOpen_) {
            SDL_PauseAudioDevice(device_->id, 0);
        }
    }
    wake_.notify_one();
}

bool SdlToneSink::deviceLost() const {
    std::lock_guard lock(mutex_);
    return lostWhileLocked();
}

bool SdlToneSink::lostWhileLocked() const {
    return lost_ || (deviceOpen_ && !paused_ && !device_->playing());
}

int SdlToneSink::sampleRateHz() const {
    return device_->synthesizer->sampleRateHz();
}

Nanoseconds SdlToneSink::latency() const {
    return device_->latency;
}

void SdlToneSink::setRenderObserver(RenderObserver observer) {
    std::lock_guard lock(mutex_);
    if (!deviceOpen_) {
        device_->observer = std::move(observer);
        return;
    }
    SDL_LockAudioDevice(device_->id);
    device_->observer = std::move(observer);
    SDL_UnlockAudioDevice(device_->id);
}

}  // namespace platform
