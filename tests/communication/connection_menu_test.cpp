/*
 * Drives the connection menu one step at a time and checks which place each key leads to, what the
 * menu prints and when the contact refuses to talk. Outside a fight the full menu of nine options
 * is shown, unless hostility, fight readiness and distrust are all hoch; then the contact refuses
 * and the step returns to the encounter start. In a fight a shorter menu of four options is shown
 * with no refusal check. The last test runs from the communication start to show that a fresh
 * enemy ship is refused before it can be greeted.
 */
#include <gtest/gtest.h>

#include "communication/communication_fixture.h"

namespace nerok::testing {
namespace {

using ConnectionMenuTest = CommunicationTest;

TEST_F(ConnectionMenuTest, FullMenuOutsideAFight) {
  state.contactHostility = Hostility::hoch;
  state.contactFightReadiness = FightReadiness::hoch;
  state.contactDistrust = Distrust::mittel;
  // The menu skips "6" without printing the menu again and reads on until it gets a listed key;
  // the key it takes stays in state.answer.
  console.press("6").press("8");  // there is no "6"
  // Distrust mittel means the levels are not all hoch, so the full menu appears instead of the
  // refusal.
  EXPECT_EQ(step(Place::ConnectionMenu), Place::Hostility);
  EXPECT_EQ(console.timeline(),
            "[1000 ms]\nVerbindung aktiv:\n[1000 ms]\n"
            "1 - Begruessung\n[200 ms]2 - Nettigkeit\n[200 ms]3 - Boshaftigkeit\n[200 ms]"
            "4 - Anfragen\n[200 ms]5 - Drohungen\n[200 ms]7 - Frieden\n[200 ms]"
            "8 - Feindlich\n[200 ms]9 - Auf eigenes Schiff einladen\n[200 ms]"
            "0 - Verabschieden.\n[400 ms]\nWaehle deine Handlung.\n\n");
  EXPECT_EQ(state.answer, "8");
}

TEST_F(ConnectionMenuTest, EachOptionOfTheFullMenuIsAPlace) {
  struct Case {
    const char* key;
    Place next;
  };
  // No levels are set here, so the fixture's defaults must pass the refusal check; each pass
  // queues one key and takes one step from the menu.
  for (const Case& c :
       {Case{"1", Place::Greeting}, Case{"2", Place::Compliment}, Case{"3", Place::Malice},
        Case{"4", Place::RequestMenu}, Case{"5", Place::Threats}, Case{"7", Place::Peace},
        Case{"8", Place::Hostility}, Case{"9", Place::Invitation}, Case{"0", Place::Farewell}}) {
    console.press(c.key);
    EXPECT_EQ(step(Place::ConnectionMenu), c.next) << c.key;
  }
}

TEST_F(ConnectionMenuTest, ShortMenuInAFightWithoutTheRefusal) {
  fightingTwoCruisers();
  // All three levels at their highest refuse only the full menu.
  state.contactHostility = Hostility::hoch;
  state.contactFightReadiness = FightReadiness::hoch;
  state.contactDistrust = Distrust::hoch;
  // "5" is not on the short menu and is skipped; "0" there leads to the farewell used in a fight,
  // not the normal one.
  console.press("5").press("0");
  EXPECT_EQ(step(Place::ConnectionMenu), Place::FarewellInFight);
  EXPECT_EQ(console.timeline(),
            "[1000 ms]\nVerbindung aktiv:\n[1000 ms]\n\n"
            "1 - Begruessung\n[200 ms]2 - Drohungen\n[200 ms]3 - Frieden\n[200 ms]"
            "0 - Verabschieden.\n[400 ms]\nWaehle deine Handlung.\n\n");
  struct Case {
    const char* key;
    Place next;
  };
  // The short menu numbers its options differently: "2" is threats and "3" is peace, where the
  // full menu uses "5" and "7".
  for (const Case& c :
       {Case{"1", Place::Greeting}, Case{"2", Place::Threats}, Case{"3", Place::Peace}}) {
    console.press(c.key);
    EXPECT_EQ(step(Place::ConnectionMenu), c.next) << c.key;
  }
}

TEST_F(ConnectionMenuTest, RefusalCheckBeforeEveryFullMenu) {
  struct Case {
    Hostility hostility;
    FightReadiness fightReadiness;
    Distrust distrust;
    bool refused;
  };
  // Only the first row has all three levels at hoch; lowering any single one of them lets the menu
  // appear.
  for (const Case& c : {Case{Hostility::hoch, FightReadiness::hoch, Distrust::hoch, true},
                        Case{Hostility::mittel, FightReadiness::hoch, Distrust::hoch, false},
                        Case{Hostility::hoch, FightReadiness::mittel, Distrust::hoch, false},
                        Case{Hostility::hoch, FightReadiness::hoch, Distrust::niedrig, false}}) {
    state.contactHostility = c.hostility;
    state.contactFightReadiness = c.fightReadiness;
    state.contactDistrust = c.distrust;
    console.clearTranscript();
    // A refused contact reads no key, so a key is queued only for the rows that reach the menu.
    if (!c.refused) console.press("7");
    EXPECT_EQ(step(Place::ConnectionMenu), c.refused ? Place::EncounterStart : Place::Peace);
    if (c.refused) {
      EXPECT_EQ(console.timeline(),
                "[1000 ms]\nVerbindung aktiv:\n[1000 ms]\n"
                "Sie wollen nichts weiter mit uns zu tun haben.\n\n");
      // A refusal does not count as contact made.
      EXPECT_EQ(state.contactMade, "nein");
    }
  }
}

// A fresh enemy ship met outside a fight is refused before it can be greeted.
TEST_F(ConnectionMenuTest, AFreshEnemyShipRefusesTheFullMenu) {
  state.surroundings = "Feindliches Schiff";
  console.press("1");
  // Stops at whichever place comes first; ending at the encounter start and not the greeting shows
  // that the refusal came first, and the queued "1" is never read.
  EXPECT_EQ(runUntil(Place::CommunicationStart, {Place::EncounterStart, Place::Greeting}),
            Place::EncounterStart);
  EXPECT_EQ(state.energy, 3800);
  EXPECT_EQ(state.contactMade, "nein");
}

}  // namespace
}  // namespace nerok::testing
