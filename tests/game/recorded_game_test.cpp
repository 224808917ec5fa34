// A game played on the scripted console is recorded, and the recording is
// played back: the replay shows the same screen, pause for pause and colour
// for colour, whatever keys the player presses meanwhile and whatever the
// save file holds by then; a recording that no longer fits the game stops
// the replay where it leaves the path.

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "console/key_replay.h"
#include "console/recording.h"
#include "console/scripted_console.h"
#include "game/game.h"
#include "game/random.h"
#include "game/save_file.h"
#include "places.h"
#include "recorded_saves.h"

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

  // Plays from the program start to its end or until no key is left, with
  // the saved game kept in saves.
  Played play(ScriptedConsole& console, std::uint64_t seed, SaveStore& saves) {
    SeededRandom random(seed);
    Game game(console, random);
    game.setSaveStore(saves);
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

  // A save file in a new folder of its own.
  std::string newSaveFile() {
    const std::filesystem::path run = folder_ / std::to_string(runs_++);
    std::filesystem::create_directories(run);
    return (run / "save.txt").string();
  }

  // Plays the script and returns the recording of it; the game keeps its
  // saved game in the file at saveFile.
  std::string record(ScriptedConsole& console, Played& played, const std::string& saveFile) {
    std::string text = recordingHeader(kSeed);
    console.setKeyListener([&text](const RecordedKey& key) { text += recordingLine(key); });
    SaveFileStore file(saveFile);
    SaveRecorder saves(file, console, [&text](const RecordedFileAccess& access) {
      text += recordingLine(access);
    });
    played = play(console, kSeed, saves);
    return text;
  }
  std::string record(ScriptedConsole& console, Played& played) {
    return record(console, played, newSaveFile());
  }

  // Replays as nerok --replay does, the loads and saves served from the
  // recording.
  Played replay(const std::string& text, ScriptedConsole& console, double pauseScale = 1) {
    const Recording recording = parseRecording(text);
    console.setPauseScale(pauseScale);
    console.replayKeys(recording.keys);
    SaveReplay saves(recording, console);
    return play(console, recording.seed, saves);
  }

  // The text with the line that holds piece changed to the whole line to
  // (ending in its own line end, or empty to drop it), and with cutAfter
  // every line after it dropped as well.
  static std::string edited(std::string text, const std::string& piece, const std::string& to,
                            bool cutAfter = false) {
    const std::size_t found = text.find(piece);
    EXPECT_NE(found, std::string::npos) << piece;
    if (found == std::string::npos) return text;
    const std::size_t start = text.rfind('\n', found) + 1;
    const std::size_t end = text.find('\n', found) + 1;
    text.replace(start, end - start, to);
    if (cutAfter) text.resize(start);
    return text;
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
    ScriptedConsole replayed;
    const Played replay = this->replay(edited(text, c.line, c.to, c.cutAfter), replayed);
    EXPECT_NE(replay.end.find(c.end), std::string::npos) << replay.end;
    EXPECT_TRUE(original.timeline.starts_with(replay.timeline))
        << "up to where it stops the replay shows the recorded game";
    EXPECT_LT(replay.timeline.size(), original.timeline.size());
  }
}

TEST_F(RecordedGameTest, ARecordingOfVersionOneStillReplays) {
  ScriptedConsole recorded;
  script(recorded);
  Played original;
  std::string text = record(recorded, original);
  // As the game wrote it before loads and saves were recorded: without the
  // save's line, which a replay of version 1 takes as successful.
  text = edited(edited(text, "nerok-recording 2", "nerok-recording 1\n"), " save ok\n", "");

  ScriptedConsole replayed;
  const Played replay = this->replay(text, replayed);
  EXPECT_EQ(replay.end, "exit");
  EXPECT_EQ(replay.timeline, original.timeline);

  // Version 1 has no loads either: a game that found no saved game when it
  // looked finds none in the replay.
  ScriptedConsole looked;
  for (const char* key : {"0", "3", "K", "\r", "A", "\r", "2", "T", "\r", " ", "8", "1"}) {
    looked.press(key);
  }
  Played noSavedGame;
  std::string lookedText =
      record(looked, noSavedGame, (folder_ / "no-such-folder" / "save.txt").string());
  ASSERT_NE(noSavedGame.timeline.find("Es ist kein Spielstand vorhanden"), std::string::npos);
  lookedText =
      edited(edited(lookedText, "nerok-recording 2", "nerok-recording 1\n"), " load none\n", "");
  ScriptedConsole replayedLook;
  const Played lookReplay = this->replay(lookedText, replayedLook);
  EXPECT_EQ(lookReplay.end, "exit");
  EXPECT_EQ(lookReplay.timeline, noSavedGame.timeline);
}

