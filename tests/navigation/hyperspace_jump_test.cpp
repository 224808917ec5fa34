/*
 * Tests the hyperspace jump that starts at the coordinate prompt: a puzzle made of four drawn
 * terms, the comparison with the typed value, the energy cost, forgetting the old system, the
 * arrival roll, and falling out of hyperspace. As these tests trace it, the draws come in this
 * order: the four terms over 1..10, 100..999, 10..99 and 1..2, then, only on a jump, a 1..100 roll
 * for falling out, and, only if the ship does not fall out, a 1..10 arrival roll. The fixture sets
 * every per-system flag and clears the transcript, so output starts with the step under test.
 */
#include <gtest/gtest.h>

#include <climits>
#include <vector>

#include "console/line_fields.h"
#include "game/game_fixture.h"

namespace nerok::testing {
namespace {

// A ship in a system it has been in a while: every per-system flag is set,
// so a jump that goes ahead shows in all of them.
class HyperspaceJumpTest : public GameTest {
 protected:
  void SetUp() override {
    researchCruiser();
    state.energy = 1000;
    state.shieldsCharged = "ja";
    state.contactMade = "ja";
    state.threatLevel = 4;
    state.systemRoll = 3;
    state.surroundings = "Gefahr";
    console.setColour(colour::kBrightWhite, colour::kBlack);
    console.clearTranscript();
  }

  // The four terms of the puzzle, in the order they are drawn.
  void puzzle(std::int32_t first, std::int32_t second, std::int32_t third,
              std::int32_t multiplier) {
    // Queues the terms a, b, c and m for the puzzle a + b - c * m.
    random.then(first).then(second).then(third).then(multiplier);
  }

  // The per-system flags as SetUp left them: the jump did not go ahead.
  void expectSystemKept() {
    EXPECT_EQ(state.shieldsCharged, "ja");
    EXPECT_EQ(state.contactMade, "ja");
    EXPECT_EQ(state.homeSystem, "ja");
    EXPECT_EQ(state.systemScanned, "ja");
    EXPECT_EQ(state.threatLevel, 4);
  }

