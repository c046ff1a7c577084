// KAZOOTRON: name and colour a bean, then fight Harry the Mean Spleen.

#include <unistd.h>

#include <cstdio>
#include <optional>
#include <string>
#include <variant>

#include "editions/terminal/command_line.h"
#include "editions/terminal/recording_file.h"
#include "editions/terminal/share.h"
#include "editions/terminal/terminal_edition.h"
#include "platform/base/printable.h"
#include "platform/base/program_line.h"
#include "platform/posix/standard_streams.h"
#include "session/session.h"

int main(int argc, char** argv) {
    // Comes before any file is opened: open() hands out the lowest free descriptor, so with
    // standard output closed a recording could become descriptor 1 and receive the screen's
    // output.
    if (!platform::openClosedStandardStreams()) {
        platform::sayProblem("/dev/null cannot be opened, so the game cannot start safely.");
        return 2;
    }
    const auto commandLine = editions::parseCommandLine(argc, argv);
    if (const auto* exit = std::get_if<editions::ExitStatus>(&commandLine)) {
        return exit->status;
    }
    const editions::Options& options = std::get<editions::Options>(commandLine);
    // Whatever cannot be done is refused before the terminal is touched: a recording that
    // cannot be replayed, a terminal the game cannot drive, a recording that cannot be made.
    if (!options.sharePath.empty()) {
        // Placed ahead of the terminal checks, so the answer can be piped or redirected.
        return editions::share(options);
    }
    std::optional<platform::Recording> recording;
    std::string replayName;
    if (!options.replayPath.empty()) {
        std::string message;
        recording = editions::loadReplay(options.replayPath, replayName, message);
        if (!recording) {
            std::fprintf(stderr, "%s\n", message.c_str());
            return 2;
        }
    }
    if (!isatty(STDIN_FILENO) || !isatty(STDOUT_FILENO)) {
        platform::sayProblem("this game is played in a terminal; run it from one.");
        return 2;
    }
    if (const std::optional<std::string> refusal = editions::terminalRefusal()) {
        std::fprintf(stderr, "%s\n", refusal->c_str());
        return 2;
    }

    // The recording file is created only after the terminal checks. Creation refuses an existing
    // name, so a later refusal would leave an empty file that blocks the next try.
    session::PlayOrReplay what = session::Play{};
    std::string problem;
    std::optional<editions::RecordingFile> file =
        !recording && !options.recordPath.empty()
            ? editions::RecordingFile::create(options.recordPath, problem)
            : std::nullopt;
    if (recording) {
        // The recording is moved out, so `recording` still tests true afterwards but its contents
        // must not be used again.
        what = session::Replay{std::move(*recording), replayName,
                               editions::terminalReplaySettings(options.replaySpeed)};
    } else if (!options.recordPath.empty()) {
        // No replay was asked for in this branch, so an empty `file` can only mean that creation
        // failed, with the reason in `problem`.
        if (!file) {
            platform::sayProblem(platform::printable(options.recordPath) +
                                 ": cannot record the game there: " + problem);
            return 2;
        }
        // Play gets a pointer into `file`, which therefore stays in main's own scope until the
        // game has ended.
        what = session::Play{&*file, platform::printable(options.recordPath),
                             editions::terminalRecordingHeader(KAZOOTRON_VERSION)};
    }
    session::Session session;
    return editions::sayHowItEnded(editions::playInTerminal(options, session, what));
}
