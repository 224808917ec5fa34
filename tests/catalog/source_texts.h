#pragma once

#include <filesystem>
#include <map>
#include <set>
#include <string>

namespace nerok::testing {

// What the game's sources say about its messages, read from the code that
// shows them rather than guessed from their words. Texts are the German
// message ids as the catalog holds them (UTF-8).
struct SourceTexts {
  // The prompts that a typed answer follows (readNumber, readText and the
  // helpers that pass their question on to them), each with whether the
  // game prints "? " after it.
  std::map<std::string, bool> prompts;
  // The names of the gaps that fill() fills with a number in its sign
  // column, and of those it fills with anything else.
  std::set<std::string> numberGaps;
  std::set<std::string> otherGaps;
  // The labels that a number follows on its line ("Unsere Energie: " and
  // the number's sign column): printLine and its helpers given a text and
  // a number.
  std::set<std::string> numberLabels;
  // The letters that the menus take as keys.
  std::set<char> letterKeys;
};

// Reads every .cpp and .h file under sourceDir.
SourceTexts scanSources(const std::filesystem::path& sourceDir);

// The game's sources (src/ beside po/en.po), read once.
const SourceTexts& gameSources();

}  // namespace nerok::testing
