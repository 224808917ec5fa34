/*
 * Tests the dimension jump: order "d" in the order list, a confirmation that goes ahead only on
 * exactly "JA", and the search for a jump number between 1 and 100. The fixture starts from the
 * research cruiser with homeSystem emptied and 12 capsules. The jump number is queued with
 * random.then before step, and random.requests records every range that was drawn.
 */
#include <gtest/gtest.h>

#include "game/game_fixture.h"

namespace nerok::testing {
namespace {

class DimensionJumpTest : public GameTest {
 protected:
  void SetUp() override {
    researchCruiser();
    // homeSystem is emptied here, away from the "ja" a new game sets.
    state.homeSystem = "";
    state.dimensionCapsules = 12;
  }
};

TEST_F(DimensionJumpTest, OrderDLeadsToTheJumpOnlyWithTenCapsules) {
  struct Case {
    std::int32_t capsules;
    Place next;
  };
  // Both counts lead to the jump place, and the order itself spends no capsules.
  for (const Case& c : {Case{10, Place::DimensionJump}, Case{12, Place::DimensionJump}}) {
    state.dimensionCapsules = c.capsules;
    console.press("d");
    EXPECT_EQ(step(Place::OrderList), c.next);
    EXPECT_EQ(state.answer, "d");
    EXPECT_EQ(state.dimensionCapsules, c.capsules);  // spent by the jump itself
  }
  // The transcript is not cleared between the two cases, so this searches the output of both.
  EXPECT_NE(output().find("Dimensionskapseln:  10/10\nD - Dimensionssprung einleiten.\n\nWaehle"),
            std::string::npos);
  EXPECT_EQ(output().find("Bestaetigt."), std::string::npos);  // the jump confirms itself
}

TEST_F(DimensionJumpTest, AnythingButJaCancelsAndTheCapsulesStaySpent) {
  // Only the exact "JA" goes ahead: lower case, trailing blanks, "Ja" and an empty line all
  // cancel.
  for (const char* typed : {"ja", "", "JA ", "Ja", "NEIN"}) {
    state.dimensionCapsules = 12;
    console.clearTranscript();
    console.typeLine(typed);
    EXPECT_EQ(step(Place::DimensionJump), Place::CommandMenu) << typed;
    // Ten capsules are spent as soon as the jump place is entered, so 12 become 2 even when the
    // jump is cancelled.
    EXPECT_EQ(state.dimensionCapsules, 2);
    EXPECT_EQ(state.answer, typed);
    EXPECT_TRUE(random.requests().empty());  // no jump number drawn
    EXPECT_EQ(console.timeline(),
              "Bestaetigt.\n[1000 ms]\n"
              "Tom: Sind sie sich sicher? Wir wissen nicht was uns erwarten wird.\n[1000 ms]"
              "Bestaetigen sie erneut mit 'JA': " +
                  std::string(typed) + "\n\nVorgang abgebrochen.\n");
  }
}

TEST_F(DimensionJumpTest, GuessingUntilTheNumberIsFound) {
  // Non-numbers guess 0; numbers beyond the range are too high like any other.
  console.typeLine("JA").typeLine("abc").typeLine("250").typeLine("37");
  random.then(37);
  // A correct guess leads to the opening of the final battle.
  EXPECT_EQ(step(Place::DimensionJump), Place::FinalBattleOpening);
  EXPECT_EQ(state.guess, 37);
  EXPECT_EQ(state.dimensionCapsules, 2);
  const std::string asks = "\nSie muessen die entsprechende Sprungzahl von 1 bis 100 finden.\n? ";
  const std::string t = console.timeline();
  // Each wrong guess gets its hint and then the prompt again; "abc" counts as 0 and so is too low.
  EXPECT_EQ(t.substr(t.find("'JA': JA\n")),
            "'JA': JA\n" + asks + "abc\n[1000 ms]Zu niedrig.\n[1000 ms]\n" + asks +
                "250\n[1000 ms]Zu hoch.\n[1000 ms]\n" + asks +
                "37\n[1000 ms]\nKorrekt.\n[1000 ms]\n{9/0}Sprung eingeleitet.\n");
}

// Halving the range from 1 to 100 needs at most seven guesses, because six halvings cannot single
// out one of 100 numbers.
TEST_F(DimensionJumpTest, HalvingTheRangeFindsEveryNumberWithinSevenGuesses) {
  for (std::int32_t number : {1, 2, 50, 51, 99, 100}) {
    console.clearTranscript();
    console.typeLine("JA");
    random.then(number);
    // The player's side: guess the middle of what is left, narrowed by the
    // answers the game gives.
    std::int32_t low = 1, high = 100, guesses = 0;
    for (;;) {
      // The middle of what is left; the first guess is (1 + 100) / 2 = 50.
      const std::int32_t g = (low + high) / 2;
      ++guesses;
      console.typeLine(std::to_string(g));
      if (g == number) break;
      if (g < number) low = g + 1;
      if (g > number) high = g - 1;
    }
    EXPECT_EQ(step(Place::DimensionJump), Place::FinalBattleOpening);
    EXPECT_LE(guesses, 7) << number;
    const std::string out = output();
    std::size_t lows = 0, highs = 0;
    for (std::size_t at = 0; (at = out.find("Zu niedrig.", at)) != std::string::npos; ++at) ++lows;
    for (std::size_t at = 0; (at = out.find("Zu hoch.", at)) != std::string::npos; ++at) ++highs;
    // Each wrong guess gets exactly one hint, so there is one hint fewer than there are guesses.
    EXPECT_EQ(static_cast<std::int32_t>(lows + highs), guesses - 1) << number;
  }
}

}  // namespace
}  // namespace nerok::testing
