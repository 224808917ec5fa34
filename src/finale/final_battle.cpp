#include "finale/final_battle.h"

#include "game/fight_opening.h"
#include "game/language.h"
#include "game/numbers.h"
#include "game/pacing.h"

namespace nerok {
namespace {

// Every ship of our fleet, our own included, makes the Vernichter stronger.
constexpr std::int32_t kWeaponPerShip = 350;
constexpr std::int32_t kShieldPerShip = 1000;

void arrival(Console& console, const std::string& officer) {
  dotLines(console, 8, 800);
  console.pause(800);
  console.printLine(tr("Sprung abgeschlossen."));
  console.pause(1000);
  console.setColour(colour::kBrightWhite);
  emptyLines(console, 2);
  console.printLine(officer + tr(": Dieses Ding ist gewaltig."));
  console.pause(2000);
  console.printLine(officer + tr(": Es ist ein feindliches Schiff...."));
  console.pause(2000);
  console.printLine(officer + tr(": ....aber wesentlich groesser als alle bisherigen."));
  console.pause(1000);
  for (int i = 0; i < 4; ++i) {
    console.printLine(".");
    console.pause(1000);
  }
  console.printLine(officer + tr(": Es greift uns an!"));
  console.pause(1000);
  console.newLine();
}

// The Vernichter, drawn in this order.
void drawVernichter(Game& game) {
  GameState& s = game.state();
  Random& random = game.random();
  s.enemyCount = 1;
  s.enemyWeapon = addSat(mulSat(s.fleetSize, kWeaponPerShip), random.uniform(0, 150));
  // TRANSLATORS: the name of the final enemy.
  s.enemyClass = N_("Vernichter");
  s.enemyCrew = random.uniform(300, 500);
  s.enemyEnergy = random.uniform(1000, 4000);
  s.enemyShield = addSat(mulSat(s.fleetSize, kShieldPerShip), random.uniform(0, 1000));
  s.enemyHull = random.uniform(1000, 1500);
  s.enemyAccuracy = random.uniform(10, 40);
}

}  // namespace

Place finalBattleOpening(Game& game) {
  arrival(game.console(), game.state().officerName);
  soundRedAlert(game);
  drawVernichter(game);
  takeStartOfFightValues(game.state());
  // From here until the victory or the defeat, the fight runs on the final
  // battle's own places.
  game.setFinalBattle(true);
  return Place::FinalRoundStart;
}

}  // namespace nerok
