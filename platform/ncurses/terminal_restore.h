#pragma once

#include <functional>
#include <string_view>

namespace platform {

// Keeps the terminal modes found at start, so that every way out of the program, a fatal
// signal included, can put them back.
void saveTerminalModes();
// Turns off XON/XOFF flow control, so that Ctrl-S is a key like any other instead of freezing
// the game until Ctrl-Q. The saved modes bring it back.
void turnOffFlowControl();
// The bytes that undo what the game may have left set in the terminal: its scroll region, its
// colours and its hidden cursor. Prepared once the terminal's description is known, so that a
// signal arriving at any moment finds them whole; until then a reset for ANSI terminals is used.
void setTerminalReset(std::string_view resetSequence);

// Restores the saved modes and standard error, and writes the reset. Only async-signal-safe
// calls: usable from a signal handler. Never stops the program: from the background (a stopped
// game killed, a suspend that lost the race with its shell) the modes are left to the shell,
// which has already taken its own back, and only the reset is written.
void restoreTerminalModes();
// Whether the game's process group has the terminal in the foreground (or the terminal can no
// longer tell, as once it has hung up).
bool terminalInForeground();
// Gives the terminal back: `leaveScreen` (the screen library's own leaving) runs only while the
// game has the terminal in the foreground, then restoreTerminalModes. The kernel never stops
// the program for touching the terminal meanwhile.
void giveTerminalBack(const std::function<void()>& leaveScreen);
// Stops the program, as Ctrl-Z asks, once `giveBack` has run, and returns when it is
// continued. A continue that comes before the program has stopped (a quick `fg` after the
// shell took the terminal back from a wrapper) cancels the stop instead of being lost.
void stopUntilContinued(const std::function<void()>& giveBack);

// What the program has to say however it ends (each line with its newline), written to standard
// error once the terminal is given back when a signal ends the program; the empty text for
// nothing. Kept as the reset is, so that a signal arriving at any moment finds it whole.
void setLastWords(std::string_view text);

// Sends what libraries print on standard error elsewhere while the game screen is up, so
// that no stray line lands on the picture; restoreTerminalModes brings it back.
void silenceStandardError();

// Signals that end the program restore the terminal, then re-raise themselves with their
// default action, so the exit status (and any core dump) stays true. Suspend, continue and
// resize only set flags and wake the game through a pipe; the game acts on them at its next
// wait (see NcursesTerminal).
void installSignalHandlers();
// A descriptor that becomes readable when a suspend, continue or resize is pending.
int signalWakeDescriptor();
// Empties the wake pipe; returns whether each kind of signal arrived since the last call.
struct PendingSignals {
    bool suspend = false;
    bool resize = false;
};
PendingSignals takePendingSignals();

}  // namespace platform
