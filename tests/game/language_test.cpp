#include "game/language.h"

#include <gtest/gtest.h>

#include <string>

#include "game/english.h"

namespace nerok::testing {
namespace {

TEST(LanguageChoice, FollowsLanguageThenTheLocaleSettings) {
  struct Case {
    const char* language;
    const char* lcAll;
    const char* lcMessages;
    const char* lang;
    const char* code;
  };
  const Case cases[] = {
      // Nothing set, the C locale, or a language without a catalog: German.
      {nullptr, nullptr, nullptr, nullptr, "de"},
      {nullptr, "C", nullptr, nullptr, "de"},
      {nullptr, nullptr, nullptr, "fr_FR.UTF-8", "de"},
      {"fr", nullptr, nullptr, nullptr, "de"},
      // LANGUAGE alone, even under the C locale, and its first known entry.
      {"en", nullptr, nullptr, nullptr, "en"},
      {"en", "C.UTF-8", nullptr, "C.UTF-8", "en"},
      {"en", "C", nullptr, nullptr, "en"},
      {"en_GB:de", nullptr, nullptr, nullptr, "en"},
      {"fr:en_US", nullptr, nullptr, nullptr, "en"},
      {"de:en", nullptr, nullptr, nullptr, "de"},
      {"C:en", nullptr, nullptr, nullptr, "de"},
      // A LANGUAGE without English or German wins over an English locale, as
      // in gettext; an empty one counts as unset.
      {"fr", nullptr, nullptr, "en_US.UTF-8", "de"},
      {"", nullptr, nullptr, "en_US.UTF-8", "en"},
      // The first locale setting that is set decides.
      {nullptr, nullptr, nullptr, "en_US.UTF-8", "en"},
      {nullptr, nullptr, nullptr, "de_DE.UTF-8", "de"},
      {nullptr, "de_DE.UTF-8", nullptr, "en_US.UTF-8", "de"},
      {nullptr, nullptr, "en_GB", "de_DE.UTF-8", "en"},
      {nullptr, "", "en@shaw", "de_DE", "en"},
      {nullptr, "english", nullptr, nullptr, "de"},
  };
  for (const Case& c : cases) {
    auto shown = [](const char* v) {
      return v == nullptr ? std::string("unset") : '"' + std::string(v) + '"';
    };
    EXPECT_EQ(languageCode(c.language, c.lcAll, c.lcMessages, c.lang), c.code)
        << "LANGUAGE " << shown(c.language) << ", LC_ALL " << shown(c.lcAll) << ", LC_MESSAGES "
        << shown(c.lcMessages) << ", LANG " << shown(c.lang);
  }
}

TEST(Language, GermanTextsStayAsTheyAre) {
  EXPECT_EQ(currentLanguage(), Language::kGerman);
  for (const char* text : {"Bestaetigt.", "Das bes\xE4nftigt und ein wenig.",
                           "Kein Text des Spiels", "Unsere Energie: ", ""}) {
    EXPECT_EQ(tr(text), text);
  }
}

TEST(Language, EnglishComesFromTheCatalog) {
  const English english;
  ASSERT_TRUE(english.ready());
  EXPECT_EQ(currentLanguage(), Language::kEnglish);
  EXPECT_EQ(tr("Bestaetigt."), "Acknowledged.");
  EXPECT_EQ(tr("JA"), "YES");
  // The ids are looked up as UTF-8: a German text with a Latin-1 umlaut.
  EXPECT_EQ(tr("Das bes\xE4nftigt und ein wenig."), "That soothes us a little.");
  // A word of the game's state, translated where it is shown.
  EXPECT_EQ(tr("Feindliches Schiff"), "enemy ship");
  // What the catalog does not know stays as it is, a name typed with an
  // umlaut included.
  EXPECT_EQ(tr("J\xFCrgen"), "J\xFCrgen");
  EXPECT_EQ(tr(""), "");
}

TEST(Language, AContextGivesTheSameGermanOtherEnglish) {
  const char* const question = "Moechtest du dein Schiff mit einer Turmwaffe ausruesten?";
  EXPECT_EQ(trIn("Rettungskapsel", question), question);
  const English english;
  ASSERT_TRUE(english.ready());
  EXPECT_EQ(trIn("Rettungskapsel", question), "Do you want to fit your pod with a turret?");
  EXPECT_EQ(tr(question), "Do you want to fit your ship with a turret?");
  // A context the catalog does not know falls back to the text alone.
  EXPECT_EQ(trIn("Kein Ort", "Bestaetigt."), "Acknowledged.");
}

TEST(Language, GermanWithoutACatalogAndAfterEnglish) {
  EXPECT_EQ(selectLanguage("en", "/no/such/folder"), Language::kGerman);
  EXPECT_EQ(tr("Bestaetigt."), "Bestaetigt.");
  {
    const English english;
    ASSERT_TRUE(english.ready());
  }
  EXPECT_EQ(currentLanguage(), Language::kGerman);
  EXPECT_EQ(tr("Bestaetigt."), "Bestaetigt.");
  EXPECT_EQ(selectLanguage("fr", NEROK_TEST_LOCALEDIR), Language::kGerman);
  EXPECT_EQ(tr("Bestaetigt."), "Bestaetigt.");
}

TEST(Language, FillPutsTheValuesIntoTheirGaps) {
  struct Case {
    const char* text;
    const char* filled;
  };
  const Case cases[] = {
      {"{officer}: Wir haben{count} Gegner besiegt.", "Tom: Wir haben 12 Gegner besiegt."},
      {"{count}{count}", " 12 12"},
      {"Kein Platzhalter.", "Kein Platzhalter."},
      // Braces that are no gap of ours stay, and the search goes on behind them.
      {"{unknown} und {officer}", "{unknown} und Tom"},
      {"{{officer}}", "{Tom}"},
      {"offen {officer", "offen {officer"},
      {"}{officer}{", "}Tom{"},
      // A value is put in as it is, even when it looks like a gap.
      {"{name}, {officer}", "{officer}, Tom"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(fill(c.text, {{"officer", "Tom"}, {"count", " 12"}, {"name", "{officer}"}}), c.filled)
        << c.text;
  }
}

}  // namespace
}  // namespace nerok::testing
