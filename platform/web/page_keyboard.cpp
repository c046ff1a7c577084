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

int PageKeyboard::pressNamedKey(std::string_view name, bool press) {
    auto key = keyForNamedKey(name);
    if (!key) {
        return kBrowsersOwn;
    }
    if (!press) {
        return typeahead_.full() ? kFull : 0;
    }
    return bits(typing_.press(std::move(*key)));
}

}  // namespace platform::web
