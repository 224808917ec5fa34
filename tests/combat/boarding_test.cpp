/*
 * Drives the boarding step of combat with scripted console input and queued random draws, then
 * checks what it prints and how it changes the game state. BoardingTest starts each test against
 * three cruisers with known hull, shield, energy, weapon and crew. Each test queues its typed
 * lines, key presses and draws before it calls boarding(), because the step reads them as it runs.
 * Helpers build the expected menu and order texts, and onBoard() cuts the output at the line that
 * reports the party aboard, so later checks see only the fight. Parameterized suites cover docking
 * draws, menu chances, advances and strikes.
 */
#include "combat/boarding.h"

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "console/line_fields.h"
#include "game/game_fixture.h"

namespace nerok::testing {
namespace {

// The first question asked; only the exact answer JA goes on, as OnlyExactlyJaConfirms shows.
constexpr const char* kConfirmPrompt =
    "Wollen sie das Schiff wirklich entern? (Bestaetigen sie mit 'JA')";
// Asked after docking, below a line with 0 to cancel and the largest party allowed; the tests show
// that largest party as two below the crew (198 of 200, 0 of 2).
constexpr const char* kPartyPrompt =
    "Wie viele Leute sollen wir bewaffnen und auf ihr Schiff schicken?";
// Printed right after the party size; onBoard() splits the output here, so the confirmation and
// docking text drop out of its comparisons.
constexpr const char* kAboard = " unserer Leute sind auf dem gegnerischen Schiff.\n";

using Chances = std::array<std::int32_t, 5>;

// The boarding menu as it is printed.
std::string menu(std::int32_t party, std::int32_t crew, const Chances& c) {
  // Mirrors the printed menu without pause marks, so it is compared against output() and
  // onBoard(), not the timeline. Each number goes through signColumn, which puts a space before
  // non-negative values, hence "Personen:  40" with two spaces beside "Tom:-5". The chances come
  // in key order 3 to 7: bridge, reactor, engine room, weapons, shields.
  return "\nWas soll unser Entertrupp machen?\n"
         "Unsere verbleibenden Personen: " +
         signColumn(party) + "\nIhre verbleibende Crew: " + signColumn(crew) +
         "\n\n1 - Vorruecken\n2 - Zurueckfallen\n"
         "3 - Die Bruecke stuermen. (Erfolgswahrscheinlichkeit:" +
         signColumn(c[0]) +
         "%)\n4 - Den Reaktor beschaedigen (Erfolgswahrscheinlichkeit:" + signColumn(c[1]) +
         "%)\n5 - Den Maschinenraum einnehmen (Erfolgswahrscheinlichkeit:" + signColumn(c[2]) +
         "%)\n6 - Die Waffensysteme beeintraechtigen (Erfolgswahrscheinlichkeit:" +
         signColumn(c[3]) +
         "%)\n7 - Die Schildsysteme sabotieren (Erfolgswahrscheinlichkeit:" + signColumn(c[4]) +
         "%)\n\nWaehle deine Handlung.\n";
}

// What follows an accepted key of the boarding menu.
std::string order(std::string_view action) {
  // An accepted key prints this acknowledgement, three newlines, the action and two dot lines; the
  // constants below are such texts and mark where an order's result begins.
  return "\nVerstanden.\n\n\n" + std::string(action) + "\n.\n.\n";
}
const std::string kAdvance = order("Unsere Truppen ruecken weiter vor.");
const std::string kFallBack = order("Unsere Truppen ziehen sich zurueck.");
const std::string kAttack = order("Unsere Truppen greifen an.");

// The player's crew of 200 is not set here; expected counts such as 190 after losing 10 start from
// it.
class BoardingTest : public GameTest {
 protected:
  void SetUp() override {
    // Runs first so that the enemy fields set below are the values the tests start from.
    researchCruiser();
    state.inCombat = "ja";
    state.enemyClass = "Kreuzer";
    state.enemyCount = 3;
    state.enemyHull = 1000;
    state.enemyShield = 300;
    state.enemyEnergy = 800;
    state.enemyWeapon = 90;
    state.enemyCrew = 100;
  }

