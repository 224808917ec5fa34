/*
 * Drives the system-scan and parts-find steps of the game through the GameTest fixture and checks
 * the next place, the state changes, the rolls used and the printed transcript with its pauses.
 * Each test first queues random draws with random.then and then calls step, so a case must queue
 * its draws in the order the code asks for them. SystemScanTest puts the ship in a system it has
 * not scanned, with 1000 energy and an empty transcript. Parameterised suites cover every
 * surroundings word, repeat scans, the scan cost and each find roll, and a final test runs the
 * whole command loop.
 */
#include <gtest/gtest.h>

#include <climits>
#include <vector>

#include "game/game_fixture.h"

namespace nerok::testing {
namespace {

// A ship just arrived in a system it has not scanned yet.
class SystemScanTest : public GameTest {
 protected:
  // Each test starts from the research cruiser with the home system cleared and the system
  // unscanned, so the first scan is a paid, rolled scan.
  void SetUp() override {
    researchCruiser();
    state.homeSystem = "";
    state.systemScanned = "nein";
    state.energy = 1000;
    console.setColour(colour::kBrightWhite, colour::kBlack);
    // The transcript is cleared after the colour is set, so expected output begins with the scan's
    // own text.
    console.clearTranscript();
  }
};

// Everything a first scan prints before its outcome.
const std::string kScanning =
    "{9/0}{15/0}Tom: System wird gescannt.\n{9/0}\n\nScanvorgang:\n.\n.\n.\n.\n";
// A discovery roll of 1 prints this for any surroundings word, leaves systemScanned at "nein" and
// leads to EncounterStart.
const std::string kGivenAway = "Fehler.\n\nDurch unsere Signatur hat uns der Feind entdeckt.\n";

// One first-scan outcome: the surroundings word, the draws it consumes, and the place, flag and
// text that should follow.
struct ScanCase {
  const char* name;
  std::string surroundings;
  std::vector<std::int32_t> draws;  // discovery roll, then the second roll for "unsicher"
  Place next;
  std::string scanned;  // systemScanned afterwards
  std::string result;   // what follows the dots
};

class ScanResultTest : public SystemScanTest, public ::testing::WithParamInterface<ScanCase> {};

TEST_P(ScanResultTest, OutcomeFollowsTheSurroundings) {
  const ScanCase& c = GetParam();
  state.surroundings = c.surroundings;
  // Draws are handed out in queue order, so {2, 4} means a discovery roll of 2 followed by a roll
  // of 4.
  for (std::int32_t draw : c.draws) random.then(draw);
  EXPECT_EQ(step(Place::SystemScan), c.next);
  // Fails if a case queued more draws than the scan asked for.
  EXPECT_TRUE(random.done());
  EXPECT_EQ(state.systemScanned, c.scanned);
  // Scanning reports the surroundings but never rewrites them.
  EXPECT_EQ(state.surroundings, c.surroundings);
  // The cost is charged even when the enemy notices the signature: 1000 becomes 900.
  EXPECT_EQ(state.energy, 900);
  EXPECT_EQ(output(), kScanning + c.result);
}

// Safe systems lead to PartsFind whatever the discovery roll, so both 1 and 10 print this.
const std::string kSafe = "Scanvorgang erfolgreich.\n{15/0}\nWir haben etwas gefunden.\n";

INSTANTIATE_TEST_SUITE_P(
    Surroundings, ScanResultTest,
    ::testing::Values(
        // A safe system never gives the ship away, whatever the discovery roll.
        ScanCase{"SafeDiscoveryOne", "sicher", {1}, Place::PartsFind, "ja", kSafe},
        ScanCase{"SafeDiscoveryTen", "sicher", {10}, Place::PartsFind, "ja", kSafe},
        ScanCase{"UnsafeGivenAway", "unsicher", {1}, Place::EncounterStart, "nein", kGivenAway},
        ScanCase{"UnsafeEnemyFindsUsOnFour",
                 "unsicher",
                 {2, 4},
                 Place::EncounterStart,
                 "ja",
                 "{15/0}Dieser Sektor ist unsicher.\n\nDer Feind hat uns entdeckt.\n"},
        ScanCase{"UnsafeEnemyFindsUsOnOne",
                 "unsicher",
                 {10, 1},
                 Place::EncounterStart,
                 "ja",
                 "{15/0}Dieser Sektor ist unsicher.\n\nDer Feind hat uns entdeckt.\n"},
        ScanCase{"UnsafeFindOnFive",
                 "unsicher",
                 {2, 5},
                 Place::PartsFind,
                 "ja",
                 "{15/0}Dieser Sektor ist unsicher.\n\nZum Glueck sind wir keinem Feind begegnet "
                 "und haben etwas gefunden.\n"},
        ScanCase{"UnsafeFindOnTen",
                 "unsicher",
                 {2, 10},
                 Place::PartsFind,
                 "ja",
                 "{15/0}Dieser Sektor ist unsicher.\n\nZum Glueck sind wir keinem Feind begegnet "
                 "und haben etwas gefunden.\n"},
        ScanCase{"DangerGivenAway", "Gefahr", {1}, Place::EncounterStart, "nein", kGivenAway},
        ScanCase{"DangerAttacks",
                 "Gefahr",
                 {2},
                 Place::EncounterStart,
                 "ja",
                 "{15/0}Es war klar, dass der Feind uns angreift, wenn wir dieses System "
                 "scannen.\n\n"},
        ScanCase{"AbandonedGivenAway",
                 "Verlassenes Schiff",
                 {1},
                 Place::EncounterStart,
                 "nein",
                 kGivenAway},
        ScanCase{"Abandoned",
                 "Verlassenes Schiff",
                 {2},
                 Place::OrderList,
                 "ja",
                 "{15/0}Dort ist ein scheinbar verlassenes Schiff. Sollen wir versuchen Kontakt "
                 "aufzunehmen und es durchsuchen?\n\n"},
        ScanCase{"PeacefulGivenAway",
                 "Friedliches Schiff",
                 {1},
                 Place::EncounterStart,
                 "nein",
                 kGivenAway},
        ScanCase{"Peaceful",
                 "Friedliches Schiff",
                 {5},
                 Place::OrderList,
                 "ja",
                 "{15/0}Es ist ein befreundetes Schiff. Wir koennen mit ihnen in Kontakt "
                 "treten.\n\n"},
        ScanCase{"TraderGivenAway", "Haendler", {1}, Place::EncounterStart, "nein", kGivenAway},
        ScanCase{"Trader",
                 "Haendler",
                 {9},
                 Place::OrderList,
                 "ja",
                 "{15/0}Ein Haendler. Bestimmt koennen wir mit ihnen Handel treiben.\n\n"},
        ScanCase{
            "EnemyGivenAway", "Feindliches Schiff", {1}, Place::EncounterStart, "nein", kGivenAway},
        ScanCase{"Enemy",
                 "Feindliches Schiff",
                 {2},
                 Place::OrderList,
                 "ja",
                 "{15/0}Ein Feind. Wir koennten versuchen mit ihnen zu reden, fliehen oder "
                 "angreifen.\n\n"},
        // Words are exact: these are none of the known ones.
        ScanCase{"LowerCaseWord",
                 "haendler",
                 {2},
                 Place::OrderList,
                 "ja",
                 "{15/0}Wir haben dieses System bereits gescannt.\n"},
        ScanCase{"EmptyWord",
                 "",
                 {2},
                 Place::OrderList,
                 "ja",
                 "{15/0}Wir haben dieses System bereits gescannt.\n"},
        ScanCase{"UnknownWordGivenAway", "", {1}, Place::EncounterStart, "nein", kGivenAway}),
    [](const auto& info) { return std::string(info.param.name); });

// In an unsafe system the discovery roll is 3 and the second roll is 7; 7 falls in the 5 to 10
// range that finds something.
TEST_F(SystemScanTest, WholeScanTiming) {
  state.surroundings = "unsicher";
  random.then(3).then(7);
  step(Place::SystemScan);
  // Both rolls are asked for in the range 1 to 10.
  EXPECT_EQ(random.requests(), (std::vector<std::string>{"1..10", "1..10"}));
  // Each bracketed delay follows the text printed before it: one second after the greeting, 400 ms
  // after each dot and two seconds before the outcome.
  EXPECT_EQ(console.timeline(),
            "{9/0}{15/0}Tom: System wird gescannt.\n[1000 ms]{9/0}\n\nScanvorgang:\n[400 ms]"
            ".\n[400 ms].\n[400 ms].\n[400 ms].\n[2000 ms]"
            "{15/0}Dieser Sektor ist unsicher.\n[1000 ms]\n"
            "Zum Glueck sind wir keinem Feind begegnet und haben etwas gefunden.\n[1000 ms]");
}

// Checks the timing of the safe result and of the given-away result in one test.
TEST_F(SystemScanTest, SafeAndGivenAwayTiming) {
  state.surroundings = "sicher";
  random.then(4);
  step(Place::SystemScan);
  const std::string safe =
      "[2000 ms]Scanvorgang erfolgreich.\n{15/0}[1000 ms]\nWir haben etwas gefunden.\n";
  // Only the tail is compared, because the scanning prefix is already covered by WholeScanTiming.
  EXPECT_EQ(console.timeline().substr(console.timeline().size() - safe.size()), safe);

  // The first scan set systemScanned to "ja"; without resetting it, the second step would print
  // the repeat summary instead of scanning.
  console.clearTranscript();
  state.systemScanned = "nein";
  state.surroundings = "Haendler";
  random.then(1);
  step(Place::SystemScan);
  const std::string givenAway =
      "[2000 ms]Fehler.\n[400 ms]\nDurch unsere Signatur hat uns der Feind entdeckt.\n";
  EXPECT_EQ(console.timeline().substr(console.timeline().size() - givenAway.size()), givenAway);
  // After the given-away message the console is left with this foreground colour.
  EXPECT_EQ(console.foreground(), colour::kLightBlue);
}

// A system the enemy noticed us in can be scanned again, at the full cost.
TEST_F(SystemScanTest, GivenAwayScanCanBeRepeated) {
  state.surroundings = "Gefahr";
  // The first scan rolls 1 and is given away, and the second rolls 2 and is attacked, so two scans
  // are paid: 1000, then 900, then 810.
  random.then(1).then(2);
  EXPECT_EQ(step(Place::SystemScan), Place::EncounterStart);
  EXPECT_EQ(step(Place::SystemScan), Place::EncounterStart);
  EXPECT_EQ(state.energy, 810);
  EXPECT_EQ(state.systemScanned, "ja");
}

struct RepeatCase {
  const char* name;
  std::string surroundings;
  std::string inCombat;
};

class RepeatScanTest : public SystemScanTest, public ::testing::WithParamInterface<RepeatCase> {};

// The second scan is free, rolls nothing and only repeats the summary.
TEST_P(RepeatScanTest, RepeatsTheSummary) {
  const RepeatCase& c = GetParam();
  // Once the flag is "ja", the scan returns to CommandMenu without a roll and without a cost.
  state.systemScanned = "ja";
  state.surroundings = c.surroundings;
  state.inCombat = c.inCombat;
  EXPECT_EQ(step(Place::SystemScan), Place::CommandMenu);
  EXPECT_TRUE(random.requests().empty());
  EXPECT_EQ(state.energy, 1000);
  // A repeat leaves the fight flag as it was, unlike a first scan, which clears it.
  EXPECT_EQ(state.inCombat, c.inCombat);
  EXPECT_EQ(console.timeline(),
            "{9/0}[1000 ms]Wir haben dieses System bereits gescannt.\n[1000 ms]"
            "\n{15/0}Zusammenfassung: " +
                c.surroundings + "\n[1000 ms]\n");
}

INSTANTIATE_TEST_SUITE_P(Systems, RepeatScanTest,
                         ::testing::Values(RepeatCase{"Safe", "sicher", "nein"},
                                           RepeatCase{"AfterAWonFight", "Feindliches Schiff",
                                                      "nein"},
                                           RepeatCase{"FightFlagUntouched", "Gefahr", "ja"}),
                         [](const auto& info) { return std::string(info.param.name); });

// The home system counts as scanned even though the fixture marked it otherwise.
TEST_F(SystemScanTest, StartingSystemCountsAsScanned) {
  // Calling this again restores the starting state that SetUp had changed, so the scan becomes a
  // repeat and the 4000 energy stays untouched.
  researchCruiser();  // home system, scanned, safe
  EXPECT_EQ(step(Place::SystemScan), Place::CommandMenu);
  EXPECT_NE(output().find("Wir haben dieses System bereits gescannt.\n\n{15/0}Zusammenfassung: "
                          "sicher\n\n"),
            std::string::npos);
  EXPECT_EQ(state.energy, 4000);
}

// Energy before one scan and the amount expected after it.
struct ScanCostCase {
  std::int32_t before, after;
};

class ScanCostTest : public SystemScanTest, public ::testing::WithParamInterface<ScanCostCase> {};

// Ten percent off, rounded to the nearest with ties to even.
TEST_P(ScanCostTest, TakesTenPercentOfTheEnergy) {
  state.energy = GetParam().before;
  state.surroundings = "Haendler";
  // With "Haendler", a roll of 5 is not a give-away, so only one draw is needed.
  random.then(5);
  step(Place::SystemScan);
  EXPECT_EQ(state.energy, GetParam().after);
}

INSTANTIATE_TEST_SUITE_P(Energies, ScanCostTest,
                         ::testing::Values(ScanCostCase{5, 4}, ScanCostCase{15, 14},
                                           ScanCostCase{25, 22}, ScanCostCase{1, 1},
                                           ScanCostCase{0, 0}, ScanCostCase{-5, -4},
                                           ScanCostCase{1000, 900},
                                           ScanCostCase{INT_MAX, 1932735282}),
                         [](const auto& info) { return energyName(info.param.before); });

// After an escape the fight flag may still be on; any scan that is not a
// repeat ends it, even when the enemy then notices the signature.
TEST_F(SystemScanTest, ScanEndsALeftoverFight) {
  // Roll 1 is the given-away path and roll 2 is the attack path; both must clear the flag.
  for (std::int32_t discovery : {1, 2}) {
    state.inCombat = "ja";
    state.systemScanned = "nein";
    state.surroundings = "Gefahr";
    random.then(discovery);
    EXPECT_EQ(step(Place::SystemScan), Place::EncounterStart);
    EXPECT_EQ(state.inCombat, "nein") << discovery;
  }
}

struct FindCase {
  std::int32_t roll;
  std::string line;
  std::int32_t weapon, speed, agility, energy;
};

class PartsFindTest : public SystemScanTest, public ::testing::WithParamInterface<FindCase> {};

// A single roll from 1 to 4 picks one gain: 1 adds 1 to weapon, 2 adds 4 to speed, 3 adds 2 to
// agility and 4 adds 1000 energy. Any find also clears the fight flag.
TEST_P(PartsFindTest, AddsOneImprovementThenTheTurnStarts) {
  const FindCase& c = GetParam();
  state.inCombat = "ja";
  // The transcript is cleared after this colour change so the timeline starts with the find's own
  // colour switch.
  console.setColour(colour::kLightBlue);
  console.clearTranscript();
  random.then(c.roll);
  EXPECT_EQ(step(Place::PartsFind), Place::TurnStart);
  EXPECT_EQ(random.requests(), std::vector<std::string>{"1..4"});
  EXPECT_EQ(console.timeline(), "{15/0}\n" + c.line + "\n[2000 ms]\n");
  EXPECT_EQ(state.inCombat, "nein");
  EXPECT_EQ(state.weaponStrength, c.weapon);
  EXPECT_EQ(state.speed, c.speed);
  EXPECT_EQ(state.agility, c.agility);
  EXPECT_EQ(state.energy, c.energy);
}

INSTANTIATE_TEST_SUITE_P(
    Rolls, PartsFindTest,
    ::testing::Values(
        FindCase{1, "Wir haben Waffenteile gefunden. (Waffen um 1 verstaerkt)", 201, 50, 24, 1000},
        FindCase{2, "Wir haben Antriebsteile gefunden. (Geschwindigkeit um 4 erhoeht)", 200, 54, 24,
                 1000},
        FindCase{3, "Wir haben verbesserte Manoevrierduesen gefunden. (Wendigkeit um 2 erhoeht)",
                 200, 50, 26, 1000},
        FindCase{4, "Wir haben Energiezellen gefunden. (Energie um 1000 erhoeht)", 200, 50, 24,
                 2000}),
    [](const auto& info) { return "Roll" + std::to_string(info.param.roll); });

// The first find rolls 4 and would carry energy past INT_MAX; the second rolls 1 on a weapon
// already at INT_MAX. Both stop at INT_MAX instead of wrapping.
TEST_F(SystemScanTest, PartsFindSaturates) {
  state.energy = INT_MAX - 10;
  state.weaponStrength = INT_MAX;
  random.then(4).then(1);
  step(Place::PartsFind);
  step(Place::PartsFind);
  EXPECT_EQ(state.energy, INT_MAX);
  EXPECT_EQ(state.weaponStrength, INT_MAX);
}

// A jump out of the starting system makes it scannable; the scan then
// finds something and the next turn begins.
TEST_F(SystemScanTest, JumpThenScanThroughTheCommandLoop) {
  researchCruiser();
  // Scripted keyboard input for the command loop: the jump order, its code line and the
  // confirmation.
  console.press("1").typeLine("36927").press("2");
  random.then(1).then(100).then(10).then(1);  // the puzzle
  random.then(6).then(8);                     // arrival in a safe system
  random.then(1).then(3);                     // discovery roll, the find
  // Runs from the order list and stops at the first TurnStart, which is reached only after the
  // scan and the find.
  EXPECT_EQ(runUntil(Place::OrderList, {Place::TurnStart}), Place::TurnStart);
  EXPECT_TRUE(random.done());
  EXPECT_EQ(state.systemScanned, "ja");
  // The find roll of 3 raises agility from 24 to 26.
  EXPECT_EQ(state.agility, 26);
  EXPECT_EQ(state.energy, 2160);  // 4000, less 40 %, less 10 %
  EXPECT_NE(output().find("Waehle deine Handlung.\n\nBestaetigt.\n\n{9/0}{15/0}Tom: System wird "
                          "gescannt.\n"),
            std::string::npos);
}

}  // namespace
}  // namespace nerok::testing
