/*
 * Passes characters, text and named keys to typing_, which fills typeahead_, and folds each
 * outcome into bits for the page.
 */
#include "platform/web/page_keyboard.h"

#include <utility>

#include "platform/web/dom_keys.h"

namespace platform::web {

int PageKeyboard::bits(TypedText::Outcome outcome) {
    return (outcome.queued ? kQueued : 0) | (outcome.full ? kFull : 0);
}

int PageKeyboard::typeCharacter(char32_t codePoint) {
    return bits(typing_.type(codePoint));
}

int PageKeyboard::typeText(const char16_t* units, std::size_t count) {
    bool queued = false;
    for (std::size_t at = 0; at < count; ++at) {
        char32_t codePoint = units[at];
        const bool high = codePoint >= 0xD800 && codePoint <= 0xDBFF;
        const bool low = codePoint >= 0xDC00 && codePoint <= 0xDFFF;
        if (high && at + 1 < count && units[at + 1] >= 0xDC00 && units[at + 1] <= 0xDFFF) {
            // The units D83D DE00 give 0x10000 + (0x3D << 10) + 0x200 = 0x1F600. The ++at consumes
            // the low half, so the loop does not meet it again as a lone surrogate.
            codePoint = 0x10000 + ((codePoint - 0xD800) << 10) + (units[++at] - 0xDC00);
        } else if (high || low) {
            continue;
        }
        const TypedText::Outcome outcome = typing_.type(codePoint);
        queued |= outcome.queued;
        if (outcome.full) {
            // Keys queued earlier in the same text are still reported alongside kFull.
            return kFull | (queued ? kQueued : 0);
        }
    }
    return queued ? kQueued : 0;
}

int PageKeyboard::pressNamedKey(std::string_view name, bool press) {
    auto key = keyForNamedKey(name);
    if (!key) {
        return kBrowsersOwn;
    }
    // Without a press nothing is typed; the page only learns that the key is the game's and
    // whether there is room.
    if (!press) {
        return typeahead_.full() ? kFull : 0;
    }
    return bits(typing_.press(std::move(*key)));
}

}  // namespace platform::web
