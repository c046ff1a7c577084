#pragma once

#include <string>
#include <string_view>

namespace platform {

// The text with every byte a terminal could take for a control shown as \xNN, so that a name
// from outside (a file name, a terminal type) can go into a message safely.
std::string printable(std::string_view text);

}  // namespace platform
