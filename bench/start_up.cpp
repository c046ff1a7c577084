#include "bench/start_up.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "bench/game_on_terminal.h"
#include "bench/statistics.h"

namespace bench {
namespace {

constexpr int kRuns = 20;
// The first block of the title's frame, as UTF-8.
constexpr std::string_view kFrameBlock = "\xE2\x96\x88";

// Milliseconds from just before the fork to the frame's first block, for each run.
std::vector<double> timesToFrameMs(const std::vector<std::string>& arguments,
                                   const std::vector<std::string>& environment) {
    std::vector<double> times;
    for (int run = 0; run < kRuns; ++run) {
        std::optional<PtySession> session = PtySession::spawn(arguments, environment);
        if (!session || !session->readUntil(kFrameBlock, 5000)) {
            continue;
        }
        times.push_back(static_cast<double>(monotonicNow() - session->startedAt()) / 1e6);
        // The session's end kills the game; its terminal goes with it.
    }
    return times;
}

// The slowest run is judged too where the sound device is opened as a player's would be: its
// opening must never hold the first frame.
void addStartUp(FigureTable& table, const char* label, const std::vector<double>& times,
                bool judgeSlowest = false) {
    if (times.empty()) {
        table.add({std::string(label) + ": no frame seen", "-", "<= 50 ms", false});
        return;
    }
    const double median = percentile(times, 0.5);
    const double worst = largest(times);
    table.add({std::string(label) + ", median of " + std::to_string(times.size()),
               format("%.1f ms", median), "<= 50 ms", median <= 50.0});
    table.add({std::string(label) + ", slowest", format("%.1f ms", worst),
               judgeSlowest ? "<= 50 ms" : "",
               judgeSlowest ? std::optional<bool>(worst <= 50.0) : std::nullopt});
}

}  // namespace

void measureStartUp(FigureTable& table) {
    const std::string binary = gameBinary();
    table.beginPart("3. Start-up",
                    "forkpty + exec of " + binary +
                        " on an 80x25 pty, time from before the fork to the first \"\xE2\x96\x88\" "
                        "of the title frame read from the master; 20 runs each");
    addStartUp(table, "muted (--mute)", timesToFrameMs({binary, "--mute"}, {}));
    addStartUp(table, "with sound, SDL disk driver",
               timesToFrameMs({binary}, {"SDL_AUDIODRIVER=disk",
                                         "SDL_DISKAUDIOFILE=/tmp/kazootron-bench-startup.raw"}));
    addStartUp(table, "with sound, this machine's default", timesToFrameMs({binary}, {}), true);
    // A device that never answers: the disk driver writing into a pipe nobody reads.
    const std::filesystem::path fifo = std::filesystem::temp_directory_path() /
                                       ("kazootron-bench-startup-" + std::to_string(getpid()));
    std::filesystem::remove(fifo);
    if (mkfifo(fifo.c_str(), 0600) == 0) {
        addStartUp(table, "with sound, a device that never answers",
                   timesToFrameMs({binary},
                                  {"SDL_AUDIODRIVER=disk", "SDL_DISKAUDIOFILE=" + fifo.string()}),
                   true);
        std::filesystem::remove(fifo);
    }
}

}  // namespace bench
