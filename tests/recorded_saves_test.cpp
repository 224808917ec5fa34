#include "recorded_saves.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/language.h"

namespace nerok::testing {
namespace {

// A replay speaks the language its recording names, whatever the language
// the replay began in; a language this build lacks replays in German.
TEST(RecordedLanguage, AReplaySpeaksTheRecordingsLanguage) {
  struct Case {
    const char* what;
    std::string language;  // as the recording names it
    std::string catalog;
    Language spoken;
    bool warned;
  };
  const std::vector<Case> cases = {
      {"a German recording", "de", "", Language::kGerman, false},
      {"a recording in a language this build lacks", "fr", "", Language::kGerman, true},
      {"an English recording", "en", "", Language::kEnglish, false},
      {"an English recording made with another catalog", "en", "0000000000000000",
       Language::kEnglish, true},
  };
  for (const Case& c : cases) {
    for (const char* startedIn : {"de", "en"}) {
      SCOPED_TRACE(std::string(c.what) + ", replayed from " + startedIn);
      selectLanguage(startedIn, NEROK_TEST_LOCALEDIR);
      Recording recording;
      recording.language = c.language;
      recording.catalog = c.catalog;
      const std::string warning = speakRecordedLanguage(recording, NEROK_TEST_LOCALEDIR);
      EXPECT_EQ(currentLanguage(), c.spoken);
      EXPECT_EQ(!warning.empty(), c.warned) << warning;
    }
  }
  selectLanguage("de", "");
}

}  // namespace
}  // namespace nerok::testing
