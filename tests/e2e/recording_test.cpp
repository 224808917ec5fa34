// A recording carries the language it was played in: the replay plays in
// it whatever the replaying environment says, and says on standard error
// when it cannot.

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <regex>
#include <string>
#include <vector>

#include "game_run.h"

namespace nerok_e2e {
namespace {

namespace fs = std::filesystem;

std::string contentsOf(const fs::path& path) {
  std::ifstream file(path, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
}

void write(const fs::path& path, const std::string& text) {
  std::ofstream(path, std::ios::binary) << text;
}

// Records a new game in English in a pseudo-terminal, up to the command
// menu and then quit, and returns the recording.
std::string recordEnglishGame(const fs::path& recording) {
  GameRun game(
      {.settings = {"LANGUAGE=en", "NEROK_SEED=42", "NEROK_RECORD=" + recording.string()}});
  for (const auto& [prompt, keys] : std::vector<std::pair<std::string, std::string>>{
           {"Choose by pressing the matching key on your keyboard.", "1"},
           {"What is your name? ", "Kira\r"},
           {"You name your ship: ", "Aurora\r"},
           {"2 - No.", "2"},
           {"You call it ", "Kai\r"},
           {"Press any key", " "},
           {"Choose your action.", "8"},
           {"2 - No.", "1"}}) {
    EXPECT_TRUE(game.waitFor(prompt)) << prompt << game.output();
    EXPECT_TRUE(game.waitUntilReading());
    game.send(keys);
  }
  EXPECT_TRUE(game.waitFor("You have quit the game."));
  const std::optional<int> status = game.waitExit();
  EXPECT_TRUE(status && WIFEXITED(*status) && WEXITSTATUS(*status) == 0);
  return contentsOf(recording);
}

TEST(RecordingLanguage, AnEnglishRecordingReplaysInEnglishWhateverTheSettingsSay) {
  char pattern[] = "/tmp/nerok-e2e-recording-XXXXXX";
  ASSERT_NE(::mkdtemp(pattern), nullptr);
  const fs::path folder = pattern;
  const std::string recorded = recordEnglishGame(folder / "english.rec");
  const std::regex head("nerok-recording 4\nseed 42\nlanguage en\ncatalog [0-9a-f]{16}\n(.|\n)*");
  ASSERT_TRUE(std::regex_match(recorded, head)) << recorded.substr(0, 200);
  const std::string catalogLine = recorded.substr(recorded.find("catalog "), 24);

  // The replay's settings, an edit of the recording's head, and what it
  // shows and says.
  struct Case {
    std::vector<std::string> settings;
    std::string from, to;  // the recording with `from` replaced by `to`
    std::string shown, said;
  };
  const std::vector<Case> cases = {
      {{}, "", "", "You have quit the game.", ""},
      {{"LANGUAGE=de"}, "", "", "You have quit the game.", ""},
      {{"LANGUAGE=de", "LC_ALL=de_DE.UTF-8"}, "", "", "You have quit the game.", ""},
      // A language this build lacks plays in German.
      {{"LANGUAGE=en"},
       "language en",
       "language fr",
       "Du hast das Spiel beendet.",
       "was played in the language \"fr\", which this nerok does not have; it replays in German"},
      // Another catalog plays on, with a word that the texts may differ.
      {{},
       catalogLine,
       "catalog 0000000000000000",
       "You have quit the game.",
       "was played with another English catalog (0000000000000000, here "},
  };
  for (const Case& c : cases) {
    std::string text = recorded;
    if (!c.from.empty()) text.replace(text.find(c.from), c.from.size(), c.to);
    write(folder / "replayed.rec", text);
    std::vector<std::string> settings = c.settings;
    GameRun replay({.input = Input::kPipes,
                    .settings = settings,
                    .arguments = {"--replay", (folder / "replayed.rec").string()}});
    EXPECT_TRUE(replay.waitFor(c.shown)) << c.to << replay.output();
    const std::optional<int> status = replay.waitExit();
    ASSERT_TRUE(status);
    EXPECT_TRUE(WIFEXITED(*status) && WEXITSTATUS(*status) == 0) << *status << replay.errors();
    if (c.said.empty()) {
      EXPECT_EQ(replay.errors(), "");
    } else {
      EXPECT_NE(replay.errors().find(c.said), std::string::npos) << replay.errors();
    }
  }
  fs::remove_all(folder);
}

}  // namespace
}  // namespace nerok_e2e
