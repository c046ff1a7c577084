#pragma once

// What the sink and SDL's sound thread share: the device, the synthesizer it plays and the
// state of the device as it opens, plays, rests, closes or goes silent. Only the sink's own
// source includes this.

#include <SDL.h>

#include <chrono>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <optional>
#include <variant>

#include "platform/sdl/sdl_tone_sink.h"
#include "platform/sdl/silence_notices.h"
#include "platform/sound/synthesizer.h"

namespace platform {
namespace sdl_device {

inline constexpr int kPreferredSampleRateHz = 48000;
// About 10 ms at 48 kHz: short enough that the latency below stays well under the gap the eye
// would notice between a picture and its sound. SDL wants a power of two here.
inline constexpr int kBufferSamples = 512;
// The sound lags the timeline by this many buffers: one for the buffer that may be rendered
// just as a tone is placed, the rest for the queue's leave to place a tone up to 5 ms after
// its time and for the sound thread waking late.
inline constexpr int kLatencyBuffers = 2;
// Long enough that the tones of a scene, and the pauses between them, keep the device open;
// short enough that a game waiting for a key is soon at rest.
inline constexpr Nanoseconds kQuietBeforeRest = 250'000'000;
// A device that takes longer than this to open or close will not play the game's tones near
// their time: the game gives it up and plays on in silence.
inline constexpr Nanoseconds kAnswerDeadline = kNanosecondsPerSecond;
// Tones and stops kept for a device that is opening; a scene's worth. Older ones are long over.
inline constexpr std::size_t kMostWaiting = 512;

inline void discardLog(void*, int, SDL_LogPriority, const char*) {}

}  // namespace sdl_device

struct SdlToneSink::Shared {
    Shared(Clock& sharedClock, std::string_view sharedAppName)
        : clock(sharedClock), appName(sharedAppName) {}

    enum class State { opening, open, closing, closed, silent };

