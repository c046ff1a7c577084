#pragma once

#include <string>

#include "recording/recording_format.h"

namespace session {

// The name the recorded player gave their bean: what they typed at the game's first prompt,
// Backspace applied, up to its Enter; only printable ASCII is kept, at most 20 characters, so
// that whatever a shared recording holds it shows as plain text. Empty if none was typed.
std::string beanNameOf(const platform::Recording& recording);

}  // namespace session
