/*
 * Tests the conversation options reached from the connection menu: compliment, malice, threats,
 * peace, hostility and farewell, each run as one step from its place against a scripted console
 * and random source. Each test sets surroundings and contact levels on the shared state, queues
 * keys or typed lines, takes the step and compares the place returned, the timed transcript and
 * the levels afterwards. An abandoned ship answers none of these options. A threat made in a fight
 * is settled by one 1..100 draw against the enemy's fear and then by comparing enemy hull and
 * weapon with our ship. Parameterised suites cover the threat outcomes and the farewell words.
 */
#include <gtest/gtest.h>

#include "communication/communication_fixture.h"
#include "game/english.h"

namespace nerok::testing {
namespace {

using ConversationTest = CommunicationTest;

TEST_F(ConversationTest, ComplimentLandsByDistrust) {
  struct Case {
    Distrust distrust;
    Hostility hostility;
    FightReadiness fightReadiness;
    std::string reply;
    Hostility hostilityAfter;
    FightReadiness fightReadinessAfter;
  };
  // The reply depends on distrust alone: keins gives this line, niedrig the unsure one, mittel the
  // doubting one and hoch the dismissive one.
  const std::string sure = "Wir sehen das als Kompliment.";
  const std::string unsure =
      "Wirs sind uns nicht sicher, aber wir vermuten, dass dies ein Kompliment ist.";
  const std::string doubt = "Wir bezweifeln, dass dies als Kompliment gemeint ist.";
  const std::string spare = "Das koennen sie sich sparen.";
  using H = Hostility;
  using F = FightReadiness;
  // Each row pins one transition. At distrust niedrig a hostility of keine rises to niedrig, while
  // niedrig falls to keine and hoch falls to niedrig. Only distrust hoch moves fight readiness:
  // mittel rises to hoch, and keine and hoch both become mittel.
  for (const Case& c : {
           Case{Distrust::keins, H::hoch, F::hoch, sure, H::keine, F::hoch},
           Case{Distrust::niedrig, H::niedrig, F::keine, unsure, H::keine, F::keine},
           Case{Distrust::niedrig, H::keine, F::keine, unsure, H::niedrig, F::keine},
           Case{Distrust::niedrig, H::hoch, F::keine, unsure, H::niedrig, F::keine},
           Case{Distrust::mittel, H::mittel, F::keine, doubt, H::hoch, F::keine},
           Case{Distrust::mittel, H::keine, F::keine, doubt, H::mittel, F::keine},
           Case{Distrust::mittel, H::hoch, F::keine, doubt, H::mittel, F::keine},
           Case{Distrust::hoch, H::keine, F::mittel, spare, H::hoch, F::hoch},
           Case{Distrust::hoch, H::keine, F::keine, spare, H::hoch, F::mittel},
           Case{Distrust::hoch, H::keine, F::hoch, spare, H::hoch, F::mittel},
       }) {
    // The loop reuses one state, so surroundings and all three levels are set again on every pass.
    state.surroundings = "Haendler";
    state.contactDistrust = c.distrust;
    state.contactHostility = c.hostility;
    state.contactFightReadiness = c.fightReadiness;
    console.clearTranscript();
    console.typeLine("Schoene Schilde");
    EXPECT_EQ(step(Place::Compliment), Place::ConnectionMenu);
    EXPECT_EQ(console.timeline(),
              "Was moechtet ihr ihnen Nettes sagen?Schoene Schilde\n\n"
              "Bestaetigt.\n[1000 ms]\n{11/0}" +
                  c.reply + "\n{15/0}");
    EXPECT_EQ(state.contactHostility, c.hostilityAfter) << c.reply;
    EXPECT_EQ(state.contactFightReadiness, c.fightReadinessAfter) << c.reply;
    // A compliment never changes distrust itself.
    EXPECT_EQ(state.contactDistrust, c.distrust);
  }
}

// Also in a fight: the silence comes before the threat's draw and before
// the pacification.
TEST_F(ConversationTest, AnAbandonedShipGivesNoAnswer) {
  struct Case {
    Place option;
    std::string inCombat;
    std::string keys;  // typed before the rule applies
    std::string before;
  };
  // The threat reads its confirmation before the silence applies, so the prompt with the typed
  // "JA" comes before the "Keine Antwort." line.
  const std::string threatPrompt =
      "\nWenn sie sich sicher sind, dann bestaetigen sie mit 'JA'.\nAntwort: ? JA\n";
  for (const Case& c :
       {Case{Place::Compliment, "nein", "", ""}, Case{Place::Peace, "nein", "", ""},
        Case{Place::Threats, "nein", "JA", threatPrompt}, Case{Place::Peace, "ja", "", ""},
        Case{Place::Threats, "ja", "JA", threatPrompt}}) {
    state.surroundings = "Verlassenes Schiff";
    state.inCombat = c.inCombat;
    if (!c.keys.empty()) console.typeLine(c.keys);
    console.clearTranscript();
    EXPECT_EQ(step(c.option), Place::ConnectionMenu);
    EXPECT_EQ(console.timeline(), c.before + "[100 ms]\nKeine Antwort.\n\n");
    EXPECT_EQ(state.contactHostility, Hostility::keine);
    EXPECT_EQ(state.inCombat, c.inCombat);
    EXPECT_EQ(state.surroundings, "Verlassenes Schiff");
  }
  // No draw is made in any of the five cases, which shows that in a fight the silence comes before
  // the threat's 1..100 draw.
  EXPECT_TRUE(random.requests().empty());
}

TEST_F(ConversationTest, MaliceConfirmsTwiceAndChangesNothing) {
  // The confirmation menu is printed once in every case; the "x" key is skipped without printing
  // it again.
  const std::string menu =
      "Sind sie sich sicher?\n\n1 - Ja.\n[200 ms]2 - Nein.\n\n\nWaehle deine Handlung.\n\n";
  struct Case {
    std::string surroundings, key, after;
  };
  for (const Case& c : {
           // Confirming with "1" prints the acknowledgement twice before the reply; "2" prints it
           // once and ends there.
           Case{"Haendler", "1",
                "Bestaetigt.\nBestaetigt.\n[2000 ms]\nSie sind eindeutig beleidigt und "
                "wuetend.\n[800 ms]Immerhin begruessen sie unsere "
                "Ehrlichkeit....irgendwie.\n[2000 ms]"},
           Case{"Haendler", "2", "Bestaetigt.\n"},
           Case{"Verlassenes Schiff", "1", "Bestaetigt.\n[100 ms]\nKeine Antwort.\n\n"},
           Case{"Verlassenes Schiff", "2", "Bestaetigt.\n[100 ms]\nKeine Antwort.\n\n"},
       }) {
    state.surroundings = c.surroundings;
    state.contactHostility = Hostility::niedrig;
    console.clearTranscript();
    console.press("x").press(c.key);
    EXPECT_EQ(step(Place::Malice), Place::ConnectionMenu);
    EXPECT_EQ(console.timeline(), menu + c.after);
    // Malice leaves hostility at niedrig whichever key was chosen.
    EXPECT_EQ(state.contactHostility, Hostility::niedrig);
  }
}

TEST_F(ConversationTest, MaliceIsAcknowledgedOnceInEnglish) {
  // With an English instance ready, the reply follows a single "Acknowledged." straight after the
  // menu, where the German transcript shows the acknowledgement twice.
  const English english;
  ASSERT_TRUE(english.ready());
  state.surroundings = "Haendler";
  console.press("x").press("1");
  EXPECT_EQ(step(Place::Malice), Place::ConnectionMenu);
  EXPECT_TRUE(console.timeline().find("\n\nAcknowledged.\n[2000 ms]\nThey are clearly offended") !=
              std::string::npos)
      << console.timeline();
}

TEST_F(ConversationTest, ThreatsNeedExactlyJA) {
  // Only the exact text "JA" confirms; a different case, a trailing blank, a doubled word and an
  // empty line all cancel.
  for (const char* typed : {"ja", "Ja", "JA ", "JAJA", ""}) {
    state.surroundings = "Haendler";
    console.clearTranscript();
    console.typeLine(typed);
    EXPECT_EQ(step(Place::Threats), Place::ConnectionMenu);
    EXPECT_TRUE(console.timeline().ends_with("\n\nVorgang abgebrochen.\n")) << typed;
    EXPECT_EQ(state.contactHostility, Hostility::keine);
  }
}

// Outside a fight a threat angers the contact, and the menu it returns to
// refuses and starts the fight.
TEST_F(ConversationTest, ThreatOutsideAFightEndsInAFight) {
  state.surroundings = "Haendler";
  state.contactHostility = Hostility::niedrig;
  console.typeLine("JA");
  // The threat raises all three levels to hoch. When the step returns to the connection menu, the
  // refusal check catches this and the run stops at the encounter start.
  EXPECT_EQ(runUntil(Place::Threats, {Place::EncounterStart}), Place::EncounterStart);
  EXPECT_EQ(console.timeline(),
            "\nWenn sie sich sicher sind, dann bestaetigen sie mit 'JA'.\nAntwort: ? JA\n"
            "\nSie scheinen wuetend zu sein.\n"
            "[1000 ms]\nVerbindung aktiv:\n[1000 ms]\n"
            "Sie wollen nichts weiter mit uns zu tun haben.\n\n");
  EXPECT_EQ(state.contactHostility, Hostility::hoch);
  EXPECT_EQ(state.contactDistrust, Distrust::hoch);
  EXPECT_EQ(state.contactFightReadiness, FightReadiness::hoch);
  // Outside a fight a threat makes no draw.
  EXPECT_TRUE(random.requests().empty());
}

// Our cruiser (hull 1000, weapon 200, shield 2000) threatens two cruisers.
struct ThreatCase {
  // Fields in order: test name; fear before the threat and the queued 1..100 draw; enemy hull,
  // enemy weapon and our shield; then the expected place, the text after the prompt, the fear
  // afterwards, and the combat flag and surroundings afterwards.
  const char* name;
  std::int32_t fear, draw;
  std::int32_t enemyHull, enemyWeapon, shield;
  Place next;
  std::string shown;
  std::int32_t fearAfter;
  std::string inCombat, surroundings;
};

class ThreatInFightTest : public ConversationTest,
                          public ::testing::WithParamInterface<ThreatCase> {};

TEST_P(ThreatInFightTest, TheEnemyRetreatsStopsOrFightsOn) {
  const ThreatCase& c = GetParam();
  fightingTwoCruisers();
  state.contactMade = "nein";
  state.enemyFear = c.fear;
  state.enemyHull = c.enemyHull;
  state.enemyWeapon = c.enemyWeapon;
  state.shield = c.shield;
  state.contactHostility = Hostility::mittel;
  // One draw is queued, and the last check requires the step to ask for exactly one draw from
  // 1..100.
  random.then(c.draw);
  console.typeLine("JA");
  EXPECT_EQ(step(Place::Threats), c.next);
  const std::string prompt =
      "\nWenn sie sich sicher sind, dann bestaetigen sie mit 'JA'.\nAntwort: ? JA\n";
  EXPECT_EQ(console.timeline(), prompt + c.shown);
  EXPECT_EQ(state.enemyFear, c.fearAfter);
  EXPECT_EQ(state.inCombat, c.inCombat);
  EXPECT_EQ(state.surroundings, c.surroundings);
  // Only a failed threat, which goes on to the enemy phase, raises hostility to hoch; a retreat or
  // a stop leaves it at mittel.
  EXPECT_EQ(state.contactHostility,
            c.next == Place::EnemyPhase ? Hostility::hoch : Hostility::mittel);
  EXPECT_EQ(state.enemyCount, 2);  // the formation stays in every case
  EXPECT_EQ(state.contactMade, "nein");
  EXPECT_EQ(random.requests(), std::vector<std::string>{"1..100"});
}

// Shown when the draw does not exceed the fear, as 30 against 30. The fight ends and the
// surroundings become sicher.
const std::string kRetreat = "\nDer Gegner hat offenbar zu viel Angst und zieht sich zurueck.\n";
// Shown when the draw beats the fear but the enemy's hull is at most our weapon 200 or our hull
// 1000, or its weapon is at most a quarter of our shield 2000. Fear then rises by 10, so 29
// becomes 39 and 0 becomes 10.
const std::string kStop =
    "\nDer Gegner erkennt unsere Ueberlegenheit und stoppt den Angriff.\n[1000 ms]\n";
constexpr std::int32_t kStrong = 5000;  // an enemy hull above our hull and weapon

// If no stop rule holds, the fight goes on and fear is halved, with halves going to the even
// neighbour: 7 gives 4, 5 gives 2 and -3 gives -2. Weapon 500 against a shield of 1999 fails
// because 500 is above a quarter of 1999.
INSTANTIATE_TEST_SUITE_P(
    Outcomes, ThreatInFightTest,
    ::testing::Values(ThreatCase{"FearAtTheDrawRetreats", 30, 30, kStrong, 600, 2000,
                                 Place::TurnStart, kRetreat, 30, "nein", "sicher"},
                      ThreatCase{"HullWithinOurWeaponStops", 29, 30, 200, 600, 2000,
                                 Place::CommandMenu, kStop, 39, "nein", "Feindliches Schiff"},
                      ThreatCase{"HullWithinOurHullStops", 0, 1, 1000, 600, 2000,
                                 Place::CommandMenu, kStop, 10, "nein", "Feindliches Schiff"},
                      ThreatCase{"WeaponWithinAQuarterOfOurShieldStops", 0, 1, kStrong, 500, 2000,
                                 Place::CommandMenu, kStop, 10, "nein", "Feindliches Schiff"},
                      ThreatCase{"QuarterOfTheShieldIsAReal", 0, 1, kStrong, 500, 1999,
                                 Place::EnemyPhase, "", 0, "ja", "Feindliches Schiff"},
                      ThreatCase{"FailedHalvesSevenToFour", 7, 8, kStrong, 600, 2000,
                                 Place::EnemyPhase, "", 4, "ja", "Feindliches Schiff"},
                      ThreatCase{"FailedHalvesFiveToTwo", 5, 100, kStrong, 600, 2000,
                                 Place::EnemyPhase, "", 2, "ja", "Feindliches Schiff"},
                      ThreatCase{"FailedHalvesMinusThreeToMinusTwo", -3, 1, kStrong, 600, 2000,
                                 Place::EnemyPhase, "", -2, "ja", "Feindliches Schiff"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ConversationTest, PeaceOutsideAFightAndInOne) {
  state.surroundings = "Haendler";
  // Outside a fight, peace only reports that everyone is peaceful and returns to the menu.
  EXPECT_EQ(step(Place::Peace), Place::ConnectionMenu);
  EXPECT_EQ(console.timeline(), "[1000 ms]\nMomentan sind alle friedlich.\n");
  state.inCombat = "ja";
  // In a fight the same option hands over to the pacification place.
  EXPECT_EQ(step(Place::Peace), Place::Pacification);
}

TEST_F(ConversationTest, HostilityOnlyEarnsARebuke) {
  state.contactHostility = Hostility::niedrig;
  EXPECT_EQ(step(Place::Hostility), Place::ConnectionMenu);
  // The rebuke changes nothing about the contact.
  EXPECT_EQ(console.timeline(), "\n\n\n\nSei nicht gemein.\n\n\n\n\n[1000 ms]");
  EXPECT_EQ(state.contactHostility, Hostility::niedrig);
}

struct FarewellCase {
  // Fields: test name, surroundings, the typed farewell, the reply expected after the echo, and
  // ally trust and integrity afterwards.
  const char* name;
  std::string surroundings, typed;
  std::string reply;
  std::int32_t allyTrust;
  std::string integrity;
};

class FarewellTest : public ConversationTest, public ::testing::WithParamInterface<FarewellCase> {};

TEST_P(FarewellTest, EndsTheConversationForThisSystem) {
  const FarewellCase& c = GetParam();
  state.surroundings = c.surroundings;
  console.typeLine(c.typed);
  // Every farewell ends the turn and marks contact made for this system.
  EXPECT_EQ(step(Place::Farewell), Place::TurnStart);
  EXPECT_EQ(console.timeline(),
            "\nDeine Verabschiedung: " + c.typed + "\n[1000 ms]\n" + c.reply + "\n");
  EXPECT_EQ(state.contactMade, "ja");
  EXPECT_EQ(state.allyTrust, c.allyTrust);
  EXPECT_EQ(state.integrity, c.integrity);
}

// Printed for an empty farewell whatever the surroundings.
const std::string kSilence =
    "[800 ms]{11/0}Sie scheinen von deinem Schweigen beleidigt zu sein.\n{15/0}[1000 ms]";

// The hidden word counts only when typed exactly: with a trailing blank or a capital first letter
// it is echoed back like any other word. Silence costs ally trust only towards a friendly ship, 5
// points from 90 to 85.
INSTANTIATE_TEST_SUITE_P(
    Words, FarewellTest,
    ::testing::Values(
        FarewellCase{"Ordinary", "Haendler", "Lebt wohl",
                     "Sie erwidern: \n[800 ms]{11/0}Lebt wohl\n{15/0}[1000 ms]", 90, "richtig"},
        FarewellCase{"HiddenWordMarksTheGame", "Haendler", "zuvielgeschummel",
                     "{11/0}Halb so wild. Du kannst ja von vorne anfangen.\n{15/0}[1000 ms]", 90,
                     "falsch"},
        FarewellCase{"HiddenWordWithABlankIsOrdinary", "Haendler", "zuvielgeschummel ",
                     "Sie erwidern: \n[800 ms]{11/0}zuvielgeschummel \n{15/0}[1000 ms]", 90,
                     "richtig"},
        FarewellCase{"HiddenWordInOtherCaseIsOrdinary", "Haendler", "Zuvielgeschummel",
                     "Sie erwidern: \n[800 ms]{11/0}Zuvielgeschummel\n{15/0}[1000 ms]", 90,
                     "richtig"},
        FarewellCase{"SilenceCostsAlliesTrust", "Friedliches Schiff", "", kSilence, 85, "richtig"},
        FarewellCase{"SilenceToATraderCostsNothing", "Haendler", "", kSilence, 90, "richtig"},
        FarewellCase{"SilenceToAnEnemyCostsNothing", "Feindliches Schiff", "", kSilence, 90,
                     "richtig"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ConversationTest, SilenceSaturatesTheTrust) {
  state.surroundings = "Friedliches Schiff";
  // Taking the 5 points for silence from min + 3 would go below the int32 minimum; the trust stops
  // at the minimum instead of wrapping around.
  state.allyTrust = std::numeric_limits<std::int32_t>::min() + 3;
  console.typeLine("");
  step(Place::Farewell);
  EXPECT_EQ(state.allyTrust, std::numeric_limits<std::int32_t>::min());
}

TEST_F(ConversationTest, FarewellInAFightLeavesTheFightStanding) {
  fightingTwoCruisers();
  state.contactMade = "nein";
  // In a fight the farewell returns to the command menu and leaves the fight, the contact flag and
  // both enemies unchanged.
  EXPECT_EQ(step(Place::FarewellInFight), Place::CommandMenu);
  EXPECT_EQ(console.timeline(), "[1000 ms]Sie verabschieden sich ebenfalls.\n");
  EXPECT_EQ(state.inCombat, "ja");
  EXPECT_EQ(state.contactMade, "nein");
  EXPECT_EQ(state.enemyCount, 2);
}

}  // namespace
}  // namespace nerok::testing