// A game continued from the saved game, and one that found none and could
// not save, are recorded; the replay shows the same game from the
// recording alone, whether the player's save file has since been removed
// or replaced, and leaves the file as it is.
TEST_F(RecordedGameTest, AContinuedGameReplaysWhateverTheSaveFileHoldsNow) {
  // The player's saved game: the new game of the script, saved on the way.
  const std::string playersFile = newSaveFile();
  ScriptedConsole first;
  script(first);
  Played firstGame;
  record(first, firstGame, playersFile);
  const std::optional<std::string> saved = readFile(playersFile);
  ASSERT_TRUE(saved.has_value());
  GameState changed;
  decodeSaveFile(*saved, changed);
  changed.officerName = "Jana";
  changed.energy += 500;

  struct Case {
    const char* what;
    std::string saveFile;           // where the recorded game loads and saves
    std::vector<std::string> keys;  // pressed whenever the game waits
    std::vector<const char*> shown;
  };
  const std::vector<Case> cases = {
      {"continued: status, saved, played on, quit",
       playersFile,
       {"0", "5", " ", "9", "2", " ", "8", "1"},
       {"Spielstand wurde erfolgreich geladen.", "Tom", "Spiel wurde gespeichert."}},
      {"no saved game, and a new game that cannot be saved",
       (folder_ / "no-such-folder" / "save.txt").string(),
       {"0", "3", "K",  "i", "r", "a", "\r", "A",  "u", "r", "o",
        "r", "a", "\r", "2", "T", "o", "m",  "\r", " ", "9", "1"},
       {"Es ist kein Spielstand vorhanden", "Das Spiel konnte nicht gespeichert werden."}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ASSERT_TRUE(replaceFile(playersFile, *saved));
    ScriptedConsole recorded;
    for (const std::string& key : c.keys) recorded.press(key);
    Played original;
    const std::string text = record(recorded, original, c.saveFile);
    ASSERT_EQ(original.end, "exit");
    for (const char* shown : c.shown) {
      EXPECT_NE(original.timeline.find(shown), std::string::npos) << shown;
    }

    // Removed, or replaced by another saved game.
    for (const std::optional<std::string>& now :
         {std::optional<std::string>(), std::optional<std::string>(encodeSaveFile(changed))}) {
      std::filesystem::remove(playersFile);
      if (now) {
        ASSERT_TRUE(replaceFile(playersFile, *now));
      }
      ScriptedConsole replayed;
      const Played replay = this->replay(text, replayed);
      EXPECT_EQ(replay.end, "exit");
      EXPECT_EQ(replay.timeline, original.timeline);
      EXPECT_EQ(readFile(playersFile), now) << "the replay leaves the save file alone";
    }
  }
}

// A continued game's recording edited so that its loads and saves no longer
// fit the game: the replay stops where the game loads or saves without the
// recording's say.
TEST_F(RecordedGameTest, ALoadOrSaveTheRecordingDoesNotHaveThereStopsTheReplay) {
  const std::string saveFile = newSaveFile();
  ScriptedConsole first;
  script(first);
  Played firstGame;
  record(first, firstGame, saveFile);
  ScriptedConsole recorded;
  recorded.press("0").press("9").press("1");
  Played original;
  const std::string text = record(recorded, original, saveFile);
  ASSERT_EQ(original.end, "exit");
  const Recording recording = parseRecording(text);
  ASSERT_EQ(recording.files.size(), 2u);
  const std::string loadStep = std::to_string(recording.files[0].step);
  const std::string saveStep = std::to_string(recording.files[1].step);
  const std::string load = " load " + std::to_string(recording.files[0].contents->size()) + " ";

  struct Case {
    const char* what;
    std::string line;  // a piece of a line of the recording
    std::string to;    // what the whole line is changed to
    std::string end;
  };
  const std::vector<Case> cases = {
      {"no load", load, "",
       "after step " + loadStep + " the game loads, but the recording has a save after step " +
           saveStep + " next"},
      {"the load a step later", load, std::to_string(recording.files[0].step + 1) + " load none\n",
       "after step " + loadStep + " the game loads, but the recording has a load after step " +
           std::to_string(recording.files[0].step + 1) + " next"},
      {"a save instead of the load", load, loadStep + " save ok\n",
       "the game loads, but the recording has a save after step " + loadStep + " next"},
      {"no save", " save ok\n", "",
       "after step " + saveStep + " the game saves, but the recording has no load or save left"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ScriptedConsole replayed;
    const Played replay = this->replay(edited(text, c.line, c.to), replayed);
    EXPECT_NE(replay.end.find(c.end), std::string::npos) << replay.end;
    EXPECT_TRUE(original.timeline.starts_with(replay.timeline));
  }
}

}  // namespace
}  // namespace nerok
