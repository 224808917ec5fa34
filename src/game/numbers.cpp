#include "game/numbers.h"

#include <cmath>
#include <limits>

namespace nerok {
namespace {
constexpr std::int32_t kMin = std::numeric_limits<std::int32_t>::min();
constexpr std::int32_t kMax = std::numeric_limits<std::int32_t>::max();

std::int32_t clampReal(double value) {
  if (std::isnan(value)) return 0;
  if (value >= static_cast<double>(kMax)) return kMax;
  if (value <= static_cast<double>(kMin)) return kMin;
  return static_cast<std::int32_t>(value);
}
}  // namespace

std::int32_t clampToInt(std::int64_t value) {
  if (value > kMax) return kMax;
  if (value < kMin) return kMin;
  return static_cast<std::int32_t>(value);
}

std::int32_t addSat(std::int32_t a, std::int32_t b) {
  return clampToInt(static_cast<std::int64_t>(a) + b);
}

std::int32_t subSat(std::int32_t a, std::int32_t b) {
  return clampToInt(static_cast<std::int64_t>(a) - b);
}

std::int32_t mulSat(std::int32_t a, std::int32_t b) {
  return clampToInt(static_cast<std::int64_t>(a) * b);
}

// rint rounds to nearest, ties to even, like nearbyint, but the compiler
// inlines it, so the game does not need the maths library at all.
std::int32_t roundStore(double value) { return clampReal(std::rint(value)); }

std::int32_t percentOff(std::int32_t value, int percent) {
  return roundStore(value - value * static_cast<double>(percent) / 100.0);
}

std::int32_t floorInt(double value) { return clampReal(std::floor(value)); }

}  // namespace nerok
