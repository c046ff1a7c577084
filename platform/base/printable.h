#pragma once

#include <string>
#include <string_view>

namespace platform {

// The text with every byte a terminal could take for a control shown as \xNN, so that a name
// from outside (a file name, a terminal type, a web address) can go into a message safely: the
// C0 controls and DEL, the C1 controls (in UTF-8, or as raw bytes 0x80 to 0x9F that are no part of
// a UTF-8 character: valid UTF-8 goes through whole), and the marks that turn the direction of the
// text after them (U+202E would show a name's end backwards), each of their bytes escaped.
// The page's status line escapes text the same way (editions/web/page/printable.js), both
// checked against one table of cases (tests/platform/base/printable_cases.txt).
std::string printable(std::string_view text);
// The same bytes escaped another way: each byte of a control or a mark as `escape` writes it.
std::string escapeControls(std::string_view text, std::string (*escape)(unsigned char byte));
// Whether printable() would change the text: it holds a control or a mark.
bool holdsControls(std::string_view text);

}  // namespace platform