    // --- Read by SDL's sound thread, under the device's lock ---
    static void fill(void* self, Uint8* stream, int bytes) {
        static_cast<Shared*>(self)->render(reinterpret_cast<float*>(stream),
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

    Clock& clock;
    const std::string appName;
    std::optional<Synthesizer> synthesizer;
    Nanoseconds latency = 0;
    SDL_AudioDeviceID id = 0;
    RenderObserver observer;

    // --- The sink's state, under `mutex` ---
    // Whether the sink has gone silent; says why in `notice`. Decided once.
    bool silentNow() {
        if (state == State::silent) {
            return true;
        }
        const bool stopped = state == State::open && !paused && !playing();
        const bool noAnswer = (state == State::opening || state == State::closing) &&
                              clock.now() - busySince >= sdl_device::kAnswerDeadline;
        if (stopped || noAnswer) {
            goSilent(everOpened ? kWentAway : kDidNotAnswer);
        }
        return state == State::silent;
    }

    void goSilent(const std::string& why) {
        if (notice.empty()) {
            notice = why;
        }
        const bool wasSilent = state == State::silent;
        state = State::silent;
        waiting.clear();
        wake.notify_all();
        changed.notify_all();
        if (!wasSilent && whenSilent) {
            whenSilent(notice);
        }
    }

    bool playing() const { return SDL_GetAudioDeviceStatus(id) == SDL_AUDIO_PLAYING; }

    // Hands what waited for the device over to it; under the device's lock.
    void handOverWaiting() {
        SDL_LockAudioDevice(id);
        for (const auto& item : waiting) {
            if (const auto* tone = std::get_if<ScheduledTone>(&item)) {
                synthesizer->schedule(*tone);
            } else {
                synthesizer->stopAt(std::get<Nanoseconds>(item));
            }
        }
        SDL_UnlockAudioDevice(id);
        waiting.clear();
    }

    void keepWaiting(std::variant<ScheduledTone, Nanoseconds> item) {
        if (waiting.size() >= sdl_device::kMostWaiting) {
            waiting.pop_front();
        }
        waiting.push_back(item);
    }

    std::mutex mutex;
    std::condition_variable wake;     // the sink's thread: something to do
    std::condition_variable changed;  // its callers: the device opened, or went silent
    State state = State::opening;
    Nanoseconds busySince = 0;  // when the opening or closing under way began
    bool everOpened = false;
    bool paused = false;
    bool quitting = false;
    bool finished = false;
    Nanoseconds lastToneEnd = 0;
    std::deque<std::variant<ScheduledTone, Nanoseconds>> waiting;
    std::string notice;
    SilenceListener whenSilent;

    // --- The sink's thread: every call into SDL that can block ---
    void run() {
        // SDL must not write on the terminal the game is drawn on, nor take over its signals.
        SDL_LogSetOutputFunction(sdl_device::discardLog, nullptr);
        SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
        SDL_SetHint(SDL_HINT_AUDIO_DEVICE_APP_NAME, appName.c_str());
        const bool started = SDL_InitSubSystem(SDL_INIT_AUDIO) == 0;
        std::unique_lock lock(mutex);
        if (!started) {
            goSilent(noDeviceNotice(SDL_GetError()));
        } else {
            openNow(lock);
        }
        while (!quitting) {
            if (state == State::closed && !waiting.empty()) {
                state = State::opening;
                busySince = clock.now();
                openNow(lock);
                continue;
            }
            if (state != State::open || paused) {
                wake.wait(lock);
                continue;
            }
            // The last tone is heard a latency after its end on the timeline.
            const Nanoseconds restFrom = lastToneEnd + latency + sdl_device::kQuietBeforeRest;
            const Nanoseconds now = clock.now();
            if (now < restFrom) {
                wake.wait_for(lock, std::chrono::nanoseconds(restFrom - now));
                continue;
            }
            if (!playing()) {
                // Stopped of its own accord while the game went on without tones.
                goSilent(kWentAway);
                continue;
            }
            state = State::closing;
            busySince = now;
            lock.unlock();
            SDL_CloseAudioDevice(id);
            lock.lock();
            if (state == State::closing) {
                state = State::closed;
            }
        }
        const bool deviceOpen = state == State::open;
        lock.unlock();
        if (deviceOpen) {
            SDL_CloseAudioDevice(id);
        }
        if (started) {
            SDL_QuitSubSystem(SDL_INIT_AUDIO);
        }
        // SDL keeps its error text and other data per thread, and frees them by itself only on
        // threads it started: this one is the sink's own.
        SDL_TLSCleanup();
        lock.lock();
        finished = true;
        changed.notify_all();
    }

    // Opens the device with the lock let go, since opening may take any time; then hands it
    // what waited, unless the game gave up on it meanwhile.
    void openNow(std::unique_lock<std::mutex>& lock) {
        lock.unlock();
        SDL_AudioSpec obtained{};
        const SDL_AudioDeviceID opened = openDevice(obtained);
        const std::string whyNot = opened == 0 ? SDL_GetError() : "";
        lock.lock();
        if (opened == 0) {
            if (state != State::silent) {
                goSilent(everOpened ? std::string(kWentAway) : noDeviceNotice(whyNot));
            }
        } else if (state == State::silent || quitting) {
            // Too late: the game has gone on without it.
            lock.unlock();
            SDL_CloseAudioDevice(opened);
            lock.lock();
            if (quitting) {
                state = State::closed;
            }
        } else {
            // The device opened paused, so nothing renders until it is told to start.
            id = opened;
            if (!synthesizer || synthesizer->sampleRateHz() != obtained.freq) {
                synthesizer.emplace(obtained.freq);
            }
            latency = sdl_device::kLatencyBuffers * static_cast<Nanoseconds>(obtained.samples) *
                      kNanosecondsPerSecond / obtained.freq;
            anchor(clock.now());
            state = State::open;
            everOpened = true;
            handOverWaiting();
            SDL_PauseAudioDevice(id, paused ? 1 : 0);
        }
        changed.notify_all();
    }

    // Opens the device, paused; 0 if it will not open.
    SDL_AudioDeviceID openDevice(SDL_AudioSpec& obtained) {
        SDL_AudioSpec wanted{};
        wanted.freq = sdl_device::kPreferredSampleRateHz;
        wanted.format = AUDIO_F32SYS;
        wanted.channels = 1;
        wanted.samples = sdl_device::kBufferSamples;
        wanted.callback = &Shared::fill;
        wanted.userdata = this;
        // Only the rate and buffer size may differ; SDL converts the format and channels itself.
        return SDL_OpenAudioDevice(
            nullptr, 0, &wanted, &obtained,
            SDL_AUDIO_ALLOW_FREQUENCY_CHANGE | SDL_AUDIO_ALLOW_SAMPLES_CHANGE);
    }
};

}  // namespace platform