  // Confirms, docks and sends a party of the given size against the crew.
  void sendParty(std::int32_t party, std::int32_t enemyCrew) {
    // Set before any input so the menu chances use this crew.
    state.enemyCrew = enemyCrew;
    console.typeLine("JA");
    // The docking roll; 1 docks whenever agility plus speed is above 1.
    random.then(1);
    console.typeLine(std::to_string(party));
  }

  // The step start that lets the party act.
  void noBlast() { random.then(6); }

  // Returns the Place the game goes to next; tests call it only after all input and draws are
  // queued.
  Place board() { return boarding(game); }

  // Runs the boarding until it waits at a menu no key is left for.
  void boardUntilStuck() { EXPECT_THROW(boarding(game), InputEnded); }

  // What was printed once the party was aboard.
  std::string onBoard() const {
    // Tests queue draw 6 at each step start so the decks are not blown; 5, 3 and 1 blow them in
    // the tests below.
    const std::string out = output();
    const std::size_t at = out.find(kAboard);
    // A missing line gives a marker text instead of a substr taken from npos, so a failed boarding
    // shows as a readable mismatch.
    return at == std::string::npos ? "<not aboard>" : out.substr(at + std::string(kAboard).size());
  }
};

// One boarding from start to end with pauses: confirm, dock on draw 1, send 40, step-start draw 6,
// then key 2 falls straight back and loses 10 of the 40 on the way.
TEST_F(BoardingTest, WholeBoardingThatFallsStraightBack) {
  sendParty(40, 100);
  noBlast();
  console.press("2");
  EXPECT_EQ(board(), Place::CombatRoundStart);
  EXPECT_EQ(console.timeline(),
            "[1000 ms]" + std::string(kConfirmPrompt) +
                "JA\n\nBestaetigt.\n[1000 ms]\n"
                "Wir passen unseren Kurs an.\n[800 ms].\n[800 ms].\n[1000 ms]"
                "Wir haben angedockt.\n[1000 ms]\n"
                "(0 zum abbrechen; max:  198)\n" +
                kPartyPrompt +
                "40\n\nBestaetigt.\n[1000 ms]\n"
                "Tom: 40 unserer Leute sind auf dem gegnerischen Schiff.\n"
                "[1000 ms]\nWas soll unser Entertrupp machen?\n[400 ms]"
                "Unsere verbleibenden Personen:  40\n[400 ms]"
                "Ihre verbleibende Crew:  100\n[400 ms]\n"
                "1 - Vorruecken\n[200 ms]2 - Zurueckfallen\n[200 ms]"
                "3 - Die Bruecke stuermen. (Erfolgswahrscheinlichkeit: 20%)\n[200 ms]"
                "4 - Den Reaktor beschaedigen (Erfolgswahrscheinlichkeit: 33%)\n[200 ms]"
                "5 - Den Maschinenraum einnehmen (Erfolgswahrscheinlichkeit: 36%)\n[200 ms]"
                "6 - Die Waffensysteme beeintraechtigen (Erfolgswahrscheinlichkeit: 50%)\n[200 ms]"
                "7 - Die Schildsysteme sabotieren (Erfolgswahrscheinlichkeit: 80%)\n[400 ms]"
                "\nWaehle deine Handlung.\n"
                "\nVerstanden.\n[1000 ms]\n\nUnsere Truppen ziehen sich zurueck.\n[800 ms]"
                ".\n[800 ms].\n[1000 ms]"
                "Wir haben 10 Einheiten verloren.\n[800 ms]\n"
                "Sie sind zurueck auf unserem Schiff.\n");
  // Only the docking roll and the step start draw; falling back draws nothing.
  EXPECT_EQ(random.requests(), (std::vector<std::string>{"1..100", "1..100"}));
  EXPECT_EQ(state.crew, 190);  // 40 went, 30 came back
  EXPECT_EQ(state.answer, "2");
  EXPECT_EQ(state.enemyCrew, 100);
  EXPECT_EQ(state.enemyCount, 3);
}

// Each refusal returns to the combat menu before any draw and stores the typed text as the answer.
// Lower case, a trailing space and the empty line are all refused, so the match is exact.
TEST_F(BoardingTest, OnlyExactlyJaConfirms) {
  for (const char* typed : {"ja", "Ja", "", "JA ", "nein"}) {
    // Cleared for each answer so the timeline holds only that attempt.
    console.clearTranscript();
    console.typeLine(typed);
    EXPECT_EQ(board(), Place::CombatMenu) << typed;
    EXPECT_EQ(console.timeline(), "[1000 ms]" + std::string(kConfirmPrompt) + typed +
                                      "\n\nVorgang abgebrochen.\n[1000 ms]")
        << typed;
    EXPECT_EQ(state.answer, typed);
  }
  EXPECT_TRUE(random.requests().empty());
  EXPECT_EQ(state.crew, 200);
}

struct BoardingDockingCase {
  const char* name;
  std::int32_t agility, speed, draw;
  bool docks;
};

class BoardingDockingTest : public BoardingTest,
                            public ::testing::WithParamInterface<BoardingDockingCase> {};

// Agility 24 plus speed 50 is 74: draw 73 docks and 74 does not, so the draw must be strictly
// below the sum. With draws from 1 to 100, a sum of 1 never docks and 101 always does. A sum past
// the int32 top still docks on 100 and does not wrap to a negative value.
TEST_P(BoardingDockingTest, DocksWhenTheDrawIsBelowAgilityPlusSpeed) {
  const BoardingDockingCase& c = GetParam();
  state.agility = c.agility;
  state.speed = c.speed;
  console.typeLine("JA");
  random.then(c.draw);
  // Only a docked ship asks for a party; 0 cancels and undocks, which leads to the enemy phase.
  if (c.docks) console.typeLine("0");
  EXPECT_EQ(board(), Place::EnemyPhase);
  const std::string out = output();
  // Starts at the course change so the check skips the confirmation.
  const std::string docking = out.substr(out.find("Wir passen"));
  EXPECT_EQ(docking, c.docks ? "Wir passen unseren Kurs an.\n.\n.\nWir haben angedockt.\n\n"
                               "(0 zum abbrechen; max:  198)\n" +
                                   std::string(kPartyPrompt) + "0\nWir docken wieder ab.\n\n"
                             : "Wir passen unseren Kurs an.\n.\n.\n"
                               "Wir haben es nicht geschafft anzudocken.\n\n");
  EXPECT_EQ(state.crew, 200);
}

INSTANTIATE_TEST_SUITE_P(
    Draws, BoardingDockingTest,
    ::testing::Values(BoardingDockingCase{"JustBelow", 24, 50, 73, true},
                      BoardingDockingCase{"EqualFails", 24, 50, 74, false},
                      BoardingDockingCase{"SumOfOneNeverDocks", 1, 0, 1, false},
                      BoardingDockingCase{"SumOf101AlwaysDocks", 51, 50, 100, true},
                      BoardingDockingCase{"SumSaturates", 2147483647, 5, 100, true}),
    [](const auto& info) { return std::string(info.param.name); });

// Neither an empty line nor a word gives a party; the ship undocks at once without asking again,
// unlike the sizes that are too large below.
TEST_F(BoardingTest, EmptyOrWordPartyUndocks) {
  for (const char* typed : {"", "viele"}) {
    console.clearTranscript();
    console.typeLine("JA");
    random.then(1);
    console.typeLine(typed);
    EXPECT_EQ(board(), Place::EnemyPhase);
    EXPECT_EQ(output().substr(output().find(kPartyPrompt) + std::string(kPartyPrompt).size()),
              std::string(typed) + "\nWir docken wieder ab.\n\n");
  }
  EXPECT_EQ(state.crew, 200);
}

// 199 and 5000 exceed the 198 allowed, and each brings the refusal and the question again before
// 198 is taken. The next draw of 1 blows the decks before the first menu, so all 198 are lost and
// 2 remain.
TEST_F(BoardingTest, TooLargeAPartyIsAskedForAgain) {
  console.typeLine("JA");
  random.then(1);
  console.typeLine("199").typeLine("5000").typeLine("198");
  random.then(1);  // blown up at once
  EXPECT_EQ(board(), Place::CombatRoundStart);
  const std::string asked = "\n(0 zum abbrechen; max:  198)\n" + std::string(kPartyPrompt);
  const std::string refused = "\nSo viele koennen wir nicht schicken.\n[1000 ms]\n";
  const std::string timeline = console.timeline();
  EXPECT_EQ(timeline.substr(timeline.find("\n(0 zum")),
            asked + "199" + refused + asked + "5000" + refused + asked +
                "198\n\nBestaetigt.\n[1000 ms]\nTom: 198" + kAboard +
                "\nSie haben die geenterten Decks gesprengt und unseren gesamten Trupp "
                "vernichtet.\n[1000 ms]Ihr Schiff hat dabei allerdings auch Schaden erlitten.\n"
                "\n");
  EXPECT_EQ(state.crew, 2);
}

// With a crew of 2 the maximum is 0, so even 1 is refused; 0 then cancels.
TEST_F(BoardingTest, CrewOfTwoCanSendNobody) {
  state.crew = 2;
  console.typeLine("JA");
  random.then(1);
  console.typeLine("1").typeLine("0");
  EXPECT_EQ(board(), Place::EnemyPhase);
  EXPECT_NE(output().find("(0 zum abbrechen; max:  0)\n" + std::string(kPartyPrompt) +
                          "1\nSo viele koennen wir nicht schicken.\n\n\n"
                          "(0 zum abbrechen; max:  0)\n"),
            std::string::npos);
  EXPECT_EQ(state.crew, 2);
}

// -5 passes the size check and is subtracted from the crew, which rises to 205; the menu shows the
// party as 0 with every chance 0.
TEST_F(BoardingTest, NegativePartyGrowsTheCrewAndCountsAsNobody) {
  sendParty(-5, 100);
  noBlast();
  boardUntilStuck();
  EXPECT_NE(output().find("Tom:-5" + std::string(kAboard)), std::string::npos);
  EXPECT_EQ(onBoard(), menu(0, 100, {0, 0, 0, 0, 0}));
  EXPECT_EQ(state.crew, 205);
}

// One leaves the ship (crew 199), but the menu shows a party of 0 and every chance 0.
TEST_F(BoardingTest, SingleSurvivorDoesNotCountAsAParty) {
  sendParty(1, 100);
  noBlast();
  boardUntilStuck();
  EXPECT_EQ(onBoard(), menu(0, 100, {0, 0, 0, 0, 0}));
  EXPECT_EQ(state.crew, 199);
}

// Step-start draw 5 blows the decks before the first menu: the hull falls from 1001 to 601, the 40
// aboard are lost and the enemy count stays 3.
TEST_F(BoardingTest, DecksBlownUpRightAfterBoarding) {
  state.enemyHull = 1001;
  sendParty(40, 100);
  random.then(5);
  EXPECT_EQ(board(), Place::CombatRoundStart);
  EXPECT_EQ(onBoard(),
            "\nSie haben die geenterten Decks gesprengt und unseren gesamten Trupp vernichtet.\n"
            "Ihr Schiff hat dabei allerdings auch Schaden erlitten.\n\n");
  EXPECT_EQ(state.enemyHull, 601);
  EXPECT_EQ(state.crew, 160);  // the party is lost
  EXPECT_EQ(state.enemyCount, 3);
}

// A later step start can blow the decks too: after one advance, draw 3 leaves the hull at 600 and
// the crew at 100, so the whole party of 100 is gone.
TEST_F(BoardingTest, DecksBlownUpLaterLosesTheParty) {
  sendParty(100, 20);
  noBlast();
  console.press("1");
  random.then(3);
  EXPECT_EQ(board(), Place::CombatRoundStart);
  EXPECT_EQ(state.enemyHull, 600);
  EXPECT_EQ(state.crew, 100);
}

struct BoardingChanceCase {
  std::int32_t party, enemyCrew;
  Chances chances;
  std::int32_t shownParty;  // a lone survivor is shown as nobody
};

class BoardingChanceTest : public BoardingTest,
                           public ::testing::WithParamInterface<BoardingChanceCase> {};

// The crew is raised to 1000 so parties up to 199 pass the size check.
TEST_P(BoardingChanceTest, MenuShowsTheChancesOfThePartyAgainstTheCrew) {
  const BoardingChanceCase& c = GetParam();
  state.crew = 1000;
  sendParty(c.party, c.enemyCrew);
  noBlast();
  boardUntilStuck();
  EXPECT_EQ(onBoard(), menu(c.shownParty, c.enemyCrew, c.chances));
}

// The first case fits each chance being the party over a multiple of the crew, rounded: 40 over
// 200, 120, 110, 80 and 50 gives 20, 33, 36, 50 and 80. Chances above 100 show as 100. Against
// 1000, a party of 3 rounds to 0 everywhere except the shields' 0.6.
INSTANTIATE_TEST_SUITE_P(
    Parties, BoardingChanceTest,
    ::testing::Values(BoardingChanceCase{40, 100, {20, 33, 36, 50, 80}, 40},
                      // 100 / 160 = 62.5 rounds to the even 62.
                      BoardingChanceCase{100, 80, {62, 100, 100, 100, 100}, 100},
                      // 199 / 200 = 99.5 is already certain.
                      BoardingChanceCase{199, 100, {100, 100, 100, 100, 100}, 199},
                      BoardingChanceCase{3, 1000, {0, 0, 0, 0, 1}, 3},
                      // A crew beaten to nothing or less resists no strike,
                      // even when nobody is left to strike.
                      BoardingChanceCase{2, 0, {100, 100, 100, 100, 100}, 2},
                      BoardingChanceCase{1, 0, {100, 100, 100, 100, 100}, 0},
                      BoardingChanceCase{2, -3, {100, 100, 100, 100, 100}, 2}),
    [](const auto& info) {
      // gtest test names allow only letters, digits and underscores, so a crew of -3 is named
      // Minus3.
      const BoardingChanceCase& c = info.param;
      return "Party" + std::to_string(c.party) + "Crew" +
             (c.enemyCrew < 0 ? "Minus" + std::to_string(-c.enemyCrew)
                              : std::to_string(c.enemyCrew));
    });

struct BoardingAdvanceCase {
  const char* name;
  std::int32_t party, enemyCrew;
  std::string printed;  // after the order
  std::int32_t crewAfter, enemyCrewAfter;
  // -1 when the boarding ends at the enemy phase, otherwise the party shown
  // in the next menu.
  std::int32_t partyAfter;
};

class BoardingAdvanceTest : public BoardingTest,
                            public ::testing::WithParamInterface<BoardingAdvanceCase> {};

// One advance on key 1. The test then expects either the enemy phase or, when a party is left, one
// more step start and the first lines of the next menu.
TEST_P(BoardingAdvanceTest, AdvanceFightsTheCrewAndTakesLosses) {
  const BoardingAdvanceCase& c = GetParam();
  sendParty(c.party, c.enemyCrew);
  noBlast();
  console.press("1");
  std::string next;
  if (c.partyAfter < 0) {
    EXPECT_EQ(board(), Place::EnemyPhase);
  } else {
    noBlast();
    boardUntilStuck();
    next = "\nWas soll unser Entertrupp machen?\nUnsere verbleibenden Personen: " +
           signColumn(c.partyAfter) + "\n";
  }
  const std::string out = onBoard();
  const std::string after = out.substr(out.find(kAdvance) + kAdvance.size());
  // Compares only the text after the order, up to the opening of the next menu when there is one.
  EXPECT_EQ(after.substr(0, c.printed.size() + next.size()), c.printed + next);
  EXPECT_EQ(state.crew, c.crewAfter);
  EXPECT_EQ(state.enemyCrew, c.enemyCrewAfter);
  EXPECT_EQ(state.enemyCount, 3);  // a won boarding leaves the count to the enemy phase
  EXPECT_EQ(state.fleetSize, 1);
}

// From 40 against 100: a tenth of the party, 4, is beaten and 19 are lost, which leaves 21 aboard
// and 160 on the ship. A party at least ten times the crew beats all of it and comes back, so the
// crew returns to 200. 49 against 5 beats 5 (4.9 rounded) but stays aboard. Losses at or above the
// party wipe it out. A lone survivor counts as nobody and does not come back (crew 199).
INSTANTIATE_TEST_SUITE_P(
    Parties, BoardingAdvanceTest,
    ::testing::Values(
        BoardingAdvanceCase{"Survives", 40, 100,
                            "Wir haben 4 Gegner besiegt.\n\nWir haben 19 Einheiten verloren.\n",
                            160, 96, 21},
        BoardingAdvanceCase{"TenTimesTheCrewWins", 50, 5, "Wir haben alle 5 Gegner besiegt.\n", 200,
                            0, -1},
        // The crew that was beaten is named, not a tenth of the party (6).
        BoardingAdvanceCase{"MoreThanTenTimesNamesTheBeatenCrew", 60, 5,
                            "Wir haben alle 5 Gegner besiegt.\n", 200, 0, -1},
        BoardingAdvanceCase{"JustShortOfTenTimes", 49, 5,
                            "Wir haben 5 Gegner besiegt.\n\nWir haben 0 Einheiten verloren.\n", 151,
                            0, 49},
        BoardingAdvanceCase{"LossesAboveThePartyWipeItOut", 10, 30,
                            "Wir haben 1 Gegner besiegt.\n\n"
                            "Alle unsere Entereinheiten wurden ausgeschaltet.\n",
                            190, 29, -1},
        BoardingAdvanceCase{"LossesEqualToThePartyWipeItOut", 40, 104,
                            "Wir haben 4 Gegner besiegt.\n\n"
                            "Alle unsere Entereinheiten wurden ausgeschaltet.\n",
                            160, 100, -1},
        // A party of 1 counts as nobody.
        BoardingAdvanceCase{"NobodyAgainstACrewIsWipedOut", 1, 3,
                            "Wir haben 0 Gegner besiegt.\n\n"
                            "Alle unsere Entereinheiten wurden ausgeschaltet.\n",
                            199, 3, -1},
        BoardingAdvanceCase{"NobodyAgainstNoCrewWins", 1, 0, "Wir haben alle 0 Gegner besiegt.\n",
                            199, 0, -1}),
    [](const auto& info) { return std::string(info.param.name); });

// Two advances against 20 leave the enemy crew at 0 and the party at 98, and each advance adds one
// fall-back to the way home. The first fall-back loses nobody and reports one more to go; the
// second brings the 98 back, so 100 + 98 = 198.
TEST_F(BoardingTest, FallBacksCountTheWayHome) {
  // Two advances, then two fall-backs: the first leaves one more to go.
  sendParty(100, 20);
  for (const char* key : {"1", "1", "2", "2"}) {
    noBlast();
    console.press(key);
  }
  EXPECT_EQ(board(), Place::CombatRoundStart);
  const std::string out = onBoard();
  const std::string afterFirst = out.substr(out.find(kFallBack) + kFallBack.size());
  EXPECT_EQ(afterFirst.substr(0, afterFirst.find(kFallBack) + kFallBack.size()),
            "Wir haben 0 Einheiten verloren.\n\n"
            "Sie sind noch  1 Rueckzuege von unserem Schiff entfernt.\n" +
                menu(98, 0, {100, 100, 100, 100, 100}) + kFallBack);
  // 37 is the length of the return line, so the output must end with it.
  EXPECT_EQ(out.substr(out.size() - 37), "Sie sind zurueck auf unserem Schiff.\n");
  EXPECT_EQ(state.crew, 198);
  EXPECT_EQ(state.enemyCrew, 0);
  EXPECT_EQ(state.answer, "2");
}

// Weapons strikes (key 6) with 100 against 100 are certain, and each counts as a step away like an
// advance. The first fall-back loses 10, so 90 return to the 100 left on the ship: 180.
TEST_F(BoardingTest, StrikesLengthenTheWayBackAsAdvancesDo) {
  // Two strikes, then two fall-backs: the first leaves one more to go.
  sendParty(100, 100);
  for (const char* key : {"6", "6", "2", "2"}) {
    noBlast();
    console.press(key);
    // The strike roll comes after the key, following the step-start draw queued above.
    if (std::string(key) == "6") random.then(1);
  }
  EXPECT_EQ(board(), Place::CombatRoundStart);
  const std::string out = onBoard();
  EXPECT_NE(out.find("Wir haben 10 Einheiten verloren.\n\n"
                     "Sie sind noch  1 Rueckzuege von unserem Schiff entfernt.\n"),
            std::string::npos);
  EXPECT_EQ(out.substr(out.size() - 37), "Sie sind zurueck auf unserem Schiff.\n");
  EXPECT_EQ(state.crew, 180);
}

TEST_F(BoardingTest, FallBackCanWipeOutTheParty) {
  // A lone survivor counts as nobody; 15 - 10 and 20 - 10 leave no more than
  // the 10 lost.
  for (std::int32_t party : {1, 10, 15, 20}) {
    console.clearTranscript();
    // Each size starts again from 200 so that 200 - party holds for every pass.
    state.crew = 200;
    sendParty(party, 100);
    noBlast();
    console.press("2");
    EXPECT_EQ(board(), Place::EnemyPhase);
    const std::string wiped = kFallBack + "Alle unsere Entereinheiten wurden ausgeschaltet.\n";
    const std::string out = onBoard();
    EXPECT_EQ(out.substr(out.size() - wiped.size()), wiped) << party;
    EXPECT_EQ(state.crew, 200 - party);
  }
}

// 8, 0 and a are skipped with no draw or message; 2 then falls back as usual.
TEST_F(BoardingTest, OtherKeysAreIgnoredInTheMenu) {
  sendParty(40, 100);
  noBlast();
  console.press("8").press("0").press("a").press("2");
  EXPECT_EQ(board(), Place::CombatRoundStart);
  EXPECT_EQ(state.answer, "2");
}

// 100 against 50 makes the bridge chance 100, so draw 100 succeeds. The ship joins the fleet (2),
// the enemy crew drops to 0 and the party returns, leaving the crew at 200.
TEST_F(BoardingTest, StormingTheBridgeTakesTheShip) {
  sendParty(100, 50);
  noBlast();
  console.press("3");
  random.then(100);
  EXPECT_EQ(board(), Place::EnemyPhase);
  EXPECT_EQ(onBoard(), menu(100, 50, {100, 100, 100, 100, 100}) + kAttack +
                           "Geschafft. Das Schiff gehoert uns.\n");
  EXPECT_EQ(state.fleetSize, 2);
  EXPECT_EQ(state.enemyCrew, 0);
  EXPECT_EQ(state.crew, 200);
  // The enemy phase takes the crewless ship off the formation, not the boarding.
  EXPECT_EQ(state.enemyCount, 3);
}

TEST_F(BoardingTest, AfterTheCrewIsBeatenToNothingEveryStrikeIsCertain) {
  // 2 - 1.5 rounds to 0: the menu shows a crew of 0 and the draw still comes.
  sendParty(15, 2);
  noBlast();
  console.press("1");
  noBlast();
  console.press("3");
  random.then(100);
  EXPECT_EQ(board(), Place::EnemyPhase);
  EXPECT_EQ(onBoard(), menu(15, 2, {100, 100, 100, 100, 100}) + kAdvance +
                           "Wir haben 2 Gegner besiegt.\n\nWir haben 0 Einheiten verloren.\n" +
                           menu(15, 0, {100, 100, 100, 100, 100}) + kAttack +
                           "Geschafft. Das Schiff gehoert uns.\n");
  // Docking, two step starts and the bridge roll: the roll is drawn even at a certain chance.
  EXPECT_EQ(random.requests().size(), 4u);
  EXPECT_EQ(state.fleetSize, 2);
  EXPECT_EQ(state.crew, 200);
  EXPECT_EQ(state.enemyCount, 3);
}

struct BoardingStrikeCase {
  const char* name;
  std::string key;
  std::int32_t party, draw;
  std::string printed;  // after the order, up to the next menu
  std::int32_t partyAfter, enemyCrewAfter, hull, shield, energy, weapon;
};

class BoardingStrikeTest : public BoardingTest,
                           public ::testing::WithParamInterface<BoardingStrikeCase> {};

// Each strike is keyed, rolled and followed by one step start. The party is still aboard, so the
// crew stays at 200 minus the party.
TEST_P(BoardingStrikeTest, StrikeWeakensTheEnemyOrCostsHalfTheParty) {
  const BoardingStrikeCase& c = GetParam();
  sendParty(c.party, 100);
  noBlast();
  console.press(c.key);
  random.then(c.draw);
  noBlast();
  boardUntilStuck();
  const std::string out = onBoard();
  const std::string after = out.substr(out.find(kAttack) + kAttack.size());
  // The result text runs up to the opening of the next menu.
  EXPECT_EQ(after.substr(0, after.find("\nWas soll")), c.printed);
  EXPECT_NE(after.find("Unsere verbleibenden Personen: " + signColumn(c.partyAfter) + "\n" +
                       "Ihre verbleibende Crew: " + signColumn(c.enemyCrewAfter) + "\n"),
            std::string::npos);
  EXPECT_EQ(state.enemyCrew, c.enemyCrewAfter);
  EXPECT_EQ(state.enemyHull, c.hull);
  EXPECT_EQ(state.enemyShield, c.shield);
  EXPECT_EQ(state.enemyEnergy, c.energy);
  EXPECT_EQ(state.enemyWeapon, c.weapon);
  EXPECT_EQ(state.crew, 200 - c.party);
  EXPECT_EQ(state.fleetSize, 1);
  EXPECT_EQ(state.answer, c.key);
}

// A draw equal to the chance succeeds: reactor 120 of 120 on 100, weapons 40 of 80 on 50, shields
// 45 of 50 on 90; bridge 20 fails on 21. Reactor success halves the enemy crew, engine room cuts
// it to 90 with hull 200, weapons drops strength from 90 to 18, and shields costs a tenth of the
// party. On failure half the party is lost and half kept, each rounded to even, so 5 keeps 2 and 7
// keeps 4.
INSTANTIATE_TEST_SUITE_P(
    Strikes, BoardingStrikeTest,
    ::testing::Values(
        BoardingStrikeCase{"Reactor", "4", 120, 100,
                           "Geschafft. Ihre Energievorraete sind vernichtet. Ihre "
                           "Lebenserhaltungssysteme fallen zum Teil aus.\n\n"
                           "Sie haben nur noch  60 Personen an Bord.\n",
                           120, 60, 1000, 300, 0, 90},
        BoardingStrikeCase{
            "EngineRoom", "5", 110, 100,
            "Geschafft. Ihre strukturelle Integritaet bricht zusammen.\n\n"
            "Sie haben nur noch  90 Personen an Bord und ihre Huellestaerke ist auf  200 "
            "gesunken.\n",
            110, 90, 200, 300, 800, 90},
        BoardingStrikeCase{"Weapons", "6", 40, 50,
                           "Geschafft. Ihre Waffensysteme funktionieren kaum noch.\n\n"
                           "Ihre Angriffsstaerke ist auf  18 gesunken.\n",
                           40, 100, 1000, 300, 800, 18},
        // 45 * 0.9 = 40.5 rounds to the even 40.
        BoardingStrikeCase{"Shields", "7", 45, 90,
                           "Geschafft. Ihre Schilde sind vollstaendig entladen.\n"
                           "Wir haben dabei nur wenige Leute verloren.\n",
                           40, 100, 1000, 0, 800, 90},
        BoardingStrikeCase{"BridgeFails", "3", 40, 21,
                           "Misserfolg. Wir haben  20 Leute verloren.\n", 20, 100, 1000, 300, 800,
                           90},
        // Both halves of 5 round to the even 2.
        BoardingStrikeCase{"FiveLosesTwoKeepsTwo", "7", 5, 11,
                           "Misserfolg. Wir haben  2 Leute verloren.\n", 2, 100, 1000, 300, 800,
                           90},
        BoardingStrikeCase{"SevenLosesFourKeepsFour", "6", 7, 10,
                           "Misserfolg. Wir haben  4 Leute verloren.\n", 4, 100, 1000, 300, 800,
                           90},
        BoardingStrikeCase{"NobodyAlwaysFails", "7", 1, 1,
                           "Misserfolg. Wir haben  0 Leute verloren.\n", 0, 100, 1000, 300, 800,
                           90}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace nerok::testing
