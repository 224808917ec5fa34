/*
 * Tests the combat menus reached from a fight: the flight menu with escape, emergency jump, pause
 * and back; the ramming order; the status and scan menu; and the emergency jump carried on through
 * the hyperspace coordinate puzzle. Each test presses keys or types lines into the scripted
 * console and queues random draws. It then calls a menu function directly, or runs the game with
 * runUntil, and checks the returned Place, the draws requested, the state and the printed
 * timeline. The fixture puts our research cruiser against two frigates with known values, so the
 * expected numbers follow from those.
 */
#include "combat/flight.h"

#include <gtest/gtest.h>

#include "console/line_fields.h"
#include "game/game_fixture.h"

namespace nerok::testing {
namespace {

// A research cruiser in the middle of a fight against a frigate.
class FlightTest : public GameTest {
 protected:
  // A starting fear of 3 makes both a failed escape (down to 2) and a successful scan (up to 7)
  // show as changes.
  void SetUp() override {
    researchCruiser();
    state.inCombat = "ja";
    state.homeSystem = "nein";
    state.surroundings = "Feindliches Schiff";
    state.enemyClass = "Fregatte";
    state.enemyCount = 2;
    state.enemyHull = 300;
    state.enemyShield = 150;
    state.enemyFear = 3;
    state.enemyScanned = "nein";
    state.energy = 1000;
  }

