/*
 * Carries the game's picture, waits, clock readings and sound across to the page's JavaScript. The
 * C++ functions convert their arguments to ints, doubles and pointers, and the script bodies above
 * them turn pointers into typed array ranges or strings. sendTables gives the page the cell layout
 * that packCell packs by, so it has to come before the first drawCells. The two waits suspend the
 * game while the browser goes on running; the other calls return at once.
 */
#include "platform/web/web_page.h"

#include <emscripten.h>

#include <array>
#include <string>

#include "platform/base/program_line.h"
#include "platform/screen/cp437.h"
#include "platform/screen/palette.h"
#include "platform/screen/screen_model.h"
#include "platform/web/page_keyboard.h"

// Every call below goes to the page object that kazootron.js sets up as Module.page.

// clang-format off
EM_JS(void, kazootron_send_tables, (const int* screenSize, const std::uint32_t* glyphs,
                                   const int* palette, const int* cellLayout,
                                   const int* keyOutcomes, double largestRecordingBytes,
                                   const char* programName), {
    const size = HEAP32.slice(screenSize >> 2, (screenSize >> 2) + 3);
    const layout = HEAP32.slice(cellLayout >> 2, (cellLayout >> 2) + 8);
    const field = (at) => ({ shift: layout[at * 2], mask: 2 ** layout[at * 2 + 1] - 1 });
    const outcomes = HEAP32.slice(keyOutcomes >> 2, (keyOutcomes >> 2) + 2);
    Module.page.setTables({ columns: size[0], rows: size[1], textAreaRows: size[2] },
                          HEAPU32.slice(glyphs >> 2, (glyphs >> 2) + 256),
                          HEAP32.slice(palette >> 2, (palette >> 2) + 48),
                          { place: field(0), code: field(1), foreground: field(2),
                            background: field(3) },
                          { queued: outcomes[0], full: outcomes[1] },
                          largestRecordingBytes, UTF8ToString(programName));
});
// A pointer is a byte address, so >> 2 makes it an index into the 32-bit heap view. subarray
// copies nothing: the page has to be done with the words when this returns, since WebTerminal
// refills the same vector at its next presentation.
EM_JS(void, kazootron_draw_cells, (const std::uint32_t* cells, int count), {
    Module.page.drawCells(HEAPU32.subarray(cells >> 2, (cells >> 2) + count));
});
EM_JS(void, kazootron_scroll_text_area, (int rows), {
    Module.page.scrollTextArea(rows);
});
EM_JS(void, kazootron_show_cursor, (int row, int column, int visible, int foreground), {
    Module.page.showCursor(row, column, visible !== 0, foreground);
});
// The C++ stack is suspended at the await until the promise settles, and the page's key calls can
// run meanwhile; that is how the awaited key gets into the typeahead.
EM_ASYNC_JS(void, kazootron_wait_for_key, (), {
    await Module.page.keyTyped();
});
EM_JS(double, kazootron_clock_now, (), {
    return Module.page.clock.now();
});
EM_ASYNC_JS(void, kazootron_sleep_until, (double deadline), {
    await Module.page.clock.sleepUntil(deadline);
});
// Reads the local wall clock, fraction included: 13:05:07.250 gives 47107.25.
EM_JS(double, kazootron_local_seconds, (), {
    const now = new Date();
    return ((now.getHours() * 60 + now.getMinutes()) * 60 + now.getSeconds()) +
           now.getMilliseconds() / 1000;
});
EM_JS(int, kazootron_sound_rate, (), {
    return Module.page.sound.sampleRateHz();
});
EM_JS(void, kazootron_sound_begin, (int target, double origin), {
    Module.page.sound.beginRun(target, origin);
});
// slice copies the samples, so the page may keep them for later playing although WebToneSink
// reuses its buffer for the next stretch.
EM_JS(void, kazootron_sound_samples, (int target, double firstSample, const float* samples,
                                      int count), {
    Module.page.sound.playSamples(target, firstSample,
                                  HEAPF32.slice(samples >> 2, (samples >> 2) + count));
});
EM_JS(void, kazootron_sound_stop, (int target, double sample), {
    Module.page.sound.stopAt(target, sample);
});
EM_JS(void, kazootron_sound_flush_at, (double clockMilliseconds), {
    Module.page.sound.flushAt(clockMilliseconds);
});
EM_JS(void, kazootron_report_ended, (), {
    Module.page.gameEnded();
});
// The text is copied into a JavaScript string, so the pointer need only hold for the call.
EM_JS(void, kazootron_report_failure, (const char* message), {
    Module.page.gameFailed(UTF8ToString(message));
});
EM_JS(void, kazootron_report_replay_ended, (const char* line), {
    Module.page.replayEnded(UTF8ToString(line));
});
// clang-format on

