/*
 * Runs a terminal game with its outside input either written to a recording or supplied from one.
 * Both entry points hand runInTerminal the game and an interposer, which takes the real terminal,
 * clock and time of day and returns the set the game is to use. The interposer also fills in
 * wrappers owned by the calling function, and replay uses its terminal wrapper once the game
 * stops, so the interposer has to run first.
 */
#include "app/recorded_session.h"

#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <memory>
#include <optional>
#include <stdexcept>

#include "app/recording_file.h"
#include "platform/base/program_end.h"
#include "platform/recording/game_recorder.h"
#include "platform/recording/game_replayer.h"
#include "platform/time/scaled_clock.h"

namespace app {
namespace {

// If the size query fails or either dimension is zero, both dimensions fall back to ScreenModel's,
// never a mix of the two.
platform::RecordingHeader headerFor(const std::string& gameVersion) {
    platform::RecordingHeader header;
    header.gameVersion = gameVersion;
    winsize size{};
    if (ioctl(STDOUT_FILENO, TIOCGWINSZ, &size) == 0 && size.ws_col > 0 && size.ws_row > 0) {
        header.terminalColumns = size.ws_col;
        header.terminalRows = size.ws_row;
    } else {
        header.terminalColumns = platform::ScreenModel::kColumns;
        header.terminalRows = platform::ScreenModel::kRows;
    }
    return header;
}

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

}  // namespace

int recordInTerminal(const Options& options, const std::string& path,
                     const std::string& gameVersion,
                     const std::function<void(platform::Console&)>& play) {
    std::string problem;
    // Created before runInTerminal is called, so a path that cannot be used ends here with 2 and
    // no game starts.
    std::optional<RecordingFile> file = RecordingFile::create(path, problem);
    if (!file) {
        std::fprintf(stderr, "kazootron: %s: cannot record the game there: %s\n",
                     printable(path).c_str(), problem.c_str());
        return 2;
    }
    const platform::RecordingHeader header = headerFor(gameVersion);

    // BackEnds carries bare pointers to these, so they are owned out here, where they last until
    // runInTerminal has returned. The recorder refers to *file, which is declared earlier and so
    // destroyed later.
    std::unique_ptr<platform::GameRecorder> recorder;
    std::unique_ptr<platform::RecordingTerminal> terminal;
    std::unique_ptr<platform::RecordingTimeOfDay> timeOfDay;
    const Interpose recordEverything = [&](const BackEnds& real) {
        recorder = std::make_unique<platform::GameRecorder>(*file, *real.clock, header);
        terminal = std::make_unique<platform::RecordingTerminal>(*real.terminal, *recorder);
        timeOfDay = std::make_unique<platform::RecordingTimeOfDay>(*real.timeOfDay, *recorder);
        return BackEnds{terminal.get(), real.clock, timeOfDay.get()};
    };
    int status = runInTerminal(options, play, recordEverything);
    // Only recordEverything sets the recorder, so null means it never ran. The file removed is the
    // one made above, since create fails on a name already taken.
    if (!recorder) {
        // The terminal was refused before the game began: there is nothing to keep.
        std::filesystem::remove(path);
        return status;
    }
    if (file->failed()) {
        std::fprintf(stderr, "kazootron: %s:%d: the recording stopped here: %s\n",
                     printable(path).c_str(), file->failedAtLine(), file->failure().c_str());
        // A status of 0 becomes 1 when the recording was cut short; one already nonzero is kept.
        status = status == 0 ? 1 : status;
    }
    return status;
}

int replayInTerminal(const Options& options, const std::string& path,
                     const platform::Recording& recording, int speed,
                     const std::function<void(platform::Console&)>& play) {
    std::unique_ptr<platform::ScaledClock> fastClock;
    std::unique_ptr<platform::GameReplayer> replayer;
    std::unique_ptr<platform::ReplayTerminal> terminal;
    std::unique_ptr<platform::ReplayTimeOfDay> timeOfDay;
    Options replay = options;
    // A tone sped up would be another pitch; a fast replay is a silent one.
    replay.mute = options.mute || speed > 1;
    const Interpose replayEverything = [&](const BackEnds& real) {
        // Above speed 1 the replayer and the game share one ScaledClock, so both reckon time
        // alike; at 1 both use the real clock.
        platform::Clock* clock = real.clock;
        if (speed > 1) {
            fastClock = std::make_unique<platform::ScaledClock>(*real.clock, speed);
            clock = fastClock.get();
        }
        replayer = std::make_unique<platform::GameReplayer>(recording, *clock);
        // The player's typing is thrown away as it comes, so that none of it is taken for the
        // key that leaves at the end, or reaches the shell after it.
        terminal = std::make_unique<platform::ReplayTerminal>(
            *real.terminal, *replayer, [] { tcflush(STDIN_FILENO, TCIFLUSH); });
        timeOfDay = std::make_unique<platform::ReplayTimeOfDay>(*replayer);
        return BackEnds{terminal.get(), clock, timeOfDay.get()};
    };
    return runInTerminal(
        replay,
        [&](platform::Console& console) {
            // ProgramEnd, RecordingEnded and a plain return all go on to stopAtEnd. A divergence
            // skips it and leaves as a runtime_error with the path and line in front, such as
            // "game.rec:12: ".
            try {
                play(console);
            } catch (const platform::ProgramEnd&) {
            } catch (const platform::RecordingEnded&) {
            } catch (const platform::ReplayDiverged& error) {
                throw std::runtime_error(printable(path) + ":" +
                                         std::to_string(error.lineNumber()) + ": " + error.what());
            }
            terminal->stopAtEnd(console.screen(), endLineRow());
        },
        replayEverything);
}

}  // namespace app
