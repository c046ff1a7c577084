#pragma once

#include <array>
#include <optional>

#include "platform/key_decoder.h"
#include "platform/terminal.h"

namespace platform {

// The player's terminal, drawn through ncursesw. The screen model is the truth: each
// presentation copies only the cells that changed since the last one. Keys are read from
// standard input as raw bytes and decoded by KeyDecoder, so typed bytes never reach the
// terminal. The terminal's palette is never redefined, and no alternate screen is used, so
// the last picture stays in the terminal when the game ends.
class NcursesTerminal : public Terminal {
public:
    NcursesTerminal();
    ~NcursesTerminal() override;
    NcursesTerminal(const NcursesTerminal&) = delete;
    NcursesTerminal& operator=(const NcursesTerminal&) = delete;

    void present(const ScreenModel& screen) override;
    Key waitForKey() override;

    // Gives the terminal back as it was found; the last screen stays visible. Safe to call
    // more than once.
    void close();

private:
    void setUpColours();
    int colourPairFor(int foreground, int background) const;
    void drawCell(int row, int column, const Cell& cell);
    void readAvailableBytes(int timeoutMilliseconds);

    bool open_ = false;
    bool useBoldForBright_ = false;
    std::optional<ScreenModel> shown_;
    int shownCursorRow_ = 0;
    int shownCursorColumn_ = 0;
    std::array<int, 256> glyphs_{};
    KeyDecoder decoder_;
};

}  // namespace platform
