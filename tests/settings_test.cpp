/*
 * Tests the functions that turn environment-variable text into a Setting holding an optional value
 * and a warning. For both the pause scale and the seed, unset or empty text gives no value and no
 * warning, and rejected text gives no value and a warning that quotes the text. The helper
 * functions build the exact warning expected for each variable.
 */
#include "settings.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace nerok {
namespace {

std::string pauseWarning(const std::string& text) {
  return "nerok: NEROK_PAUSE_SCALE='" + text +
         "' is not a number from 0 to 1000; using the normal pace instead";
}

std::string seedWarning(const std::string& text) {
  return "nerok: NEROK_SEED='" + text +
         "' is not a whole number from 0 to 18446744073709551615; using a seed from the clock "
         "instead";
}

TEST(SettingsTest, PauseScaleIsANumberFromZeroTo1000OrAWarning) {
  struct Case {
    const char* text;
    std::optional<double> scale;
    bool warned;
  };
  // The pause scale accepts decimals and exponents from 0 to 1000 inclusive. A sign, leading
  // space, trailing text or a value past 1000 is rejected, as is text that overflows a double.
  const std::vector<Case> cases = {
      {nullptr, std::nullopt, false},  // not set
      {"", std::nullopt, false},       // set empty: the same
      {"0", 0.0, false},
      {"0.25", 0.25, false},
      {"2", 2.0, false},
      {"1e-1", 0.1, false},
      {"abc", std::nullopt, true},
      {"-1", std::nullopt, true},
      {"1.5x", std::nullopt, true},
      {" 1", std::nullopt, true},
      {"+1", std::nullopt, true},
      {"1000", 1000.0, false},
      {"1000.5", std::nullopt, true},
      {"1e300", std::nullopt, true},  // pauses beyond the clock's range
      {"1e999", std::nullopt, true},  // beyond a double
  };
  for (const Case& c : cases) {
    // A null text is reported as "unset" in failure messages; warned cases are never null.
    const std::string shown = c.text ? c.text : "unset";
    const Setting<double> setting = pauseScaleSetting(c.text);
    EXPECT_EQ(setting.value, c.scale) << shown;
    EXPECT_EQ(setting.warning, c.warned ? pauseWarning(shown) : "") << shown;
  }
}

TEST(SettingsTest, SeedIsAnUnsignedDecimalIntegerOrAWarning) {
  struct Case {
    const char* text;
    std::optional<std::uint64_t> seed;
    bool warned;
  };
  // The seed accepts only plain decimal digits, so leading zeros pass, while signs, spaces, a
  // decimal point and hex are rejected. The largest 64-bit value is accepted, and anything above
  // it is rejected.
  const std::vector<Case> cases = {
      {nullptr, std::nullopt, false},
      {"", std::nullopt, false},
      {"0", 0u, false},
      {"42", 42u, false},
      {"007", 7u, false},
      {"18446744073709551615", 18446744073709551615u, false},  // the largest
      {"18446744073709551616", std::nullopt, true},            // one more
      {"99999999999999999999", std::nullopt, true},
      {"184467440737095516150", std::nullopt, true},
      {"abc", std::nullopt, true},
      {"-1", std::nullopt, true},
      {"+1", std::nullopt, true},
      {" 1", std::nullopt, true},
      {"1 ", std::nullopt, true},
      {"1.5", std::nullopt, true},
      {"0x10", std::nullopt, true},
  };
  for (const Case& c : cases) {
    const std::string shown = c.text ? c.text : "unset";
    const Setting<std::uint64_t> setting = seedSetting(c.text);
    EXPECT_EQ(setting.value, c.seed) << shown;
    EXPECT_EQ(setting.warning, c.warned ? seedWarning(shown) : "") << shown;
  }
}

}  // namespace
}  // namespace nerok
