#include "platform/base/rounding.h"

#include <cfenv>
#include <cmath>

#include "platform/base/program_end.h"

namespace platform {

std::int64_t roundHalfEvenWide(double value) {
    // nearbyint honours the current rounding mode, which is to-nearest-even unless someone
    // changed it; set it explicitly rather than trust that.
    const int savedMode = std::fegetround();
    std::fesetround(FE_TONEAREST);
    const double rounded = std::nearbyint(value);
    std::fesetround(savedMode);
    if (!std::isfinite(rounded) || std::fabs(rounded) > 9.0e18) {
        throw IllegalFunctionCall();
    }
    return static_cast<std::int64_t>(rounded);
}

std::int16_t roundHalfEven(double value) {
    const std::int64_t rounded = roundHalfEvenWide(value);
    if (rounded < -32768 || rounded > 32767) {
        throw IllegalFunctionCall();
    }
    return static_cast<std::int16_t>(rounded);
}

}  // namespace platform
