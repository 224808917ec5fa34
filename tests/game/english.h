#pragma once

#include <gtest/gtest.h>

#include "game/language.h"

namespace nerok::testing {

// The game speaks English, from the catalog in the build folder, for as
// long as this lives; German again afterwards. Every other test runs in
// German, whatever the environment of the test run says.
class English {
 public:
  English() : spoken_(selectLanguage("en", NEROK_TEST_LOCALEDIR)) {}
  ~English() { selectLanguage("de", ""); }
  English(const English&) = delete;
  English& operator=(const English&) = delete;

  // False when the catalog could not be read; the test should stop then.
  bool ready() const { return spoken_ == Language::kEnglish; }

 private:
  Language spoken_;
};

}  // namespace nerok::testing
