/*
 * Drives the final battle through the GameTest fixture: each test seeds the game state, queues
 * keys on the scripted console and draws on the scripted random source, steps from one Place to
 * the next, and then checks the Place reached, the state and the console's timeline. The timeline
 * records each pause as its bracketed length, so an exact text match also pins down every wait.
 * SetUp builds a fight against one Vernichter with final-battle mode on, and tests that need the
 * ordinary path switch it off first. Queued draws are used in order, and random.done() confirms
 * that none was left over.
 */
#include <gtest/gtest.h>

#include <limits>

#include "game/game_fixture.h"
#include "game/save_file.h"

namespace nerok::testing {
namespace {

// The research cruiser against the Vernichter, the final battle under way.
class FinalBattleTest : public GameTest {
 protected:
  // Sets both the current enemy values and their Ship counterparts. The enemy-phase test later
  // works from enemyShipEnergy 2000 when the Vernichter recovers.
  void SetUp() override {
    fightingTwoCruisers();
    game.setFinalBattle(true);
    state.enemyClass = state.enemyShipClass = "Vernichter";
    state.enemyCount = state.enemyShipCount = 1;
    state.enemyWeapon = 400;
    state.enemyAccuracy = 30;
    state.enemyHull = state.enemyShipHull = 1200;
    state.enemyShield = state.enemyShipShield = 1500;
    state.enemyEnergy = state.enemyShipEnergy = 2000;
    state.enemyCrew = state.enemyShipCrew = 400;
  }

