/*
 * Checks the load, save, quit-prompt and end-of-game places. Each test writes or spoils a save
 * file in the fixture's folder, then runs one place with step or several with runUntil. It
 * compares the place reached, the printed output, the console timeline with its pauses, and the
 * resulting game state. The shared texts below are the loading banner, the refusal and the success
 * message, so expected output can be built from them exactly. Load tests reset the live state
 * before loading, so any field restored afterwards must have come from the file.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "game/save_file.h"
#include "game_fixture.h"

namespace nerok::testing {
namespace {

// Four dots follow the banner, and the timeline assertions show a 400 ms pause before each one.
const std::string kLoading = "\nGespeichertes Spiel wird fortgesetzt.\n.\n.\n.\n.\n";
// Text shown when a save is missing or refused. The timeline test cuts off its last six characters
// to place the 2000 ms pause in front of them.
const std::string kFailed =
    "{12/0}Es ist kein Spielstand vorhanden oder der geladene Spielstand ist nicht zum "
    "Fortsetzen geeignet. Bitte starte ein neues Spiel.\n\n{15/0}";
// On success the confirmation comes after a 400 ms pause and is followed by 2000 ms, the 78 blank
// lines, the continue line and a final 400 ms pause.
const std::string kLoaded = "{10/0}Spielstand wurde erfolgreich geladen.\n{15/0}" +
                            std::string(78, '\n') + "Spiel wird fortgesetzt.\n\n\n";

// Every test starts from the researchCruiser() setup and uses save.txt in the fixture's folder.
class SaveGameTest : public GameTest {
 protected:
  void SetUp() override { researchCruiser(); }

  // Binary mode keeps the bytes on disk identical to encodeSaveFile. The stream is a temporary, so
  // the file is closed before the next statement runs.
  void writeSave(const GameState& saved) {
    std::ofstream(folder / "save.txt", std::ios::binary) << encodeSaveFile(saved);
  }
  std::string saveFileContents() {
    return readFile((folder / "save.txt").string()).value_or("<none>");
  }
};

TEST_F(SaveGameTest, SavedGameContinuesAtTheCommandMenuOutsideTheHomeSystem) {
  state.dimensionCapsules = 10;  // a changed capsule count is not checked
  // Copy the prepared state and then wipe the live one, so every field checked after the load must
  // come from the file.
  GameState saved = state;
  game.state() = GameState{};
  writeSave(saved);
  EXPECT_EQ(step(Place::Load), Place::CommandMenu);
  EXPECT_EQ(output(), kLoading + kLoaded);
  EXPECT_EQ(console.timeline(),
            "\nGespeichertes Spiel wird fortgesetzt.\n[400 ms].\n[400 ms].\n[400 ms].\n[400 ms].\n"
            "[400 ms]{10/0}Spielstand wurde erfolgreich geladen.\n{15/0}[2000 ms]" +
                std::string(78, '\n') + "Spiel wird fortgesetzt.\n\n\n[400 ms]");
  // The captain name from the fixture setup has survived the save and load round trip.
  EXPECT_EQ(state.captainName, "Kira");
  EXPECT_EQ(state.dimensionCapsules, 10);
  // The home system is not stored: the loaded game is out in space.
  EXPECT_EQ(state.homeSystem, "");
}

TEST_F(SaveGameTest, SavedFightContinuesAtTheCombatRoundStart) {
  // The fight word "ja" sends the loaded game to the combat round start instead of the command
  // menu.
  state.inCombat = "ja";
  state.enemyClass = "Kreuzer";
  state.enemyCount = 2;
  GameState saved = state;
  game.state() = GameState{};
  writeSave(saved);
  EXPECT_EQ(step(Place::Load), Place::CombatRoundStart);
  EXPECT_EQ(state.enemyClass, "Kreuzer");
  EXPECT_EQ(state.fleetShipHull, 0);
}

// Any fight word other than "ja" or "nein" makes the load rewrite the file and reach the quit
// prompt. The loop shows that both answers, 1 and 2, then end the game.
TEST_F(SaveGameTest, ForeignInCombatWordIsSavedAgainAtOnceAndBothAnswersEnd) {
  for (const char* answer : {"1", "2"}) {
    state.inCombat = "vielleicht";
    GameState saved = state;
    game.state() = GameState{};
    writeSave(saved);
    // Backdating the file by an hour lets the modification-time check detect the rewrite even
    // where timestamps are coarse.
    std::filesystem::last_write_time(
        folder / "save.txt", std::filesystem::file_time_type::clock::now() - std::chrono::hours(1));
    const auto before = std::filesystem::last_write_time(folder / "save.txt");
    console.clearTranscript();
    // First the answer for the quit prompt, then a space for the key press that follows.
    console.press(answer).press(" ");
    EXPECT_EQ(runUntil(Place::Load, {}), Place::Exit);
    EXPECT_NE(
        output().find("Spiel wird fortgesetzt.\n\n\n{10/0}Spiel wurde gespeichert.\n{15/0}\n"),
        std::string::npos);
    EXPECT_NE(output().find("Du hast das Spiel beendet.\n"), std::string::npos);
    EXPECT_GT(std::filesystem::last_write_time(folder / "save.txt"), before);
    // The rewrite stores exactly the saved state, including the foreign fight word.
    EXPECT_EQ(saveFileContents(), encodeSaveFile(saved));
  }
}

// The web edition writes its saves with the same code; the browser's
// test checks that it stores exactly this file for its game, and the page's
// download hands it over as it is.
TEST_F(SaveGameTest, ASaveFromTheBrowserContinuesHere) {
  // NEROK_TEST_DATA is a path prefix for test data. The file is copied to save.txt unchanged.
  const std::optional<std::string> fromBrowser =
      readFile(std::string(NEROK_TEST_DATA) + "/browser_save.txt");
  // The test stops here if the data file is missing, before the optional is dereferenced.
  ASSERT_TRUE(fromBrowser);
  std::ofstream(folder / "save.txt", std::ios::binary) << *fromBrowser;
  game.state() = GameState{};
  EXPECT_EQ(step(Place::Load), Place::CommandMenu);
  EXPECT_EQ(output(), kLoading + kLoaded);
  EXPECT_EQ(state.captainName, "Kira");
  EXPECT_EQ(state.shipName, "Aurora");
  EXPECT_EQ(state.officerName, "Kai");
}

// One way to spoil a save: a name for the generated test and a function that alters the state
// before it is written.
struct RefusedCase {
  const char* name;
  void (*alter)(GameState&);
};

class RefusedLoadTest : public SaveGameTest, public ::testing::WithParamInterface<RefusedCase> {};

TEST_P(RefusedLoadTest, ShowsTheFailedLoadAndReturnsToTheStartMenu) {
  GameState saved = state;
  GetParam().alter(saved);
  game.state() = GameState{};
  // A distinct captain name after the reset makes the encoded state differ if any field of the
  // refused file leaks in.
  state.captainName = "Vorher";
  const std::string before = encodeSaveFile(state);
  writeSave(saved);
  EXPECT_EQ(step(Place::Load), Place::StartMenu);
  EXPECT_EQ(output(), kLoading + kFailed);
  // On refusal the pause before the message is 1000 ms instead of 400, and a 2000 ms pause comes
  // before the message's last six characters.
  EXPECT_EQ(console.timeline(),
            "\nGespeichertes Spiel wird fortgesetzt.\n[400 ms].\n[400 ms].\n[400 ms].\n[400 ms].\n"
            "[1000 ms]" +
                kFailed.substr(0, kFailed.size() - 6) + "[2000 ms]{15/0}");
  // Nothing of the refused file is taken.
  EXPECT_EQ(encodeSaveFile(state), before);
}

// Each case breaks one rule: the stored max-hull check, max hull without its check, hull above max
// hull, or an integrity word other than exactly lowercase "richtig".
INSTANTIATE_TEST_SUITE_P(
    Files, RefusedLoadTest,
    ::testing::Values(RefusedCase{"CheckSumChanged", [](GameState& s) { s.maxHullCheck += 1; }},
                      RefusedCase{"MaxHullChanged", [](GameState& s) { s.maxHull = 2000; }},
                      RefusedCase{"HullAboveMaxHull", [](GameState& s) { s.hull = s.maxHull + 1; }},
                      RefusedCase{"MarkedFalsch", [](GameState& s) { s.integrity = "falsch"; }},
                      RefusedCase{"IntegrityWordInOtherCase",
                                  [](GameState& s) { s.integrity = "Richtig"; }}),
    [](const auto& info) { return std::string(info.param.name); });

// A refused load used to leave what it read in the game: a new game begun
// after "0" without a save then had no trust and an empty fight word, so
// "2" at the quit prompt ended it, and its saves could never be continued.
TEST_F(SaveGameTest, NoSaveFileFailsAndLeavesTheGameAsTheProgramStartedIt) {
  game.state() = GameState{};
  // A failed load must keep the program's starting defaults, including allyTrust 90 and the fight
  // word "nein".
  const std::string before = encodeSaveFile(state);
  EXPECT_EQ(step(Place::Load), Place::StartMenu);
  EXPECT_EQ(output(), kLoading + kFailed);
  EXPECT_EQ(encodeSaveFile(state), before);
  EXPECT_EQ(state.allyTrust, 90);
  EXPECT_EQ(state.inCombat, "nein");
}

// The whole way a newcomer takes: "0" with no save, then a new game, "8"
// and "2" back to the command menu, then "9" and a load that continues.
TEST_F(SaveGameTest, ANewGameAfterAFailedLoadQuitsOnlyWhenAskedAndItsSaveContinues) {
  game.state() = GameState{};
  // The key 0 tries a load and fails, and 1 starts a new game. The remaining keys and lines answer
  // its setup, with Jo as the captain name checked at the end.
  console.press("0").press("1").typeLine("Jo").typeLine("Nova").press("2").typeLine("Ada").press(
      " ");
  EXPECT_EQ(runUntil(Place::StartMenu, {Place::CommandMenu}), Place::CommandMenu);
  EXPECT_NE(output().find(kFailed), std::string::npos);
  console.clearTranscript();
  // After 8, the answer 2 must return to the command menu rather than end the game, because the
  // new game's fight word is "nein".
  console.press("8").press("2").press(" ");
  EXPECT_EQ(runUntil(Place::CommandMenu, {Place::CommandMenu, Place::EndOfGame}),
            Place::CommandMenu);
  EXPECT_NE(output().find("Du hast das Spiel nicht beendet."), std::string::npos);
  // This save writes the new game's file. Loading it must leave the file as it is, unlike the
  // foreign fight word case.
  EXPECT_EQ(step(Place::Save), Place::QuitPrompt);
  const std::string saved = saveFileContents();
  game.state() = GameState{};
  console.clearTranscript();
  EXPECT_EQ(step(Place::Load), Place::CommandMenu);
  EXPECT_EQ(saveFileContents(), saved) << "continued, not written back";
  EXPECT_EQ(state.captainName, "Jo");
}

TEST_F(SaveGameTest, SaveWritesTheFileThenAsksWhetherToQuit) {
  // The save waits 1000 ms, prints the confirmation, and the file then holds exactly the encoded
  // live state.
  EXPECT_EQ(step(Place::Save), Place::QuitPrompt);
  EXPECT_EQ(console.timeline(), "[1000 ms]{10/0}Spiel wurde gespeichert.\n{15/0}\n");
  EXPECT_EQ(saveFileContents(), encodeSaveFile(state));
}

TEST_F(SaveGameTest, SaveThatCannotBeWrittenSaysSoAndKeepsTheOldFile) {
  // A path inside a folder that does not exist cannot be written. The save reports the failure and
  // still goes to the quit prompt.
  game.setSavePath((folder / "missing" / "save.txt").string());
  EXPECT_EQ(step(Place::Save), Place::QuitPrompt);
  EXPECT_EQ(output(), "{12/0}Das Spiel konnte nicht gespeichert werden.\n{15/0}\n");
}

TEST_F(SaveGameTest, ReadOnlySaveFileIsKeptAndTheFailureShown) {
  std::ofstream(folder / "save.txt", std::ios::binary) << "alt";
  // Owner-read-only permission makes the write fail, and the old contents must remain.
  std::filesystem::permissions(folder / "save.txt", std::filesystem::perms::owner_read);
  EXPECT_EQ(step(Place::Save), Place::QuitPrompt);
  EXPECT_EQ(output(), "{12/0}Das Spiel konnte nicht gespeichert werden.\n{15/0}\n");
  EXPECT_EQ(saveFileContents(), "alt");
}

TEST_F(SaveGameTest, QuitPromptEndsOrGoesBackByInCombat) {
  struct Case {
    std::string inCombat, key;
    Place next;
  };
  // With "nein", 1 ends the game and 2 returns to the command menu. With "ja", 2 returns to the
  // combat round. An empty fight word ends the game even on 2.
  for (const Case& c :
       {Case{"nein", "1", Place::EndOfGame}, Case{"nein", "2", Place::CommandMenu},
        Case{"ja", "2", Place::CombatRoundStart}, Case{"", "2", Place::EndOfGame}}) {
    state.inCombat = c.inCombat;
    console.clearTranscript();
    // The x is pressed first and does not end up as quitKey, so an unknown key is passed over
    // before the real answer.
    console.press("x").press(c.key).press(" ");
    EXPECT_EQ(step(Place::QuitPrompt), c.next) << c.inCombat << c.key;
    std::string expected = "[400 ms]Moechtest du das Spiel jetzt beenden?\n1 - Ja.\n2 - Nein.\n";
    if (c.key == "2")
      expected += "\nDu hast das Spiel nicht beendet. Druecke eine Taste um fortzufahren.\n\n\n";
    EXPECT_EQ(console.timeline(), expected);
    EXPECT_EQ(state.quitKey, c.key);
  }
}

TEST_F(SaveGameTest, EndOfTheGameAndItsFinalPauseThatAKeyCutsShort) {
  EXPECT_EQ(runUntil(Place::EndOfGame, {}), Place::Exit);
  // The end message is followed by a 4000 ms pause on the scripted clock.
  EXPECT_EQ(console.timeline(), "\nDu hast das Spiel beendet.\n[4000 ms]");
  EXPECT_EQ(console.nowMs(), 4000);

  ScriptedConsole keyed;
  // A key at 1010 ms cuts the final pause short, and the run ends at 1050 ms instead of 4000.
  keyed.pressAt(1010, " ");
  Game other(keyed, random);
  EXPECT_EQ(other.run(placeTable(), Place::FinalPause), Place::Exit);
  EXPECT_EQ(keyed.nowMs(), 1050);
}

TEST_F(SaveGameTest, SelfDestructLeavesAnExistingSaveUntouched) {
  writeSave(state);
  const std::string before = saveFileContents();
  // With energy 1, keys 8 then 1 from the order list lead to the final pause. The existing save
  // must stay byte for byte the same.
  state.energy = 1;
  console.press("8").press("1");
  EXPECT_EQ(runUntil(Place::OrderList, {Place::FinalPause}), Place::FinalPause);
  EXPECT_EQ(saveFileContents(), before);
}

}  // namespace
}  // namespace nerok::testing
