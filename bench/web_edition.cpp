/*
 * Runs a node script as a child process and turns its tab-separated output into rows of the figure
 * table. A line marked "figure" carries a finished row; one marked "tone" names a file of raw
 * floats, which is read, deleted and measured here for aliasing. The folder for those files has to
 * exist before the script starts, since its path is an argument, and is removed once the lines are
 * handled. The script's exit status can skip the part or add a failed row, and the worst tone is
 * judged last.
 */
#include "bench/web_edition.h"

#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <vector>

#include "measurement/spectrum_meter.h"

namespace bench {
namespace {

// The meter's stretch, after the same settling as the terminal's sound-quality part.
constexpr std::size_t kSettleSamples = 8192;
// With the settling, a tone needs at least 8192 + 65536 = 73728 samples; two seconds at 44100 Hz
// give 88200.
constexpr std::size_t kStretchSamples = 65536;

std::vector<std::string> splitTabs(const std::string& line) {
    std::vector<std::string> fields;
    std::stringstream stream(line);
    std::string field;
    while (std::getline(stream, field, '\t')) {
        fields.push_back(field);
    }
    // getline yields nothing after a final tab, so the empty last field is added by hand: "a",
    // tab, "b", tab gives three fields. Callers choose by field count, so losing it would make
    // them ignore the line.
    if (!line.empty() && line.back() == '\t') {
        fields.emplace_back();
    }
    return fields;
}

// The script's output lines; the script runs as its own process, its arguments passed as they
// are, never through a shell.
std::vector<std::string> runScript(const std::string& script, const std::string& samplesFolder,
                                   int& status) {
    int pipeEnds[2];
    if (pipe(pipeEnds) != 0) {
        status = -1;
        return {};
    }
    const pid_t child = fork();
    if (child == 0) {
        dup2(pipeEnds[1], STDOUT_FILENO);
        close(pipeEnds[0]);
        close(pipeEnds[1]);
        execlp("node", "node", script.c_str(), samplesFolder.c_str(), static_cast<char*>(nullptr));
        std::perror("kazootron_bench: node");
        // Reached only if exec failed. _exit skips the exit handlers and stdio buffers copied from
        // the parent, which would otherwise run or be written twice.
        _exit(127);
    }
    // While the parent holds a write end, read would never report end of file and the loop below
    // would hang.
    close(pipeEnds[1]);
    std::vector<std::string> lines;
    std::string current;
    char buffer[4096];
    ssize_t got = 0;
    // The pipe is drained before waitpid, as a child blocked on a full pipe would never exit. A
    // line may span two reads, so `current` lives outside the loop.
    while ((got = read(pipeEnds[0], buffer, sizeof buffer)) > 0) {
        for (ssize_t index = 0; index < got; ++index) {
            if (buffer[index] == '\n') {
                lines.push_back(current);
                current.clear();
            } else {
                current.push_back(buffer[index]);
            }
        }
    }
    close(pipeEnds[0]);
    int waitStatus = 0;
    waitpid(child, &waitStatus, 0);
    // A child ended by a signal has no exit code and gives -1, like a failed pipe.
    status = WIFEXITED(waitStatus) ? WEXITSTATUS(waitStatus) : -1;
    return lines;
}

std::vector<float> readSamples(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    std::vector<char> bytes((std::istreambuf_iterator<char>(file)),
                            std::istreambuf_iterator<char>());
    // Whole floats only: 10 bytes make 2 samples and the rest is dropped. A file that cannot be
    // opened gives none, which the caller reports as too few.
    std::vector<float> samples(bytes.size() / sizeof(float));
    std::copy(bytes.begin(), bytes.begin() + static_cast<long>(samples.size() * sizeof(float)),
              reinterpret_cast<char*>(samples.data()));
    return samples;
}

}  // namespace

void measureWebEdition(FigureTable& table, const std::string& benchScript) {
    char folderTemplate[] = "/tmp/kazootron-web-bench-XXXXXX";
    // mkdtemp fills in the X's in place, so the template is a writable array, and `folder` points
    // into it.
    const char* folder = mkdtemp(folderTemplate);
    table.beginPart(
        "8. Web edition",
        "web-dist/ on a local gzip server, Debian's headless Chromium; beside parts 2b, 3 and "
        "5 for the terminal: navigation start to the start screen plus start key to the "
        "first title frame, 10 loads; bytes as the network reports them; the title from the "
        "start key to the name prompt's key wait on the page clock; 3 s at the name prompt; "
        "2 s tones rendered offline through the page's sound path in 4096-sample buffers, "
        "read by the spectrum meter the synthesizer's tests use; key to tone in Chromium, Firefox "
        "ESR and WebKitGTK, "
        "each in a window on Xvfb playing into a PulseAudio null sink captured by parec: 12 "
        "battle keys, each after 1.5 s, from the key event to the first sample above 0.02 at "
        "the sink (the capture placed on the wall clock by its earliest arrival), the floor a "
        "bare page's square wave from its key handler on a running context; CPU of the "
        "browser and audio server over 5 s at a key wait");
    if (folder == nullptr) {
        table.add({"web edition: no folder for the rendered tones", "-", "", false});
        return;
    }
    int status = 0;
    const std::vector<std::string> lines = runScript(benchScript, folder, status);
    if (status == 77) {
        table.add({"web edition: skipped, see the message above", "-", "", std::nullopt});
        return;
    }
    double worstAliasDb = -1000.0;
    int tones = 0;
    for (const std::string& line : lines) {
        const std::vector<std::string> fields = splitTabs(line);
        if (fields.size() == 5 && fields[0] == "figure") {
            // Three outcomes: "-" leaves the row unjudged, "1" is met, anything else is not met.
            std::optional<bool> met;
            if (fields[4] != "-") {
                met = fields[4] == "1";
            }
            table.add({fields[1], fields[2], fields[3], met});
        } else if (fields.size() == 4 && fields[0] == "tone") {
            const int frequencyHz = std::atoi(fields[1].c_str());
            const int sampleRateHz = std::atoi(fields[2].c_str());
            const std::vector<float> rendered = readSamples(fields[3]);
            // Deleted even when too short to measure, because rmdir below removes only an empty
            // folder.
            std::remove(fields[3].c_str());
            if (rendered.size() < kSettleSamples + kStretchSamples) {
                table.add(
                    {format("sound path, %d Hz: too few samples", frequencyHz), "-", "", false});
                continue;
            }
            const std::vector<float> stretch(rendered.begin() + kSettleSamples,
                                             rendered.begin() + kSettleSamples + kStretchSamples);
            const double db =
                measurement::measureAliases(stretch, sampleRateHz, frequencyHz).strongestAliasDb;
            worstAliasDb = std::max(worstAliasDb, db);
            ++tones;
            // A level under -160 dB is shown as "none", yet its number still counts towards the
            // worst.
            table.add({format("sound path, %d Hz at %d Hz", frequencyHz, sampleRateHz),
                       db < -160.0 ? std::string("none") : format("%.1f dB", db), "",
                       std::nullopt});
        }
    }
    rmdir(folder);
    if (status != 0) {
        table.add({format("web benchmark script exited with status %d", status), "-", "", false});
    }
    // Without a tone the worst is still the starting -1000 dB, which would pass the -60 dB limit
    // with nothing measured.
    if (tones > 0) {
        table.add({format("sound path, strongest alias (worst of %d)", tones),
                   format("%.1f dB", worstAliasDb), "<= -60 dB", worstAliasDb <= -60.0});
    }
}

}  // namespace bench
