#include <gtest/gtest.h>

#include <cstddef>
#include <initializer_list>
#include <string>
#include <vector>

#include "game/game_fixture.h"
#include "game/save_file.h"

namespace nerok::testing {
namespace {

using Draws = std::vector<std::string>;

class WholeTradeGameTest : public GameTest {
 protected:
  // A saved game of the research cruiser out in space, next to a trader:
  // energy 4000, recharge rate 340, weapon strength 200, accuracy 10, crew
  // 200, the starting trust of 90.
  void saveNextToATrader() {
    researchCruiser();
    state.homeSystem = "";
    state.surroundings = "Haendler";
    state.systemRoll = 6;
    state.inCombat = "nein";
    state.allyTrust = 90;
    ASSERT_TRUE(replaceFile(game.savePath(), encodeSaveFile(state)));
    state = GameState{};
  }

  // A hyperspace jump from the command menu: 7 + 345 - 23 * 2 = 306 typed,
  // no fall out of hyperspace, and the arrival roll given.
  void jumpTo(std::int32_t systemRoll) {
    console.press("1").typeLine("306");
    random.then(7).then(345).then(23).then(2).then(50).then(systemRoll);
  }

  // Runs the scripted stage from start until the next turn start (or the
  // end of the program) and checks that it used up its keys and draws.
  Place runStage(Place start, std::initializer_list<Place> stops) {
    const Place reached = runUntil(start, stops);
    EXPECT_TRUE(console.scriptDone());
    EXPECT_TRUE(random.done());
    return reached;
  }

  // What the last stage showed; the next stage starts with a clear transcript.
  std::string stageOutput() {
    std::string out = output();
    console.clearTranscript();
    return out;
  }

  // The ranges drawn since the last call.
  Draws newDraws() {
    const Draws& all = random.requests();
    Draws fresh(all.begin() + static_cast<std::ptrdiff_t>(seen_), all.end());
    seen_ = all.size();
    return fresh;
  }

  static bool shows(const std::string& out, const std::string& text) {
    return out.find(text) != std::string::npos;
  }

  static int count(const std::string& out, const std::string& text) {
    int n = 0;
    for (auto at = out.find(text); at != std::string::npos; at = out.find(text, at + 1)) ++n;
    return n;
  }

  // The draws of a jump: the four terms, the fall-out roll, the arrival roll.
  const Draws jumpDraws{"1..10", "100..999", "10..99", "1..2", "1..100", "1..10"};

