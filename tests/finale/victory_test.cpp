/*
 * Checks what follows the Vernichter's defeat, using the GameTest fixture. SetUp leaves a won
 * final battle with the light-red colour active, and each test steps the Victory place with queued
 * keys. The tests check that Victory ends final-battle mode and combat, prints its closing lines
 * and banner, and grants a bonus that saturates at the int32 limit without printing it. They also
 * check that it returns to the command menu without starting a new turn.
 */
#include <gtest/gtest.h>

#include <limits>

#include "game/game_fixture.h"

namespace nerok::testing {
namespace {

// Right after "Der Vernichter wurde besiegt.": the battle is won.
class VictoryTest : public GameTest {
 protected:
  void SetUp() override {
    fightingTwoCruisers();
    game.setFinalBattle(true);
    state.fightOutcome = "ja";
    state.surroundings = "sicher";
    // Because a colour is set before the step, the {15/0} at the start of the timeline shows that
    // Victory switches the colour itself.
    console.setColour(colour::kLightRed);
    console.clearTranscript();
  }
};

TEST_F(VictoryTest, CongratulatesShowsTheBannerAndWaitsForAKey) {
  console.press("x");
  EXPECT_EQ(step(Place::Victory), Place::CommandMenu);
  EXPECT_FALSE(game.finalBattle());
  EXPECT_EQ(state.inCombat, "nein");
  const std::string banner =
      ">>>>>>>>>>>>>>>>>>>>>>>>>>>>>>>>>>>>\n"
      ">---------------------------------->\n"
      ">--WWW------WWW--III--NNN-----NNN-->\n"
      ">--WWW--WW--WWW--III--NNNN----NNN-->\n"
      ">--WWW--WW--WWW--III--NNNNN---NNN-->\n"
      ">--WWW--WW--WWW--III--NNNNNN--NNN-->\n"
      ">--WWW--WW--WWW--III--NNN-NNN-NNN-->\n"
      ">--WWW--WW--WWW--III--NNN--NNNNNN-->\n"
      ">--WWW--WW--WW---III--NNN---NNNNN-->\n"
      ">--WWWWWWWWWW----II---NNN----NNN--->\n"
      ">----WWWWWWW-----I----NNN-----N---->\n"
      ">---------------------------------->\n"
      ">>>>>>>>>>>>>>>>>>>>>>>>>>>>>>>>>>>>\n";
  EXPECT_EQ(console.timeline(),
            "{15/0}[1000 ms]\n"
            "Du hast erfolgreich das letzte verteidigende Schiff der Menschheit besiegt.\n"
            "Nun werden sie niemandem mehr schaden koennen.\n\n[1000 ms]\n\n\n\n"
            "{15/1}" +
                banner +
                "{15/0}\n\n\n\n"
                "Du hast es geschafft.\n[2000 ms]\n"
                "Ich hoffe du hattest Spass. Natuerlich darfst du dein Spiel fortsetzen.\n"
                "[2000 ms]\n"
                "Du bekommst sogar einen Bonus.\n[2000 ms]\n"
                "Druecke eine Taste um fortzufahren.\n\n\n\n\n");
  // The key that continued is left for the command menu, which discards it.
  console.press("5").press(" ");
  step(Place::CommandMenu);
  step(Place::OrderList);
  // The command menu drops the x that ended the victory wait and reads 5, and OrderList then takes
  // the space.
  EXPECT_EQ(state.answer, "5");
}

TEST_F(VictoryTest, BonusIsGrantedSilentlyAndSaturates) {
  constexpr std::int32_t kMax = std::numeric_limits<std::int32_t>::max();
  struct Case {
    std::int32_t energy, weapon, crew;
    std::int32_t energyAfter, weaponAfter, crewAfter;
  };
  // Energy gains 4000, weapon strength doubles and crew gains 400: 120, 25 and 3 become 4120, 50
  // and 403, and negatives follow the same rule, so -7 doubles to -14. The last case would pass
  // the int32 limit and clamps at kMax.
  for (const Case& c : {Case{120, 25, 3, 4120, 50, 403}, Case{-5000, -7, 0, -1000, -14, 400},
                        Case{kMax - 10, kMax / 2 + 1, kMax, kMax, kMax, kMax}}) {
    state.energy = c.energy;
    state.weaponStrength = c.weapon;
    state.crew = c.crew;
    state.fleetSize = 2;
    console.press(" ");
    EXPECT_EQ(step(Place::Victory), Place::CommandMenu);
    EXPECT_EQ(state.energy, c.energyAfter);
    EXPECT_EQ(state.weaponStrength, c.weaponAfter);
    EXPECT_EQ(state.crew, c.crewAfter);
    EXPECT_EQ(state.fleetSize, 2);
  }
  // The bonus is never printed, so the 4120 from the first case must not appear anywhere.
  EXPECT_EQ(output().find("4120"), std::string::npos);
}

TEST_F(VictoryTest, GameGoesOnAtTheCommandMenuWithoutATurn) {
  state.homeSystem = "";
  state.threatLevel = 20;  // a turn start would be sure to find an enemy
  state.energy = 100;
  console.press(" ").press("5").press(" ");
  EXPECT_EQ(runUntil(Place::Victory, {Place::CommandMenu}), Place::CommandMenu);
  EXPECT_EQ(runUntil(Place::CommandMenu, {Place::CommandMenu}), Place::CommandMenu);
  // An empty request log shows that neither run started a turn.
  EXPECT_TRUE(random.requests().empty());
  // 100 plus the 4000 bonus.
  EXPECT_EQ(state.energy, 4100);  // the bonus, and no turn's energy
  const std::string out = output();
  EXPECT_NE(out.find("Unsere Umgebung: sicher"), std::string::npos);
  EXPECT_EQ(out.find("A - Feind angreifen."), std::string::npos);
}

}  // namespace
}  // namespace nerok::testing
