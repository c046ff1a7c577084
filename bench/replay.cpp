// Recording and replaying: whether a whole game's recording is small enough to mail, whether
// writing each record straight to the file could ever hold the game up, and how closely a
// replay on the real clock keeps the recorded game's pace.
#include "bench/replay.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/resource.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "bench/game_on_terminal.h"
#include "bench/peak_memory.h"
#include "bench/statistics.h"
#include "game/game_state.h"
#include "platform/base/program_end.h"
#include "platform/console/console.h"
#include "platform/posix/system_clock.h"
#include "platform/sound/tone_sink.h"
#include "platform/testing/scripted_terminal.h"
#include "platform/time/scaled_clock.h"
#include "recording/game_replayer.h"
#include "recording/recording_format.h"
#include "session/main_cycle.h"
#include "support/golden_games.h"
#include "support/recorded_game.h"

namespace bench {
namespace {

constexpr platform::Nanoseconds kThinkingTime = 700'000'000;

double ms(platform::Nanoseconds duration) {
    return static_cast<double>(duration) / 1e6;
}

void measureRecordingSize(FigureTable& table) {
    std::vector<double> bytes;
    std::vector<double> bytesPerKey;
    for (int game = 0; game < 20; ++game) {
        testsupport::RecordingText text;
        const testsupport::PlayedGame played = testsupport::recordGame(
            9 * 3600.0 + game * 1234.5, testsupport::wholeGameThenQuit("Bob", "green"),
            kThinkingTime, text);
        const double size = static_cast<double>(text.text().size());
        bytes.push_back(size);
        bytesPerKey.push_back(size / static_cast<double>(played.waits.size()));
    }
    table.add({"whole game's recording, median of 20 games",
               format("%.0f bytes", percentile(bytes, 0.5)), "", std::nullopt});
    table.add({"whole game's recording, largest of 20", format("%.0f bytes", largest(bytes)),
               "<= 16 kB, to mail", largest(bytes) <= 16384});
    table.add({"recording per key, median", format("%.1f bytes", percentile(bytesPerKey, 0.5)), "",
               std::nullopt});
}

// Times 5000 separate writes to a real file in the temporary directory; the process id in its name
// keeps runs at the same time apart. If the file cannot be opened, no row is added.
void measureRecordWrite(FigureTable& table) {
    const std::filesystem::path path = std::filesystem::temp_directory_path() /
                                       ("kazootron-bench-" + std::to_string(getpid()) + ".kzr");
    const int descriptor = open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (descriptor < 0) {
        return;
    }
    platform::SystemClock clock;
    std::vector<double> microseconds;
    for (int record = 0; record < 5000; ++record) {
        const std::string line = platform::keyLine({" ", record * 1'000'000'000LL});
        // The line is built before the clock is read, so only the write is timed. The write
        // returns once the system has taken the bytes; nothing here waits for them to reach the
        // disk.
        const platform::Nanoseconds before = clock.now();
        [[maybe_unused]] const ssize_t written = write(descriptor, line.data(), line.size());
        microseconds.push_back(static_cast<double>(clock.now() - before) / 1e3);
    }
    close(descriptor);
    std::filesystem::remove(path);
    table.add({"writing one record, 99th percentile",
               format("%.1f us", percentile(microseconds, 0.99)), "<= 1 ms",
               percentile(microseconds, 0.99) <= 1000});
    table.add({"writing one record, slowest of 5000", format("%.1f us", largest(microseconds)), "",
               std::nullopt});
}

// The display of the replay: takes the pictures, and notes how late each key came.
class KeyTiming : public platform::Terminal {
  public:
    KeyTiming(platform::Terminal& replay, platform::Clock& clock,
              std::vector<platform::Nanoseconds> moments)
        : replay_(replay), clock_(clock), moments_(std::move(moments)) {}
    void present(const platform::ScreenModel& screen) override { replay_.present(screen); }
    // Takes the key from the replay first, then compares the time since start_ with the moment
    // planned for it: due at 1500 ms and returned at 1502 ms gives 2 ms. The count of latenesses
    // so far is the key's index, so moments_ needs an entry for every key returned, in the same
    // order. If the replay throws instead, nothing is noted.
    platform::Key waitForKey() override {
        platform::Key key = replay_.waitForKey();
        lateness_.push_back(ms(clock_.now() - start_ - moments_[lateness_.size()]));
        return key;
    }
    const std::vector<double>& lateness() const { return lateness_; }

  private:
    platform::Terminal& replay_;
    platform::Clock& clock_;
    std::vector<platform::Nanoseconds> moments_;
    // Members are initialised in the order they are declared, so clock_ has to stay above this
    // line. Time spent between building this object and starting the game counts towards the
    // lateness.
    platform::Nanoseconds start_ = clock_.now();
    std::vector<double> lateness_;
};

// Replays the golden game through mainCycle. Keys pass from the replay terminal through KeyTiming
// to the console; the console runs on the scaled clock but KeyTiming on the real one, so lateness
// is in real milliseconds and one limit serves either speed. The run ends when the game or the
// recording does, each by its exception.
void measureReplayPace(FigureTable& table, int speed) {
    std::ifstream file(testsupport::goldenDirectory() / "whole_game.kzr");
    std::ostringstream text;
    text << file.rdbuf();
    const platform::Recording recording = platform::parseRecording(text.str());
    std::vector<platform::Nanoseconds> moments;
    for (const platform::RecordedEvent& event : recording.events) {
        if (const auto* key = std::get_if<platform::RecordedKey>(&event.what)) {
            // The moments are in real time: at speed 8 a key recorded at 4 s is due after 0.5 s.
            moments.push_back(key->sinceStart / speed);
        }
    }
    platform::SystemClock realClock;
    platform::ScaledClock clock(realClock, speed);
    platform::testing::ScriptedTerminal display;
    platform::SilentToneSink silence;
    platform::GameReplayer replayer(recording, clock);
    platform::ReplayTerminal replay(display, replayer);
    platform::ReplayTimeOfDay timeOfDay(replayer);
    KeyTiming timing(replay, realClock, moments);
    platform::Console console(timing, clock, silence, timeOfDay);
    game::Context context{console, {}};
    try {
        session::mainCycle(context);
    } catch (const platform::ProgramEnd&) {
    } catch (const platform::RecordingEnded&) {
    }
    const std::string name = "key handed over late, speed " + std::to_string(speed);
    table.add({name + ", median", format("%.2f ms", percentile(timing.lateness(), 0.5)), "",
               std::nullopt});
    table.add({name + ", worst of " + std::to_string(timing.lateness().size()),
               format("%.2f ms", largest(timing.lateness())), "<= 5 ms",
               largest(timing.lateness()) <= 5.0});
}

}  // namespace

// A recording just under the largest a file may be, of the shortest records there are, read
// and replayed by the game binary: its peak while it reads and its memory as it replays, both
// against the file's size.
void measureLargeRecordingMemory(FigureTable& table) {
    constexpr std::size_t kFileBytes = 63'000'000;
    const std::filesystem::path path =
        std::filesystem::temp_directory_path() /
        ("kazootron-bench-large-" + std::to_string(getpid()) + ".kzr");
    {
        std::ofstream file(path, std::ios::binary);
        std::string text = platform::headerLine({"1.0.0", 80, 25});
        const std::string key = platform::keyLine({"a", 0});
        // Stops before the line that would pass the limit, so the file is at most 63,000,000 bytes
        // and short of that by less than one line.
        while (text.size() + key.size() <= kFileBytes) {
            text += key;
        }
        file << text;
    }
    // The block above has ended, so the stream is flushed and closed and the text freed before the
    // size is read and the game opens the file.
    const double fileMb = static_cast<double>(std::filesystem::file_size(path)) / 1e6;
    std::optional<PtySession> session =
        PtySession::spawn({gameBinary(), "--mute", "--replay", path.string(), "--speed", "100"});
    const bool replaying = session && session->readUntil("K A Z O O T R O N", 60'000);
    std::int64_t peakKb = 0;
    std::int64_t replayingKb = 0;
    if (replaying) {
        // Read while the game is still running, since /proc has no memory figures for a process
        // that has ended.
        peakKb = residentKb(session->pid(), "VmHWM:");
        replayingKb = residentKb(session->pid(), "VmRSS:");
    }
    if (session) {
        kill(session->pid(), SIGTERM);
        rusage usage{};
        int status = 0;
        session->finish(5'000, usage, status);
    }
    // Removed only after the session is finished with, and before the early return below, so that
    // a failed start leaves no large file behind either.
    std::filesystem::remove(path);
    if (!replaying) {
        table.add({"63 MB recording: the replay did not start", "-", "", false});
        return;
    }
    // /proc counts in units of 1024 bytes and fileMb in millions of bytes: 123000 kB is 126 MB,
    // 2.0 times a 63 MB file.
    const double peakMb = static_cast<double>(peakKb) * 1024 / 1e6;
    const double replayingMb = static_cast<double>(replayingKb) * 1024 / 1e6;
    table.add({format("%.0f MB recording, peak memory reading it", fileMb),
               format("%.0f MB (%.1fx)", peakMb, peakMb / fileMb), "<= 4x the file",
               peakMb <= 4 * fileMb});
    table.add({"the same, resident while it replays",
               format("%.0f MB (%.1fx)", replayingMb, replayingMb / fileMb), "<= 4x the file",
               replayingMb <= 4 * fileMb});
}

// Begins the part before any row is added, so the rows of all five calls fall under it. The replay
// at speed 1 takes about as long as the recorded game, the one at speed 8 about an eighth of that.
void measureReplay(FigureTable& table) {
    table.beginPart("replay",
                    "whole games recorded on the test back end; records written to a file one "
                    "by one; the golden game replayed on the real clock, silent");
    measureRecordingSize(table);
    measureRecordWrite(table);
    measureReplayPace(table, 1);
    measureReplayPace(table, 8);
    measureLargeRecordingMemory(table);
}

}  // namespace bench
