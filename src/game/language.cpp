#include "game/language.h"

#include "game/message_catalog.h"
#include "game/save_file.h"

#ifndef __EMSCRIPTEN__
#include <libintl.h>

#include <clocale>
#include <cstdlib>
#endif

#include <optional>

#include "console/terminal_utf8.h"

namespace nerok {
namespace {

constexpr char kDomain[] = "nerok";

Language spoken = Language::kGerman;
// Where the English catalog was found, for its fingerprint.
std::string catalogFolder;

bool isSet(const char* value) { return value != nullptr && value[0] != '\0'; }

// The language of a locale name such as "en_GB.UTF-8" or "de_DE@euro".
std::string_view languageOf(std::string_view locale) {
  return locale.substr(0, locale.find_first_of("_.@"));
}

// The catalog's texts are UTF-8, the game's Latin-1.
std::string latin1ToUtf8(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (char c : text) out += encodeUtf8(static_cast<unsigned char>(c));
  return out;
}

// A character outside Latin-1 cannot be shown; it becomes '?'.
std::string utf8ToLatin1(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  while (!text.empty()) {
    const Utf8Char c = decodeUtf8(text);
    if (c.kind != Utf8Char::Kind::kChar) {
      out += '?';
      text.remove_prefix(1);
      continue;
    }
    out += c.code <= 0xff ? static_cast<char>(c.code) : '?';
    text.remove_prefix(c.length);
  }
  return out;
}

#ifdef __EMSCRIPTEN__

// Emscripten's C library declares gettext's calls, but fails to read a
// catalog (it takes a failed mapping of the file for the file), so the web
// edition reads the same compiled catalog itself.
MessageCatalog catalog;

bool openEnglishCatalog(const std::string& localeDir) {
  const std::optional<std::string> bytes = readFile(englishCatalogPath(localeDir));
  return bytes && catalog.load(*bytes) && !catalog.empty();
}

std::optional<std::string_view> lookUp(const std::string& id) { return catalog.find(id); }

std::string fingerprintOfCatalog() { return catalog.fingerprint(); }

#else

// gettext translates nothing while the messages locale is C, the locale of
// a program that never set one, and then ignores LANGUAGE too. So the
// messages locale becomes C.UTF-8, built into every recent C library,
// failing that the one the environment names; and LANGUAGE names the
// catalog. Nothing else the game shows depends on the messages locale, and
// the texts come back as UTF-8 whatever its character set is.
bool pointGettextAtEnglish(const std::string& localeDir) {
  if (bindtextdomain(kDomain, localeDir.c_str()) == nullptr) return false;
  if (bind_textdomain_codeset(kDomain, "UTF-8") == nullptr) return false;
  const char* locale = std::setlocale(LC_MESSAGES, "C.UTF-8");
  if (locale == nullptr) locale = std::setlocale(LC_MESSAGES, "");
  if (locale == nullptr || std::string_view(locale) == "C" || std::string_view(locale) == "POSIX") {
    return false;
  }
  if (::setenv("LANGUAGE", "en", 1) != 0) return false;
  // A catalog that was found answers the empty text with its header.
  return dgettext(kDomain, "")[0] != '\0';
}

bool openEnglishCatalog(const std::string& localeDir) { return pointGettextAtEnglish(localeDir); }

std::optional<std::string_view> lookUp(const std::string& id) {
  const char* found = dgettext(kDomain, id.c_str());
  if (found == id.c_str()) return std::nullopt;
  return found;
}

// gettext reads the same file; it is read here once more, only for a
// recording.
std::string fingerprintOfCatalog() {
  MessageCatalog file;
  const std::optional<std::string> bytes =
      readFile(catalogFolder + "/en/LC_MESSAGES/" + kDomain + ".mo");
  if (!bytes || !file.load(*bytes)) return "";
  return file.fingerprint();
}

#endif

}  // namespace

std::string languageCode(const char* language, const char* lcAll, const char* lcMessages,
                         const char* lang) {
  if (isSet(language)) {
    std::string_view list = language;
    while (!list.empty()) {
      const std::size_t colon = list.find(':');
      const std::string_view entry = list.substr(0, colon);
      list.remove_prefix(colon == std::string_view::npos ? list.size() : colon + 1);
      const std::string_view code = languageOf(entry);
      if (code == "en") return "en";
      if (code == "de" || entry == "C" || entry == "POSIX") return "de";
    }
    return "de";
  }
  for (const char* locale : {lcAll, lcMessages, lang}) {
    if (isSet(locale)) return languageOf(locale) == "en" ? "en" : "de";
  }
  return "de";
}

Language selectLanguage(std::string_view code, const std::string& localeDir) {
  spoken = Language::kGerman;
  if (code == "en" && openEnglishCatalog(localeDir)) {
    spoken = Language::kEnglish;
    catalogFolder = localeDir;
  }
  return spoken;
}

Language currentLanguage() { return spoken; }

std::string currentLanguageCode() { return spoken == Language::kEnglish ? "en" : "de"; }

std::string catalogFingerprint() {
  if (spoken == Language::kGerman) return "";
  return fingerprintOfCatalog();
}

std::string englishCatalogPath(const std::string& localeDir) {
  return localeDir + "/en/LC_MESSAGES/" + kDomain + ".mo";
}

std::string tr(std::string_view german) {
  if (spoken == Language::kGerman || german.empty()) return std::string(german);
  const std::string id = latin1ToUtf8(german);
  const std::optional<std::string_view> found = lookUp(id);
  if (!found) return std::string(german);
  return utf8ToLatin1(*found);
}

std::string trIn(std::string_view context, std::string_view german) {
  if (spoken == Language::kGerman || german.empty()) return std::string(german);
  // A compiled catalog keys a text with a context as context, EOT, text.
  const std::string id = latin1ToUtf8(context) + '\004' + latin1ToUtf8(german);
  const std::optional<std::string_view> found = lookUp(id);
  if (!found) return tr(german);
  return utf8ToLatin1(*found);
}

std::string fill(std::string_view text,
                 std::initializer_list<std::pair<std::string_view, std::string_view>> values) {
  std::string out;
  out.reserve(text.size());
  for (;;) {
    const std::size_t open = text.find('{');
    const std::size_t close = text.find('}', open);
    if (open == std::string_view::npos || close == std::string_view::npos) break;
    const std::string_view name = text.substr(open + 1, close - open - 1);
    const auto* value = values.begin();
    while (value != values.end() && value->first != name) ++value;
    if (value == values.end()) {
      // Not one of ours: the brace stays, and the search goes on after it.
      out += text.substr(0, open + 1);
      text.remove_prefix(open + 1);
      continue;
    }
    out += text.substr(0, open);
    out += value->second;
    text.remove_prefix(close + 1);
  }
  out += text;
  return out;
}

}  // namespace nerok
