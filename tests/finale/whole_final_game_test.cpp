#include <gtest/gtest.h>

#include "game/game_fixture.h"
#include "game/save_file.h"

namespace nerok::testing {
namespace {

class WholeFinalGameTest : public GameTest {
 protected:
  // A saved game of the research cruiser out in space with ten capsules.
  void saveWithTenCapsules() {
    researchCruiser();
    state.homeSystem = "";
    state.systemScanned = "nein";
    state.shieldsCharged = "nein";
    state.contactMade = "nein";
    state.dimensionCapsules = 10;
    ASSERT_TRUE(replaceFile(game.savePath(), encodeSaveFile(state)));
    state = GameState{};
  }

  // Storms the Vernichter's bridge with a party of 198 against a crew of 400:
  // 198 / (400 * 2) shows a chance of 25.
  void stormTheBridge() {
    console.press("6").typeLine("JA").typeLine("198").press("3");
    random.then(1);   // docked
    random.then(50);  // the decks hold
    random.then(20);  // the bridge is ours
  }
};

// From the saved game through the jump, a guessing that halves the range
// every time, a round of the final battle and a boarding that wins it, to the
// bonus and a save afterwards.
TEST_F(WholeFinalGameTest, FromTenCapsulesToTheVictoryAndASaveWithTheBonus) {
  saveWithTenCapsules();
  console.press("0");  // the saved game
  console.press("d").typeLine("JA");
  random.then(70);  // the jump number
  for (const char* guess : {"50", "75", "62", "68", "71", "69", "70"}) console.typeLine(guess);
  // The Vernichter against a fleet of one: weapon 350 + 100, shield 1000 + 500.
  random.then(100).then(400).then(1500).then(500).then(1000).then(20);
  console.press("k");  // refused: no cost, no shot
  console.press("1");  // our shot
  random.then(1);      // hits: 200 off the shield
  random.then(50);     // it misses (accuracy 20)
  stormTheBridge();    // then the final enemy phase declares the victory
  console.press(" ");  // after the banner
  console.press("9");  // a save
  console.press("1");  // and the end
  EXPECT_EQ(runUntil(Place::StartMenu, {}), Place::Exit);
  EXPECT_TRUE(random.done());
  EXPECT_FALSE(game.finalBattle());

  const std::string out = output();
  auto count = [&out](const std::string& text) {
    std::size_t n = 0;
    for (std::size_t at = 0; (at = out.find(text, at)) != std::string::npos; ++at) ++n;
    return n;
  };
  EXPECT_EQ(count("Sie muessen die entsprechende Sprungzahl von 1 bis 100 finden."), 7u);
  EXPECT_EQ(count("Zu niedrig."), 4u);
  EXPECT_EQ(count("Zu hoch."), 2u);
  EXPECT_EQ(count("Tom: Sie blockieren alle Signale."), 1u);
  EXPECT_EQ(count("Wie lautet ihr Befehl"), 3u);
  EXPECT_EQ(count("Der Vernichter hat uns verfehlt."), 1u);
  EXPECT_EQ(count("Sie sind uns ausgewichen."), 0u);
  EXPECT_EQ(count("{15/1}>>>>"), 1u);
  EXPECT_EQ(count("Tom: Was sollen wir als naechstes tun, Captain?"), 2u);
  EXPECT_EQ(count("{10/0}Spiel wurde gespeichert."), 1u);

  // The file holds the spent capsules, the captured Vernichter and the bonus.
  GameState saved;
  decodeSaveFile(readFile(game.savePath()).value(), saved);
  EXPECT_EQ(saved.dimensionCapsules, 0);
  EXPECT_EQ(saved.fleetSize, 2);
  EXPECT_EQ(saved.energy, 4000 - 200 + 4000);
  EXPECT_EQ(saved.weaponStrength, 400);
  EXPECT_EQ(saved.crew, 200 + 400);
  EXPECT_EQ(saved.inCombat, "nein");
  EXPECT_EQ(saved.surroundings, "sicher");
  EXPECT_EQ(saved.enemyClass, "Vernichter");
  EXPECT_EQ(saved.allyTrust, 91);
}

// Ten more capsules after a victory lead to a new Vernichter, grown with the
// captured ship, and a second bonus.
TEST_F(WholeFinalGameTest, SecondDimensionJumpAfterAVictory) {
  researchCruiser();
  state.homeSystem = "";
  state.dimensionCapsules = 20;
  for (int battle = 0; battle < 2; ++battle) {
    console.press("d").typeLine("JA").typeLine("1");
    random.then(1);
    random.then(0).then(400).then(1000).then(0).then(1000).then(10);
    stormTheBridge();
    console.press(" ");
    EXPECT_EQ(runUntil(Place::OrderList, {Place::FinalRoundStart}), Place::FinalRoundStart);
    EXPECT_EQ(state.enemyWeapon, 350 * state.fleetSize);
    EXPECT_EQ(state.enemyShield, 1000 * state.fleetSize);
    EXPECT_EQ(runUntil(Place::FinalRoundStart, {Place::CommandMenu}), Place::CommandMenu);
  }
  EXPECT_TRUE(random.done());
  EXPECT_EQ(state.dimensionCapsules, 0);
  EXPECT_EQ(state.fleetSize, 3);
  EXPECT_EQ(state.weaponStrength, 800);
  EXPECT_EQ(state.energy, 12000);
  EXPECT_EQ(state.crew, 1000);
}

}  // namespace
}  // namespace nerok::testing
