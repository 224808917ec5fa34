/*
 * Provides the two steps every fight opening shares. soundRedAlert marks the ship as in combat and
 * clears the last fight's outcome. takeStartOfFightValues copies our ship's current values, and
 * the values of the enemy just drawn, into the per-ship fields. It therefore has to run after the
 * enemy is drawn.
 */
#include "game/fight_opening.h"

#include "game/language.h"

namespace nerok {

void soundRedAlert(Game& game) {
  Console& console = game.console();
  GameState& s = game.state();
  console.setColour(colour::kLightRed);
  s.inCombat = "ja";
  console.pause(1000);
  console.newLine();
  console.printLine(tr("Alarmstufe Rot."));
  console.newLine();
  // The outcome is emptied so the earlier fight's result cannot count for this one.
  s.fightOutcome = "";
}

void takeStartOfFightValues(GameState& s) {
  s.fleetShipShield = s.shield;
  s.fleetShipHull = s.hull;
  s.fleetShipEnergy = s.energy;
  s.fleetShipCrew = s.crew;
  s.enemyShipClass = s.enemyClass;
  s.enemyShipCrew = s.enemyCrew;
  s.enemyShipCount = s.enemyCount;
  s.enemyShipEnergy = s.enemyEnergy;
  s.enemyShipShield = s.enemyShield;
  s.enemyShipHull = s.enemyHull;
  s.enemyShipAccuracy = s.enemyAccuracy;
  s.enemyFear = 0;
  s.enemyScanned = "nein";
  s.enemyEvading = "nein";
}

}  // namespace nerok
