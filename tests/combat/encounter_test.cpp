/*
 * Checks the encounter step that starts a fight. From queued random draws it picks the weapon
 * range, then rolls the enemy weapon, which decides the enemy class. It then draws that class's
 * own ranges and records the enemy formation along with a snapshot of both sides. Each draw is
 * scripted through random.then in the order the step asks for it, and random.requests() lists the
 * ranges that were asked for, so the tests check both the result and the order of the draws.
 */
#include <gtest/gtest.h>

#include "game/game_fixture.h"

namespace nerok::testing {
namespace {

struct ClassCase {
  std::int32_t range;   // 1: narrow weapon range, 2: wide
  std::int32_t weapon;  // the class roll
  std::string enemyClass;
  std::vector<std::string> requests;  // the ranges drawn after the weapon
};

class EncounterClassTest : public GameTest, public ::testing::WithParamInterface<ClassCase> {};

TEST_P(EncounterClassTest, ClassFollowsTheWeaponRollAndDrawsItsOwnRanges) {
  const ClassCase& c = GetParam();
  random.then(c.range).then(c.weapon);
  // Each scripted draw is the lower bound of its range, cut at the first dot, so "80..200" queues
  // 80. A case therefore only needs its list of ranges.
  for (const std::string& r : c.requests) random.then(std::stoi(r.substr(0, r.find('.'))));
  EXPECT_EQ(step(Place::EncounterStart), Place::CombatRoundStart);
  EXPECT_EQ(state.enemyClass, c.enemyClass);
  // The range draw comes first, and a range of 1 limits the weapon roll to 1..20 instead of
  // 1..200, so a narrow range can only yield fighters or frigates.
  std::vector<std::string> expected = {"1..2", c.range == 1 ? "1..20" : "1..200"};
  expected.insert(expected.end(), c.requests.begin(), c.requests.end());
  EXPECT_EQ(random.requests(), expected);
  // Capital ships draw no count, which is why kCapital has one range fewer than the other lists;
  // such a formation is a single ship.
  if (c.enemyClass == "Grosskampfschiff/e") {
    EXPECT_EQ(state.enemyCount, 1);
  }
}

// Ranges are in request order: crew, count, energy, shield, hull, accuracy. The cruiser draws 150,
// 2, 900, 700, 800, 25 in the alarm test below fall into these six ranges of kCruiser.
const std::vector<std::string> kFighter = {"1..2",    "4..20",   "20..100",
                                           "40..100", "10..100", "40..60"};
const std::vector<std::string> kFrigate = {"20..100", "1..4",    "200..400",
                                           "80..400", "80..100", "20..60"};
const std::vector<std::string> kCruiser = {"80..200",  "1..2",      "200..1000",
                                           "100..800", "100..1000", "10..30"};
const std::vector<std::string> kCapital = {"30..400", "400..2000", "400..2000", "1000..2000",
                                           "10..20"};

// The weapon values sit on both sides of each class boundary: 10/11 between fighter and frigate,
// 99/100 between frigate and cruiser, 159/160 between cruiser and capital ship, plus the extremes
// 1 and 200.
INSTANTIATE_TEST_SUITE_P(Rolls, EncounterClassTest,
                         ::testing::Values(ClassCase{2, 10, "Jaeger", kFighter},
                                           ClassCase{1, 1, "Jaeger", kFighter},
                                           ClassCase{2, 11, "Fregatte/n", kFrigate},
                                           ClassCase{1, 20, "Fregatte/n", kFrigate},
                                           ClassCase{2, 99, "Fregatte/n", kFrigate},
                                           ClassCase{2, 100, "Kreuzer", kCruiser},
                                           ClassCase{2, 159, "Kreuzer", kCruiser},
                                           ClassCase{2, 160, "Grosskampfschiff/e", kCapital},
                                           ClassCase{2, 200, "Grosskampfschiff/e", kCapital}),
                         [](const auto& info) {
                           // Test names must be unique within the suite, and each weapon value
                           // appears in only one case.
                           return "Weapon" + std::to_string(info.param.weapon);
                         });

// Starting from a stale fight, the encounter clears the fight flags and fills both snapshots:
// enemyShip from the drawn enemy and fleetShip from our current ship.
TEST_F(EncounterClassTest, SoundsTheAlarmAndRecordsFormationSnapshotAndFlags) {
  researchCruiser();
  state.fightOutcome = "nein";
  state.enemyFear = 30;
  state.enemyScanned = "ja";
  state.enemyEvading = "ja";
  state.shield = 1234;
  // Wide range, weapon 120 (a cruiser), then crew 150, count 2, energy 900, shield 700, hull 800,
  // accuracy 25.
  random.then(2).then(120).then(150).then(2).then(900).then(700).then(800).then(25);
  EXPECT_EQ(step(Place::EncounterStart), Place::CombatRoundStart);
  EXPECT_EQ(console.timeline(), "{12/0}[1000 ms]\nAlarmstufe Rot.\n\n");
  EXPECT_EQ(state.inCombat, "ja");
  EXPECT_EQ(state.fightOutcome, "");
  EXPECT_EQ(state.enemyFear, 0);
  EXPECT_EQ(state.enemyScanned, "nein");
  EXPECT_EQ(state.enemyEvading, "nein");
  EXPECT_EQ(state.enemyClass, "Kreuzer");
  EXPECT_EQ(state.enemyWeapon, 120);
  EXPECT_EQ(state.enemyCrew, 150);
  EXPECT_EQ(state.enemyCount, 2);
  EXPECT_EQ(state.enemyEnergy, 900);
  EXPECT_EQ(state.enemyShield, 700);
  EXPECT_EQ(state.enemyHull, 800);
  EXPECT_EQ(state.enemyAccuracy, 25);
  EXPECT_EQ(state.enemyShipClass, "Kreuzer");
  EXPECT_EQ(state.enemyShipCrew, 150);
  EXPECT_EQ(state.enemyShipCount, 2);
  EXPECT_EQ(state.enemyShipEnergy, 900);
  EXPECT_EQ(state.enemyShipShield, 700);
  EXPECT_EQ(state.enemyShipHull, 800);
  EXPECT_EQ(state.enemyShipAccuracy, 25);
  // Our snapshot takes the shield set above; hull, energy and crew are the values researchCruiser
  // leaves.
  EXPECT_EQ(state.fleetShipShield, 1234);
  EXPECT_EQ(state.fleetShipHull, 1000);
  EXPECT_EQ(state.fleetShipEnergy, 4000);
  EXPECT_EQ(state.fleetShipCrew, 200);
}

}  // namespace
}  // namespace nerok::testing
