/*
 * Checks the start of a combat round, its order menu and the attack order against a game already
 * fighting two cruisers. Each test queues key presses and random draws, then runs step() from a
 * given Place and gets the next Place. The timeline records printed text with pauses in brackets,
 * so tests assert both flow and pacing. The fixture's numbers are the baseline the cases adjust:
 * enemy shield 700, hull 800 and crew 150, and our agility 24 plus speed 50.
 */
#include <gtest/gtest.h>

#include "game/game_fixture.h"

namespace nerok::testing {
namespace {

// A fight against two cruisers, already under way.
class CombatTest : public GameTest {
 protected:
  void SetUp() override { fightingTwoCruisers(); }
};

// Draw 5 is used by the round start. Before a scan only class, count, shield and hull show.
TEST_F(CombatTest, SensorDisplayBeforeTheScanShowsShieldBeforeHull) {
  random.then(5);
  EXPECT_EQ(step(Place::CombatRoundStart), Place::CombatMenu);
  EXPECT_EQ(console.timeline(),
            "{12/0}[1000 ms]\n"
            "Tom: Mit unseren Sensoren konnten wir folgendes ermitteln:\n[800 ms]\n"
            "Schiffsklasse: Kreuzer\n[200 ms]"
            "Anzahl der feindlichen Schiffe:  2\n[200 ms]"
            "Schild:  700\n[200 ms]"
            "Huelle:  800\n[1000 ms]");
}

// After the scan the hull comes first, and energy, crew, weapon strength and accuracy are added.
TEST_F(CombatTest, SensorDisplayAfterTheScanShowsEverything) {
  state.enemyScanned = "ja";
  random.then(5);
  step(Place::CombatRoundStart);
  EXPECT_EQ(console.timeline(),
            "{12/0}[1000 ms]\n[400 ms][400 ms][400 ms]Feind:\n[800 ms]"
            "Schiffsklasse: Kreuzer\n[200 ms]"
            "Anzahl der feindlichen Schiffe:  2\n[200 ms]"
            "Huelle:  800\n[200 ms]"
            "Schild:  700\n[200 ms]"
            "Energie:  900\n[200 ms]"
            "Mannschaftsstaerke:  150\n[200 ms]"
            "Waffenstaerke:  120\n[200 ms]"
            "Zielgenauigkeit:  25\n[1000 ms]");
}

// A second draw follows only when the first is at most the fear: random.done() shows that a first
// draw above it, such as 11 against 10, ends the roll. Of the second draws here, 1 leaves the
// enemy not evading while 2 and 10 make it evade. A fear of 0 or below never evades on draw 1.
TEST_F(CombatTest, EvasionRollFollowsTheEnemysFear) {
  struct Case {
    std::int32_t fear;
    std::vector<std::int32_t> draws;
    std::string evading;
  };
  for (const Case& c :
       {Case{0, {1}, "nein"}, Case{-5, {1}, "nein"}, Case{10, {11}, "nein"},
        Case{10, {10, 2}, "ja"}, Case{10, {10, 1}, "nein"}, Case{50, {40, 10}, "ja"}}) {
    state.enemyFear = c.fear;
    // Reset to a value neither outcome uses, so each case must write it.
    state.enemyEvading = "?";
    for (std::int32_t d : c.draws) random.then(d);
    step(Place::CombatRoundStart);
    EXPECT_TRUE(random.done());
    EXPECT_EQ(state.enemyEvading, c.evading) << c.fear << " " << c.draws[0];
  }
}

// The final battle's round start draws nothing and sets no evasion even at fear 100.
TEST_F(CombatTest, FinalBattleRoundStartHasNoEvasionRoll) {
  game.setFinalBattle(true);
  state.enemyFear = 100;
  EXPECT_EQ(step(Place::FinalRoundStart), Place::FinalCombatMenu);
  EXPECT_TRUE(random.requests().empty());
  EXPECT_EQ(state.enemyEvading, "nein");
}

// Of K, A and 9, only 9 is taken, as the single "Bestaetigt" and answer 9 show, and it leads to
// ramming. Shield 0, hull 950 and energy 3000 are the values the menu lines print.
TEST_F(CombatTest, CombatMenuShowsTheOrdersAndIgnoresKeysItDoesNotOffer) {
  state.shield = 0;
  state.hull = 950;
  state.energy = 3000;
  console.press("K").press("A").press("9");
  EXPECT_EQ(step(Place::CombatMenu), Place::Ramming);
  EXPECT_EQ(console.timeline(),
            "[200 ms]\nTom: Wie lautet ihr Befehl, Captain Kira?\n\n"
            "K - Kommunikation starten. (Benoetigt 5% der Energie)\n[200 ms]"
            "1 - Angreifen.\n[200 ms]"
            "2 - Ausweichen.\n[200 ms]"
            "3 - Schilde aufladen. (Schild:  0)\n[200 ms]"
            "4 - Das Schiff reparieren. (Huelle:  950)\n[200 ms]"
            "5 - Schiffsstatus anzeigen oder den Feind scannen.\n[200 ms]"
            "6 - Feindliches Schiff entern. (Crew:  200)\n[200 ms]"
            "7 - Erklaere mir bitte die Funktionsweise der Schiffssysteme, Tom.\n[200 ms]"
            "8 - Fliehen, die Selbstzerstoerung aktivieren oder ausruhen.\n[200 ms]"
            "9 - Gegnerisches Schiff rammen.\n[200 ms]"
            "0 - Warten.\n\n[400 ms]"
            "Unsere Energie:  3000\n\n"
            "Waehle deine Handlung.\n\n"
            "Bestaetigt.\n[400 ms]\n");
  EXPECT_EQ(state.answer, "9");
}

struct MenuCase {
  const char* name;
  std::string key;
  std::string enemyClass;
  Place next;
  std::string after;  // what follows "Waehle deine Handlung.\n\n"
};

class CombatMenuOrderTest : public CombatTest, public ::testing::WithParamInterface<MenuCase> {};

// shieldsCharged starts at ja so the test can see key 3 clear it.
TEST_P(CombatMenuOrderTest, HandsTheOrderOver) {
  const MenuCase& c = GetParam();
  state.enemyClass = c.enemyClass;
  state.shieldsCharged = "ja";
  console.press(c.key);
  EXPECT_EQ(step(Place::CombatMenu), c.next);
  const std::string out = console.timeline();
  const std::string menuEnd = "Waehle deine Handlung.\n\n";
  EXPECT_EQ(out.substr(out.find(menuEnd) + menuEnd.size()), c.after);
  if (c.key == "3") {
    EXPECT_EQ(state.shieldsCharged, "nein");
  }
}

// Explanations go on without a confirmation. A Jaeger cannot be boarded: the menu returns to
// itself after a message and a pause.
INSTANTIATE_TEST_SUITE_P(
    Keys, CombatMenuOrderTest,
    ::testing::Values(
        MenuCase{"ShieldsMayBeChargedEveryRound", "3", "Kreuzer", Place::ShieldRecharge,
                 "Bestaetigt.\n[400 ms]\n"},
        MenuCase{"Repair", "4", "Kreuzer", Place::Repair, "Bestaetigt.\n[400 ms]\n"},
        MenuCase{"StatusAndScan", "5", "Kreuzer", Place::StatusScanMenu, "Bestaetigt.\n[400 ms]\n"},
        MenuCase{"Boarding", "6", "Fregatte/n", Place::Boarding, "Bestaetigt.\n[400 ms]\n"},
        MenuCase{"FightersCannotBeBoarded", "6", "Jaeger", Place::CombatMenu,
                 "Bestaetigt.\n[400 ms]\nWir koennen keinen Jaeger entern.\n[1000 ms]"},
        MenuCase{"Explanations", "7", "Kreuzer", Place::Explanations, ""},
        MenuCase{"Flight", "8", "Kreuzer", Place::FlightMenu, "Bestaetigt.\n[400 ms]\n"}),
    [](const auto& info) { return std::string(info.param.name); });

// The check runs even when the order is only to wait: an untouched fixture gives richtig, and one
// more on maxHullCheck gives falsch.
TEST_F(CombatTest, CombatMenuRunsTheIntegrityTestFirst) {
  console.press("0");
  step(Place::CombatMenu);
  EXPECT_EQ(state.integrity, "richtig") << "an untouched game passes";

  state.maxHullCheck += 1;
  console.press("0");
  step(Place::CombatMenu);
  EXPECT_EQ(state.integrity, "falsch");
}

TEST_F(CombatTest, WaitingGainsHalfTheRechargeRateAndGivesTheEnemyItsPhase) {
  struct Case {
    std::int32_t energy, after;
  };
  // Half of 5 is 2.5: 102.5 rounds to the even 102, 103.5 to the even 104
  // (neither rounding down nor rounding half up gets both).
  for (const Case& c : {Case{100, 102}, Case{101, 104}}) {
    // Reset on each pass, since waiting changes the energy.
    state.rechargeRate = 5;
    state.energy = c.energy;
    console.clearTranscript();
    console.press("0");
    EXPECT_EQ(step(Place::CombatMenu), Place::EnemyPhase);
    EXPECT_EQ(state.energy, c.after) << c.energy;
    EXPECT_NE(
        console.timeline().find("Bestaetigt.\n[400 ms]\nDu wartest eine Weile ab.\n\n[2000 ms]"),
        std::string::npos);
  }
}

// A draw up to 74 evades and returns to the round start; 75 gives the enemy its phase. The
// manoeuvre gains the same half recharge as waiting either way.
TEST_F(CombatTest, EvasionManoeuvreSucceedsUpToAgilityPlusSpeed) {
  // Agility 24 + speed 50 = 74.
  struct Case {
    std::int32_t draw;
    Place next;
    std::string line;
  };
  for (const Case& c : {Case{74, Place::CombatRoundStart, "Wir konnten ihnen ausweichen."},
                        Case{75, Place::EnemyPhase,
                             "Wir waren nicht schnell genug. Hoffentlich verfehlen sie uns."}}) {
    // Half the recharge rate either way: 101 + 2.5 rounds to the even 104.
    state.energy = 101;
    state.rechargeRate = 5;
    console.clearTranscript();
    console.press("2");
    random.then(c.draw);
    EXPECT_EQ(step(Place::CombatMenu), c.next);
    EXPECT_EQ(state.energy, 104);
    const std::string out = console.timeline();
    EXPECT_EQ(out.substr(out.find("Bestaetigt.")),
              "Bestaetigt.\n[400 ms]\n[1000 ms]\n" + c.line + "\n\n[1000 ms]");
  }
}

// One attack: the fields set before key 1, the draws it must use up, and the state and text
// expected after.
struct AttackCase {
  const char* name;
  std::int32_t weapon, energy, fleet, turret, enemyShield, enemyHull, enemyCrew;
  std::string evading;
  std::vector<std::int32_t> draws;
  Place next;
  std::int32_t energyAfter, enemyShieldAfter, enemyHullAfter, enemyCrewAfter, fearAfter;
  std::string result;          // what follows the firing dots
  std::int32_t accuracy = 10;  // the fixture's
};

class AttackTest : public CombatTest, public ::testing::WithParamInterface<AttackCase> {};

// Every queued draw must be used, so the evaded and unaffordable shots show that they draw
// nothing.
TEST_P(AttackTest, FiresAndDamagesTheShipInFront) {
  const AttackCase& c = GetParam();
  state.weaponStrength = c.weapon;
  state.energy = c.energy;
  state.fleetSize = c.fleet;
  state.turret = c.turret;
  state.enemyShield = c.enemyShield;
  state.enemyHull = c.enemyHull;
  state.enemyCrew = c.enemyCrew;
  state.enemyEvading = c.evading;
  state.accuracy = c.accuracy;
  // Queued before the key press so the shot finds them.
  for (std::int32_t d : c.draws) random.then(d);
  console.press("1");
  EXPECT_EQ(step(Place::CombatMenu), c.next);
  EXPECT_TRUE(random.done());
  EXPECT_EQ(state.energy, c.energyAfter);
  EXPECT_EQ(state.enemyShield, c.enemyShieldAfter);
  EXPECT_EQ(state.enemyHull, c.enemyHullAfter);
  EXPECT_EQ(state.enemyCrew, c.enemyCrewAfter);
  EXPECT_EQ(state.enemyFear, c.fearAfter);
  const std::string out = console.timeline();
  const std::string fired = "\nBestaetigt.\n[1000 ms]\nWir feuern.\n[400 ms].\n[400 ms].\n[400 ms]";
  // 24 is the length of the menu's closing line and the blank line after it.
  const std::size_t at = out.find("Waehle deine Handlung.\n\n") + 24;
  // An unaffordable shot returns to the round start without the firing lines, so only the result
  // is compared.
  if (c.next == Place::CombatRoundStart) {
    EXPECT_EQ(out.substr(at), c.result);
  } else {
    EXPECT_EQ(out.substr(at), fired + c.result);
  }
}

// A shot costs the weapon strength in energy and hits for it once per fleet ship: 40 with three
// ships spends 40 and deals 120. With turret 1 the chance is accuracy plus 50, so 60 hits and 61
// misses, and a hit raises the fear to 1. Damage goes to the shield first and the rest to the
// hull. Only cases that start with no shield lose crew, such as 155 to 140 and 10 to 9.
INSTANTIATE_TEST_SUITE_P(
    Shots, AttackTest,
    ::testing::Values(
        AttackCase{"NotEnoughEnergyCostsNothing",
                   200,
                   199,
                   1,
                   1,
                   700,
                   800,
                   150,
                   "nein",
                   {},
                   Place::CombatRoundStart,
                   199,
                   700,
                   800,
                   150,
                   0,
                   "\nUnsere Energie reicht dafuer nicht aus.\n\n[1000 ms]"},
        AttackCase{"EvadedShotIsSpent",
                   200,
                   1000,
                   1,
                   1,
                   700,
                   800,
                   150,
                   "ja",
                   {},
                   Place::EnemyPhase,
                   800,
                   700,
                   800,
                   150,
                   0,
                   "Sie sind uns ausgewichen.\n\n"},
        AttackCase{"Miss",
                   200,
                   1000,
                   1,
                   1,
                   700,
                   800,
                   150,
                   "nein",
                   {61},
                   Place::EnemyPhase,
                   800,
                   700,
                   800,
                   150,
                   0,
                   "Wir haben das Ziel verfehlt.\n\n"},
        AttackCase{"ShieldTakesItAll",
                   200,
                   1000,
                   1,
                   1,
                   700,
                   800,
                   150,
                   "nein",
                   {60},
                   Place::EnemyPhase,
                   800,
                   500,
                   800,
                   150,
                   1,
                   "Wir haben sie getroffen und einen Schaden von  200 verursacht.\n\n"},
        AttackCase{"ShieldExactlyTheDamage",
                   200,
                   1000,
                   1,
                   1,
                   200,
                   800,
                   150,
                   "nein",
                   {1},
                   Place::EnemyPhase,
                   800,
                   0,
                   800,
                   150,
                   1,
                   "Wir haben sie getroffen und einen Schaden von  200 verursacht.\n\n"},
        AttackCase{"ShieldTakesPart",
                   200,
                   1000,
                   1,
                   1,
                   50,
                   800,
                   150,
                   "nein",
                   {1},
                   Place::EnemyPhase,
                   800,
                   0,
                   650,
                   150,
                   1,
                   "Wir haben sie getroffen und einen Schaden von  200 verursacht.\n\n"},
        AttackCase{"NoShieldHullAndCrew",
                   200,
                   1000,
                   1,
                   1,
                   0,
                   800,
                   155,
                   "nein",
                   {1},
                   Place::EnemyPhase,
                   800,
                   0,
                   600,
                   140,
                   1,
                   "Wir haben sie getroffen und einen Schaden von  200 verursacht.\n\n"},
        AttackCase{"WholeFleetFires",
                   40,
                   1000,
                   3,
                   1,
                   0,
                   800,
                   10,
                   "nein",
                   {1},
                   Place::EnemyPhase,
                   960,
                   0,
                   680,
                   9,
                   1,
                   "Wir haben sie getroffen und einen Schaden von  120 verursacht.\n\n"},
        AttackCase{"LastShotsHitIsLost",
                   200,
                   200,
                   1,
                   1,
                   0,
                   800,
                   150,
                   "nein",
                   {1},
                   Place::EnemyPhase,
                   0,
                   0,
                   800,
                   150,
                   1,
                   "Ziel verfehlt.\n"},
        // 100 + 50 with the turret: capped at 99, the top draw still misses.
        AttackCase{"ChanceIsCappedAt99",
                   200,
                   1000,
                   1,
                   1,
                   0,
                   800,
                   150,
                   "nein",
                   {100},
                   Place::EnemyPhase,
                   800,
                   0,
                   800,
                   150,
                   0,
                   "Wir haben das Ziel verfehlt.\n\n",
                   100},
        AttackCase{"CappedChanceHitsUpTo99",
                   200,
                   1000,
                   1,
                   1,
                   0,
                   800,
                   150,
                   "nein",
                   {99},
                   Place::EnemyPhase,
                   800,
                   0,
                   600,
                   135,
                   1,
                   "Wir haben sie getroffen und einen Schaden von  200 verursacht.\n\n",
                   100},
        // Without a turret the agility counts: 10 + 24 = 34.
        AttackCase{"NoTurretAimsWithAgility",
                   200,
                   1000,
                   1,
                   0,
                   700,
                   800,
                   150,
                   "nein",
                   {35},
                   Place::EnemyPhase,
                   800,
                   700,
                   800,
                   150,
                   0,
                   "Wir haben das Ziel verfehlt.\n\n"},
        AttackCase{"OddTurretValueCountsAsNone",
                   200,
                   1000,
                   1,
                   2,
                   700,
                   800,
                   150,
                   "nein",
                   {34},
                   Place::EnemyPhase,
                   800,
                   500,
                   800,
                   150,
                   1,
                   "Wir haben sie getroffen und einen Schaden von  200 verursacht.\n\n"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace nerok::testing
