/*
 * Packs each event into a fixed-size record and rebuilds it on request. A key keeps its bytes and
 * its time, a time of day has its four fields laid side by side in `moment`, and the key length
 * tells the two apart.
 */
#include <algorithm>
#include <stdexcept>

#include "recording/recording_format.h"

namespace platform {

void RecordedEvents::push_back(const RecordedEvent& event) {
    Packed packed{};
    packed.lineNumber = event.lineNumber;
    if (const auto* key = std::get_if<RecordedKey>(&event.what)) {
        // An empty key would come back as a time of day, since length 0 marks one.
        if (key->key.empty() || key->key.size() > sizeof packed.keyBytes) {
            throw std::invalid_argument("a recorded key is one or two bytes");
        }
        packed.moment = key->sinceStart;
        packed.keyLength = static_cast<std::uint8_t>(key->key.size());
        std::copy(key->key.begin(), key->key.end(), packed.keyBytes);
    } else {
        const TimeOfDay& time = std::get<TimeOfDay>(event.what);
        // Goes through an unsigned 16-bit value, so a negative field does not spread its sign bits
        // over its neighbours.
        const auto field = [](int value) {
            return static_cast<std::int64_t>(static_cast<std::uint16_t>(value));
        };
        packed.moment = field(time.hours) << 48 | field(time.minutes) << 32 |
                        field(time.seconds) << 16 | field(time.hundredths);
    }
    packed_.push_back(packed);
}

RecordedEvent RecordedEvents::operator[](std::size_t index) const {
    const Packed& packed = packed_[index];
    if (packed.keyLength > 0) {
        return {RecordedKey{Key(packed.keyBytes, packed.keyLength), packed.moment},
                packed.lineNumber};
    }
    const auto field = [&](int shift) {
        // The signed 16-bit step restores the sign: 0xFFFF comes back as -1.
        return static_cast<int>(static_cast<std::int16_t>(packed.moment >> shift & 0xFFFF));
    };
    return {TimeOfDay{field(48), field(32), field(16), field(0)}, packed.lineNumber};
}

}  // namespace platform
