/*
 * Checks the shield-recharge and repair places. Each case sets the fight word, energy, hull and
 * crew on the research-cruiser state, scripts typed input or random draws, and runs one place. It
 * then compares the next place, the changed values and the exact console text with its pauses.
 * Recharge cases cover refused, zero, negative and overlarge amounts; repair cases cover the hull
 * cap, the energy cost and its rounding, and crew accidents. Any fight word other than "ja" is
 * treated as being outside a fight.
 */
#include <gtest/gtest.h>

#include "console/line_fields.h"
#include "game_fixture.h"

namespace nerok::testing {
namespace {

class ShipCareTest : public GameTest {
 protected:
  void SetUp() override { researchCruiser(); }
};

// One recharge scenario: the starting fight word and energy and the typed amount, then the
// expected next place, shield, energy, shieldsCharged marker and the text after the prompt line.
struct RechargeCase {
  const char* name;
  std::string inCombat;
  std::int32_t energy;
  std::string typed;
  Place next;
  std::int32_t shield, energyAfter;
  std::string charged;
  std::string message;  // what follows the prompt line
};

class ShieldRechargeTest : public ShipCareTest,
                           public ::testing::WithParamInterface<RechargeCase> {};

TEST_P(ShieldRechargeTest, MovesEnergyIntoTheShield) {
  const RechargeCase& c = GetParam();
  state.inCombat = c.inCombat;
  state.energy = c.energy;
  console.typeLine(c.typed);
  EXPECT_EQ(step(Place::ShieldRecharge), c.next);
  EXPECT_EQ(state.shield, c.shield);
  EXPECT_EQ(state.energy, c.energyAfter);
  EXPECT_EQ(state.shieldsCharged, c.charged);
  EXPECT_EQ(output(), "Wie viel Engergie sollen wir zu unseren Schilden transferieren? " + c.typed +
                          "\n" + c.message);
}

// All cases start from shield 2000 and energy 1000. Typing 999 gives shield 2999 and energy 1 and
// marks the system charged. Typing 1000 or a negative amount changes nothing but still ends the
// turn, with no message. Anything above 1000 repeats the prompt. Zero or a word changes nothing
// and returns to the menu without using a turn.
INSTANTIATE_TEST_SUITE_P(
    Amounts, ShieldRechargeTest,
    ::testing::Values(
        RechargeCase{"AllButOne", "nein", 1000, "999", Place::TurnStart, 2999, 1, "ja",
                     "\nSchilde werden aufgeladen.\n\n"},
        RechargeCase{"InAFight", "ja", 1000, "300", Place::EnemyPhase, 2300, 700, "ja",
                     "\nSchilde werden aufgeladen.\n\n"},
        RechargeCase{"Zero", "nein", 1000, "0", Place::CommandMenu, 2000, 1000, "",
                     "\nDas Schild wird nicht aufgeladen.\n\n"},
        RechargeCase{"ZeroInAFight", "ja", 1000, "0", Place::CombatRoundStart, 2000, 1000, "",
                     "\nDas Schild wird nicht aufgeladen.\n\n"},
        RechargeCase{"AWordReadsAsZero", "nein", 1000, "viel", Place::CommandMenu, 2000, 1000, "",
                     "\nDas Schild wird nicht aufgeladen.\n\n"},
        RechargeCase{"TooMuchAsksAgain", "nein", 1000, "1001", Place::ShieldRecharge, 2000, 1000,
                     "", "\nSo viel Energie haben wir nicht mehr zur Verfuegung.\n\n"},
        RechargeCase{"AllEnergyIsSilentlyATurn", "nein", 1000, "1000", Place::TurnStart, 2000, 1000,
                     "", ""},
        RechargeCase{"NegativeIsSilentlyATurn", "ja", 1000, "-5", Place::EnemyPhase, 2000, 1000, "",
                     ""},
        RechargeCase{"ForeignInCombatWordCountsAsOutside", "vielleicht", 1000, "0",
                     Place::CommandMenu, 2000, 1000, "", "\nDas Schild wird nicht aufgeladen.\n\n"},
        RechargeCase{"ForeignInCombatWordTakesATurnOutside", "", 1000, "10", Place::TurnStart, 2010,
                     990, "ja", "\nSchilde werden aufgeladen.\n\n"}),
    [](const auto& info) { return std::string(info.param.name); });

// 5000 is more than the 1000 energy, so the message is followed by another 1000 ms pause and the
// prompt again. The 100 typed next raises the shield from 2000 to 2100.
TEST_F(ShipCareTest, TooMuchEnergyRepeatsPauseAndPrompt) {
  console.typeLine("5000").typeLine("100");
  EXPECT_EQ(runUntil(Place::ShieldRecharge, {Place::TurnStart}), Place::TurnStart);
  EXPECT_EQ(console.timeline(),
            "[1000 ms]Wie viel Engergie sollen wir zu unseren Schilden transferieren? 5000\n"
            "\nSo viel Energie haben wir nicht mehr zur Verfuegung.\n\n"
            "[1000 ms]Wie viel Engergie sollen wir zu unseren Schilden transferieren? 100\n"
            "\nSchilde werden aufgeladen.\n[1000 ms]\n");
  EXPECT_EQ(state.shield, 2100);
}

TEST_F(ShipCareTest, SecondRechargeInTheSameSystemIsRefused) {
  state.shieldsCharged = "ja";
  for (const char* inCombat : {"nein", "ja"}) {
    state.inCombat = inCombat;
    console.clearTranscript();
    // Refused towards the command menu even in a fight.
    EXPECT_EQ(step(Place::ShieldRecharge), Place::CommandMenu);
    // The refusal addresses the captain by the fixture's name, printed exactly as shown.
    EXPECT_EQ(
        console.timeline(),
        "[800 ms]\nWir koennen unsere Schilde nicht schon wieder aufladen,Kira.\n[1000 ms]\n");
  }
}

// One repair scenario: the ship setup, fight word and scripted draws, then the expected hull,
// energy and crew, the repaired amount shown, any accident line and the next place.
struct RepairCase {
  const char* name;
  std::string shipClass;
  std::int32_t maxHull, hull, energy, crew;
  std::string inCombat;
  std::vector<std::int32_t> draws;
  std::int32_t hullAfter, energyAfter, crewAfter, repaired;
  std::string accident;  // the accident line, if any
  Place next;
};

class RepairTest : public ShipCareTest, public ::testing::WithParamInterface<RepairCase> {};

TEST_P(RepairTest, RestoresATenthOfTheHullForOnePercentOfTheEnergy) {
  const RepairCase& c = GetParam();
  state.shipClass = c.shipClass;
  state.maxHull = c.maxHull;
  // The check value is kept in step with the new max hull, so the integrity test run by the repair
  // passes and integrity stays "richtig".
  state.maxHullCheck = c.maxHull + kIntegrityOffset;
  state.hull = c.hull;
  state.energy = c.energy;
  state.crew = c.crew;
  state.inCombat = c.inCombat;
  for (std::int32_t draw : c.draws) random.then(draw);
  EXPECT_EQ(step(Place::Repair), c.next);
  // done() confirms every scripted draw was used, so each case lists exactly the draws the repair
  // makes.
  EXPECT_TRUE(random.done());
  EXPECT_EQ(state.hull, c.hullAfter);
  EXPECT_EQ(state.energy, c.energyAfter);
  EXPECT_EQ(state.crew, c.crewAfter);
  EXPECT_EQ(state.integrity, "richtig");
  EXPECT_EQ(console.timeline(), "[800 ms]" + c.accident +
                                    "\nSchiff wird repariert.\n[1000 ms]\nSchiff wurde um " +
                                    signColumn(c.repaired) + " repariert.\n[1000 ms]\n");
}

INSTANTIATE_TEST_SUITE_P(
    Ships, RepairTest,
    ::testing::Values(
        RepairCase{"FighterCappedAtMaxHull",
                   "jaeger",
                   100,
                   95,
                   1000,
                   1,
                   "nein",
                   {},
                   100,
                   990,
                   1,
                   5,
                   "",
                   Place::TurnStart},
        RepairCase{"CruiserNoAccident",
                   "forschungskreuzer",
                   1000,
                   500,
                   4000,
                   200,
                   "nein",
                   {2},
                   600,
                   3960,
                   200,
                   100,
                   "",
                   Place::TurnStart},
        RepairCase{"InAFightLeadsToTheEnemyPhase",
                   "forschungskreuzer",
                   1000,
                   500,
                   4000,
                   200,
                   "ja",
                   {2},
                   600,
                   3960,
                   200,
                   100,
                   "",
                   Place::EnemyPhase},
        RepairCase{"FreeBelowFiftyOneEnergy",
                   "Frachter",
                   2000,
                   100,
                   50,
                   40,
                   "nein",
                   {10},
                   300,
                   50,
                   40,
                   200,
                   "",
                   Place::TurnStart},
        RepairCase{"RoundsTheEnergyHalfToEven",
                   "Frachter",
                   2000,
                   100,
                   250,
                   40,
                   "nein",
                   {10},
                   300,
                   248,
                   40,
                   200,
                   "",
                   Place::TurnStart},
        RepairCase{"AccidentWithSmallCrewIsSilent",
                   "Fregatte",
                   600,
                   100,
                   2400,
                   11,
                   "nein",
                   {1},
                   160,
                   2376,
                   1,
                   60,
                   "",
                   Place::TurnStart},
        RepairCase{"AccidentKillsSome",
                   "Fregatte",
                   600,
                   100,
                   2400,
                   100,
                   "nein",
                   {1, 37},
                   160,
                   2376,
                   63,
                   60,
                   "[1000 ms]Durch einen Unfall wurde unsere Crew wurde um  37 dezimiert.\n",
                   Place::TurnStart},
        RepairCase{"AccidentOfNobodyIsStillReported",
                   "Fregatte",
                   600,
                   100,
                   2400,
                   12,
                   "nein",
                   {1, 0},
                   160,
                   2376,
                   12,
                   60,
                   "[1000 ms]Durch einen Unfall wurde unsere Crew wurde um  0 dezimiert.\n",
                   Place::TurnStart},
        RepairCase{"ForeignInCombatWordCountsAsOutside",
                   "jaeger",
                   100,
                   50,
                   100,
                   1,
                   "kaputt",
                   {},
                   60,
                   99,
                   1,
                   10,
                   "",
                   Place::TurnStart}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ShipCareTest, AccidentDrawsCasualtiesSoThatTenRemain) {
  state.hull = 10;
  state.crew = 200;
  // The casualty draw runs from 0 to crew minus 10, so the largest draw, 190 of 200, leaves
  // exactly 10.
  random.then(1).then(190);
  step(Place::Repair);
  EXPECT_EQ(random.requests(), (std::vector<std::string>{"1..10", "0..190"}));
  EXPECT_EQ(state.crew, 10);
}

TEST_F(ShipCareTest, IntactHullIsNotRepaired) {
  // A hull above the undamaged hull counts as intact too.
  for (auto [inCombat, hull] : {std::pair{"nein", 1000}, {"ja", 1000}, {"nein", 1200}}) {
    state.inCombat = inCombat;
    state.hull = hull;
    console.clearTranscript();
    // An intact hull costs no energy and no turn. The game returns to the command menu, or to the
    // combat round start when the fight word is "ja".
    EXPECT_EQ(step(Place::Repair),
              state.inCombat == "ja" ? Place::CombatRoundStart : Place::CommandMenu);
    EXPECT_EQ(console.timeline(), "[800 ms]Schiffshuelle ist vollkommen intakt.\n[1000 ms]\n");
    EXPECT_EQ(state.energy, 4000);
    EXPECT_EQ(state.hull, hull);
  }
}

TEST_F(ShipCareTest, RepairRunsTheIntegrityTest) {
  state.hull = 10;
  // A maxHullCheck that does not match maxHull makes the repair's integrity test mark the state
  // "falsch". The draw of 5 means no accident.
  state.maxHullCheck = 5;
  random.then(5);
  step(Place::Repair);
  EXPECT_EQ(state.integrity, "falsch");
}

}  // namespace
}  // namespace nerok::testing
