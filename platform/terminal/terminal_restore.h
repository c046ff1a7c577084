#pragma once

namespace platform {

// Keeps the terminal modes found at start, so that every way out of the program, a fatal
// signal included, can put them back.
void saveTerminalModes();
// Restores the saved modes and standard error, and writes a fixed reset (colours off, cursor
// shown). Only async-signal-safe calls: usable from a signal handler.
void restoreTerminalModes();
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
