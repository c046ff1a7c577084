#pragma once

#include <cstddef>
#include <string_view>

namespace platform {

// Gives standard output an open description of the terminal of its own. The one inherited is
// shared with the shell and every program run from it, and may have been left non-blocking by
// one of them; on a terminal that takes output slowly (or not at all for a while) every write
// would then fail at once and be retried, and the game would spin a processor core. With its
// own description the game's writes wait in the kernel, and nothing of the shell's changes.
// Leaves standard output as it is if the terminal cannot be opened again.
void takeOwnTerminalOutput();

// Writes all the bytes to standard output, in one write whenever the terminal takes them at
// once. When it takes no more for now, waits with poll until it does, never spinning.
// Async-signal-safe. False if the terminal has gone.
bool writeToTerminal(std::string_view bytes);

}  // namespace platform
