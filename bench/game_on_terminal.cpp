/*
 * Drives the game binary from outside: finds it, types a whole game into its pseudo-terminal, and
 * reads its resource use from Linux's /proc. The player works in steps: wait until the game waits,
 * look at the output since the last clear, then clear and type. Process readings are running
 * totals, so the use over a span is the difference of two of them.
 */
#include "bench/game_on_terminal.h"

#include <dirent.h>
#include <unistd.h>

#include <fstream>
#include <sstream>
#include <string_view>

namespace bench {
namespace {

// The limit for one wait, not for the whole game.
constexpr int kGameTimeoutMs = 240'000;
// What the name and colour prompts end with; blanks may reach the terminal as cursor moves.
constexpr std::string_view kNamePrompt = "bean's";
constexpr std::string_view kColourPrompt = "colour";

// A static inside a function is built on first use, so the path exists whenever it is first asked
// for.
std::string& binaryPath() {
    static std::string path;
    return path;
}

}  // namespace

ProcessReading readProcess(pid_t pid) {
    ProcessReading reading;
    const std::string base = "/proc/" + std::to_string(pid);
    {
        std::ifstream file(base + "/stat");
        std::string line;
        std::getline(file, line);
        // The fields after the command's closing parenthesis: state is field 3, utime 14.
        const std::size_t close = line.rfind(')');
        if (close != std::string::npos) {
            // The command name may itself hold blanks and parentheses, hence the search for the
            // last one. Adding 2 skips it and the blank after it, so the first field read is
            // number 3.
            std::istringstream fields(line.substr(close + 2));
            std::string field;
            double utime = 0;
            double stime = 0;
            for (int index = 3; fields >> field; ++index) {
                if (index == 14) {
                    utime = std::stod(field);
                } else if (index == 15) {
                    stime = std::stod(field);
                    break;
                }
            }
            // The two fields count clock ticks: at 100 ticks a second, 250 ticks are 2.5 seconds.
            reading.cpuSeconds = (utime + stime) / static_cast<double>(sysconf(_SC_CLK_TCK));
        }
    }
    {
        std::ifstream file(base + "/status");
        std::string key;
        while (file >> key) {
            if (key == "VmHWM:") {
                file >> reading.peakResidentKb;
            }
            // Drops the rest of the line, so the next word read is again a key at the start of a
            // line.
            file.ignore(1 << 20, '\n');
        }
    }
    if (DIR* tasks = opendir((base + "/task").c_str())) {
        while (const dirent* entry = readdir(tasks)) {
            if (entry->d_name[0] == '.') {
                continue;
            }
            const std::string task = base + "/task/" + entry->d_name;
            // Counted before its files are opened: a thread that ends in between still counts, but
            // adds no figures.
            ++reading.threads;
            std::ifstream status(task + "/status");
            std::string key;
            while (status >> key) {
                std::int64_t value = 0;
                if (key == "voluntary_ctxt_switches:" && status >> value) {
                    reading.voluntarySwitches += value;
                } else if (key == "nonvoluntary_ctxt_switches:" && status >> value) {
                    reading.involuntarySwitches += value;
                }
                status.ignore(1 << 20, '\n');
            }
            std::ifstream schedstat(task + "/schedstat");
            std::int64_t onCpuNs = 0;
            // The first number in schedstat is the time spent on the CPU, in nanoseconds.
            if (schedstat >> onCpuNs) {
                reading.cpuNanoseconds += onCpuNs;
            }
        }
        closedir(tasks);
    }
    return reading;
}

std::optional<int> playWholeGame(PtySession& session,
                                 const std::function<void(PtySession&)>& beforeKey) {
    const int stepMs = kGameTimeoutMs;
    if (!session.readUntil(kNamePrompt, stepMs) || !session.readUntilWaiting(stepMs)) {
        return std::nullopt;
    }
    // Each answered prompt is cleared away; a name prompt left in the output would look like the
    // next title to the loop below.
    session.clearOutput();
    session.type("Bob\r");
    if (!session.readUntil(kColourPrompt, stepMs) || !session.readUntilWaiting(stepMs)) {
        return std::nullopt;
    }
    session.clearOutput();
    session.type("green\r");
    int keys = 0;
    for (;;) {
        if (!session.readUntilWaiting(stepMs)) {
            return std::nullopt;
        }
        // Tested before the key is typed and counted, so the wait at the next title is not part of
        // the result.
        if (session.output().find(kNamePrompt) != std::string::npos) {
            return keys;
        }
        if (beforeKey) {
            beforeKey(session);
        }
        session.clearOutput();
        session.type(" ");
        ++keys;
    }
}

std::string gameBinary() {
    if (!binaryPath().empty()) {
        return binaryPath();
    }
    char self[4096] = {};
    // readlink writes no closing zero, so the string is built from the returned length.
    const ssize_t length = readlink("/proc/self/exe", self, sizeof self - 1);
    std::string path = length > 0 ? std::string(self, static_cast<std::size_t>(length)) : "";
    const std::size_t slash = path.rfind('/');
    // The name after the last slash is replaced: /opt/b/kazootron_bench gives /opt/b/kazootron.
    // Without a slash the current directory is used.
    return (slash == std::string::npos ? std::string(".") : path.substr(0, slash)) + "/kazootron";
}

void setGameBinary(std::string path) {
    binaryPath() = std::move(path);
}

}  // namespace bench
