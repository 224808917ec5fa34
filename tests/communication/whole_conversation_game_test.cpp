#include <gtest/gtest.h>

#include "game/game_fixture.h"

namespace nerok::testing {
namespace {

using WholeConversationGameTest = GameTest;

// Counts the times text was shown.
int count(const std::string& out, const std::string& text) {
  int n = 0;
  for (auto at = out.find(text); at != std::string::npos; at = out.find(text, at + 1)) ++n;
  return n;
}

// One scripted game from the start menu: a jump into an uncertain system,
// a contact that turns out to be an enemy, a greeting, a threat that makes
// it attack, a threat in the fight that stops it; then our own attack on it
// and a farewell in that second fight that leaves it standing.
TEST_F(WholeConversationGameTest, FromAnUncertainContactToAFarewellInAFight) {
  // A battleship: hull 500, shield 1600, energy 2000, weapon 300.
  console.press("3").typeLine("Kira").typeLine("Aurora").press("1").typeLine("Tom").press(" ");
  // The jump into an uncertain system: energy 1200.
  console.press("1").typeLine("306");
  random.then(7).then(345).then(23).then(2).then(50).then(2);

  // Talking: 5 % (1140); the contact is an enemy ship.
  console.press("k").press("1");
  random.then(2);
  // A nice greeting with the identity question, then a threat.
  console.press("1").press("1").typeLine("Kira");
  console.press("5").typeLine("JA");
  // They refuse to talk further and attack: one frigate, hull 90.
  random.then(2).then(15).then(50).then(1).then(300).then(100).then(90).then(30);
  random.then(40);  // no evasion

  // Talking in the fight: 5 % (1083); a threat stops the weaker enemy.
  console.press("k").press("1");
  console.press("2").typeLine("JA");
  random.then(50);

  // Attacking it anew, talking once more (1029), and saying goodbye.
  console.press("a");
  random.then(2).then(15).then(50).then(1).then(300).then(100).then(90).then(30);
  random.then(40);
  console.press("k").press("1").press("0");
  console.press("8");  // the command menu, though the fight still stands

  EXPECT_EQ(runUntil(Place::StartMenu, {Place::QuitPrompt}), Place::QuitPrompt);
  EXPECT_TRUE(random.done()) << random.requests().size();
  EXPECT_TRUE(console.scriptDone());

  const std::string out = output();
  EXPECT_NE(out.find("Die Sensoren uebermitteln folgende Daten: unsicher"), std::string::npos);
  EXPECT_NE(out.find("Tom: Wir wissen nicht wer oder was uns antworten wird.\n"),
            std::string::npos);
  EXPECT_NE(out.find("Tom: Es ist ein Feind. Wir wissen nicht wie er reagieren wird."),
            std::string::npos);
  EXPECT_NE(out.find("Sprich weiter.\n{15/0}"), std::string::npos);
  EXPECT_NE(out.find("Sie scheinen wuetend zu sein.\n"), std::string::npos);
  EXPECT_NE(out.find("Sie wollen nichts weiter mit uns zu tun haben.\n\n{12/0}\nAlarmstufe Rot."),
            std::string::npos);
  EXPECT_NE(out.find("Der Gegner erkennt unsere Ueberlegenheit und stoppt den Angriff."),
            std::string::npos);
  EXPECT_NE(out.find("Sie verabschieden sich ebenfalls.\n{15/0}Tom: Was sollen wir"),
            std::string::npos);
  EXPECT_EQ(count(out, "Verbindung aktiv:"), 5);
  EXPECT_EQ(count(out, "Alarmstufe Rot."), 2);
  // Opened from the combat menu, the opening speaks in the fight's colour.
  const auto opening = out.find("Sollen wir wirklich", out.find("Alarmstufe Rot."));
  EXPECT_EQ(out.substr(out.rfind('{', opening), 6), "{12/0}");
  EXPECT_EQ(count(out, "Unsere Energie:  1029\n"), 1);

  EXPECT_EQ(state.energy, 1029);
  EXPECT_EQ(state.claimedName, "Kira");
  EXPECT_EQ(state.surroundings, "Feindliches Schiff");
  EXPECT_EQ(state.systemRoll, 2);
  EXPECT_EQ(state.inCombat, "ja");
  EXPECT_EQ(state.contactMade, "nein");
  EXPECT_EQ(state.enemyFear, 1);
  EXPECT_EQ(state.enemyCount, 1);
}

}  // namespace
}  // namespace nerok::testing
