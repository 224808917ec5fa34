#pragma once

#include <initializer_list>
#include <string>
#include <string_view>
#include <utility>

namespace nerok {

// The game speaks German, its own language, or English from a gettext
// catalog. Every text the player sees is written in German in the sources,
// and that German text is the key to its translation: in German the game
// prints it exactly as written.
enum class Language { kGerman, kEnglish };

// The language code the player's settings ask for, "en" or "de", from the
// values of LANGUAGE, LC_ALL, LC_MESSAGES and LANG (null or empty when not
// set). LANGUAGE is a colon-separated list of preferences; its first
// entry for English or German decides (C and POSIX count as German), and
// when it has none of them the game stays German. LANGUAGE counts even
// under the C locale, where gettext would ignore it, so that LANGUAGE=en
// alone gives English on a machine with no locales installed. Without
// LANGUAGE the first of the three locale settings that is set decides.
// Every other language is German.
std::string languageCode(const char* language, const char* lcAll, const char* lcMessages,
                         const char* lang);

// Makes the game speak the language with this code: "en" reads the
// compiled catalog en/LC_MESSAGES/nerok.mo under localeDir; any other code
// is German. Returns the language now spoken, which is German when the
// catalog cannot be read. The program calls this once before the game
// starts, with the code languageCode gives; a program without those
// settings, such as the web edition, passes its own choice and the folder
// it keeps the catalog in. Tests call it whenever they change the
// language.
Language selectLanguage(std::string_view code, const std::string& localeDir);
Language currentLanguage();

// The code of the language spoken, "de" or "en", as a recording names it.
std::string currentLanguageCode();

// The fingerprint of the catalog the English texts come from
// (MessageCatalog::fingerprint), for a recording; empty while the game
// speaks German, or when the catalog gettext reads cannot be read here.
std::string catalogFingerprint();

// Where selectLanguage looks for the English catalog under localeDir: a
// program that puts the catalog there itself (the web edition's page) is
// given this path.
std::string englishCatalogPath(const std::string& localeDir);

// A German text of the sources in the language spoken. Every text the
// player sees passes through here; the German text is returned as it is,
// and a text the catalog does not know too. Texts are Latin-1 both ways.
std::string tr(std::string_view german);

// A German text that the game prints in more than one place, where a
// translation needs other words in one of them: the context names that
// place (the catalog's msgctxt). Without a translation for the context, the
// text is translated as tr would.
std::string trIn(std::string_view context, std::string_view german);

// Marks a German text in a table for the catalog; it is passed through tr
// where it is shown.
constexpr std::string_view N_(std::string_view german) { return german; }

// The text with each {name} in it replaced by the value for name, read
// once from left to right, so a value that holds braces stays as it is.
// For sentences whose word order differs between the languages: the
// German sentence names its gaps, and each translation puts them where
// they belong.
std::string fill(std::string_view text,
                 std::initializer_list<std::pair<std::string_view, std::string_view>> values);

}  // namespace nerok
