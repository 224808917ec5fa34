/*
 * Turns the texts of NEROK_PAUSE_SCALE and NEROK_SEED into Setting values. An unset or empty text
 * gives neither a value nor a warning, a valid text gives its value, and any other text gives a
 * warning naming the fallback. The pause scale is parsed by parsePauseScale, the seed by
 * parseSeed.
 */
#include "settings.h"

#include <limits>
#include <string_view>

#include "console/terminal_settings.h"

namespace nerok {
namespace {

bool isSet(const char* text) { return text != nullptr && text[0] != '\0'; }

template <typename T>
Setting<T> refused(std::string_view name, const char* text, std::string_view expected,
                   std::string_view instead) {
  Setting<T> setting;
  // Example: NEROK_SEED='12a' gives "nerok: NEROK_SEED='12a' is not a whole number from 0 to
  // 18446744073709551615; using a seed from the clock instead".
  setting.warning = "nerok: " + std::string(name) + "='" + text + "' is not " +
                    std::string(expected) + "; using " + std::string(instead) + " instead";
  return setting;
}

// Digits only: no blanks, no sign, nothing after them, and no more than fit
// in 64 bits.
std::optional<std::uint64_t> parseSeed(std::string_view text) {
  constexpr std::uint64_t kMax = std::numeric_limits<std::uint64_t>::max();
  std::uint64_t seed = 0;
  for (char c : text) {
    // A sign, blank or any other non-digit rejects the whole text.
    if (c < '0' || c > '9') return std::nullopt;
    const auto digit = static_cast<std::uint64_t>(c - '0');
    // Rejects a step that would overflow: at seed 1844674407370955161, digit 5 passes and gives
    // the maximum, while digit 6 fails because (kMax - 6) / 10 is 1844674407370955160.
    if (seed > (kMax - digit) / 10) return std::nullopt;
    seed = seed * 10 + digit;
  }
  return seed;
}

}  // namespace

Setting<double> pauseScaleSetting(const char* text) {
  if (!isSet(text)) return {};
  if (const std::optional<double> scale = parsePauseScale(text)) return {*scale, ""};
  return refused<double>("NEROK_PAUSE_SCALE", text, "a number from 0 to 1000", "the normal pace");
}

Setting<std::uint64_t> seedSetting(const char* text) {
  if (!isSet(text)) return {};
  if (const std::optional<std::uint64_t> seed = parseSeed(text)) return {*seed, ""};
  return refused<std::uint64_t>("NEROK_SEED", text, "a whole number from 0 to 18446744073709551615",
                                "a seed from the clock");
}

}  // namespace nerok
