#include <gtest/gtest.h>

#include "game/game_fixture.h"
#include "game/save_file.h"

namespace nerok::testing {
namespace {

using WholeFightGameTest = GameTest;

// One scripted game from the start menu: a jump, a scan with a find, a won
// fight with loot, a boarding that captures a ship, a fight in which our
// doubled fleet fires, a save in that fight; then a second run loads it and
// loses the fight, which ends the program.
TEST_F(WholeFightGameTest, FromTheStartMenuToADefeatAcrossASaveInAFight) {
  // A battleship: hull 500, shield 1600, crew 140, energy 2000, weapon 300.
  console.press("3").typeLine("Kira").typeLine("Aurora").press("1").typeLine("Tom").press(" ");

  // The jump: 7 + 345 - 23 * 2 = 306; no fall out; a safe system.
  console.press("1").typeLine("306");
  random.then(7).then(345).then(23).then(2).then(50).then(1);
  // The scan: no discovery; energy cells.
  console.press("2");
  random.then(5).then(4);
  random.then(50);  // the turn start after the find: nobody finds us (threat 0)

  // Waiting until an enemy finds us: one frigate.
  console.press("0");
  random.then(5);  // found
  random.then(2).then(15).then(50).then(1).then(300).then(100).then(90).then(30);
  random.then(40);     // no evasion
  console.press("1");  // fire
  random.then(1);      // hit: 300
  random.then(100);    // no flight
  random.then(2);      // a capsule
  random.then(50);     // turn start

  // Waiting again: one cruiser, boarded; the bridge is stormed.
  console.press("0");
  random.then(1);
  random.then(2).then(120).then(80).then(1).then(500).then(200).then(400).then(10);
  random.then(40);
  console.press("6").typeLine("JA").typeLine("120");
  random.then(1);   // docked (agility 28 + speed 40)
  random.then(50);  // the decks hold
  console.press("3");
  random.then(75);   // 120 / (80 * 2) = 75 %
  random.then(100);  // the enemy phase: no flight; the boarded ship is beaten
  random.then(1);    // reactor energy
  random.then(50);   // turn start

  // Waiting a third time: four frigates. Both our ships fire.
  console.press("0");
  random.then(1);
  random.then(2).then(99).then(100).then(4).then(400).then(400).then(100).then(60);
  random.then(40);
  console.press("1");
  random.then(1);                 // hit: 2 x 300
  random.then(100).then(1);       // no flight; they hit back
  random.then(40);                // next round, no evasion
  console.press("8").press("3");  // rest: the game is saved in the fight
  console.press("1");             // and ended

  EXPECT_EQ(runUntil(Place::StartMenu, {}), Place::Exit);
  EXPECT_TRUE(random.done()) << random.requests().size();
  const std::string out = output();
  EXPECT_NE(out.find("Die Sensoren uebermitteln folgende Daten: sicher"), std::string::npos);
  EXPECT_NE(out.find("Wir haben Energiezellen gefunden. (Energie um 1000 erhoeht)"),
            std::string::npos);
  EXPECT_NE(out.find("Wir haben sie getroffen und einen Schaden von  300 verursacht."),
            std::string::npos);
  EXPECT_NE(out.find("Wir haben eine Dimensionskapsel gefunden."), std::string::npos);
  EXPECT_NE(out.find("Geschafft. Das Schiff gehoert uns."), std::string::npos);
  EXPECT_NE(out.find("Wir haben sie getroffen und einen Schaden von  600 verursacht."),
            std::string::npos);
  EXPECT_NE(out.find("Tom: Wir haben Schaden in Hoehe von  297 erlitten."), std::string::npos);
  EXPECT_NE(out.find("{10/0}Spiel wurde gespeichert."), std::string::npos);
  EXPECT_EQ(state.fleetSize, 2);
  EXPECT_EQ(state.dimensionCapsules, 1);
  EXPECT_EQ(state.enemyCount, 3);
  EXPECT_EQ(state.inCombat, "ja");
  // The file holds the fight: inCombat, the formation and the rest's key.
  std::vector<std::string> lines;
  std::string file = readFile(game.savePath()).value();
  for (std::size_t at = 0; at < file.size();) {
    std::size_t end = file.find("\r\n", at);
    ASSERT_NE(end, std::string::npos) << "line " << lines.size() + 1 << " does not end in CR LF";
    lines.push_back(file.substr(at, end - at));
    at = end + 2;
  }
  ASSERT_EQ(lines.size(), 49u);
  EXPECT_EQ(lines[21], "\"ja\"");
  EXPECT_EQ(lines[6], "\"Fregatte/n\"");
  EXPECT_EQ(lines[10], "3");
  EXPECT_EQ(lines[44], "\"3\"");
  EXPECT_EQ(lines[48], "2");

  // The next run continues the fight from the save file. The fleet's
  // snapshot is not saved, so the ship lost next is replaced by an empty one.
  ScriptedConsole nextConsole;
  ScriptedRandom nextRandom;
  Game next(nextConsole, nextRandom);
  next.setSavePath(game.savePath());
  nextConsole.press("0");
  for (int round = 0; round < 30; ++round) {
    nextRandom.then(40);           // no evasion
    nextConsole.press("0");        // wait
    nextRandom.then(100).then(1);  // no flight; a hit (or a recharge)
  }
  EXPECT_EQ(next.run(placeTable(), Place::StartMenu), Place::Exit);
  const std::string nextOut = nextConsole.transcript();
  EXPECT_NE(nextOut.find("Spielstand wurde erfolgreich geladen."), std::string::npos);
  EXPECT_NE(nextOut.find("Unser Schiff wurde zerstoert."), std::string::npos);
  EXPECT_EQ(nextOut.find("Zum Glueck"), std::string::npos);
  const std::string defeat =
      "Unser Schiff wurde zerstoert.\n\n\nDu hast verloren. Dein Schiff ist zers\xF6rt worden.\n"
      "{15/0}\nDruecke eine Taste um das Spiel zu beenden.\n";
  ASSERT_GE(nextOut.size(), defeat.size());
  EXPECT_EQ(nextOut.substr(nextOut.size() - defeat.size()), defeat);
  EXPECT_EQ(next.state().fleetSize, 0);
}

}  // namespace
}  // namespace nerok::testing
