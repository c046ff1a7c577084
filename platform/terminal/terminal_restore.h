#pragma once

namespace platform {

// Keeps the terminal modes found at start, so that every way out of the program, a fatal
// signal included, can put them back.
void saveTerminalModes();
// Restores the saved modes and writes a fixed reset (colours off, cursor shown). Only
// async-signal-safe calls: usable from a signal handler.
void restoreTerminalModes();
// Installs handlers for the signals that end the program: each restores the terminal, then
// re-raises the signal with its default action so the exit status stays true.
void installFatalSignalHandlers();

}  // namespace platform
