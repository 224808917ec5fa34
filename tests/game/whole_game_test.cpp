#include <gtest/gtest.h>

#include <string>

#include "console/wrapped_text.h"
#include "game_fixture.h"

namespace nerok::testing {
namespace {

using WholeGameTest = GameTest;

// From the program start through the tutorial, a new game, a few orders, a
// save and the end; then a second run continues the saved game.
TEST_F(WholeGameTest, NewGameSavedAndContinuedInTheNextRun) {
  console.press("t").press(" ");  // tutorial
  console.press("7").typeLine("Kira").typeLine("Aurora").press("2").typeLine("Tom").press(" ");
  console.press("3").typeLine("500");        // shield, takes a turn
  console.press("4");                        // intact hull
  console.press("9").press("2").press(" ");  // save, go on playing
  console.press("0");                        // no waiting at home
  console.press("8").press("1");             // quit without saving
  EXPECT_EQ(game.run(placeTable(), Place::Intro), Place::Exit);
  EXPECT_TRUE(console.scriptDone());
  EXPECT_EQ(state.shield, 1300);
  EXPECT_EQ(state.energy, 2400 - 500 + 200);
  EXPECT_EQ(state.shieldsCharged, "ja");
  const std::string out = output();
  EXPECT_NE(out.find("Schilde werden aufgeladen.\n\nTom: Was sollen wir"), std::string::npos);
  EXPECT_NE(out.find("Schiffshuelle ist vollkommen intakt.\n\nTom: Was"), std::string::npos);
  EXPECT_NE(out.find("{10/0}Spiel wurde gespeichert.\n{15/0}\nMoechtest du"), std::string::npos);
  EXPECT_NE(out.find("Wir sollten hier nicht warten.\n\nTom: Was"), std::string::npos);
  EXPECT_EQ(out.substr(out.size() - 28), "\nDu hast das Spiel beendet.\n");

  ScriptedConsole nextConsole;
  ScriptedRandom nextRandom;
  Game next(nextConsole, nextRandom);
  next.setSavePath(game.savePath());
  nextConsole.press("0").press("5").press(" ").press("8").press("1");
  EXPECT_EQ(next.run(placeTable(), Place::StartMenu), Place::Exit);
  const GameState& loaded = next.state();
  EXPECT_EQ(loaded.captainName, "Kira");
  EXPECT_EQ(loaded.shipName, "Aurora");
  EXPECT_EQ(loaded.officerName, "Tom");
  EXPECT_EQ(loaded.shipClass, "Fregatte");
  EXPECT_EQ(loaded.shield, 1300);
  EXPECT_EQ(loaded.energy, 2100);
  EXPECT_EQ(loaded.shieldsCharged, "ja");
  EXPECT_NE(nextConsole.transcript().find("Spielstand wurde erfolgreich geladen."),
            std::string::npos);
}

// The same game on screens of several widths: every text shows in full,
// prompts and typed lines included, with lines broken only at blanks that fit.
TEST_F(WholeGameTest, OnANarrowScreenEveryTextShowsInFull) {
  auto play = [&](ScriptedConsole& c) {
    c.press("t").press(" ");
    c.press("7").typeLine("Kira Sternenfeld").typeLine("Aurora").press("2").typeLine("Tom");
    c.press(" ").press("5").press(" ").press("7").press(" ");
    c.press("3").typeLine("500").press("4").press("0").press("8").press("1");
  };
  play(console);
  EXPECT_EQ(game.run(placeTable(), Place::Intro), Place::Exit);
  ASSERT_TRUE(console.scriptDone());
  for (int columns : {80, 41, 23, 9}) {
    ScriptedConsole narrow;
    narrow.setColumns(columns);
    ScriptedRandom sameDraws;
    Game same(narrow, sameDraws);
    same.setSavePath((folder / ("save" + std::to_string(columns) + ".txt")).string());
    play(narrow);
    EXPECT_EQ(same.run(placeTable(), Place::Intro), Place::Exit) << columns;
    EXPECT_EQ(wrapFault(output(), narrow.transcript(), columns), "") << columns;
  }
}

}  // namespace
}  // namespace nerok::testing
