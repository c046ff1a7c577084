#pragma once

#include <map>
#include <string>
#include <vector>

namespace testsupport {

// The key strings a terminal type's description gives the named capabilities ("kcuu1",
// "kf1", ...), loaded without disturbing any terminal in use; capabilities it lacks are left
// out, and an unknown type gives nothing.
std::map<std::string, std::string> keyStringsOf(const std::string& terminalType,
                                                const std::vector<std::string>& capabilities);

// The keys a player is most likely to press by mistake in the middle of a name: the arrows,
// F1-F12, Home, End, Insert, Delete, Page Up and Page Down.
const std::vector<std::string>& commonKeyCapabilities();

}  // namespace testsupport
