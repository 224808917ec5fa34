// A whole game in English, checked line by line against a transcript, and
// the same game in German: the language changes the texts and the words the
// player types, nothing else.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "game/english.h"
#include "game/game_fixture.h"
#include "game/save_file.h"

namespace nerok::testing {
namespace {

// What the player types in each language: the confirmation, the other
// language's confirmation, which calls an order off, and an ambush target.
struct Words {
  const char* confirm;
  const char* otherConfirm;
  const char* ship;
};
constexpr Words kEnglishWords{"YES", "JA", "Ship"};
constexpr Words kGermanWords{"JA", "YES", "Schiff"};

// From the start menu: a new research cruiser, a jump to a trader, a
// greeting, a trade confirmed with the typed word, an ambush that starts a
// fight, a miss and a hit taken, a ram called off with the other language's
// word, a ram that ends the fight, loot, and a save before quitting.
void scriptTheGame(ScriptedConsole& console, ScriptedRandom& random, const Words& words) {
  console.press("2").typeLine("Kira").typeLine("Aurora").press("1").typeLine("Tom").press(" ");

  // The jump: 7 + 345 - 23 * 2 = 306; no falling out; a trader.
  console.press("1").typeLine("306");
  random.then(7).then(345).then(23).then(2).then(50).then(6);

  // Contact, a neutral greeting, better weapons for 680 energy.
  console.press("k").press("1");
  console.press("1").press("2");
  console.press("4").press("1").press("1").typeLine("680").typeLine(words.confirm);
  random.then(50);  // the refit works

  // An invitation that hides an ambush on their ship.
  console.press("9").press("2").typeLine(words.ship);
  random.then(40);  // the team does not make it back

  // One frigate: crew 40, energy 300, shield 100, hull 90, accuracy 30.
  random.then(1).then(15).then(40).then(1).then(300).then(100).then(90).then(30);
  random.then(40);                     // no evasion
  console.press("1");                  // we miss
  random.then(80).then(100).then(10);  // no flight; they hit
  random.then(40);
  console.press("9").typeLine(words.otherConfirm);  // called off
  random.then(40);
  console.press("9").typeLine(words.confirm);  // rammed
  random.then(5).then(5);                      // a hit, and no accident
  random.then(100).then(1);                    // no flight; reactor energy
  random.then(50);                             // the turn start: nobody finds us

  console.press("9").press("1");  // save and quit
}

struct PlayedGame {
  std::string transcript;
  std::vector<std::string> draws;
  std::string saveFile;
};

PlayedGame play(const Words& words, const std::string& savePath) {
  ScriptedConsole console;
  ScriptedRandom random;
  Game game(console, random);
  game.setSavePath(savePath);
  scriptTheGame(console, random, words);
  EXPECT_EQ(game.run(placeTable(), Place::StartMenu), Place::Exit);
  EXPECT_TRUE(console.scriptDone());
  EXPECT_TRUE(random.done());
  return {console.transcript(), random.requests(), readFile(savePath).value_or("")};
}

std::string fileText(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  std::ostringstream text;
  text << file.rdbuf();
  return text.str();
}

std::vector<std::string> linesOf(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

using EnglishGameTest = GameTest;

TEST_F(EnglishGameTest, ReadsAsTheTranscriptAndPlaysAsTheGermanGame) {
  PlayedGame english;
  {
    const English language;
    ASSERT_TRUE(language.ready());
    english = play(kEnglishWords, (folder / "english.txt").string());
  }
  const PlayedGame german = play(kGermanWords, (folder / "german.txt").string());

  // The transcript, line by line; a changed text shows where it differs.
  const std::string expectedPath = NEROK_TEST_DATA "/english_game.txt";
  const std::vector<std::string> expected = linesOf(fileText(expectedPath));
  const std::vector<std::string> shown = linesOf(english.transcript);
  for (std::size_t i = 0; i < expected.size() && i < shown.size() && !HasFailure(); ++i) {
    EXPECT_EQ(shown[i], expected[i]) << expectedPath << ":" << i + 1;
  }
  EXPECT_EQ(shown.size(), expected.size()) << expectedPath;
  if (HasFailure()) {
    // The transcript as played, to compare with the expected one.
    const std::filesystem::path played =
        std::filesystem::temp_directory_path() / "nerok-english_game.txt";
    std::ofstream(played, std::ios::binary) << english.transcript;
    ADD_FAILURE() << "the game as played is in " << played.string();
  }

  EXPECT_EQ(german.draws, english.draws);
  EXPECT_FALSE(english.saveFile.empty());
  EXPECT_EQ(german.saveFile, english.saveFile);
  EXPECT_NE(german.transcript.find("Bestaetigt."), std::string::npos);
  EXPECT_EQ(german.transcript.find("Acknowledged."), std::string::npos);
}

}  // namespace
}  // namespace nerok::testing
