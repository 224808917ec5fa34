// A game played on the scripted console is recorded, and the recording is
// played back: the replay shows the same screen, pause for pause and colour
// for colour, whatever keys the player presses meanwhile; a recording that
// no longer fits the game stops the replay where it leaves the path.

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <string>

#include "console/key_replay.h"
#include "console/recording.h"
#include "console/scripted_console.h"
#include "game/game.h"
#include "game/random.h"
#include "places.h"

namespace nerok {
namespace {

constexpr std::uint64_t kSeed = 20240611;

struct Played {
  std::string timeline;  // text, colours and pauses
  std::string end;       // "exit", "input ended", or why the replay stopped
  std::int64_t ms = 0;   // virtual time at the end
};

class RecordedGameTest : public ::testing::Test {
 protected:
  RecordedGameTest() {
    folder_ = std::filesystem::temp_directory_path() /
              ("nerok-recorded-" + std::to_string(::getpid()) + "-" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::create_directories(folder_);
  }
  ~RecordedGameTest() override { std::filesystem::remove_all(folder_); }

  // Plays from the program start to its end or until no key is left; every
  // run saves into a folder of its own.
  Played play(ScriptedConsole& console, std::uint64_t seed) {
    SeededRandom random(seed);
    Game game(console, random);
    const std::filesystem::path run = folder_ / std::to_string(runs_++);
    std::filesystem::create_directories(run);
    game.setSavePath((run / "save.txt").string());
    Played played;
    try {
      game.run(placeTable(), Place::Intro);
      played.end = "exit";
    } catch (const InputEnded&) {
      played.end = "input ended";
    } catch (const ReplayLeftRecording& left) {
      played.end = left.what();
    }
    played.timeline = console.timeline();
    played.ms = console.nowMs();
    return played;
  }

  // Plays the script and returns the recording of it.
  std::string record(ScriptedConsole& console, Played& played) {
    std::string text = recordingHeader(kSeed);
    console.setKeyListener([&text](const RecordedKey& key) { text += recordingLine(key); });
    played = play(console, kSeed);
    return text;
  }

  Played replay(const std::string& text, ScriptedConsole& console, double pauseScale = 1) {
    const Recording recording = parseRecording(text);
    console.setPauseScale(pauseScale);
    console.replayKeys(recording.keys);
    return play(console, recording.seed);
  }

  // A new game with names typed and edited, keys that cut pauses short or
  // arrive before a menu, orders, a jump and a save; then the game is quit.
  static void script(ScriptedConsole& console) {
    console.pressAt(1230, "x");   // cuts the pause after WILLKOMMEN short
    console.pressAt(4000, "t");   // during the banner: the start menu drops it
    console.press("3");           // a battleship
    console.pressAt(11000, "K");  // while the start message is paced: the name's first letter
    console.press("i").press("r").press("x").press("\x7f").press("\r");  // "Kir"
    console.typeLine("Aurora").press("2").typeLine("Tom").press(" ");
    console.press("5").press(" ");             // status
    console.press("1").typeLine("451");        // a jump with a wrong answer
    console.press("9").press("2").press(" ");  // save and play on
    console.press("8").press("1");             // quit
  }

  std::filesystem::path folder_;
  int runs_ = 0;
};

TEST_F(RecordedGameTest, TheReplayShowsWhatThePlayerSawAndIgnoresTheKeysPressedMeanwhile) {
  ScriptedConsole recorded;
  script(recorded);
  Played original;
  const std::string text = record(recorded, original);
  ASSERT_TRUE(recorded.scriptDone());
  ASSERT_EQ(original.end, "exit");
  // The key is seen by the pause's look at 250 ms; the step is the pause.
  EXPECT_NE(text.find("\n2 pause 250 x\n"), std::string::npos) << text;
  EXPECT_NE(text.find(" choice 1 3\n"), std::string::npos) << text;

  ScriptedConsole replayed;
  replayed.pressAt(1000, "y").pressAt(30000, "2").press("8").press("1");
  const Played replay = this->replay(text, replayed);
  EXPECT_EQ(replay.end, "exit");
  EXPECT_EQ(replay.timeline, original.timeline);
  EXPECT_NE(replay.timeline.find("Spiel wurde gespeichert."), std::string::npos);
}

TEST_F(RecordedGameTest, TheReplayKeepsThePaceTimesThePauseScale) {
  ScriptedConsole recorded;
  script(recorded);
  recorded.pressAt(60000, " ");  // the player takes time over a menu
  Played original;
  const std::string text = record(recorded, original);

  ScriptedConsole fast;
  const Played replay = this->replay(text, fast, 0.5);
  EXPECT_EQ(replay.timeline, original.timeline);
  // Keys that came at once to a wait count 1 ms in the recording.
  const auto keys = static_cast<std::int64_t>(parseRecording(text).keys.size());
  EXPECT_GE(replay.ms, original.ms / 2);
  EXPECT_LE(replay.ms, original.ms / 2 + keys);
  ScriptedConsole instant;
  const Played atOnce = this->replay(text, instant, 0);
  EXPECT_EQ(atOnce.timeline, original.timeline);
  EXPECT_EQ(atOnce.ms, 0);
}

// Recordings edited or cut so that they no longer fit the game: the replay
// shows the game up to where they part and says why it stops there.
TEST_F(RecordedGameTest, ARecordingThatLeavesTheGamesPathStopsTheReplayThere) {
  ScriptedConsole recorded;
  script(recorded);
  Played original;
  const std::string text = record(recorded, original);

  struct Case {
    const char* what;
    std::string line;  // a piece of a line of the recording
    std::string to;    // what the whole line is changed to
    bool cutAfter;     // and the lines after it are dropped
    const char* end;
  };
  const std::vector<Case> cases = {
      {"cut after the start menu's key", " choice 1 3", "", true, "input ended"},
      {"cut inside the first typed line", " line 1 r", "", true, "input ended"},
      {"another operation", "2 pause 250 x", "2 wait 250 x\n", false,
       "step 2 is a pause here but a wait in the recording"},
      {"a key beyond its pause", "2 pause 250 x", "2 pause 990 x\n", false,
       "step 2 ended before its key at 990 ms came"},
      {"a menu without its key", " choice 1 3", "", false,
       "(a choice) waits for a key, but the recording's next key is in step"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::string edited = text;
    const std::size_t found = edited.find(c.line);
    ASSERT_NE(found, std::string::npos);
    const std::size_t start = edited.rfind('\n', found) + 1;
    const std::size_t end = edited.find('\n', found) + 1;
    edited.replace(start, end - start, c.to);
    if (c.cutAfter) edited.resize(start);
    ScriptedConsole replayed;
    const Played replay = this->replay(edited, replayed);
    EXPECT_NE(replay.end.find(c.end), std::string::npos) << replay.end;
    EXPECT_TRUE(original.timeline.starts_with(replay.timeline))
        << "up to where it stops the replay shows the recorded game";
    EXPECT_LT(replay.timeline.size(), original.timeline.size());
  }
}

}  // namespace
}  // namespace nerok
