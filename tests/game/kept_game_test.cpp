/*
 * Checks when the game hands its state to a GameKeeper. The tests drive menus through the scripted
 * console and compare the keep, drop and loaded calls that KeeperLog records, in order, and the
 * contents last handed over, against encodeSaveFile or the save file. KeptGameTest installs the
 * log on a research cruiser before each test. The RecoveryFile tests check the terminal's keeper:
 * a kept game stays in memory and is written beside the save only while it is newer than the last
 * save or load. ResumeStore serves the kept game on the first read and the player's own store
 * after that.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "game/recovery_file.h"
#include "game/save_file.h"
#include "game_fixture.h"

namespace nerok::testing {
namespace {

// What the game tells its keeper, in order, and the last game handed over.
class KeeperLog : public GameKeeper {
 public:
  // keep and loaded both overwrite last; drop does not clear it, so after a drop last still holds
  // the earlier contents.
  void keep(const std::string& contents) override {
    events.push_back("keep");
    last = contents;
  }
  void drop() override { events.push_back("drop"); }
  void loaded(const std::string& contents) override {
    events.push_back("loaded");
    last = contents;
  }

  std::vector<std::string> events;
  std::string last;
};

using Events = std::vector<std::string>;

class KeptGameTest : public GameTest {
 protected:
  // Filling in the ship sets fields directly and runs no menu, so the log starts empty.
  void SetUp() override {
    researchCruiser();
    game.setKeeper(&keeper);
  }

  KeeperLog keeper;
};

TEST_F(KeptGameTest, TheCommandMenuKeepsTheGameEachTimeItWaitsWithAChange) {
  // The first wait is kept; "5" shows the status and is stored as the last
  // answer, so the next wait differs; the one after the second "5" does not.
  console.press("5").press(" ").press("5").press(" ").press("0");
  EXPECT_EQ(runUntil(Place::CommandMenu, {Place::Waiting}), Place::Waiting);
  EXPECT_EQ(keeper.events, (Events{"keep", "keep"}));
  // The last kept game is the state as it was before the "0" was taken, when the stored answer was
  // still "5".
  GameState atTheWait = state;
  atTheWait.answer = "5";
  EXPECT_EQ(keeper.last, encodeSaveFile(atTheWait)) << "the save file's format";
}

TEST_F(KeptGameTest, TheCombatMenuKeepsTheFightButTheFinalBattleIsNotKept) {
  fightingTwoCruisers();
  console.press("5");
  EXPECT_EQ(step(Place::CombatMenu), Place::StatusScanMenu);
  ASSERT_EQ(keeper.events, (Events{"keep"}));
  // The save format writes each quoted value on its own CRLF-ended line, so a bare "ja" line shows
  // that a set flag went into the kept contents.
  EXPECT_NE(keeper.last.find("\r\n\"ja\"\r\n"), std::string::npos) << "in the fight";

  game.setFinalBattle(true);
  console.press("k");
  // The final battle's menu runs without reporting to the keeper, so the log still holds only the
  // first keep.
  EXPECT_EQ(step(Place::FinalCombatMenu), Place::FinalCombatMenu);
  EXPECT_EQ(keeper.events, (Events{"keep"}));
}

TEST_F(KeptGameTest, ASaveLeavesNothingToKeepUntilTheGameChanges) {
  struct Case {
    const char* what;
    bool saveWorks;
    Events events;
  };
  const std::vector<Case> cases = {
      // The menu after the quit prompt holds what was saved.
      {"saved", true, {"keep", "drop"}},
      // Nothing was saved, and the last answer is now "9".
      {"not saved", false, {"keep", "keep"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    keeper.events.clear();
    state.answer.clear();
    // keepNothing may itself report to the keeper, so the log is cleared again after it.
    game.keepNothing();
    keeper.events.clear();
    // A save path inside a folder that does not exist makes the save fail.
    game.setSavePath((folder / (c.saveWorks ? "save.txt" : "no-such-folder/save.txt")).string());
    console.press("9").press("2").press(" ").press("0");
    EXPECT_EQ(runUntil(Place::CommandMenu, {Place::Waiting}), Place::Waiting);
    EXPECT_EQ(keeper.events, c.events);
  }
}

TEST_F(KeptGameTest, ALoadHandsTheLoadedGameToTheKeeper) {
  // The file is written from the cruiser's state and the state is then reset, so only the load can
  // bring the cruiser back.
  const std::string saved = encodeSaveFile(state);
  std::ofstream(folder / "save.txt", std::ios::binary) << saved;
  game.state() = GameState{};
  console.press("0");
  EXPECT_EQ(runUntil(Place::Load, {Place::Waiting}), Place::Waiting);
  EXPECT_EQ(keeper.events, (Events{"loaded"})) << "the menu after it holds the same game";
  EXPECT_EQ(keeper.last, saved);

  // A file the loader refuses changes nothing.
  std::ofstream(folder / "save.txt", std::ios::binary) << "kaputt";
  keeper.events.clear();
  // The refused file sends the game back to the start menu with no call to the keeper.
  EXPECT_EQ(step(Place::Load), Place::StartMenu);
  EXPECT_TRUE(keeper.events.empty());
}

TEST_F(KeptGameTest, WhatCannotBeSavedIsNotKept) {
  struct Case {
    const char* what;
    Place place;
    std::vector<std::string> lines;  // typed, each with Enter
    std::vector<std::string> keys;
    Events events;
  };
  const std::vector<Case> cases = {
      {"the dimension jump's guessing round", Place::DimensionJump, {"JA", "37"}, {}, {"drop"}},
      {"a dimension jump called off", Place::DimensionJump, {"nein"}, {}, {}},
      {"a new game", Place::NewGame, {"Kira", "Aurora"}, {"1"}, {"drop"}},
      {"the end of the game", Place::EndOfGame, {}, {}, {"drop"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    keeper.events.clear();
    // Capsules make the jump possible, and the draw of 37 matches the "37" that the first case
    // types.
    state.dimensionCapsules = 10;
    random.then(37);
    for (const std::string& line : c.lines) console.typeLine(line);
    for (const std::string& key : c.keys) console.press(key);
    // A new game also asks for the officer's name and a key to go on.
    if (c.place == Place::NewGame) console.typeLine("Tom").press(" ");
    step(c.place);
    EXPECT_EQ(keeper.events, c.events);
  }
}

TEST_F(KeptGameTest, AfterTheGuessingRoundTheNextMenuIsKeptWhateverItHolds) {
  console.press("5").press(" ").press("0");
  // This first run only reaches the order list; its keeps are then wiped so the second run's log
  // stands alone.
  runUntil(Place::CommandMenu, {Place::OrderList});
  game.keepNothing();
  keeper.events.clear();
  EXPECT_EQ(runUntil(Place::OrderList, {Place::Waiting}), Place::Waiting);
  EXPECT_EQ(keeper.events, (Events{"keep", "keep"}));
}

// The terminal's keeper: in memory until the program is told to end.
class RecoveryFileTest : public GameTest {
 protected:
  std::string savePath() const { return (folder / "save.txt").string(); }
  std::string recoveryPath() const { return savePath() + ".recovery"; }
};

TEST_F(RecoveryFileTest, WritesOnlyAGameNewerThanTheLastSaveOrLoad) {
  RecoveryFile recovery(savePath());
  EXPECT_EQ(recovery.path(), recoveryPath());
  // Writing with nothing kept succeeds and leaves no file behind.
  EXPECT_TRUE(recovery.write()) << "nothing to write";
  EXPECT_FALSE(std::filesystem::exists(recoveryPath()));

  recovery.keep("kept game");
  EXPECT_TRUE(std::filesystem::exists(folder) && !std::filesystem::exists(recoveryPath()))
      << "kept in memory, not written";
  EXPECT_TRUE(recovery.write());
  EXPECT_EQ(readFile(recoveryPath()), "kept game");
  // The write goes through a temporary file, which must be gone once the recovery file is in
  // place.
  EXPECT_FALSE(std::filesystem::exists(folder / ".save.txt.recovery.nerok-tmp"));

  std::filesystem::remove(recoveryPath());
  // A load makes the player's save the newest game, and a later drop also leaves nothing to write.
  recovery.loaded("the player's save");
  EXPECT_FALSE(recovery.holdsGame());
  recovery.keep("again");
  recovery.drop();
  EXPECT_TRUE(recovery.write());
  EXPECT_FALSE(std::filesystem::exists(recoveryPath()));
}

TEST_F(RecoveryFileTest, AResumedGameRemovesTheFileOnceLoadedAndKeepsItInMemory) {
  std::ofstream(recoveryPath(), std::ios::binary) << "kept game";
  RecoveryFile recovery(savePath());
  // expectResume marks the next load as the kept game itself, so it is taken from disk into memory
  // instead of discarded.
  recovery.expectResume();
  EXPECT_FALSE(recovery.holdsGame());
  recovery.loaded("kept game");
  EXPECT_FALSE(std::filesystem::exists(recoveryPath()));
  EXPECT_TRUE(recovery.holdsGame()) << "still newer than the player's save";
  EXPECT_TRUE(recovery.write());
  EXPECT_EQ(readFile(recoveryPath()), "kept game");

  // Only the first load was the kept game.
  recovery.loaded("the player's save");
  EXPECT_FALSE(recovery.holdsGame());
}

TEST(ResumeStoreTest, TheFirstLoadGetsTheKeptGameAndEverythingElseThePlayersSave) {
  class Own : public SaveStore {
   public:
    std::optional<std::string> read() override { return "own"; }
    bool write(std::string_view contents) override {
      written = contents;
      return true;
    }
    std::string written;
  } own;
  // The first read returns the kept contents; every later read and every write goes to the
  // player's own store.
  ResumeStore store("kept", own);
  EXPECT_EQ(store.read(), "kept");
  EXPECT_EQ(store.read(), "own");
  EXPECT_TRUE(store.write("saved"));
  EXPECT_EQ(own.written, "saved");
}

}  // namespace
}  // namespace nerok::testing
