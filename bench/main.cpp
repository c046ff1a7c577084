// KAZOOTRON's benchmarks: pacing, CPU, start-up, terminal output, sound quality, sound latency,
// memory and replay, and the web edition's figures, each measured by its own part and gathered
// into one table at the end, beside what a player would put up with. Run it on an otherwise
// quiet machine: scripts/bench.sh.
//
//   kazootron_bench [--binary PATH] [--web-script PATH] [PART...]
//
// PART is any of memory, startup, waiting, output, pacing, sound, latency, replay, watch, web;
// all by default. The game binary is the kazootron next to this executable unless given. The
// web part runs the browser benchmark script (bench/web_bench.mjs) against the built web-dist/,
// when given one.
#include <cstdio>
#include <cstdlib>
#include <set>
#include <string>

#include "bench/figure_table.h"
#include "bench/game_on_terminal.h"
#include "bench/idle_cpu.h"
#include "bench/pacing.h"
#include "bench/peak_memory.h"
#include "bench/replay.h"
#include "bench/seeking.h"
#include "bench/sound_latency.h"
#include "bench/sound_quality.h"
#include "bench/start_up.h"
#include "bench/terminal_output.h"
#include "bench/web_edition.h"

namespace {

void printLoad() {
    double load[3] = {};
    if (getloadavg(load, 3) == 3) {
        std::printf("machine load average: %.2f %.2f %.2f\n", load[0], load[1], load[2]);
    }
}

}  // namespace

int main(int argc, char** argv) {
    std::set<std::string> parts;
    std::string webScript;
    for (int index = 1; index < argc; ++index) {
        const std::string argument = argv[index];
        if (argument == "--binary" && index + 1 < argc) {
            bench::setGameBinary(argv[++index]);
        } else if (argument == "--web-script" && index + 1 < argc) {
            webScript = argv[++index];
        } else {
            parts.insert(argument);
        }
    }
    const auto wanted = [&parts](const char* part) { return parts.empty() || parts.count(part); };
    printLoad();
    bench::FigureTable table;
    // The game binary's runs come first, while this process is still small: its memory before a
    // fork shows in the child's ru_maxrss.
    if (wanted("memory")) {
        bench::measurePeakMemory(table);
    }
    if (wanted("startup")) {
        bench::measureStartUp(table);
    }
    if (wanted("waiting")) {
        bench::measureWaitingGame(table);
        bench::measureWholeGameCpu(table);
    }
    if (wanted("output")) {
        bench::measureTerminalOutput(table);
    }
    if (wanted("pacing")) {
        bench::measurePacing(table);
    }
    if (wanted("sound")) {
        printSoundQualityFigures(table);
    }
    if (wanted("latency")) {
        bench::measureSoundLatency(table);
    }
    if (wanted("replay")) {
        bench::measureReplay(table);
    }
    if (wanted("watch")) {
        bench::measureSeeking(table);
    }
    if (wanted("web") && !webScript.empty()) {
        bench::measureWebEdition(table, webScript);
    }
    printLoad();
    table.print();
    return table.shortfalls() == 0 ? 0 : 1;
}