 private:
  std::size_t seen_ = 0;
};

// From a saved game next to a trader: people taken aboard twice and weapons
// bought for energy in one conversation; a jump to a friendly ship that gets
// a gift and an honest invitation; a jump to an enemy ship that is attacked,
// talked to and paid off; and a save that holds what all of it changed.
TEST_F(WholeTradeGameTest, TradeGiftVisitAndPeaceEndInTheSaveFile) {
  saveNextToATrader();

  // --- The trader. Opening: 4000 - 5 % = 3800. Each trade request is
  // "4 - Anfragen", "1 - Handeln". People come at 10 energy each and leave
  // the trade open: 30 (3500 left), then 20 (3300 left), crew 200 -> 250.
  // The weapons for 1445: gain 2 * 1445 / 340 = 8.5, a tie that rounds to
  // the even 8; loss 8 / 3 = 2.67 -> 3 accuracy; 3300 - 1445 = 1855. The
  // draw 6 is the first that lets the conversion succeed. After it, the
  // trade is used up.
  console.press("0");  // the saved game
  console.press("k").press("1");
  console.press("4").press("1").press("5").typeLine("30");
  console.press("4").press("1").press("5").typeLine("20");
  console.press("4").press("1").press("1").typeLine("1445").typeLine("JA");
  random.then(6);
  console.press("4").press("1");
  console.press("0").typeLine("Auf bald");

  EXPECT_EQ(runStage(Place::StartMenu, {Place::TurnStart}), Place::TurnStart);
  EXPECT_EQ(newDraws(), Draws{"1..100"});
  std::string out = stageOutput();
  EXPECT_TRUE(shows(out, "Spielstand wurde erfolgreich geladen."));
  EXPECT_TRUE(shows(out,
                    "Tom: Es ist ein Handelsschiff. Vielleicht koennen wir einen Handel "
                    "anfragen.\n"));
  EXPECT_EQ(count(out, "{11/0}Natuerlich.\n"), 3);
  EXPECT_EQ(count(out, "Was koennen wir euch anbieten?"), 3);
  EXPECT_TRUE(shows(out, "Unsere Energie:  3800\nUnsere Aufladerate:  340\n"));
  EXPECT_TRUE(shows(out, "Unsere Energie:  3500\nUnsere Aufladerate:  340\n"));
  EXPECT_EQ(count(out, "{11/0}Transfer erfolgreich.\n"), 2);
  EXPECT_TRUE(shows(out,
                    "Unsere Energie:  3300\nUnsere Aufladerate:  340\n"
                    "Unsere Waffenstaerke:  200\n"));
  EXPECT_TRUE(shows(out, "{11/0}Dafuer koennen wir dir um  8 verstaerkte Waffen anbieten.\n"));
  EXPECT_TRUE(shows(out, "{11/0}Allerdings verlierst du dabei etwas Genauigkeit. ( 3 )\n"));
  EXPECT_TRUE(shows(out, "{11/0}Umbau erfolgreich.\n"));
  EXPECT_FALSE(shows(out, "Umbau fehlgeschlagen."));
  const auto refusal = out.find("{11/0}Wir koennen keine Ressourcen mehr eruebrigen.\n");
  ASSERT_NE(refusal, std::string::npos);
  EXPECT_GT(refusal, out.find("Umbau erfolgreich."));
  EXPECT_TRUE(shows(out, "Sie erwidern: \n{11/0}Auf bald\n"));
  EXPECT_EQ(state.energy, 1855);
  EXPECT_EQ(state.crew, 250);
  EXPECT_EQ(state.weaponStrength, 208);
  EXPECT_EQ(state.accuracy, 7);
  EXPECT_EQ(state.hull, 1000);
  EXPECT_EQ(state.allyTrust, 90);
  EXPECT_TRUE(state.tradeDone);
  EXPECT_EQ(state.contactMade, "ja");

  // --- The friendly ship. The turn start: 1855 + 340 = 2195; the jump
  // leaves 60 %: 2195 - 878 = 1317; the opening 1317 - 65.85 = 1251. The
  // trust roll 90 is just within the trust of 90. The gift: the five-percent
  // mark of 1251 is 62.55 -> 63, so 63 earns the thanks and one point of
  // trust; the eight-percent mark (100) is not reached, and a friend's
  // hostility is none anyway. 1251 - 63 = 1188. The invitation: a contact
  // without hostility comes, and nobody betrays us without it, so no draw.
  // The key that ends the visit's wait is one the menu would take ("8 -
  // Feindlich"): it is the visit's, and the menu that follows drops it.
  random.then(100);  // the turn start after the farewell: nobody finds us
  jumpTo(5);
  console.press("k");
  random.then(90);
  console.press("1");
  console.press("4").press("3").typeLine("63");
  console.press("9").press("1").press("8");
  console.press("0").typeLine("Bis bald");

  EXPECT_EQ(runStage(Place::TurnStart, {Place::TurnStart}), Place::TurnStart);
  Draws friendDraws{"1..100"};  // the turn start
  friendDraws.insert(friendDraws.end(), jumpDraws.begin(), jumpDraws.end());
  friendDraws.push_back("1..100");  // the trust roll
  EXPECT_EQ(newDraws(), friendDraws);
  out = stageOutput();
  EXPECT_TRUE(shows(out, "Die Sensoren uebermitteln folgende Daten: Friedliches Schiff"));
  EXPECT_TRUE(shows(out, "Tom: Es scheint ein freundliches Schiff zu sein.\n"));
  EXPECT_TRUE(shows(out, "Bestaetigt.\n\n{11/0}Danke sehr, Freund.\n"));
  EXPECT_FALSE(shows(out, "bes\xE4nftigt"));
  EXPECT_TRUE(shows(out, "{11/0}Gut, wir kommen an Bord.\n"));
  EXPECT_TRUE(shows(out, "Tom: Sie kommen gleich an Bord.\n.\n.\nTom: Sie haben angedockt.\n"));
  EXPECT_FALSE(shows(out, "Sie versuchen das Schiff zu entern."));
  EXPECT_TRUE(shows(out,
                    "\nDie andere Crew tauscht sich mit der unseren aus und wir haben eine "
                    "schoene gemeinsame Zeit.\nSie gehen gut gelaunt zurueck auf ihr Schiff.\n"
                    "(Druecke eine Taste um fortzufahren)\n"));
  EXPECT_FALSE(shows(out, "Sei nicht gemein."));
  EXPECT_EQ(state.energy, 1188);
  EXPECT_EQ(state.allyTrust, 91);
  EXPECT_EQ(state.contactHostility, Hostility::keine);
  EXPECT_EQ(state.crew, 250);
  EXPECT_EQ(state.surroundings, "Friedliches Schiff");

  // --- The enemy ship. The turn start: 1188 + 340 = 1528; the jump leaves
  // 1528 - 611.2 = 916.8 -> 917. The attack meets one cruiser with energy
  // 600, which cannot evade with no fear. Talking in the fight costs 5 %:
  // 917 - 45.85 = 871. Peace for 200 from the stores: exactly a third of
  // the enemy's energy satisfies it; 671 are left and the enemy ship holds
  // 800. The fight is over and the full menu opens; a farewell ends it.
  random.then(100);  // the turn start: nobody finds us
  jumpTo(7);
  console.press("a");
  random.then(2).then(150).then(120).then(1).then(600).then(300).then(500).then(20);
  random.then(40);  // no evasion
  console.press("k").press("1");
  console.press("3").press("1").typeLine("200");
  console.press("0").typeLine("Friede");

  EXPECT_EQ(runStage(Place::TurnStart, {Place::TurnStart}), Place::TurnStart);
  Draws fightDraws{"1..100"};  // the turn start
  fightDraws.insert(fightDraws.end(), jumpDraws.begin(), jumpDraws.end());
  for (const char* range : {"1..2", "1..200", "80..200", "1..2", "200..1000", "100..800",
                            "100..1000", "10..30", "1..40"})
    fightDraws.push_back(range);  // the formation, then the evasion roll
  EXPECT_EQ(newDraws(), fightDraws);
  out = stageOutput();
  EXPECT_TRUE(shows(out, "\nA - Feind angreifen.\n"));
  EXPECT_TRUE(shows(out, "Alarmstufe Rot."));
  EXPECT_TRUE(shows(out, "Schiffsklasse: Kreuzer\n"));
  EXPECT_TRUE(shows(out,
                    "Tom: Wir wissen nicht wie der Feind reagieren wird. Er koennte uns "
                    "ueberraschend angreifen.\n"));
  EXPECT_TRUE(shows(out, "3 - Frieden\n0 - Verabschieden.\n"));
  EXPECT_TRUE(shows(out,
                    "Der Gegner meint, dass er sich nur befrieden laesst, wenn wir ihm "
                    "Energie uebertragen.\n"));
  EXPECT_TRUE(shows(out, "Unsere Energie:  871\nWieviel Energie?"));
  EXPECT_FALSE(shows(out, "Soviel steht uns nicht zur Verfuegung."));
  EXPECT_FALSE(shows(out, "Der Gegner ist unzufrieden"));
  // Satisfied, the enemy talks on, now in the full menu.
  const auto satisfied = out.find(
      "Der Gegner scheint zufrieden mit der Menge zu sein.\n"
      "Er laesst sich auf ein Gespraech mit uns ein.\n\nVerbindung aktiv:\n\n1 - Begruessung\n"
      "2 - Nettigkeit\n");
  EXPECT_NE(satisfied, std::string::npos);
  EXPECT_TRUE(shows(out, "Sie erwidern: \n{11/0}Friede\n"));
  EXPECT_EQ(state.energy, 671);
  EXPECT_EQ(state.enemyEnergy, 800);
  EXPECT_EQ(state.inCombat, "nein");
  EXPECT_EQ(state.contactHostility, Hostility::mittel);
  EXPECT_EQ(state.contactDistrust, Distrust::mittel);
  EXPECT_EQ(state.contactMade, "ja");
  EXPECT_EQ(state.surroundings, "Feindliches Schiff");

  // --- Sleeping: the turn start brings 671 + 340 = 1011; the game is saved
  // and ended.
  random.then(100);  // the turn start
  console.press("9").press("1");
  EXPECT_EQ(runStage(Place::TurnStart, {}), Place::Exit);
  EXPECT_EQ(newDraws(), Draws{"1..100"});
  out = stageOutput();
  EXPECT_TRUE(shows(out, "Unsere Energie:  1011\nUnsere Umgebung: Feindliches Schiff\n"));
  EXPECT_TRUE(shows(out, "{10/0}Spiel wurde gespeichert."));
  EXPECT_TRUE(shows(out, "Du hast das Spiel beendet."));

  // The file holds every change of the trade, the gift and the peace; the
  // enemy formation stays with the game, the paid energy included.
  const std::string file = readFile(game.savePath()).value();
  GameState saved;
  decodeSaveFile(file, saved);
  EXPECT_EQ(saved.energy, 1011);
  EXPECT_EQ(saved.weaponStrength, 208);
  EXPECT_EQ(saved.accuracy, 7);
  EXPECT_EQ(saved.crew, 250);
  EXPECT_EQ(saved.hull, 1000);
  EXPECT_EQ(saved.rechargeRate, 340);
  EXPECT_EQ(saved.allyTrust, 91);
  EXPECT_EQ(saved.inCombat, "nein");
  EXPECT_EQ(saved.surroundings, "Feindliches Schiff");
  EXPECT_EQ(saved.systemRoll, 7);
  EXPECT_EQ(saved.enemyClass, "Kreuzer");
  EXPECT_EQ(saved.enemyEnergy, 800);
  EXPECT_EQ(saved.enemyShipEnergy, 600);
  EXPECT_EQ(saved.integrity, "richtig");
  EXPECT_EQ(saved.threatLevel, 0);
  // Three of the lines as they stand in the file.
  std::vector<std::string> lines;
  for (std::size_t at = 0, end; (end = file.find("\r\n", at)) != std::string::npos; at = end + 2)
    lines.push_back(file.substr(at, end - at));
  ASSERT_EQ(lines.size(), 49u);
  EXPECT_EQ(lines[12 - 1], "91");        // allyTrust
  EXPECT_EQ(lines[22 - 1], "\"nein\"");  // inCombat
  EXPECT_EQ(lines[30 - 1], "1011");      // energy
}

}  // namespace
}  // namespace nerok::testing
