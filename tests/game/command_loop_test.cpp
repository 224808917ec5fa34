/*
 * Drives the command loop of a research cruiser through `GameTest`. `console` queues keys and
 * `random` queues draws, and `step` and `runUntil` move from one Place to the next. The tests
 * check the exact menu text and the timed pauses in the timeline, which keys the menu ignores and
 * where each confirmed order leads. They also cover the turn start (energy gain, a draw for
 * enemies, the end at zero hull), the threat raised by waiting, and the integrity mark, which
 * stays once set.
 */
#include <gtest/gtest.h>

#include "game_fixture.h"

namespace nerok::testing {
namespace {

// Every test starts from `researchCruiser()`; the 4000 energy, the 2000 shield and the home-system
// replies expected below come from that ship.
class CommandLoopTest : public GameTest {
 protected:
  void SetUp() override { researchCruiser(); }
};

// "5" opens the status display and the space leaves it, so `runUntil` stops when the command menu
// comes round again.
TEST_F(CommandLoopTest, CommandMenuShowsOfficerOrdersAndValues) {
  console.press("5").press(" ");
  EXPECT_EQ(runUntil(Place::CommandMenu, {Place::CommandMenu}), Place::CommandMenu);
  const std::string menu =
      "{15/0}Tom: Was sollen wir als naechstes tun, Captain?\n"
      "\n"
      "K - Kommunikation starten. (Benoetigt 5% der Energie)\n"
      "1 - In ein anderes System fliegen. (Benoetigt 40% der Energie)\n"
      "2 - Dieses System scannen. (Benoetigt 10% der Energie)\n"
      "3 - Schild aufladen. (Derzeit:  2000)\n"
      "4 - Schiff reparieren. (Benoetigt 1% der Energie)\n"
      "5 - Schiffsstatus anzeigen.\n"
      "7 - Erklaere mir bitte die Funktionsweise der Schiffssysteme, Tom.\n"
      "8 - Selbstzerstoerung einleiten.\n"
      "9 - Schlafen gehen.\n"
      "0 - Warten.\n"
      "\n"
      "Unsere Energie:  4000\n"
      "Unsere Umgebung: sicher\n"
      "Dimensionskapseln:  0/10\n"
      "\n"
      "Waehle deine Handlung.\n"
      "\n";
  EXPECT_EQ(output().substr(0, menu.size()), menu);
  // Right after the menu the order is confirmed, and the status display begins.
  EXPECT_EQ(output().substr(menu.size(), 22), "Bestaetigt.\n\nAnzahl de");
  EXPECT_EQ(state.answer, "5");
  // The status display takes no turn: no energy gained.
  EXPECT_EQ(state.energy, 4000);
  // The output must end with the two line ends that follow the menu's last line.
  EXPECT_EQ(output().substr(output().size() - 2), "\n\n");
}

// Setting `shipClass` to "jaeger" with an enemy near and 12 capsules swaps the officer's line for
// "Erwarte Befehle." and adds the A and D orders. The negative shield is printed with its sign.
TEST_F(CommandLoopTest, OrderListShowsAttackAndDimensionJumpOnlyWhenPossible) {
  state.shipClass = "jaeger";
  state.surroundings = "Feindliches Schiff";
  state.dimensionCapsules = 12;
  state.shield = -5;
  console.press("5").press(" ");
  runUntil(Place::CommandMenu, {Place::CommandMenu});
  const std::string out = output();
  // Offset 6 is right after the six-character "{15/0}" marker, so the officer's line must open the
  // output.
  EXPECT_EQ(out.find("Tom: Erwarte Befehle.\n\nA - Feind angreifen.\nK - "), 6u);
  EXPECT_NE(out.find("(Derzeit: -5)\n"), std::string::npos);
  EXPECT_NE(out.find("Dimensionskapseln:  12/10\nD - Dimensionssprung einleiten.\n\n"),
            std::string::npos);
}

// "Captain?" sits at 45 because the marker takes 6 characters and "Tom: Was sollen wir als
// naechstes tun, " takes 39. The 1000 ms pause must follow it directly.
TEST_F(CommandLoopTest, PausesOfTheCommandMenu) {
  console.press("5").press(" ");
  runUntil(Place::CommandMenu, {Place::Explanations, Place::CommandMenu});
  const std::string& t = console.timeline();
  EXPECT_EQ(t.find("Captain?\n[1000 ms]"), 45u);
  EXPECT_NE(t.find("(Derzeit:  2000)\n[200 ms]4 -"), std::string::npos);
  EXPECT_NE(t.find("9 - Schlafen gehen.\n[200 ms]0 - Warten.\n\n[400 ms]Unsere"),
            std::string::npos);
}

// Keys the command menu does not accept in this situation keep it waiting.
struct IgnoredCase {
  const char* name;
  std::string homeSystem;
  std::string surroundings;
  std::int32_t capsules;
  std::string key;
};

class IgnoredOrderTest : public CommandLoopTest,
                         public ::testing::WithParamInterface<IgnoredCase> {};

// The ignored key is pressed first, then "5" and a space. An answer of "5" after one step from
// OrderList proves the first key was passed over, not taken as an order.
TEST_P(IgnoredOrderTest, KeepsWaitingForAnOrder) {
  const IgnoredCase& c = GetParam();
  state.homeSystem = c.homeSystem;
  state.surroundings = c.surroundings;
  state.dimensionCapsules = c.capsules;
  console.press(c.key).press("5").press(" ");
  step(Place::OrderList);
  EXPECT_EQ(state.answer, "5");
}

INSTANTIATE_TEST_SUITE_P(
    Keys, IgnoredOrderTest,
    ::testing::Values(IgnoredCase{"AttackWithoutEnemy", "ja", "sicher", 0, "a"},
                      IgnoredCase{"UpperCaseA", "", "Feindliches Schiff", 0, "A"},
                      IgnoredCase{"DimensionJumpWithNineCapsules", "ja", "sicher", 9, "d"},
                      IgnoredCase{"UpperCaseK", "ja", "sicher", 0, "K"},
                      IgnoredCase{"UpperCaseDWithTwelveCapsules", "ja", "sicher", 12, "D"},
                      IgnoredCase{"LetterX", "ja", "sicher", 0, "x"},
                      IgnoredCase{"Escape", "ja", "sicher", 0, "\x1b"}),
    [](const auto& info) { return std::string(info.param.name); });

// Orders that are confirmed with "Bestaetigt." and a pause before they go on.
TEST_F(CommandLoopTest, ConfirmedOrdersGoWhereTheyLead) {
  // The transcript is cleared each pass, so each tail check sees only that order. Surroundings are
  // "Feindliches Schiff" so that "a" counts as an order.
  struct Case {
    std::string key;
    Place next;
  };
  state.surroundings = "Feindliches Schiff";
  for (const Case& c :
       {Case{"a", Place::EncounterStart}, Case{"1", Place::JumpConfirmation},
        Case{"2", Place::SystemScan}, Case{"3", Place::ShieldRecharge}, Case{"4", Place::Repair},
        Case{"7", Place::Explanations}, Case{"8", Place::QuitPrompt}}) {
    console.clearTranscript();
    console.press(c.key);
    EXPECT_EQ(step(Place::OrderList), c.next) << c.key;
    const std::string t = console.timeline();
    const std::string tail = "Waehle deine Handlung.\n\nBestaetigt.\n[1000 ms]\n";
    EXPECT_EQ(t.substr(t.size() - tail.size()), tail) << c.key;
    EXPECT_EQ(state.answer, c.key);
  }
}

// Key 6 goes to JumpConfirmation only after another key arrives. That "\r" stays queued, so
// `pollKey` still returns it for the coordinate prompt.
TEST_F(CommandLoopTest, KeySixWaitsForAKeyThatTheCoordinatePromptThenReads) {
  console.press("6").press("\r");
  EXPECT_EQ(step(Place::OrderList), Place::JumpConfirmation);
  EXPECT_EQ(console.pollKey(), "\r");
}

// In the home system "k" gives "Hier ist niemand." and a 1000 ms pause, then returns to OrderList
// without the command menu in between.
TEST_F(CommandLoopTest, NobodyToTalkToInTheHomeSystem) {
  console.press("k");
  EXPECT_EQ(runUntil(Place::OrderList, {Place::OrderList, Place::CommandMenu}), Place::OrderList);
  EXPECT_NE(output().find("Waehle deine Handlung.\n\n\nHier ist niemand.\n\n"), std::string::npos);
  const std::string tail = "Hier ist niemand.\n[1000 ms]\n";
  EXPECT_EQ(console.timeline().substr(console.timeline().size() - tail.size()), tail);
}

// Away from home, "k" goes straight to CommunicationStart with no confirmation or pause after the
// prompt.
TEST_F(CommandLoopTest, TalkingOutsideTheHomeSystemOpensCommunicationSilently) {
  state.homeSystem = "";
  console.press("k");
  EXPECT_EQ(step(Place::OrderList), Place::CommunicationStart);
  const std::string tail = "Waehle deine Handlung.\n\n";
  EXPECT_EQ(console.timeline().substr(console.timeline().size() - tail.size()), tail);
}

struct TurnCase {
  const char* name;
  std::string homeSystem;
  std::int32_t threatLevel;
  // A draw of 0 means no draw is queued and none may be requested.
  std::int32_t draw;  // 0: no draw expected
  std::int32_t hull;
  Place next;
};

class TurnStartTest : public CommandLoopTest, public ::testing::WithParamInterface<TurnCase> {};

// Every row ends with energy 4340, which is 4000 plus the 340 gained each turn, whether the game
// goes on or ends.
TEST_P(TurnStartTest, GainsEnergyRollsForEnemiesAndEndsAtZeroHull) {
  const TurnCase& c = GetParam();
  state.homeSystem = c.homeSystem;
  state.threatLevel = c.threatLevel;
  state.hull = c.hull;
  if (c.draw != 0) random.then(c.draw);
  EXPECT_EQ(step(Place::TurnStart), c.next);
  EXPECT_EQ(state.energy, 4340);
  EXPECT_TRUE(random.done());
  EXPECT_EQ(random.requests().size(), c.draw != 0 ? 1u : 0u);
  if (c.next == Place::EncounterStart) {
    EXPECT_EQ(console.timeline(), "{15/0}\nEin Feind hat uns gefunden.\n\n[1000 ms]");
    EXPECT_EQ(state.surroundings, "Feindliches Schiff");
  } else {
    EXPECT_EQ(output(), "{15/0}");
    EXPECT_EQ(state.surroundings, "sicher");
  }
}

// The rows fit a rule that a draw finds an enemy when it is below 10 × threat: threat 1 finds on 9
// and misses on 10, threat 9 finds on 89 and misses on 90, threat 2 finds on 19. In the home
// system no draw is made. Zero or negative hull ends the game unless an enemy was found first.
INSTANTIATE_TEST_SUITE_P(
    Cases, TurnStartTest,
    ::testing::Values(TurnCase{"HomeSystemNeverRolls", "ja", 50, 0, 1000, Place::CommandMenu},
                      TurnCase{"ThreatZeroNeverFinds", "", 0, 1, 1000, Place::CommandMenu},
                      TurnCase{"ThreatOneFindsOnNine", "", 1, 9, 1000, Place::EncounterStart},
                      TurnCase{"ThreatOneMissesOnTen", "", 1, 10, 1000, Place::CommandMenu},
                      TurnCase{"ThreatNineFindsOnEightyNine", "", 9, 89, 1000,
                               Place::EncounterStart},
                      TurnCase{"ThreatNineMissesOnNinety", "", 9, 90, 1000, Place::CommandMenu},
                      TurnCase{"ThreatElevenAlwaysFinds", "", 11, 100, 1000, Place::EncounterStart},
                      TurnCase{"ZeroHullEndsTheGame", "ja", 0, 0, 0, Place::EndOfGame},
                      TurnCase{"NegativeHullEndsTheGame", "", 0, 50, -3, Place::EndOfGame},
                      TurnCase{"DiscoveryComesBeforeTheEnd", "", 2, 19, 0, Place::EncounterStart}),
    [](const auto& info) { return std::string(info.param.name); });

// 2147483600 plus the 340 gained would pass the int32 maximum of 2147483647, so the energy stops
// there.
TEST_F(CommandLoopTest, TurnStartEnergySaturatesInsteadOfWrapping) {
  state.energy = 2147483600;
  step(Place::TurnStart);
  EXPECT_EQ(state.energy, 2147483647);
}

// Refused without "Bestaetigt." and without a turn, so the threat stays 0.
TEST_F(CommandLoopTest, WaitingInTheHomeSystemIsRefused) {
  console.press("0");
  EXPECT_EQ(runUntil(Place::OrderList, {Place::CommandMenu, Place::TurnStart}), Place::CommandMenu);
  EXPECT_NE(console.timeline().find(
                "Waehle deine Handlung.\n\nWir sollten hier nicht warten.\n[1000 ms]\n"),
            std::string::npos);
  EXPECT_EQ(output().find("Bestaetigt."), std::string::npos);
  EXPECT_EQ(state.threatLevel, 0);
}

// Each wait in "unsicher" raises the threat by 3 before the draw. Threat 3 and threat 6 miss on
// 90, and threat 9 finds on 89. Three turns add 3 × 340 energy.
TEST_F(CommandLoopTest, ThreeWaitsInUnsafeSurroundingsMakeEveryDrawUpTo89Find) {
  state.homeSystem = "";
  state.surroundings = "unsicher";
  random.then(90).then(90).then(89);
  console.press("0").press("0").press("0");
  Place reached = runUntil(Place::OrderList, {Place::EncounterStart});
  EXPECT_EQ(reached, Place::EncounterStart);
  EXPECT_EQ(state.threatLevel, 9);
  EXPECT_EQ(state.energy, 4000 + 3 * 340);
  EXPECT_NE(output().find("Bestaetigt.\n\nDu wartest eine Weile ab.\n\nTom: Was"),
            std::string::npos);
}

// In "Haendler" surroundings one wait raises the threat by only 1. It also shows the 1000 ms pause
// after confirming and the 2000 ms pause after the waiting line.
TEST_F(CommandLoopTest, WaitingElsewhereRaisesTheThreatByOne) {
  state.homeSystem = "";
  state.surroundings = "Haendler";
  console.press("0");
  EXPECT_EQ(runUntil(Place::OrderList, {Place::TurnStart}), Place::TurnStart);
  EXPECT_EQ(state.threatLevel, 1);
  const std::string t = console.timeline();
  EXPECT_EQ(t.substr(t.find("Bestaetigt.")),
            "Bestaetigt.\n[1000 ms]\nDu wartest eine Weile ab.\n\n[2000 ms]");
}

// The same explanation text is shown in and out of a fight. Only the next place depends on
// `inCombat`, and energy stays at 4000 either way.
TEST_F(CommandLoopTest, ExplanationsTakeNoTurnAndReturnByInCombat) {
  for (const char* inCombat : {"nein", "ja"}) {
    state.inCombat = inCombat;
    console.clearTranscript();
    console.press("7").press(" ");
    ASSERT_EQ(runUntil(Place::OrderList, {Place::Explanations}), Place::Explanations);
    Place next = step(Place::Explanations);
    EXPECT_EQ(next, state.inCombat == "ja" ? Place::CombatRoundStart : Place::CommandMenu);
    EXPECT_NE(output().find("Bestaetigt.\n\n\nDruecke die entsprechenden"), std::string::npos);
    EXPECT_NE(output().find("Individuelle eingaben bestaetigst du mit der Enter-Taste.\n"),
              std::string::npos);
    EXPECT_NE(output().find("Viel Spass mit Nerok.\n\n\n\n\nDruecke eine Taste um fortzufahren.\n" +
                            std::string(32, '\n')),
              std::string::npos);
    EXPECT_EQ(state.energy, 4000);
  }
}

// "1" at the quit prompt ends the game, and no save.txt appears in the test folder.
TEST_F(CommandLoopTest, SelfDestructLeadsToTheQuitPromptWithoutSaving) {
  console.press("8").press("1").press(" ");
  EXPECT_EQ(runUntil(Place::OrderList, {}), Place::Exit);
  EXPECT_NE(output().find("Bestaetigt.\n\nMoechtest du das Spiel jetzt beenden?\n1 - Ja.\n"
                          "2 - Nein.\n\nDu hast das Spiel beendet.\n"),
            std::string::npos);
  EXPECT_FALSE(std::filesystem::exists(folder / "save.txt"));
}

// Sleeping prints three dots, each followed by a 400 ms pause, before it reaches Save.
TEST_F(CommandLoopTest, SleepingConfirmsWithDotsThenSaves) {
  console.press("9");
  EXPECT_EQ(runUntil(Place::OrderList, {Place::Save}), Place::Save);
  EXPECT_NE(console.timeline().find("\nBestaetigt.\n[400 ms].\n[400 ms].\n[400 ms]"),
            std::string::npos);
}

// Changing `maxHullCheck` by one marks integrity "falsch". Restoring the value does not clear the
// mark.
TEST_F(CommandLoopTest, IntegrityTestOfTheCommandMenu) {
  state.maxHullCheck += 1;
  step(Place::CommandMenu);
  EXPECT_EQ(state.integrity, "falsch");
  // The game goes on as before.
  state.maxHullCheck -= 1;
  step(Place::CommandMenu);
  EXPECT_EQ(state.integrity, "falsch");
}

}  // namespace
}  // namespace nerok::testing