  // The values a jump that goes ahead leaves behind, whether the ship arrives or falls out.
  void expectSystemForgotten() {
    EXPECT_EQ(state.shieldsCharged, "nein");
    EXPECT_EQ(state.contactMade, "nein");
    EXPECT_EQ(state.homeSystem, "");
    EXPECT_EQ(state.systemScanned, "nein");
    EXPECT_EQ(state.threatLevel, 0);
  }
};

// The opening of a jump that goes ahead; the sequence continues after it.
const std::string kJumpStart = "\nBestaetigt.\n{9/0}\nHypperraumsprung eingeleitet.\n";
const std::string kCancel = "\nBestaetigt.\n\nAbgebrochen.\n\n";
// The error path: the energy is spent, but the ship stays where it was.
const std::string kJumpError =
    "\nBestaetigt.\n{9/0}\n\nHypperraumsprung eingeleitet.\nKoordinatenwert fehlerhaft.\n"
    "Notfallabbruch wird eingeleitet.\n\nSprung wurde abgebrochen.\n\n\n{15/0}";

enum class Outcome { Jump, Cancel, Error };

struct ConfirmCase {
  const char* name;
  std::vector<std::int32_t> terms;
  std::string typed;
  Outcome outcome;
};

class JumpConfirmationTest : public HyperspaceJumpTest,
                             public ::testing::WithParamInterface<ConfirmCase> {};

TEST_P(JumpConfirmationTest, ComparesTheTypedValueWithThePuzzle) {
  const ConfirmCase& c = GetParam();
  puzzle(c.terms[0], c.terms[1], c.terms[2], c.terms[3]);
  // A jump draws two more values: 50, which does not fall out, and the arrival roll 6, which gives
  // "Haendler".
  if (c.outcome == Outcome::Jump) random.then(50).then(6);
  console.typeLine(c.typed);
  EXPECT_EQ(step(Place::JumpConfirmation), Place::CommandMenu);
  // done shows that every queued draw was used.
  EXPECT_TRUE(random.done());

  const std::string& out = output();
  const std::string prompt = "(0 zum Abbrechen)\nBitte Koordinatenwert eingeben: " + c.typed + "\n";
  const std::size_t after = out.find(prompt);
  ASSERT_NE(after, std::string::npos) << out;
  const std::string rest = out.substr(after + prompt.size());
  switch (c.outcome) {
    case Outcome::Jump:
      EXPECT_EQ(rest.substr(0, kJumpStart.size()), kJumpStart);
      // 1000 minus forty percent is 600.
      EXPECT_EQ(state.energy, 600);
      expectSystemForgotten();
      EXPECT_EQ(state.surroundings, "Haendler");
      break;
    case Outcome::Cancel:
      EXPECT_EQ(rest, kCancel);
      EXPECT_EQ(state.energy, 1000);
      expectSystemKept();
      EXPECT_EQ(state.surroundings, "Gefahr");
      break;
    case Outcome::Error:
      EXPECT_EQ(rest, kJumpError);
      EXPECT_EQ(state.energy, 600);
      expectSystemKept();
      EXPECT_EQ(state.surroundings, "Gefahr");
      // An error leaves the ship where it was, so systemRoll keeps its 3.
      EXPECT_EQ(state.systemRoll, 3);
      break;
  }
}

// With 7, 345, 23 and 2 the value is 7 + 345 - 46 = 306; (7 + 345 - 23) * 2 = 658 fails. 1 + 101 -
// 102 = 0, so there 0 or an empty line jumps, while with any other result they cancel. 1 + 100 -
// 198 = -97 needs its sign. "36927" jumps whatever the puzzle is. "306.4" rounds to 306 and "0.4"
// rounds to 0.
INSTANTIATE_TEST_SUITE_P(
    TypedValues, JumpConfirmationTest,
    ::testing::Values(
        ConfirmCase{"RightValue", {7, 345, 23, 2}, "306", Outcome::Jump},
        ConfirmCase{"FractionRoundedBeforeTheComparison", {7, 345, 23, 2}, "306.4", Outcome::Jump},
        ConfirmCase{"MultiplicationBindsFirst", {7, 345, 23, 2}, "658", Outcome::Error},
        ConfirmCase{"OneOff", {7, 345, 23, 2}, "305", Outcome::Error},
        ConfirmCase{"ExpectedZeroTypedAsZeroJumps", {1, 101, 51, 2}, "0", Outcome::Jump},
        ConfirmCase{"ExpectedZeroLeftEmptyJumps", {1, 101, 51, 2}, "", Outcome::Jump},
        ConfirmCase{"NegativeWithItsSign", {1, 100, 99, 2}, "-97", Outcome::Jump},
        ConfirmCase{"NegativeWithoutItsSign", {1, 100, 99, 2}, "97", Outcome::Error},
        ConfirmCase{"HiddenOverride", {7, 345, 23, 2}, "36927", Outcome::Jump},
        ConfirmCase{"HiddenOverrideWithAnyPuzzle", {10, 999, 10, 1}, "36927", Outcome::Jump},
        ConfirmCase{"ZeroCancels", {7, 345, 23, 2}, "0", Outcome::Cancel},
        ConfirmCase{"EmptyLineCancels", {7, 345, 23, 2}, "", Outcome::Cancel},
        ConfirmCase{"WordCancels", {7, 345, 23, 2}, "hier", Outcome::Cancel},
        ConfirmCase{"FractionRoundedToZeroCancels", {7, 345, 23, 2}, "0.4", Outcome::Cancel}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(HyperspaceJumpTest, DrawsThePuzzleTermsInOrderAndShowsThemWithSignColumns) {
  puzzle(7, 345, 23, 2);
  console.typeLine("0");
  step(Place::JumpConfirmation);
  // random.requests records each drawn range in the order it was asked for.
  EXPECT_EQ(random.requests(), (std::vector<std::string>{"1..10", "100..999", "10..99", "1..2"}));
  const std::string opening =
      "Tom bestaetigt: Jawohl, Sir.\n\nZielkoordinaten:  7 + 345 - 23 * 2\n\n(0 zum Abbrechen)\n"
      "Bitte Koordinatenwert eingeben: 0\n";
  EXPECT_EQ(output().substr(0, opening.size()), opening);
}

TEST_F(HyperspaceJumpTest, WholeSuccessfulJump) {
  puzzle(7, 345, 23, 2);
  // The roll 6 does not fall out, and the arrival roll 6 gives "Haendler".
  random.then(6).then(6);
  console.typeLine("306");
  EXPECT_EQ(step(Place::JumpConfirmation), Place::CommandMenu);
  EXPECT_EQ(console.timeline(),
            "Tom bestaetigt: Jawohl, Sir.\n[1000 ms]\n"
            "Zielkoordinaten:  7 + 345 - 23 * 2\n[1000 ms]\n"
            "(0 zum Abbrechen)\n"
            "Bitte Koordinatenwert eingeben: 306\n"
            "\nBestaetigt.\n"
            "{9/0}[1000 ms]\nHypperraumsprung eingeleitet.\n"
            "[1000 ms]Zielkoordinaten bestaetigt.\n"
            "[1000 ms]Bringe Triebwerke auf maximale Leistung.\n"
            "[2000 ms]Sprung initiiert.\n"
            "[400 ms].\n[400 ms].\n[400 ms].\n[400 ms].\n[1000 ms]"
            "Sprung erfolgreich.\n[1000 ms]Triebwerke werden zurueckgesetzt.\n[2000 ms]"
            "{15/0}\n\nTom: Wir sind im neuen System angekommen, Captain Kira.\n\n\n[2000 ms]"
            "[1000 ms]Die Sensoren uebermitteln folgende Daten: Haendler\n\n[1000 ms]");
  EXPECT_EQ(state.systemRoll, 6);
  EXPECT_EQ(state.energy, 600);
}

TEST_F(HyperspaceJumpTest, CancelAndJumpErrorTiming) {
  puzzle(7, 345, 23, 2);
  console.typeLine("0");
  step(Place::JumpConfirmation);
  const std::string cancelTail = "\nBestaetigt.\n[1000 ms]\nAbgebrochen.\n[1000 ms]\n";
  // A cancel ends with "Abgebrochen." and a one-second pause after it.
  EXPECT_EQ(console.timeline().substr(console.timeline().size() - cancelTail.size()), cancelTail);

  console.clearTranscript();
  puzzle(7, 345, 23, 2);
  console.typeLine("1");
  step(Place::JumpConfirmation);
  const std::string errorTail =
      "\nBestaetigt.\n{9/0}[1000 ms]\n\nHypperraumsprung eingeleitet.\n[1000 ms]"
      "Koordinatenwert fehlerhaft.\n[1000 ms]Notfallabbruch wird eingeleitet.\n[1000 ms]"
      "\nSprung wurde abgebrochen.\n\n\n{15/0}";
  EXPECT_EQ(console.timeline().substr(console.timeline().size() - errorTail.size()), errorTail);
}

struct CostCase {
  std::int32_t before, after;
};

class JumpCostTest : public HyperspaceJumpTest, public ::testing::WithParamInterface<CostCase> {};

// Forty percent off, rounded to the nearest; no minimum energy is needed,
// and a wrong value costs the same as a jump.
TEST_P(JumpCostTest, TakesFortyPercentOfTheEnergy) {
  for (const char* typed : {"36927", "1"}) {
    state.energy = GetParam().before;
    puzzle(7, 345, 23, 2);
    // Only the jump draws beyond the puzzle: 50 so as not to fall out, then an arrival roll; the
    // wrong value "1" draws nothing more.
    if (std::string(typed) == "36927") random.then(50).then(1);
    console.typeLine(typed);
    step(Place::JumpConfirmation);
    // The wrong value costs the same energy as the jump.
    EXPECT_EQ(state.energy, GetParam().after) << typed;
  }
}

// 60 percent is kept, rounded to the nearest: 3 gives 1.8, so 2; 2 gives 1.2, so 1; INT_MAX gives
// 1288490188.2, so 1288490188; INT_MIN gives -1288490188.8, so -1288490189.
INSTANTIATE_TEST_SUITE_P(Energies, JumpCostTest,
                         ::testing::Values(CostCase{1, 1}, CostCase{2, 1}, CostCase{3, 2},
                                           CostCase{1000, 600}, CostCase{0, 0}, CostCase{-10, -6},
                                           CostCase{INT_MAX, 1288490188},
                                           CostCase{INT_MIN, -1288490189}),
                         [](const auto& info) { return energyName(info.param.before); });

struct ArrivalCase {
  std::int32_t roll;
  std::string surroundings;
};

class ArrivalTest : public HyperspaceJumpTest, public ::testing::WithParamInterface<ArrivalCase> {};

TEST_P(ArrivalTest, RollDecidesTheNewSurroundings) {
  const ArrivalCase& c = GetParam();
  // The fight flag is set, so the cases show that arriving clears it.
  state.inCombat = "ja";  // an emergency jump out of a fight
  puzzle(7, 345, 23, 2);
  // 100 does not fall out, so the arrival roll c.roll follows it.
  random.then(100).then(c.roll);
  console.typeLine("306");
  EXPECT_EQ(step(Place::JumpConfirmation), Place::CommandMenu);
  // The last draw is the 1..10 arrival roll.
  EXPECT_EQ(random.requests().back(), "1..10");
  EXPECT_EQ(state.systemRoll, c.roll);
  EXPECT_EQ(state.surroundings, c.surroundings);
  EXPECT_EQ(state.inCombat, "nein");
  const std::string tail = "Die Sensoren uebermitteln folgende Daten: " + c.surroundings + "\n\n";
  EXPECT_EQ(output().substr(output().size() - tail.size()), tail);
}

// Rolls 1 to 7 each give their own surroundings; 8, 9 and 10 all give "sicher".
INSTANTIATE_TEST_SUITE_P(
    Rolls, ArrivalTest,
    ::testing::Values(ArrivalCase{1, "sicher"}, ArrivalCase{2, "unsicher"},
                      ArrivalCase{3, "Gefahr"}, ArrivalCase{4, "Verlassenes Schiff"},
                      ArrivalCase{5, "Friedliches Schiff"}, ArrivalCase{6, "Haendler"},
                      ArrivalCase{7, "Feindliches Schiff"}, ArrivalCase{8, "sicher"},
                      ArrivalCase{9, "sicher"}, ArrivalCase{10, "sicher"}),
    [](const auto& info) { return "Roll" + std::to_string(info.param.roll); });

TEST_F(HyperspaceJumpTest, FallingOutOfHyperspaceKeepsTheOldSurroundings) {
  // The rolls 1 and 5 both fall out of hyperspace into an encounter.
  for (std::int32_t roll : {1, 5}) {
    state.inCombat = "ja";
    // Reset on each pass, because the jump in the previous pass cleared it.
    state.threatLevel = 4;
    console.clearTranscript();
    puzzle(7, 345, 23, 2);
    random.then(roll);
    console.typeLine("306");
    EXPECT_EQ(step(Place::JumpConfirmation), Place::EncounterStart);
    // No arrival roll: the falling-out roll is the last draw.
    EXPECT_EQ(random.requests().back(), "1..100");
    EXPECT_TRUE(random.done());
    // Without an arrival roll, systemRoll and surroundings stay as SetUp set them, and the fight
    // goes on.
    EXPECT_EQ(state.systemRoll, 3);
    EXPECT_EQ(state.surroundings, "Gefahr");
    EXPECT_EQ(state.inCombat, "ja");
    expectSystemForgotten();
    const std::string tail =
        ".\n[1000 ms]Tom ruft: Captain Kira! Es gab einen Fehler. Die Aurora ist aus dem "
        "Hyperraum gefallen.\n[800 ms]Tom: Wir werden angegriffen!\n";
    EXPECT_EQ(console.timeline().substr(console.timeline().size() - tail.size()), tail);
    // The foreground colour is left at light blue after the fall.
    EXPECT_EQ(console.foreground(), colour::kLightBlue);
  }
}

TEST_F(HyperspaceJumpTest, SixOnTheFallingOutRollArrives) {
  puzzle(7, 345, 23, 2);
  // 6 on the falling-out roll arrives, and the arrival roll 2 gives "unsicher".
  random.then(6).then(2);
  console.typeLine("306");
  EXPECT_EQ(step(Place::JumpConfirmation), Place::CommandMenu);
  EXPECT_EQ(state.surroundings, "unsicher");
}

// An emergency jump out of a fight that does not go ahead leaves the fight on.
TEST_F(HyperspaceJumpTest, CancelOrErrorKeepsTheFightFlag) {
  // "0" cancels and "17" is a wrong value; neither clears the fight flag.
  for (const char* typed : {"0", "17"}) {
    state.inCombat = "ja";
    puzzle(7, 345, 23, 2);
    console.typeLine(typed);
    EXPECT_EQ(step(Place::JumpConfirmation), Place::CommandMenu);
    EXPECT_EQ(state.inCombat, "ja") << typed;
  }
}

TEST_F(HyperspaceJumpTest, OrderOneJumpsFromTheCommandLoop) {
  // Order "1" goes straight to the coordinate prompt, where the typed 306 solves the puzzle.
  console.press("1").typeLine("306");
  puzzle(7, 345, 23, 2);
  // 50 does not fall out, and arrival roll 7 gives "Feindliches Schiff".
  random.then(50).then(7);
  EXPECT_EQ(runUntil(Place::OrderList, {Place::CommandMenu}), Place::CommandMenu);
  EXPECT_NE(
      output().find("Waehle deine Handlung.\n\nBestaetigt.\n\nTom bestaetigt: Jawohl, Sir.\n"),
      std::string::npos);
  EXPECT_EQ(state.surroundings, "Feindliches Schiff");
  EXPECT_EQ(state.energy, 600);
}

// Order "6" waits for a key that stays buffered: Enter ends the coordinate
// prompt at once with an empty line, which cancels.
TEST_F(HyperspaceJumpTest, OrderSixWithEnterCancels) {
  console.press("6").press("\r");
  puzzle(7, 345, 23, 2);
  EXPECT_EQ(runUntil(Place::OrderList, {Place::CommandMenu}), Place::CommandMenu);
  // The empty line ends the prompt and cancels, leaving the energy untouched.
  EXPECT_NE(output().find("Bitte Koordinatenwert eingeben: \n" + kCancel), std::string::npos);
  EXPECT_EQ(state.energy, 1000);
}

}  // namespace
}  // namespace nerok::testing