namespace platform::web {

namespace {

// The mask drops bits too high for the field, so an oversized value cannot spill into its
// neighbour: in the 5-bit foreground, 33 becomes 1.
constexpr std::uint32_t packed(CellField field, unsigned value) {
    return (value & ((1U << field.bits) - 1)) << field.shift;
}

// The fields must run from bit 0 without gaps and end by bit 31 (here 11, 19, 24, then 28). That
// leaves the top bit clear, so a packed word stays positive even in JavaScript's signed 32-bit
// operations.
constexpr bool fieldsFollowEachOther(const CellLayout& layout) {
    return layout.place.shift == 0 && layout.code.shift == layout.place.bits &&
           layout.foreground.shift == layout.code.shift + layout.code.bits &&
           layout.background.shift == layout.foreground.shift + layout.foreground.bits &&
           layout.background.shift + layout.background.bits <= 31;
}
static_assert(fieldsFollowEachOther(kCellLayout), "the cell's fields overlap or overrun a word");
// 11 bits number 2048 places, which must cover the whole screen.
static_assert((1 << kCellLayout.place.bits) >= ScreenModel::kColumns * ScreenModel::kRows);
static_assert(kCellLayout.code.bits == 8 && kCellLayout.foreground.bits == 5 &&
              kCellLayout.background.bits >= 3);

}  // namespace

// Row 2, column 2 is index 81; with code 65, foreground 7 and background 1 the word is 81 + (65 <<
// 11) + (7 << 19) + (1 << 24) = 20580433.
std::uint32_t packCell(int index, std::uint8_t code, std::uint8_t foreground,
                       std::uint8_t background) {
    return packed(kCellLayout.place, static_cast<unsigned>(index)) |
           packed(kCellLayout.code, code) | packed(kCellLayout.foreground, foreground) |
           packed(kCellLayout.background, background);
}

// The arrays here are locals; that is enough because the script slices its own copies out of the
// heap before the call returns.
void sendTables(const PageReadLimits& limits) {
    std::array<std::uint32_t, 256> glyphs{};
    for (int code = 0; code < 256; ++code) {
        glyphs[code] = unicodeForCp437(static_cast<std::uint8_t>(code));
    }
    // Three entries a colour, red, green, blue: colour 2 has its green at index 7.
    std::array<int, 48> palette{};
    for (int colour = 0; colour < 16; ++colour) {
        palette[colour * 3] = kTextModePalette[colour].red;
        palette[colour * 3 + 1] = kTextModePalette[colour].green;
        palette[colour * 3 + 2] = kTextModePalette[colour].blue;
    }
    // Shift and width alternate in the order the script's field() reads them: field(2) takes
    // entries 4 and 5, shift 19 and width 5, and makes the mask 31. A change of order has to be
    // made on both sides.
    const std::array<int, 8> cellLayout = {
        kCellLayout.place.shift,      kCellLayout.place.bits,       kCellLayout.code.shift,
        kCellLayout.code.bits,        kCellLayout.foreground.shift, kCellLayout.foreground.bits,
        kCellLayout.background.shift, kCellLayout.background.bits};
    const std::array<int, 3> screenSize = {ScreenModel::kColumns, ScreenModel::kRows,
                                           ScreenModel::kTextAreaRows};
    const std::array<int, 2> keyOutcomes = {PageKeyboard::kQueued, PageKeyboard::kFull};
    // The temporary string holding the program's name lives until the end of this statement, so
    // its pointer is good for the whole call.
    kazootron_send_tables(screenSize.data(), glyphs.data(), palette.data(), cellLayout.data(),
                          keyOutcomes.data(), static_cast<double>(limits.largestRecordingBytes),
                          std::string(kProgramName).c_str());
}

void drawCells(const std::uint32_t* cells, std::size_t count) {
    kazootron_draw_cells(cells, static_cast<int>(count));
}

void scrollTextArea(int rows) {
    kazootron_scroll_text_area(rows);
}

void showCursor(int row, int column, bool visible, int foreground) {
    kazootron_show_cursor(row, column, visible ? 1 : 0, foreground);
}

void waitForTypedKey() {
    kazootron_wait_for_key();
}

double pageClockMilliseconds() {
    return kazootron_clock_now();
}

void sleepUntilPageClockMilliseconds(double deadline) {
    kazootron_sleep_until(deadline);
}

double localSecondsSinceMidnight() {
    return kazootron_local_seconds();
}

int soundSampleRateHz() {
    return kazootron_sound_rate();
}

namespace {
// The page counts in milliseconds, fractions kept: 2,500,000 ns crosses as 2.5.
constexpr double kNanosecondsPerMillisecond = 1e6;
}

void PageSampleOutput::beginRun(Nanoseconds originClockTime) {
    kazootron_sound_begin(static_cast<int>(target_),
                          static_cast<double>(originClockTime) / kNanosecondsPerMillisecond);
}

void PageSampleOutput::play(std::int64_t firstSample, const float* samples, std::size_t count) {
    kazootron_sound_samples(static_cast<int>(target_), static_cast<double>(firstSample), samples,
                            static_cast<int>(count));
}

void PageSampleOutput::stopAt(std::int64_t sample) {
    kazootron_sound_stop(static_cast<int>(target_), static_cast<double>(sample));
}

// An offline target drops the request, which is why the script call takes no target.
void PageSampleOutput::flushAt(Nanoseconds clockTime) {
    if (target_ == Target::live) {
        kazootron_sound_flush_at(static_cast<double>(clockTime) / kNanosecondsPerMillisecond);
    }
}

void reportEnded() {
    kazootron_report_ended();
}

void reportFailure(const char* message) {
    kazootron_report_failure(message);
}

void reportReplayEnded(const char* line) {
    kazootron_report_replay_ended(line);
}

}  // namespace platform::web
