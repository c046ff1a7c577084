/*
 * Works the name out from the recorded keys alone, without running the game.
 */
#include "session/shared_game.h"

#include <variant>

namespace session {

std::string beanNameOf(const platform::Recording& recording) {
    constexpr std::size_t kLongestName = 20;
    std::string name;
    for (const platform::RecordedEvent& event : recording.events) {
        const auto* key = std::get_if<platform::RecordedKey>(&event.what);
        if (key == nullptr) {
            continue;
        }
        if (key->key == platform::kEnterKey) {
            break;
        }
        if (key->key == platform::kBackspaceKey) {
            if (!name.empty()) {
                name.pop_back();
            }
            continue;
        }
        // An empty key reads as a null character here and is dropped by the size check, as are
        // keys of several bytes. Characters past the 20th are dropped as they come, so 21 letters
        // and a Backspace leave 19.
        const auto code = static_cast<unsigned char>(key->key[0]);
        if (key->key.size() == 1 && code >= 0x20 && code < 0x7f && name.size() < kLongestName) {
            name += key->key;
        }
    }
    return name;
}

}  // namespace session
