#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace nerok {

// A setting read from its text: the value it gives, or a warning when the
// text is not a value of the setting. An absent (null) or empty text gives
// neither: the setting is simply not set. The caller decides what stands in
// for a missing value and where the warning goes.
template <typename T>
struct Setting {
  std::optional<T> value;
  // One line without its end, naming the setting, the text and what is used
  // instead; empty when there is nothing to say.
  std::string warning;
};

// NEROK_PAUSE_SCALE: a number from 0 to 1000 by which every pause is
// multiplied; without it the game runs at the normal pace, every pause at
// its designed length.
Setting<double> pauseScaleSetting(const char* text);
inline constexpr double kNormalPace = 1;

// NEROK_SEED: an unsigned decimal integer (digits only, at most 2^64 - 1)
// that seeds the random source; without it the clock does.
Setting<std::uint64_t> seedSetting(const char* text);

}  // namespace nerok