  // What the menu printed after its own lines.
  std::string afterMenu() {
    // Assumes the menu's closing line is in the timeline. Everything after its blank line is what
    // the chosen order printed.
    const std::string t = console.timeline();
    const std::string end = "Waehle deine Handlung.\n\n";
    return t.substr(t.find(end) + end.size());
  }
};

TEST_F(FinalBattleTest, ArrivalAndOpeningDrawTheVernichterFromOurFleet) {
  struct Case {
    std::int32_t fleet;
    std::int32_t weaponDraw, shieldDraw;
    std::int32_t weapon, shield;
  };
  // Weapon comes out as 350 per fleet ship plus the first draw, and shield as 1000 per ship plus
  // the fourth: fleet 3 with draws 150 and 1000 gives 1200 and 4000. The last case, kMax / 300
  // ships, would overflow both products, so both are expected to saturate at kMax.
  constexpr std::int32_t kMax = std::numeric_limits<std::int32_t>::max();
  for (const Case& c :
       {Case{1, 0, 0, 350, 1000}, Case{1, 150, 1000, 500, 2000}, Case{3, 0, 0, 1050, 3000},
        Case{3, 150, 1000, 1200, 4000}, Case{kMax / 300, 150, 1000, kMax, kMax}}) {
    state.fleetSize = c.fleet;
    // These are stale values from an earlier fight that the opening must reset, as the checks from
    // inCombat down show.
    state.enemyFear = 7;
    state.enemyScanned = "ja";
    state.enemyEvading = "ja";
    state.fightOutcome = "nein";
    state.inCombat = "nein";
    // The opening switches final-battle mode on itself, so it is cleared first to prove that.
    game.setFinalBattle(false);
    console.clearTranscript();
    // Draws are queued in the order the opening requests them: weapon, crew, energy, shield, hull,
    // accuracy. Crew, energy, hull and accuracy are taken unchanged.
    random.then(c.weaponDraw).then(333).then(1234).then(c.shieldDraw).then(1111).then(22);
    EXPECT_EQ(step(Place::FinalBattleOpening), Place::FinalRoundStart);
    EXPECT_TRUE(random.done());
    // Weapon, crew, energy, shield, hull and accuracy, in this order.
    const std::vector<std::string> ranges = {"0..150",  "300..500",   "1000..4000",
                                             "0..1000", "1000..1500", "10..40"};
    // Requests are not cleared between passes, so only the last six belong to this case.
    EXPECT_EQ(std::vector<std::string>(random.requests().end() - 6, random.requests().end()),
              ranges);
    EXPECT_TRUE(game.finalBattle());
    EXPECT_EQ(state.enemyWeapon, c.weapon);
    EXPECT_EQ(state.enemyShield, c.shield);
    EXPECT_EQ(state.enemyClass, "Vernichter");
    EXPECT_EQ(state.enemyCount, 1);
    EXPECT_EQ(state.enemyCrew, 333);
    EXPECT_EQ(state.enemyEnergy, 1234);
    EXPECT_EQ(state.enemyHull, 1111);
    EXPECT_EQ(state.enemyAccuracy, 22);
    EXPECT_EQ(state.inCombat, "ja");
    EXPECT_EQ(state.fightOutcome, "");
    EXPECT_EQ(state.enemyFear, 0);
    EXPECT_EQ(state.enemyScanned, "nein");
    EXPECT_EQ(state.enemyEvading, "nein");
    // The refill values are the Vernichter's, the fleet snapshot ours.
    EXPECT_EQ(state.enemyShipClass, "Vernichter");
    EXPECT_EQ(state.enemyShipShield, c.shield);
    EXPECT_EQ(state.enemyShipHull, 1111);
    EXPECT_EQ(state.enemyShipCount, 1);
    // The fleet snapshot copies our current ship, and the comfort-line test later restores the
    // hull from it.
    EXPECT_EQ(state.fleetShipHull, state.hull);
    EXPECT_EQ(state.fleetShipCrew, state.crew);
  }
  // Only the last case's output remains, because each pass cleared the transcript. Eight 800 ms
  // dots come before the jump message.
  const std::string dots = "[800 ms].\n";
  std::string dotRun;
  for (int i = 0; i < 8; ++i) dotRun += dots;
  EXPECT_EQ(console.timeline(),
            dotRun +
                "[800 ms]Sprung abgeschlossen.\n[1000 ms]{15/0}\n\n"
                "Tom: Dieses Ding ist gewaltig.\n[2000 ms]"
                "Tom: Es ist ein feindliches Schiff....\n[2000 ms]"
                "Tom: ....aber wesentlich groesser als alle bisherigen.\n[1000 ms]"
                ".\n[1000 ms].\n[1000 ms].\n[1000 ms].\n[1000 ms]"
                "Tom: Es greift uns an!\n[1000 ms]\n"
                "{12/0}[1000 ms]\nAlarmstufe Rot.\n\n");
}

TEST_F(FinalBattleTest, RefusedOrdersCostNothingAndShowTheMenuAgain) {
  struct Case {
    const char* key;
    std::string lines;
  };
  for (const Case& c : {
           Case{"k", "Tom: Sie blockieren alle Signale.\n[1000 ms]"},
           Case{"7", "[1000 ms]\nIst es dafuer nicht etwas zu spaet?\n\n[1000 ms]"},
           Case{"8",
                "Tom: Sie senden Stoerwellen aus, die unseren Antrieb einschraenken.\n[1000 ms]"
                "Tom: Wir koennen nicht fliehen, Captain Kira.\n[1000 ms]"},
       }) {
    console.clearTranscript();
    const GameState before = state;
    // The upper-case K is skipped, so state.answer holding the lower-case key shows which key was
    // taken.
    console.press("K").press(c.key);  // only the lower-case letter is an order
    EXPECT_EQ(step(Place::FinalCombatMenu), Place::FinalCombatMenu) << c.key;
    EXPECT_EQ(afterMenu(), c.lines);
    // The request log is never cleared in this loop, so an empty log means no case drew at all.
    EXPECT_TRUE(random.requests().empty());
    EXPECT_EQ(state.energy, before.energy);
    EXPECT_EQ(state.enemyEnergy, before.enemyEnergy);
    EXPECT_EQ(state.answer, c.key);
  }
}

TEST_F(FinalBattleTest, MenuIsTheFightsMenuAndFreesTheShieldsEveryRound) {
  state.shieldsCharged = "ja";
  console.press("5");
  EXPECT_EQ(step(Place::FinalCombatMenu), Place::StatusScanMenu);
  // Entering the menu frees charged shields, so the flag reads nein after one pass.
  EXPECT_EQ(state.shieldsCharged, "nein");
  const std::string fightMenu = console.transcript();
  console.clearTranscript();
  // With final mode off, the ordinary CombatMenu is stepped with the same key, and its transcript
  // must match the final menu's word for word.
  game.setFinalBattle(false);
  console.press("5");
  step(Place::CombatMenu);
  EXPECT_EQ(console.transcript(), fightMenu);
}

TEST_F(FinalBattleTest, TheFightsWayBackLeadsToTheFinalPlaces) {
  // A boarding called off at the party size goes to the enemy phase, which in
  // the final battle is the Vernichter's; a cancelled one to its menu.
  console.press("6").typeLine("JA").typeLine("0");
  random.then(1);  // docked
  // Both enemy phases are listed as stops, so a route that went the ordinary way ends the run
  // there and shows up as the wrong result.
  EXPECT_EQ(runUntil(Place::FinalCombatMenu, {Place::FinalEnemyPhase, Place::EnemyPhase}),
            Place::FinalEnemyPhase);
  console.press("6").typeLine("nein");
  EXPECT_EQ(runUntil(Place::FinalCombatMenu,
                     {Place::FinalCombatMenu, Place::CombatMenu, Place::EnemyPhase}),
            Place::FinalCombatMenu);
  // While final-battle mode is on, route() maps the ordinary round start to the final one.
  EXPECT_EQ(game.route(Place::CombatRoundStart), Place::FinalRoundStart);
}

// The Vernichter's attack in every case: it has words of its own and takes
// no flight roll, however afraid it is.
TEST_F(FinalBattleTest, EnemyPhaseSpeaksTheVernichtersLines) {
  struct Case {
    const char* name;
    std::int32_t energy, hitDraw;
    std::string lines;
  };
  const std::string fires = "Der Vernichter greift an.\n[400 ms].\n[400 ms].\n[400 ms]";
  for (const Case& c : {
           Case{"hit", 2000, 30,
                "[1000 ms]" + fires +
                    "[1000 ms]Die Waffen des Vernichters haben uns getroffen.\n[400 ms]\n"
                    "Tom: Wir haben Schaden in Hoehe von  400 erlitten.\n\n[1000 ms]"},
           Case{"miss", 2000, 31, fires + "[1000 ms]Der Vernichter hat uns verfehlt.\n\n[1000 ms]"},
           Case{"holdsFireAfterAWonRoll", 399, 30,
                "[1000 ms]Der Vernichter setzt einen Angriff aus und staerkt sich.\n\n[1000 ms]"},
           Case{"holdsFireAfterALostRoll", 399, 31,
                "[1000 ms]Der Vernichter setzt seinen Angriff aus.\n\n[1000 ms]"},
       }) {
    // Restores the Vernichter's stats for each pass, so every case starts from weapon 400,
    // accuracy 30 and shield 1500.
    SetUp();
    state.enemyEnergy = c.energy;
    // Fear is high and only one draw is queued, so random.done() after the step shows the
    // Vernichter took no flight roll.
    state.enemyFear = 100;
    console.clearTranscript();
    // With accuracy 30, a draw of 30 hits and 31 misses. At energy 399, one short of the weapon's
    // 400, the same draw only picks which holding line is shown.
    random.then(c.hitDraw);
    EXPECT_EQ(step(Place::FinalEnemyPhase), Place::FinalRoundStart) << c.name;
    EXPECT_TRUE(random.done()) << c.name;
    std::string t = console.timeline();
    if (t.rfind("{12/0}", 0) == 0) t.erase(0, 6);  // unless the fight colour was on already
    EXPECT_EQ(t, "[400 ms]\n[400 ms]\n" + c.lines) << c.name;
    EXPECT_EQ(state.contactMade, "nein");
  }
  // Holding its fire, it recovers as any enemy does: 120 % of 2000 energy,
  // and half of that onto its shield.
  EXPECT_EQ(state.enemyEnergy, 2400);
  // The shield starts at SetUp's 1500, so 1500 + 2400 / 2 = 2700.
  EXPECT_EQ(state.enemyShield, 2700);
}

TEST_F(FinalBattleTest, ComfortLineOnlyWhileAnotherShipIsLeft) {
  // Shield 0 and hull 100 against a 400-strength hit, and draw 1 is within accuracy 30, so the
  // ship is destroyed.
  state.shield = 0;
  state.hull = 100;
  state.fleetSize = 2;
  random.then(1);
  EXPECT_EQ(step(Place::FinalEnemyPhase), Place::FinalRoundStart);
  EXPECT_NE(console.timeline().find("Unser Schiff wurde zerstoert.\n\n[400 ms]"
                                    "Zum Glueck haben wir noch ein Schiff uebrig.\n\n[1000 ms]"),
            std::string::npos);
  // One ship is given up and the next one takes the snapshot hull, while the battle goes on.
  EXPECT_EQ(state.fleetSize, 1);
  EXPECT_EQ(state.hull, state.fleetShipHull);
  EXPECT_TRUE(game.finalBattle());

  // The last ship lost: no comfort, the game is lost and the battle over.
  console.clearTranscript();
  state.shield = 0;
  state.hull = 100;
  random.then(1);
  console.press(" ");
  // With no ship left, the phase leads to FinalPause instead of a new round.
  EXPECT_EQ(step(Place::FinalEnemyPhase), Place::FinalPause);
  EXPECT_EQ(console.transcript().find("Zum Glueck"), std::string::npos);
  EXPECT_NE(console.transcript().find("Unser Schiff wurde zerstoert.\n\n\nDu hast verloren."),
            std::string::npos);
  EXPECT_FALSE(game.finalBattle());
}

TEST_F(FinalBattleTest, ShootingTheVernichterDownWinsTheBattle) {
  // No shield and 150 hull, so a single hit of 200 is enough.
  state.enemyShield = 0;
  state.enemyHull = 150;
  state.allyTrust = 90;
  console.press("1");
  random.then(1);  // hit: 200
  EXPECT_EQ(runUntil(Place::FinalCombatMenu, {Place::Victory, Place::FightEnd}), Place::Victory);
  EXPECT_TRUE(random.done());  // no flight roll before the victory either
  const std::string t = console.timeline();
  EXPECT_EQ(
      t.substr(t.find("verursacht.")),
      "verursacht.\n\n{12/0}[400 ms]\n[400 ms]\n[1000 ms]\nDer Vernichter wurde besiegt.\n\n");
  EXPECT_EQ(state.fightOutcome, "ja");
  EXPECT_EQ(state.surroundings, "sicher");
  // The win adds one point of allyTrust: 90 becomes 91.
  EXPECT_EQ(state.allyTrust, 91);
  EXPECT_EQ(state.enemyCount, 0);
}

TEST_F(FinalBattleTest, StormingTheBridgeWinsAtOnceAndTheVernichterJoinsTheFleet) {
  state.crew = 1000;
  state.enemyCrew = 400;
  console.press("6").typeLine("JA").typeLine("800").press("3");
  random.then(1);    // docked
  random.then(50);   // the decks hold
  random.then(100);  // 800 / (400 * 2): sure to succeed
  EXPECT_EQ(runUntil(Place::FinalCombatMenu, {Place::Victory, Place::FightEnd}), Place::Victory);
  EXPECT_TRUE(random.done());
  // The captured Vernichter becomes a second fleet ship, and the battle is won without its hull
  // being shot down.
  EXPECT_EQ(state.fleetSize, 2);
  EXPECT_EQ(state.enemyHull, 1200);  // whatever its hull
  EXPECT_NE(output().find("Geschafft. Das Schiff gehoert uns."), std::string::npos);
  EXPECT_NE(output().find("Der Vernichter wurde besiegt."), std::string::npos);
}

// The final battle cannot be saved; a save file that names the Vernichter
// as the enemy is an ordinary fight when it is continued.
TEST_F(FinalBattleTest, SavedVernichterLoadsAsAnOrdinaryFight) {
  // encodeSaveFile takes only the GameState, so the save names the Vernichter as the enemy but
  // carries nothing of the final-battle mode, which is off here as it would be after a restart.
  game.setFinalBattle(false);
  ASSERT_TRUE(replaceFile(game.savePath(), encodeSaveFile(state)));
  state = GameState{};
  random.then(40);  // the ordinary round's evasion roll
  // The final menu is listed as a stop too, so landing there would end the run with the wrong
  // result.
  EXPECT_EQ(runUntil(Place::Load, {Place::CombatMenu, Place::FinalCombatMenu}), Place::CombatMenu);
  EXPECT_FALSE(game.finalBattle());
  EXPECT_EQ(state.enemyClass, "Vernichter");
  EXPECT_TRUE(random.done());
}

}  // namespace
}  // namespace nerok::testing
