/*
 * Keys wait in a ring of fixed size, so adding or taking one moves no others.
 */
#include "platform/keys/typeahead.h"

#include <utility>

#include "platform/keys/key_decoder.h"

namespace platform {

bool Typeahead::offer(Key key) {
    if (full()) {
        return false;
    }
    // With 15 slots, first_ 13 and count_ 4 give slot 2.
    keys_[(first_ + count_) % keys_.size()] = std::move(key);
    ++count_;
    return true;
}

void Typeahead::offerDecoded(KeyDecoder& decoder) {
    while (decoder.hasKey()) {
        // Taken even when full, so the decoder is always emptied.
        offer(decoder.takeKey());
    }
}

Key Typeahead::take() {
    Key key = std::move(keys_[first_]);
    first_ = (first_ + 1) % keys_.size();
    --count_;
    return key;
}

}  // namespace platform
