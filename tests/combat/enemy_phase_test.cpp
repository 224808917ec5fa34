/*
 * Drives the enemy phase of a combat round through scripted draws and checks what it prints and
 * changes. The enemy may flee, fire at us or recharge; beaten enemy ships are replaced from the
 * enemy snapshot, and our lost ships are replaced from the fleet snapshot until the fleet runs
 * out. The first draw is always the flight check in 1..100, and an attack draw follows only when
 * the enemy fires. FightEnd, which hands out victory loot, is covered as well. Each test starts
 * from fightingTwoCruisers and reads the output through afterOpening.
 */
#include <gtest/gtest.h>

#include "game/game_fixture.h"

namespace nerok::testing {
namespace {

// Our research cruiser against two cruisers, after our action of the round.
class EnemyPhaseTest : public GameTest {
 protected:
  void SetUp() override { fightingTwoCruisers(); }

  // What the phase printed after its opening pauses.
  std::string afterOpening() {
    std::string t = console.timeline();
    // rfind with position 0 tests for a prefix. The colour code is printed only when the colour
    // changes, so a second run within one test may not have it.
    if (t.rfind("{12/0}", 0) == 0) t.erase(0, 6);  // unless the fight colour was on already
    const std::string opening = "[400 ms]\n[400 ms]\n";
    // On a mismatch the test fails, but the remainder is still returned so the later comparison
    // shows the real output.
    EXPECT_EQ(t.substr(0, opening.size()), opening);
    return t.substr(opening.size());
  }
};

TEST_F(EnemyPhaseTest, EnemyMissesAndTheNextRoundBegins) {
  random.then(100).then(26);  // no flight, miss
  EXPECT_EQ(step(Place::EnemyPhase), Place::CombatRoundStart);
  EXPECT_EQ(afterOpening(),
            "Der Gegner greift an.\n[400 ms].\n[400 ms].\n[400 ms][1000 ms]"
            "Der Gegner hat uns verfehlt.\n\n[1000 ms]");
  // A miss leaves 780 of the 900 enemy energy, one weapon's worth of 120, and ends with fear 1; a
  // hit ends with fear -1.
  EXPECT_EQ(state.contactMade, "nein");
  EXPECT_EQ(state.enemyEnergy, 780);
  EXPECT_EQ(state.enemyFear, 1);
  EXPECT_EQ(state.shotHit, "nein");
}

struct HitCase {
  const char* name;
  std::int32_t count, shield, hull, crew;
  std::int32_t shieldAfter, hullAfter, crewAfter;
  std::string warnings;  // what follows the damage line
};

class EnemyHitTest : public EnemyPhaseTest, public ::testing::WithParamInterface<HitCase> {};

TEST_P(EnemyHitTest, WholeFormationFiresAtUs) {
  const HitCase& c = GetParam();
  state.enemyCount = c.count;
  state.shield = c.shield;
  state.hull = c.hull;
  state.crew = c.crew;
  state.fleetSize = 2;  // a destroyed ship is replaced, the fight goes on
  random.then(100).then(25);
  EXPECT_EQ(step(Place::EnemyPhase), Place::CombatRoundStart);
  // Every ship of the formation fires the weapon of 120, so two cruisers deal 240.
  const std::int32_t total = c.count * 120;
  // The doubled blank before the amount is the sign column of the number format.
  EXPECT_EQ(afterOpening(),
            "[1000 ms]Der Gegner greift an.\n[400 ms].\n[400 ms].\n[400 ms]"
            "[1000 ms]Der Gegner hat uns getroffen.\n[400 ms]\n"
            "Tom: Wir haben Schaden in Hoehe von  " +
                std::to_string(total) + " erlitten.\n\n" + c.warnings + "[1000 ms]");
  // When our ship is destroyed, state already holds the replacement from the snapshot, so these
  // values do not belong to the hit ship.
  if (c.hullAfter > 0) {
    EXPECT_EQ(state.shield, c.shieldAfter);
    EXPECT_EQ(state.hull, c.hullAfter);
    EXPECT_EQ(state.crew, c.crewAfter);
  }
  // After a hit the enemy is left with 660 energy whatever the count, unlike the 780 after a miss.
  EXPECT_EQ(state.enemyEnergy, 900 - 240);
  EXPECT_EQ(state.enemyFear, -1);
  EXPECT_EQ(state.shotHit, "ja");
}

// Damage goes to the shield first and the rest to the hull; for example, a shield of 40 against
// 240 leaves 200 for the hull, taking it from 900 to 700. Only a ship whose shield was already
// empty loses crew: 120 damage takes 205 crew to 184 and 200 crew to 180.
INSTANTIATE_TEST_SUITE_P(
    Damage, EnemyHitTest,
    ::testing::Values(
        HitCase{"ShieldHolds", 2, 1000, 900, 200, 760, 900, 200, ""},
        HitCase{"ShieldExactlyTheDamage", 2, 240, 900, 200, 0, 900, 200,
                "[400 ms]Unsere Schilde sind ausgefallen.\n\n"},
        HitCase{"ShieldTakesPart", 2, 40, 900, 200, 0, 700, 200,
                "[400 ms]Unsere Schilde sind ausgefallen.\n\n"},
        // A shield of 1 still takes its part, and spares the crew.
        HitCase{"LastPointOfShieldTakesPart", 1, 1, 900, 200, 0, 781, 200,
                "[400 ms]Unsere Schilde sind ausgefallen.\n\n"},
        HitCase{"NoShieldHullAndCrew", 1, 0, 900, 205, 0, 780, 184,
                "[400 ms]Unsere Schilde sind ausgefallen.\n\n"},
        HitCase{"OneMoreHitWouldDestroyUs", 1, 0, 240, 200, 0, 120, 180,
                "[400 ms]Unsere Schilde sind ausgefallen.\n\n[400 ms]Noch ein direkter Treffer "
                "und die Aurora ist zerstoert.\n\n"},
        HitCase{"DestroyedGetsNoWarning", 2, 0, 100, 200, 0, 0, 0,
                "[400 ms]Unsere Schilde sind ausgefallen.\n\n[400 ms]Unser Schiff wurde "
                "zerstoert.\n\n"}),
    [](const auto& info) { return std::string(info.param.name); });

// An enemy with 119 energy is one below its weapon of 120, so it recharges instead of firing.
TEST_F(EnemyPhaseTest, EnemyWithoutEnergyRechargesInstead) {
  struct Case {
    std::int32_t freshEnergy, shield, hitDraw;
    std::int32_t energyAfter, shieldAfter;
  };
  for (const Case& c : {
           // 120 % of a fresh ship's 500, and half of it onto the shield.
           Case{500, 7, 1, 600, 307},
           Case{500, 7, 100, 600, 307},
           // 4.8 rounds to 5; 7 + 2.5 and 8 + 2.5 both round to the even 10.
           Case{4, 7, 1, 5, 10},
           Case{4, 8, 1, 5, 10},
       }) {
    // Reset for each case, because every run changes the enemy's energy and shield.
    state.enemyEnergy = 119;
    state.enemyShipEnergy = c.freshEnergy;
    state.enemyShield = c.shield;
    console.clearTranscript();
    // A sure-hit draw and a sure-miss draw give the same result, so the attack draw plays no part
    // here.
    random.then(100).then(c.hitDraw);
    EXPECT_EQ(step(Place::EnemyPhase), Place::CombatRoundStart);
    EXPECT_EQ(afterOpening(), "[1000 ms]Der Gegner greift nicht an.\n\n[1000 ms]");
    EXPECT_EQ(state.enemyEnergy, c.energyAfter) << c.freshEnergy << " " << c.shield;
    EXPECT_EQ(state.enemyShield, c.shieldAfter) << c.freshEnergy << " " << c.shield;
    // Recharging leaves our shield untouched at 2000.
    EXPECT_EQ(state.shield, 2000);
  }
}

// Firing needs energy at least equal to the weapon: 120 against 120 fires and leaves 0.
TEST_F(EnemyPhaseTest, EnemyWithEnergyEqualToItsWeaponFires) {
  state.enemyEnergy = 120;
  random.then(100).then(26);  // no flight, miss
  EXPECT_EQ(step(Place::EnemyPhase), Place::CombatRoundStart);
  EXPECT_EQ(afterOpening(),
            "Der Gegner greift an.\n[400 ms].\n[400 ms].\n[400 ms][1000 ms]"
            "Der Gegner hat uns verfehlt.\n\n[1000 ms]");
  EXPECT_EQ(state.enemyEnergy, 0);
}

TEST_F(EnemyPhaseTest, EvadingEnemyDoesNotFire) {
  state.enemyEvading = "ja";
  random.then(100);
  EXPECT_EQ(step(Place::EnemyPhase), Place::CombatRoundStart);
  EXPECT_EQ(afterOpening(), "[1000 ms]");
  // Only the flight draw is requested, because an evading enemy never draws for a hit.
  EXPECT_EQ(random.requests(), std::vector<std::string>{"1..100"});
}

TEST_F(EnemyPhaseTest, DestroyedOrCrewlessEnemyShipIsReplacedSilently) {
  struct Case {
    std::int32_t hull, crew;
  };
  // A hull of zero or less, or no crew, counts as lost. Each case resets count and fear because
  // the step changes them.
  for (const Case& c : {Case{0, 150}, Case{-30, 0}, Case{800, 0}}) {
    state.enemyCount = 2;
    state.enemyFear = 0;
    state.enemyHull = c.hull;
    state.enemyCrew = c.crew;
    state.enemyEvading = "ja";
    // The loss raises fear from 0 to 1, so a flight draw of 2 does not flee, and the evasion skips
    // the attack.
    random.then(2);
    step(Place::EnemyPhase);
    EXPECT_EQ(state.enemyCount, 1);
    EXPECT_EQ(state.enemyFear, 1);
    // The replacement takes the enemy snapshot values set by fightingTwoCruisers.
    EXPECT_EQ(state.enemyHull, 1000);
    EXPECT_EQ(state.enemyShield, 600);
    EXPECT_EQ(state.enemyEnergy, 500);
    EXPECT_EQ(state.enemyCrew, 100);
  }
}

TEST_F(EnemyPhaseTest, LastEnemyBeatenWinsTheFight) {
  state.enemyCount = 1;
  state.enemyHull = -5;
  state.allyTrust = 90;
  random.then(2);  // fear 1 after the loss: no flight
  EXPECT_EQ(step(Place::EnemyPhase), Place::FightEnd);
  EXPECT_EQ(afterOpening(), "[1000 ms]\nAlle Feinde wurden besiegt.\n\n");
  EXPECT_EQ(state.fightOutcome, "ja");
  // Victory raises allyTrust by one and marks the surroundings as sicher.
  EXPECT_EQ(state.allyTrust, 91);
  EXPECT_EQ(state.surroundings, "sicher");
}

TEST_F(EnemyPhaseTest, EnemyFleeingAfterItsLastShipCountsAsFlight) {
  state.enemyCount = 1;
  state.enemyHull = -5;
  // A draw of 1 against fear 1 flees. The flight line is printed before the victory line, but the
  // outcome stays nein.
  random.then(1);
  EXPECT_EQ(step(Place::EnemyPhase), Place::FightEnd);
  EXPECT_EQ(afterOpening(),
            "[1000 ms]Der Feind flieht.\n[1000 ms]\nAlle Feinde wurden besiegt.\n\n");
  EXPECT_EQ(state.fightOutcome, "nein");
  EXPECT_EQ(state.enemyCount, 0);
}

TEST_F(EnemyPhaseTest, GreatFearMakesTheEnemyFleeAtOnce) {
  state.enemyFear = 100;
  // With fear 100, every draw in 1..100 means flight.
  random.then(100);
  EXPECT_EQ(step(Place::EnemyPhase), Place::FightEnd);
  EXPECT_EQ(state.fightOutcome, "nein");
}

// Two cruisers deal 240 against an empty shield and a hull of 100, which destroys our ship; the
// next ship takes the fleet snapshot values.
TEST_F(EnemyPhaseTest, LostShipIsReplacedFromTheSnapshot) {
  state.fleetSize = 3;
  state.shield = 0;
  state.hull = 100;
  random.then(100).then(1);
  step(Place::EnemyPhase);
  EXPECT_EQ(state.fleetSize, 2);
  EXPECT_EQ(state.hull, 900);
  EXPECT_EQ(state.shield, 1500);
  EXPECT_EQ(state.energy, 3000);
  EXPECT_EQ(state.crew, 180);
}

TEST_F(EnemyPhaseTest, CrewlessShipIsLostWithAMessageWhileOthersRemain) {
  state.fleetSize = 2;
  // With a crew of 0 the ship is lost even without an attack, since the enemy evades.
  state.crew = 0;
  state.enemyEvading = "ja";
  random.then(100);
  EXPECT_EQ(step(Place::EnemyPhase), Place::CombatRoundStart);
  EXPECT_EQ(afterOpening(),
            "[400 ms]Die Crew auf einem unserer Schiffe ist komplett vernichtet. Wir haben sie "
            "und das Schiff verloren.\n\n[1000 ms]");
  EXPECT_EQ(state.fleetSize, 1);
  EXPECT_EQ(state.crew, 180);
}

TEST_F(EnemyPhaseTest, LosingTheLastShipLosesTheGame) {
  state.fleetSize = 1;
  state.shield = 0;
  state.hull = 10;
  random.then(100).then(1);
  // The key answers the final prompt; runUntil with no stop places runs on to Exit.
  console.press(" ");
  EXPECT_EQ(runUntil(Place::EnemyPhase, {}), Place::Exit);
  const std::string t = console.timeline();
  // The comparison starts at the destruction line, since everything before it belongs to the
  // earlier part of the phase.
  EXPECT_EQ(t.substr(t.find("Unser Schiff wurde zerstoert.")),
            "Unser Schiff wurde zerstoert.\n\n"
            "\nDu hast verloren. Dein Schiff ist zers\xF6rt worden.\n[2000 ms]{15/0}\n"
            "Druecke eine Taste um das Spiel zu beenden.\n[4000 ms]");
  EXPECT_EQ(state.fleetSize, 0);
  EXPECT_TRUE(console.scriptDone()) << "the game waited for the key";
}

TEST_F(EnemyPhaseTest, LastShipLosingItsCrewLosesTheGameWithoutTheCrewMessage) {
  state.fleetSize = 1;
  // A negative crew counts as no crew.
  state.crew = -1;
  state.enemyEvading = "ja";
  random.then(100);
  console.press(" ");
  EXPECT_EQ(step(Place::EnemyPhase), Place::FinalPause);
  EXPECT_EQ(afterOpening(),
            "\nDu hast verloren. Dein Schiff ist zers\xF6rt worden.\n[2000 ms]{15/0}\n"
            "Druecke eine Taste um das Spiel zu beenden.\n");
  EXPECT_TRUE(console.scriptDone()) << "the game waited for the key";
}

TEST_F(EnemyPhaseTest, AfterALoadedFightTheEmptySnapshotLosesTwoShipsAtOnce) {
  state.fleetSize = 2;
  // With all fleet snapshot values at zero, the replacement ship has no crew either and is lost at
  // once, so the fleet goes from 2 to 0 in one phase.
  state.fleetShipHull = state.fleetShipShield = state.fleetShipEnergy = state.fleetShipCrew = 0;
  state.shield = 0;
  state.hull = 10;
  random.then(100).then(1);
  console.press(" ");
  EXPECT_EQ(step(Place::EnemyPhase), Place::FinalPause);
  EXPECT_EQ(state.fleetSize, 0);
  // The crew message needs more than one ship left.
  EXPECT_EQ(console.transcript().find("Die Crew auf einem unserer Schiffe"), std::string::npos);
}

TEST_F(EnemyPhaseTest, FightEndAfterFlightGivesTheFind) {
  state.fightOutcome = "nein";
  // An outcome of nein, set by a flight, skips the loot and leads to PartsFind.
  EXPECT_EQ(step(Place::FightEnd), Place::PartsFind);
  EXPECT_EQ(state.inCombat, "nein");
}

TEST_F(EnemyPhaseTest, VictoryLootIsACapsuleOrReactorEnergy) {
  struct Case {
    std::int32_t draw, energyBefore;
    std::int32_t capsules, energy;
    std::string line;
  };
  // Draws 2 and 4 give a capsule. A draw of 1 gives 1000 energy plus a fifth of the current
  // energy, so 1000 gains 1200.
  for (const Case& c :
       {Case{2, 1000, 1, 1000,
             "Wir haben eine Dimensionskapsel gefunden. Irgendwann sollten wir sie "
             "einsetzen."},
        Case{4, 1000, 1, 1000,
             "Wir haben eine Dimensionskapsel gefunden. Irgendwann sollten wir sie "
             "einsetzen."},
        Case{1, 1000, 0, 2200,
             "Wir konnten Energie von ihren Reaktorresten ableiten. (Energie um 1200 "
             "erhoeht)"},
        // A fifth of 1003 is 200.6: rounded to the nearest, not down.
        Case{1, 1003, 0, 2204,
             "Wir konnten Energie von ihren Reaktorresten ableiten. (Energie um 1201 "
             "erhoeht)"}}) {
    state.energy = c.energyBefore;
    state.dimensionCapsules = 0;
    state.fightOutcome = "ja";
    state.inCombat = "ja";
    // The fight colour is set here so that FightEnd's switch back to colour 15 shows in the
    // timeline on every pass.
    console.setColour(12);
    console.clearTranscript();
    random.then(c.draw);
    EXPECT_EQ(step(Place::FightEnd), Place::TurnStart);
    EXPECT_EQ(console.timeline(), "{15/0}\n" + c.line + "\n[2000 ms]\n");
    EXPECT_EQ(state.dimensionCapsules, c.capsules);
    EXPECT_EQ(state.energy, c.energy);
    EXPECT_EQ(state.inCombat, "nein");
  }
}

}  // namespace
}  // namespace nerok::testing
