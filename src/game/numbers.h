#pragma once

#include <cstdint>

namespace nerok {

// Game arithmetic. Every value saturates at the 32-bit limits instead of
// wrapping, so doubling a weapon or growing energy forever stays defined.
std::int32_t clampToInt(std::int64_t value);
std::int32_t addSat(std::int32_t a, std::int32_t b);
std::int32_t subSat(std::int32_t a, std::int32_t b);
std::int32_t mulSat(std::int32_t a, std::int32_t b);

// A real result stored in an integer: nearest, ties to even, saturated.
std::int32_t roundStore(double value);
// A percentage taken off a value: value - value * percent / 100, rounded.
std::int32_t percentOff(std::int32_t value, int percent);
// Rounding down (INT), saturated.
std::int32_t floorInt(double value);

}  // namespace nerok
