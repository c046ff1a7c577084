#include "platform/sdl/sdl_tone_sink.h"

#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <mutex>
#include <system_error>
#include <thread>

#include "platform/posix/signals_blocked.h"
#include "platform/posix/terminal_ending_signals.h"
#include "platform/sdl/sdl_shared_device.h"

namespace platform {

std::unique_ptr<SdlToneSink> SdlToneSink::open(Clock& clock, std::string_view appName,
                                               std::string& whyNot) {
    auto shared = std::make_shared<Shared>(clock, appName);
    shared->busySince = clock.now();
    shared->lastToneEnd = clock.now();
    try {
        // The signals sent to the game are kept away from the sink's thread and the sound
        // threads SDL starts from it (a thread starts with its starter's blocked signals):
        // they must reach the game's own thread, which draws, and so is the one that can
        // give the terminal back without a picture being drawn after it. A sound thread's
        // SIGPIPE, from a device that writes to a pipe no one reads any more, then stays
        // with it, and the write fails instead.
        const SignalsBlocked keptAway(signalsForTheGameThread());
        std::thread([shared] { shared->run(); }).detach();
    } catch (const std::system_error& error) {
        whyNot = std::string("the game's sound could not be started, so it played silent: ") +
                 error.what();
        return nullptr;
    }
    // Not even a moment is waited for it: whether there is a device is known later.
    return std::unique_ptr<SdlToneSink>(new SdlToneSink(std::move(shared)));
}

SdlToneSink::~SdlToneSink() {
    std::unique_lock lock(shared_->mutex);
    // A thread that outlives the sink has no one left to tell.
    shared_->whenSilent = nullptr;
    shared_->quitting = true;
    shared_->wake.notify_all();
    // A thread stuck in a device that does not answer is left to end with the program; it
    // holds its own share of what it uses.
    shared_->changed.wait_for(lock, std::chrono::milliseconds(200),
                              [&] { return shared_->finished; });
}

void SdlToneSink::play(const ScheduledTone& tone) {
    Shared& shared = *shared_;
    {
        std::lock_guard lock(shared.mutex);
        // A device that has gone away takes no more tones, so none pile up unrendered.
        if (shared.silentNow()) {
            return;
        }
        shared.lastToneEnd = std::max(shared.lastToneEnd, tone.end());
        if (shared.state != Shared::State::open) {
            shared.keepWaiting(tone);
        } else {
            SDL_LockAudioDevice(shared.id);
            shared.synthesizer->schedule(tone);
            SDL_UnlockAudioDevice(shared.id);
        }
    }
    shared.wake.notify_all();
}

void SdlToneSink::stopAt(Nanoseconds moment) {
    Shared& shared = *shared_;
    std::lock_guard lock(shared.mutex);
    if (shared.silentNow()) {
        return;
    }
    if (shared.state == Shared::State::open) {
        SDL_LockAudioDevice(shared.id);
        shared.synthesizer->stopAt(moment);
        SDL_UnlockAudioDevice(shared.id);
    } else if (!shared.waiting.empty()) {
        shared.keepWaiting(moment);
    }
}

void SdlToneSink::pause() {
    Shared& shared = *shared_;
    std::lock_guard lock(shared.mutex);
    shared.paused = true;
    if (shared.state == Shared::State::open) {
        SDL_PauseAudioDevice(shared.id, 1);
    }
}

void SdlToneSink::resume() {
    Shared& shared = *shared_;
    {
        std::lock_guard lock(shared.mutex);
        shared.paused = false;
        if (shared.state == Shared::State::open) {
            SDL_PauseAudioDevice(shared.id, 0);
        }
    }
    shared.wake.notify_all();
}

bool SdlToneSink::deviceLost() const {
    std::lock_guard lock(shared_->mutex);
    return shared_->silentNow();
}

std::string SdlToneSink::silenceNotice() const {
    std::lock_guard lock(shared_->mutex);
    shared_->silentNow();
    return shared_->notice;
}

void SdlToneSink::tellWhenSilent(SilenceListener listener) {
    std::lock_guard lock(shared_->mutex);
    shared_->whenSilent = std::move(listener);
    if (shared_->state == Shared::State::silent && shared_->whenSilent) {
        shared_->whenSilent(shared_->notice);
    }
}

bool SdlToneSink::waitUntilAnswered(std::chrono::milliseconds timeout) const {
    std::unique_lock lock(shared_->mutex);
    shared_->changed.wait_for(lock, timeout, [&] {
        return shared_->state == Shared::State::open || shared_->silentNow();
    });
    return shared_->state == Shared::State::open;
}

int SdlToneSink::sampleRateHz() const {
    std::lock_guard lock(shared_->mutex);
    return shared_->synthesizer ? shared_->synthesizer->sampleRateHz() : 0;
}

Nanoseconds SdlToneSink::latency() const {
    std::lock_guard lock(shared_->mutex);
    return shared_->latency;
}

void SdlToneSink::setRenderObserver(RenderObserver observer) {
    Shared& shared = *shared_;
    std::lock_guard lock(shared.mutex);
    if (shared.state != Shared::State::open) {
        shared.observer = std::move(observer);
        return;
    }
    SDL_LockAudioDevice(shared.id);
    shared.observer = std::move(observer);
    SDL_UnlockAudioDevice(shared.id);
}

}  // namespace platform
