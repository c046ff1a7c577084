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

session::Ending playInTerminal(const Options& options, session::Session& session,
                               const session::PlayOrReplay& what) {
    // Whatever a library prints by itself (the sound system where there is no sound card, for
    // one) must not land on the game screen.
    platform::silenceStandardError();
    session::Notices& notices = session.notices();
    notices.tellEachChangeTo([](const std::string& text) { platform::setLastWords(text); });

    // Set up while the game has only the one thread: setting up sets LINES and COLUMNS for
    // ncurses for a moment, which the sound's thread, once it runs, may be reading.
    platform::NcursesTerminal terminal;
    platform::SystemClock clock;
    platform::SystemTimeOfDay timeOfDay;
    platform::SilentToneSink silence;
    std::unique_ptr<platform::SdlToneSink> device;
    if (!options.mute && session::playsSound(what)) {
        std::string whyNot;
        device = platform::SdlToneSink::open(clock, "KAZOOTRON", whyNot);
        if (!device) {
            notices.add(platform::programLine(whyNot));
        } else {
            // No device, one that did not answer, or one that went away: the sink says which,
            // the moment it knows, so that the game says so however it ends.
            device->tellWhenSilent([&notices](const std::string& notice) {
                notices.add(platform::programLine(notice));
            });
        }
    }
    platform::ToneSink& sound = device ? static_cast<platform::ToneSink&>(*device)
                                       : static_cast<platform::ToneSink&>(silence);

    platform::GameHold hold(clock, sound);
    terminal.setHoldCallbacks([&] { hold.hold(); }, [&] { hold.release(); });
    clock.setInterruptHandler([&] { terminal.handlePendingSignals(); });
    TerminalWatcher watcher(terminal, clock);
    session::Ending ending = session.run({&terminal, &clock, &sound, &timeOfDay, &watcher}, what);
    // The state line goes, so that nothing but the last picture and its end line stays.
    watcher.clearState();
    terminal.close();
    if (session::isReplay(what) && ending.kind == session::Ending::Kind::replayOver) {
        // The terminal is given back with its cursor on the row under the picture, where the
        // replay's end line stands: the shell's prompt goes on the row after it.
        (void)!write(STDOUT_FILENO, "\r\n", 2);
    }
    // From here the words are said by the caller, once.
    notices.tellEachChangeTo(nullptr);
    platform::setLastWords({});
    if (device) {
        // A device that has not answered by now is found silent only when asked.
        (void)device->deviceLost();
    }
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
