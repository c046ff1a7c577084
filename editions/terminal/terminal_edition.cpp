#include "editions/terminal/terminal_edition.h"

#include <poll.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <memory>

#include "editions/terminal/terminal_watcher.h"
#include "platform/base/program_line.h"
#include "platform/console/game_hold.h"
#include "platform/ncurses/ncurses_terminal.h"
#include "platform/ncurses/terminal_check.h"
#include "platform/ncurses/terminal_restore.h"
#include "platform/posix/system_clock.h"
#include "platform/screen/screen_model.h"
#include "platform/sdl/sdl_tone_sink.h"
#include "platform/sound/tone_sink.h"

namespace editions {
namespace {

// Row 25 if the terminal has it, below the picture; else the last row it has (24 at least,
// or the game would not be showing).
int endLineRow() {
    winsize size{};
    if (ioctl(STDOUT_FILENO, TIOCGWINSZ, &size) == 0 && size.ws_row > 0 &&
        size.ws_row < platform::ScreenModel::kRows) {
        return platform::ScreenModel::kTextAreaRows;
    }
    return platform::ScreenModel::kRows;
}

// Reads whatever the player has typed so far and drops it.
void dropTheTypingSoFar() {
    pollfd input{STDIN_FILENO, POLLIN, 0};
    unsigned char dropped[4096];
    while (poll(&input, 1, 0) > 0 && (input.revents & POLLIN) != 0 &&
           read(STDIN_FILENO, dropped, sizeof dropped) > 0) {
    }
}

// The game's tones on their way to the sound device, with a look at each whether the device
// is still there: a device that goes away is noticed while the game runs, so that the game
// says so however it ends.
class WatchedSound : public platform::ToneSink {
  public:
    WatchedSound(platform::ToneSink& sink, const platform::SdlToneSink* device,
                 session::Notices& notices)
        : sink_(sink), device_(device), notices_(notices) {}

    void play(const platform::ScheduledTone& tone) override {
        sink_.play(tone);
        noteLostDevice();
    }
    void stopAt(platform::Nanoseconds moment) override {
        sink_.stopAt(moment);
        noteLostDevice();
    }
    void pause() override { sink_.pause(); }
    void resume() override { sink_.resume(); }

    void noteLostDevice() {
        if (device_ && !lost_ && device_->deviceLost()) {
            lost_ = true;
            // No device, one that did not answer, or one that went away: the sink says which.
            notices_.add(platform::programLine(device_->silenceNotice()));
        }
    }

  private:
    platform::ToneSink& sink_;
    const platform::SdlToneSink* device_;
    session::Notices& notices_;
    bool lost_ = false;
};

// The terminal, with a look at the sound before each wait for a key: a device found missing
// after the last tone (its answer comes on a thread of its own) is then on the words said when a
// signal ends the game at the prompt.
class SoundWatchingTerminal : public platform::Terminal {
  public:
    SoundWatchingTerminal(platform::Terminal& terminal, WatchedSound& sound)
        : terminal_(terminal), sound_(sound) {}

    void present(const platform::ScreenModel& screen) override { terminal_.present(screen); }
    platform::Key waitForKey() override {
        sound_.noteLostDevice();
        return terminal_.waitForKey();
    }

  private:
    platform::Terminal& terminal_;
    WatchedSound& sound_;
};

}  // namespace

std::optional<std::string> terminalRefusal() {
    if (const std::optional<std::string> problem = platform::terminalUnfitForGame()) {
        return platform::programLine(*problem + ".");
    }
    return std::nullopt;
}

platform::RecordingHeader terminalRecordingHeader(const std::string& gameVersion) {
    platform::RecordingHeader header;
    header.gameVersion = gameVersion;
    winsize size{};
    if (ioctl(STDOUT_FILENO, TIOCGWINSZ, &size) == 0 && size.ws_col > 0 && size.ws_row > 0) {
        // A terminal may report more than a recording can say; the game drew in 80x25 of it.
        header.terminalColumns = std::min<int>(size.ws_col, platform::kLargestRecordedTerminalSide);
        header.terminalRows = std::min<int>(size.ws_row, platform::kLargestRecordedTerminalSide);
    } else {
        header.terminalColumns = platform::ScreenModel::kColumns;
        header.terminalRows = platform::ScreenModel::kRows;
    }
    return header;
}

session::ReplaySettings terminalReplaySettings(int speed) {
    session::ReplaySettings settings;
    settings.speed = speed;
    // None of the player's typing is taken for the key that leaves at the end, or reaches the
    // shell after it. It is read and dropped, never flushed: a flush of the terminal's input
    // can take a Ctrl-C with it before it has become the signal that stops the replay.
    settings.ignorePlayersKeys = dropTheTypingSoFar;
    settings.endLineRow = endLineRow;
    return settings;
}

session::Ending playInTerminal(const Options& options, session::Session& session) {
    // Whatever a library prints by itself (the sound system where there is no sound card, for
    // one) must not land on the game screen.
    platform::silenceStandardError();
    session::Notices& notices = session.notices();
    notices.watch([](const std::string& text) { platform::setLastWords(text); });

    // Set up while the game has only the one thread: setting up sets LINES and COLUMNS for
    // ncurses for a moment, which the sound's thread, once it runs, may be reading.
    platform::NcursesTerminal terminal;
    platform::SystemClock clock;
    platform::SystemTimeOfDay timeOfDay;
    platform::SilentToneSink silence;
    std::unique_ptr<platform::SdlToneSink> device;
    if (!options.mute && session.playsSound()) {
        std::string whyNot;
        device = platform::SdlToneSink::open(clock, "KAZOOTRON", whyNot);
        if (!device) {
            notices.add(platform::programLine(whyNot));
        }
    }
    platform::ToneSink& toneSink = device ? static_cast<platform::ToneSink&>(*device)
                                          : static_cast<platform::ToneSink&>(silence);
    WatchedSound sound(toneSink, device.get(), notices);

    platform::GameHold hold(clock, toneSink);
    terminal.setHoldCallbacks([&] { hold.hold(); }, [&] { hold.release(); });
    clock.setInterruptHandler([&] { terminal.handlePendingSignals(); });
    SoundWatchingTerminal watchedTerminal(terminal, sound);
    TerminalWatcher watcher(terminal, clock);
    session.watchWith(&watcher);
    session::Ending ending = session.run({&watchedTerminal, &clock, &sound, &timeOfDay});
    // The state line goes, so that nothing but the last picture and its end line stays.
    watcher.clearState();
    terminal.close();
    if (session.replaying() && ending.kind == session::Ending::Kind::replayOver) {
        // The terminal is given back with its cursor on the row under the picture, where the
        // replay's end line stands: the shell's prompt goes on the row after it.
        (void)!write(STDOUT_FILENO, "\r\n", 2);
    }
    // From here the words are said by the caller, once.
    platform::setLastWords({});
    notices.watch(nullptr);
    sound.noteLostDevice();
    ending.notices = notices.lines();
    return ending;
}

int sayHowItEnded(const session::Ending& ending) {
    using Kind = session::Ending::Kind;
    const bool failed = ending.kind != Kind::quit && ending.kind != Kind::replayOver;
    if (failed && !ending.line.empty()) {
        std::fprintf(stderr, "%s\n", ending.line.c_str());
    }
    for (const std::string& notice : ending.notices) {
        std::fprintf(stderr, "%s\n", notice.c_str());
    }
    return failed || ending.recordingStopped ? 1 : 0;
}

}  // namespace editions