  // Queues the values in order; each one answers the next random request.
  void draws(const std::vector<std::int32_t>& values) {
    for (std::int32_t value : values) random.then(value);
  }
};

// The menu as printed before the first key is read, shared by every flight menu test.
const std::string kFlightMenu =
    "[1000 ms]\n"
    "1 - Aus ihrer Reichweite entkommen\n"
    "2 - in ein anderes System springen - das schnelle Aufladen des Antriebs kostet "
    "zusaetzliche 20% Energie.\n"
    "3 - Eine Pause einlegen\n"
    "4 - Zurueck zu Auswahl\n"
    "\n";

// --- Flight menu -----------------------------------------------------------

struct EscapeCase {
  const char* name;
  std::int32_t speed;
  // The escape draw, which falls in 1..101.
  std::int32_t draw;
  bool escapes;
};

class EscapeTest : public FlightTest, public ::testing::WithParamInterface<EscapeCase> {};

TEST_P(EscapeTest, SucceedsWhenTheSpeedReachesTheDraw) {
  const EscapeCase& c = GetParam();
  state.speed = c.speed;
  random.then(c.draw);
  console.press("1");
  // Escaping ends the round at TurnStart, while failing hands the turn to the enemy phase.
  EXPECT_EQ(flightMenu(game), c.escapes ? Place::TurnStart : Place::EnemyPhase);
  // There is exactly one draw in 1..101, so a speed of 101 always escapes and a speed of 100 fails
  // only on the top draw.
  EXPECT_EQ(random.requests(), std::vector<std::string>{"1..101"});
  // Getting away leaves the fight standing; only a failure emboldens the enemy.
  EXPECT_EQ(state.inCombat, "ja");
  EXPECT_EQ(state.enemyHull, 300);
  EXPECT_EQ(state.enemyFear, c.escapes ? 3 : 2);
  EXPECT_EQ(state.energy, 1000);
  EXPECT_EQ(console.timeline(),
            kFlightMenu + "Bestaetigt.\n[1000 ms]\n" +
                (c.escapes ? "Wir sind ihnen entkommen."
                           : "Wir waren nicht schnell genug. Hoffentlich verfehlen sie uns.") +
                "\n\n[1000 ms]");
}

// The speed must be at least the draw, so a speed of zero or less loses against every draw.
INSTANTIATE_TEST_SUITE_P(Speeds, EscapeTest,
                         ::testing::Values(EscapeCase{"HundredAndOneAlwaysEscapes", 101, 101, true},
                                           EscapeCase{"HundredFailsOnTheTopDraw", 100, 101, false},
                                           EscapeCase{"EqualToTheDrawEscapes", 50, 50, true},
                                           EscapeCase{"OneBelowTheDrawFails", 50, 51, false},
                                           EscapeCase{"ZeroNeverEscapes", 0, 1, false},
                                           EscapeCase{"NegativeNeverEscapes", -5, 1, false}),
                         [](const auto& info) { return std::string(info.param.name); });

// Fear has no floor: a failed escape from 0 gives -1.
TEST_F(FlightTest, FailedEscapeCanDriveTheFearBelowZero) {
  state.enemyFear = 0;
  state.speed = 0;
  random.then(1);
  console.press("1");
  EXPECT_EQ(flightMenu(game), Place::EnemyPhase);
  EXPECT_EQ(state.enemyFear, -1);
}

struct JumpCase {
  const char* name;
  std::int32_t energy;
  std::int32_t draw;
  std::int32_t energyAfter;
  Place next;
  std::string after;  // what follows "Bestaetigt."
};

class EmergencyJumpTest : public FlightTest, public ::testing::WithParamInterface<JumpCase> {};

// The jump charge is taken before the 1..4 draw, so a drive hit on a draw of 1 still costs the
// extra 20 %.
TEST_P(EmergencyJumpTest, PaysTheChargeBeforeTheDriveCanBeHit) {
  const JumpCase& c = GetParam();
  state.energy = c.energy;
  random.then(c.draw);
  console.press("2");
  EXPECT_EQ(flightMenu(game), c.next);
  EXPECT_EQ(random.requests(), std::vector<std::string>{"1..4"});
  // For example, 1003 less 20 % is 802.4, which is stored as 802.
  EXPECT_EQ(state.energy, c.energyAfter);
  EXPECT_EQ(state.inCombat, "ja");
  // After a jump that goes through, nothing is printed after Bestaetigt. before the jump
  // confirmation takes over.
  EXPECT_EQ(console.timeline(), kFlightMenu + "Bestaetigt.\n" + c.after);
}

// Printed after Bestaetigt. when a draw of 1 hits the drive; the jump is then called off and the
// enemy acts.
const std::string kDriveHit =
    "[1000 ms]\nAntrieb wurde waehrend des Ladevorgangs getroffen.\n[400 ms]"
    "Sprung wurde abgebrochen.\n[1000 ms]\n";

INSTANTIATE_TEST_SUITE_P(
    Draws, EmergencyJumpTest,
    ::testing::Values(JumpCase{"DriveHitStillCosts", 1000, 1, 800, Place::EnemyPhase, kDriveHit},
                      JumpCase{"JumpsOnTwo", 1000, 2, 800, Place::JumpConfirmation, ""},
                      JumpCase{"JumpsOnFour", 1003, 4, 802, Place::JumpConfirmation, ""},
                      JumpCase{"NothingLeftCostsNothing", 0, 3, 0, Place::JumpConfirmation, ""}),
    [](const auto& info) { return std::string(info.param.name); });

// Pausing leads to the save while the fight stays on, with three dotted pauses and no draw.
TEST_F(FlightTest, PauseGoesToTheSaveWithoutADraw) {
  console.press("3");
  EXPECT_EQ(flightMenu(game), Place::Save);
  EXPECT_TRUE(random.requests().empty());
  EXPECT_EQ(state.inCombat, "ja");
  EXPECT_EQ(console.timeline(), kFlightMenu + "Bestaetigt.\n[400 ms].\n[400 ms].\n[400 ms]");
}

TEST_F(FlightTest, BackReturnsToTheRoundStartAndIgnoresOtherKeys) {
  // Keys 5, 0 and A are not menu items and are read past until 4 arrives.
  console.press("5").press("0").press("A").press("4");
  EXPECT_EQ(flightMenu(game), Place::CombatRoundStart);
  EXPECT_TRUE(random.requests().empty());
  EXPECT_EQ(state.energy, 1000);
  EXPECT_EQ(state.enemyFear, 3);
  EXPECT_EQ(console.timeline(), kFlightMenu + "Bestaetigt.\n[1000 ms]\n");
}

// --- Ramming ---------------------------------------------------------------

const std::string kRammingQuestion =
    "Sind sie sicher, Kira?\n[400 ms]"
    "Das wuerde das Schiff stark beschaedigen und vielleicht auch Leben kosten.\n[800 ms]"
    "Wenn sie sich sicher sind, dann bestaetigen sie bitte mit 'JA': ";

// The run-up printed once ramming is confirmed, before the hit or miss line.
const std::string kRammingRun =
    "[1000 ms]\nWir nehmen Fahrt auf.\n[800 ms]\nZiel wird angesteuert.\n"
    "[400 ms].\n[400 ms].\n[400 ms].\n[400 ms].\n[1000 ms]";

TEST_F(FlightTest, RammingCancelledByAnythingButJA) {
  // A blank behind it stays part of the typed text, so "JA " is no "JA".
  for (const char* typed : {"ja", "", "Ja", "nein", "JA ", "JAA"}) {
    SCOPED_TRACE(typed);
    console.clearTranscript();
    console.typeLine(typed);
    EXPECT_EQ(ramming(game), Place::CombatRoundStart);
    // The typed text is kept in state.answer even when the order is cancelled.
    EXPECT_EQ(state.answer, typed);
    EXPECT_EQ(console.timeline(), kRammingQuestion + typed +
                                      "\n[200 ms]Sie haben den Vorgang abgebrochen.\n[400 ms]"
                                      "Gute Entscheidung, Sir.\n\n[1000 ms]");
  }
  // A cancelled order never draws, so no damage can happen.
  EXPECT_TRUE(random.requests().empty());
  EXPECT_EQ(state.hull, 1000);
  EXPECT_EQ(state.enemyHull, 300);
}

TEST_F(FlightTest, RammingMissDamagesNothing) {
  // The hit draw falls in 1..10, and a 1 misses.
  random.then(1);
  console.typeLine("JA");
  EXPECT_EQ(ramming(game), Place::EnemyPhase);
  EXPECT_EQ(state.answer, "JA");
  EXPECT_EQ(state.hull, 1000);
  EXPECT_EQ(state.enemyHull, 300);
  EXPECT_EQ(state.crew, 200);
  EXPECT_EQ(console.timeline(), kRammingQuestion + "JA\n" + kRammingRun +
                                    "Wir haben sie verfehlt.\n[400 ms]Zum Glueck.\n[400 ms]\n");
}

struct RamCase {
  const char* name;
  std::int32_t hull;
  std::int32_t impact;  // our hull afterwards and the enemy's loss
};

class RammingHitTest : public FlightTest, public ::testing::WithParamInterface<RamCase> {};

TEST_P(RammingHitTest, HalvesOurHullIntoTheEnemyHull) {
  const RamCase& c = GetParam();
  state.hull = c.hull;
  draws({2, 2});  // a hit, then no accident
  console.typeLine("JA");
  EXPECT_EQ(ramming(game), Place::EnemyPhase);
  EXPECT_TRUE(random.done());
  // Our hull is halved with ties going to even, and the enemy hull loses the same amount: 7 halves
  // to 3.5, so 4 remains and the enemy drops to 296.
  EXPECT_EQ(state.hull, c.impact);
  // The shield does not stop a ramming ship.
  EXPECT_EQ(state.enemyShield, 150);
  EXPECT_EQ(state.enemyHull, 300 - c.impact);
  // Ramming leaves the fear unchanged.
  EXPECT_EQ(state.enemyFear, 3);
  EXPECT_EQ(state.crew, 200);
  EXPECT_EQ(console.timeline(), kRammingQuestion + "JA\n" + kRammingRun +
                                    "Aufprall!\n[800 ms]\nWir haben sie erwischt.\n[800 ms]\n"
                                    "Unser Schaden betraegt " +
                                    signColumn(c.impact) + ".\n\n[1000 ms]");
}

// Ties go to the even number: half of 1 is 0, half of 5 is 2, half of 7 is 4.
INSTANTIATE_TEST_SUITE_P(Hulls, RammingHitTest,
                         ::testing::Values(RamCase{"OneRoundsToEvenZero", 1, 0},
                                           RamCase{"FiveRoundsToEvenTwo", 5, 2},
                                           RamCase{"SevenRoundsToEvenFour", 7, 4},
                                           RamCase{"Thousand", 1000, 500}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(FlightTest, RammingCarriesTheFleetAndFearNowhere) {
  state.fleetSize = 3;
  state.enemyFear = 40;
  draws({10, 5});
  console.typeLine("JA");
  ramming(game);
  // From a hull of 1000 the impact is 500 whatever the fleet size of 3, so the enemy hull of 300
  // drops to -200 and is not clamped.
  EXPECT_EQ(state.enemyHull, -200);
  EXPECT_EQ(state.enemyFear, 40);
}

struct AccidentCase {
  const char* name;
  std::string shipClass;
  std::int32_t crew;
  std::vector<std::int32_t> draws;  // after the hit
  std::vector<std::string> requests;
  std::int32_t crewAfter;
  std::string report;
};

class RammingAccidentTest : public FlightTest,
                            public ::testing::WithParamInterface<AccidentCase> {};

// The first draw of 5 is a hit. c.draws then decide the accident, in 1..10 where 1 is an accident,
// and the crew loss in 0..2.
TEST_P(RammingAccidentTest, MayCostTheCrewButLeavesTen) {
  const AccidentCase& c = GetParam();
  state.shipClass = c.shipClass;
  state.crew = c.crew;
  random.then(5);
  draws(c.draws);
  console.typeLine("JA");
  EXPECT_EQ(ramming(game), Place::EnemyPhase);
  EXPECT_TRUE(random.done());
  EXPECT_EQ(random.requests(), c.requests);
  EXPECT_EQ(state.crew, c.crewAfter);
  // Only the tail after the damage line is compared; the 500 is half of the research cruiser's
  // 1000 hull.
  const std::string end = "Unser Schaden betraegt  500.\n\n[1000 ms]" + c.report;
  EXPECT_EQ(console.timeline().substr(console.timeline().size() - end.size()), end);
}

// After an accident, a Fregatte crew of 11 drops to 1 with no loss draw and no report. A crew of
// 12 draws a loss in 0..2, which is reported even when it is 0. Our ship class jaeger never makes
// the accident draw at all.
INSTANTIATE_TEST_SUITE_P(
    Crews, RammingAccidentTest,
    ::testing::Values(
        AccidentCase{"NoAccident", "Fregatte", 200, {2}, {"1..10", "1..10"}, 200, ""},
        AccidentCase{"ElevenDropsToOneSilently", "Fregatte", 11, {1}, {"1..10", "1..10"}, 1, ""},
        AccidentCase{"TwelveLosesTwo",
                     "Fregatte",
                     12,
                     {1, 2},
                     {"1..10", "1..10", "0..2"},
                     10,
                     "[1000 ms]Durch den Aufprall wurde unsere Crew wurde um  2 dezimiert.\n"},
        AccidentCase{"NobodyLostIsStillReported",
                     "Fregatte",
                     12,
                     {1, 0},
                     {"1..10", "1..10", "0..2"},
                     12,
                     "[1000 ms]Durch den Aufprall wurde unsere Crew wurde um  0 dezimiert.\n"},
        AccidentCase{"FighterNeverDraws", "jaeger", 1, {}, {"1..10"}, 1, ""}),
    [](const auto& info) { return std::string(info.param.name); });

// --- Status and scan menu --------------------------------------------------

const std::string kStatusMenu =
    "[400 ms]\n1 - Schiffsstatus anzeigen.\n[400 ms]"
    "2 - Feindliches Schiff genau scannen. (Benoetigt 10% der Energie)\n"
    "\n\nBestaetigt.\n\n\n[1000 ms]";

TEST_F(FlightTest, StatusDisplayReturnsToTheCombatMenu) {
  // The 3 is not an item of this menu and is passed over; 1 shows the status, and the blank
  // answers its key prompt.
  console.press("3").press("1").press(" ");
  EXPECT_EQ(statusScanMenu(game), Place::CombatMenu);
  EXPECT_TRUE(random.requests().empty());
  EXPECT_EQ(state.energy, 1000);
  const std::string& t = console.timeline();
  const std::string start = kStatusMenu + "Anzahl der Schiffe in unserer Flotte:  1\n\n[400 ms]";
  // The status opens with our fleet size of 1 and ends with our crew of 200.
  EXPECT_EQ(t.substr(0, start.size()), start);
  // The wait for a key is the last thing: no empty lines after it.
  const std::string end = "Crew:  200\n[1000 ms]\n\nDruecke eine Taste um fortzufahren.\n";
  EXPECT_EQ(t.substr(t.size() - end.size()), end);
}

struct ScanCase {
  const char* name;
  std::int32_t energy;
  std::int32_t first, second;
  bool succeeds;
  std::int32_t energyAfter;
};

class EnemyScanTest : public FlightTest, public ::testing::WithParamInterface<ScanCase> {};

// The scan costs a tenth of the energy whether it succeeds or not, and it always hands the turn to
// the enemy phase.
TEST_P(EnemyScanTest, CostsATenthAndRevealsTheEnemyOnSuccess) {
  const ScanCase& c = GetParam();
  state.energy = c.energy;
  draws({c.first, c.second});
  console.press("2");
  EXPECT_EQ(statusScanMenu(game), Place::EnemyPhase);
  EXPECT_EQ(random.requests(), (std::vector<std::string>{"1..8", "1..8"}));
  EXPECT_EQ(state.energy, c.energyAfter);
  EXPECT_EQ(state.enemyScanned, c.succeeds ? "ja" : "nein");
  // A successful scan raises the fear by 4, from 3 to 7.
  EXPECT_EQ(state.enemyFear, c.succeeds ? 7 : 3);
  EXPECT_EQ(console.timeline(),
            kStatusMenu +
                "Scanne feindliche/s Schiff/e.\n[400 ms].\n[400 ms].\n[400 ms].\n[400 ms].\n"
                "[1000 ms]" +
                (c.succeeds ? "Scann erfolgreich.\n" : "Scan fehlgeschlagen. Erneut versuchen.\n"));
}

// A first draw of 1 or a second draw of 2 fails the scan, and every other pair succeeds. The
// energy left is rounded with ties to even: 1005 leaves 904.5, stored as 904, and 1015 leaves
// 913.5, stored as 914.
INSTANTIATE_TEST_SUITE_P(Draws, EnemyScanTest,
                         ::testing::Values(ScanCase{"Success", 1000, 2, 1, true, 900},
                                           ScanCase{"TopDrawsSucceed", 1000, 8, 8, true, 900},
                                           ScanCase{"FirstDrawOneFails", 1000, 1, 3, false, 900},
                                           ScanCase{"SecondDrawTwoFails", 1000, 5, 2, false, 900},
                                           ScanCase{"BothBadFails", 1000, 1, 2, false, 900},
                                           ScanCase{"HalfRoundsDownToEven", 1005, 3, 3, true, 904},
                                           ScanCase{"HalfRoundsUpToEven", 1015, 3, 3, true, 914}),
                         [](const auto& info) { return std::string(info.param.name); });

// An enemy that is already scanned costs nothing, draws nothing and goes straight back to the
// combat menu.
TEST_F(FlightTest, AlreadyScannedEnemyCostsNothing) {
  state.enemyScanned = "ja";
  console.press("2");
  EXPECT_EQ(statusScanMenu(game), Place::CombatMenu);
  EXPECT_TRUE(random.requests().empty());
  EXPECT_EQ(state.energy, 1000);
  EXPECT_EQ(state.enemyFear, 3);
  EXPECT_EQ(console.timeline(), kStatusMenu + "Schiff/e bereits gescannt.\n");
}

}  // namespace
}  // namespace nerok::testing

namespace nerok::testing {
namespace {

// The emergency jump through the coordinate puzzle of the hyperspace jump.
struct JumpThroughCase {
  const char* name;
  std::string typed;
  std::int32_t fallOut;  // 0: no jump, no roll
  Place reached;
  std::int32_t energy;
  std::string inCombat;
};

class EmergencyJumpThroughTest : public FlightTest,
                                 public ::testing::WithParamInterface<JumpThroughCase> {};

// The menu key 2 starts the emergency jump and the typed line answers the coordinate puzzle;
// runUntil stops at the command menu or at a new encounter.
TEST_P(EmergencyJumpThroughTest, LeavesTheFightOnlyOnArrival) {
  const JumpThroughCase& c = GetParam();
  console.press("2").typeLine(c.typed);
  random.then(3);                              // the drive is not hit
  random.then(7).then(345).then(23).then(2);   // 306
  // Only a completed jump draws for falling out of hyperspace; a cancelled or wrong answer does
  // not.
  if (c.fallOut != 0) random.then(c.fallOut);  // falling out of hyperspace?
  // Arriving somewhere at peace draws once more, for the surroundings.
  if (c.reached == Place::CommandMenu && c.inCombat == "nein") random.then(1);  // sicher
  EXPECT_EQ(runUntil(Place::FlightMenu, {Place::CommandMenu, Place::EncounterStart}), c.reached);
  EXPECT_TRUE(random.done());
  EXPECT_EQ(state.energy, c.energy);
  EXPECT_EQ(state.inCombat, c.inCombat);
  // The answer stays the menu key 2 rather than the typed coordinates.
  EXPECT_EQ(state.answer, "2");
}

// A wrong answer still pays both charges but leaves us in the fight, while cancelling with 0 pays
// only the first 20 %.
INSTANTIATE_TEST_SUITE_P(Puzzle, EmergencyJumpThroughTest,
                         ::testing::Values(
                             // 20 % and then 40 % of what is left: 48 % of the energy stays.
                             JumpThroughCase{"Solved", "306", 50, Place::CommandMenu, 480, "nein"},
                             JumpThroughCase{"Cancelled", "0", 0, Place::CommandMenu, 800, "ja"},
                             JumpThroughCase{"Wrong", "305", 0, Place::CommandMenu, 480, "ja"},
                             JumpThroughCase{"FallsOutIntoANewFight", "306", 5,
                                             Place::EncounterStart, 480, "ja"}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(FlightTest, FallingOutReplacesTheFormationAndTakesANewSnapshot) {
  state.fleetShipHull = 1;
  state.enemyShipHull = 1;
  state.enemyScanned = "ja";
  console.press("2").typeLine("306");
  random.then(3).then(7).then(345).then(23).then(2).then(5);
  // The new encounter draws a narrow range and weapon 5, which makes a fighter, then crew 1, count
  // 10, energy 50, shield 60, hull 70 and accuracy 40.
  random.then(1).then(5).then(1).then(10).then(50).then(60).then(70).then(40);  // 10 fighters
  EXPECT_EQ(runUntil(Place::FlightMenu, {Place::CombatRoundStart}), Place::CombatRoundStart);
  EXPECT_EQ(state.enemyClass, "Jaeger");
  EXPECT_EQ(state.enemyCount, 10);
  EXPECT_EQ(state.enemyShipHull, 70);
  // The enemy snapshot now holds the new hull of 70 instead of 1, and the new enemy has not been
  // scanned.
  EXPECT_EQ(state.enemyScanned, "nein");
  // The new fleet snapshot takes our current hull and the 480 energy left after the jump.
  EXPECT_EQ(state.fleetShipHull, 1000);
  EXPECT_EQ(state.fleetShipEnergy, 480);
  EXPECT_EQ(state.surroundings, "Feindliches Schiff");
}

}  // namespace
}  // namespace nerok::testing
