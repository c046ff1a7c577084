#pragma once

#include <cstdint>

namespace platform {

// Real to signed 16-bit integer, to the nearest, halves to the even neighbour (2.5 gives 2,
// 17.5 gives 18). Every conversion of a real to a row, a column, a colour, a pitch or a roll
// goes through here. A value outside -32768..32767 is an "Illegal function call".
std::int16_t roundHalfEven(double value);

// The same rounding into a wider integer, for durations that exceed 16 bits before clamping.
std::int64_t roundHalfEvenWide(double value);

}  // namespace platform
