#pragma once

#include "editions/terminal/command_line.h"

namespace editions {

// --share: prints the recorded game's code on one line and, where the page's address is
// known (--page-url, else KAZOOTRON_PAGE_URL), its link on the next. The exit status: 0, or 2
// with the one line that says why the recording cannot be shared.
int share(const Options& options);

}  // namespace editions
