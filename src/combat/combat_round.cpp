#include "combat/combat_round.h"

#include <string_view>

#include "console/line_fields.h"
#include "game/language.h"
#include "game/numbers.h"
#include "game/pacing.h"

namespace nerok {
namespace {

void sensorDisplay(Game& game) {
  Console& console = game.console();
  const GameState& s = game.state();
  if (s.enemyScanned == "ja") {
    console.newLine();
    console.pause(400);
    console.pause(400);
    console.pause(400);
    console.printLine(tr("Feind:"));
    console.pause(800);
    console.printLine(tr("Schiffsklasse: ") + tr(s.enemyClass));
    console.pause(200);
    console.printLine(tr("Anzahl der feindlichen Schiffe: "), s.enemyCount);
    console.pause(200);
    console.printLine(tr("Huelle: "), s.enemyHull);
    console.pause(200);
    console.printLine(tr("Schild: "), s.enemyShield);
    console.pause(200);
    console.printLine(tr("Energie: "), s.enemyEnergy);
    console.pause(200);
    console.printLine(tr("Mannschaftsstaerke: "), s.enemyCrew);
    console.pause(200);
    console.printLine(tr("Waffenstaerke: "), s.enemyWeapon);
    console.pause(200);
    console.printLine(tr("Zielgenauigkeit: "), s.enemyAccuracy);
    return;
  }
  console.newLine();
  console.printLine(s.officerName + tr(": Mit unseren Sensoren konnten wir folgendes ermitteln:"));
  console.pause(800);
  console.newLine();
  console.printLine(tr("Schiffsklasse: ") + tr(s.enemyClass));
  console.pause(200);
  console.printLine(tr("Anzahl der feindlichen Schiffe: "), s.enemyCount);
  console.pause(200);
  console.printLine(tr("Schild: "), s.enemyShield);
  console.pause(200);
  console.printLine(tr("Huelle: "), s.enemyHull);
}

// Half the recharge rate, gained while the ship manoeuvres or waits.
void gainHalfRecharge(GameState& s) { s.energy = roundStore(s.energy + s.rechargeRate / 2.0); }

void confirmed(Console& console) {
  console.printLine(tr("Bestaetigt."));
  console.pause(400);
  console.newLine();
}

Place attack(Game& game) {
  Console& console = game.console();
  GameState& s = game.state();
  if (s.weaponStrength > s.energy) {
    console.newLine();
    console.printLine(tr("Unsere Energie reicht dafuer nicht aus."));
    console.newLine();
    console.pause(1000);
    return Place::CombatRoundStart;
  }
  console.newLine();
  console.printLine(tr("Bestaetigt."));
  console.pause(1000);
  console.newLine();
  console.printLine(tr("Wir feuern."));
  dotLines(console, 2, 400);
  console.pause(400);
  s.energy = subSat(s.energy, s.weaponStrength);
  // A turret aims by itself; without one the ship turns to aim. Only a
  // fitted turret (1) counts as one.
  s.hitChance = addSat(s.accuracy, s.turret == 1 ? 50 : s.agility);
  if (s.hitChance > 99) s.hitChance = 99;
  if (s.enemyEvading == "ja") {
    console.printLine(tr("Sie sind uns ausgewichen."));
    console.newLine();
    return Place::EnemyPhase;
  }
  s.shotHit = game.random().uniform(1, 100) <= s.hitChance ? "ja" : "nein";
  if (s.shotHit != "ja") {
    console.printLine(tr("Wir haben das Ziel verfehlt."));
    console.newLine();
    return Place::EnemyPhase;
  }
  s.enemyFear = addSat(s.enemyFear, 1);
  // The hit counts only while the energy left would pay for another shot.
  if (s.weaponStrength > s.energy) {
    console.printLine(tr("Ziel verfehlt."));
    return Place::EnemyPhase;
  }
  // Every ship of our fleet fires with our weapon strength.
  const std::int32_t total = mulSat(s.fleetSize, s.weaponStrength);
  if (s.enemyShield >= total) {
    s.enemyShield = subSat(s.enemyShield, total);
  } else if (s.enemyShield > 0) {
    s.damage = total - s.enemyShield;
    s.enemyShield = 0;
    s.enemyHull = subSat(s.enemyHull, s.damage);
  } else {
    s.enemyHull = subSat(s.enemyHull, total);
    s.enemyCrew = percentOff(s.enemyCrew, 10);
  }
  console.printLine(fill(tr("Wir haben sie getroffen und einen Schaden von {damage} verursacht."),
                         {{"damage", signColumn(total)}}));
  console.newLine();
  return Place::EnemyPhase;
}

Place evasionManoeuvre(Game& game) {
  Console& console = game.console();
  GameState& s = game.state();
  const std::int32_t draw = game.random().uniform(1, 100);
  const bool evaded = static_cast<std::int64_t>(s.agility) + s.speed >= draw;
  console.pause(1000);
  console.newLine();
  console.printLine(evaded ? tr("Wir konnten ihnen ausweichen.")
                           : tr("Wir waren nicht schnell genug. Hoffentlich verfehlen sie uns."));
  console.newLine();
  console.pause(1000);
  gainHalfRecharge(s);
  return evaded ? Place::CombatRoundStart : Place::EnemyPhase;
}

Place waitInFight(Game& game) {
  Console& console = game.console();
  console.printLine(tr("Du wartest eine Weile ab."));
  console.newLine();
  console.pause(2000);
  gainHalfRecharge(game.state());
  return Place::EnemyPhase;
}

// The round's opening: the fight colour and what the sensors show.
void roundOpening(Game& game) {
  Console& console = game.console();
  console.setColour(colour::kLightRed);
  console.pause(1000);
  sensorDisplay(game);
  console.pause(1000);
}

void showMenu(Game& game) {
  Console& console = game.console();
  GameState& s = game.state();
  testIntegrity(s);
  console.pause(200);
  console.newLine();
  console.printLine(fill(tr("{officer}: Wie lautet ihr Befehl, Captain {captain}?"),
                         {{"officer", s.officerName}, {"captain", s.captainName}}));
  console.newLine();
  auto line = [&console](std::string_view text) {
    console.printLine(text);
    console.pause(200);
  };
  auto valueLine = [&console](std::string_view text, std::int32_t value) {
    console.printLine(text, value, ")");
    console.pause(200);
  };
  line(tr("K - Kommunikation starten. (Benoetigt 5% der Energie)"));
  line(tr("1 - Angreifen."));
  line(tr("2 - Ausweichen."));
  valueLine(tr("3 - Schilde aufladen. (Schild: "), s.shield);
  valueLine(tr("4 - Das Schiff reparieren. (Huelle: "), s.hull);
  line(tr("5 - Schiffsstatus anzeigen oder den Feind scannen."));
  valueLine(tr("6 - Feindliches Schiff entern. (Crew: "), s.crew);
  line(fill(tr("7 - Erklaere mir bitte die Funktionsweise der Schiffssysteme, {officer}."),
            {{"officer", s.officerName}}));
  line(tr("8 - Fliehen, die Selbstzerstoerung aktivieren oder ausruhen."));
  line(tr("9 - Gegnerisches Schiff rammen."));
  console.printLine(tr("0 - Warten."));
  console.newLine();
  console.pause(400);
  console.printLine(tr("Unsere Energie: "), s.energy);
  console.newLine();
  console.printLine(tr("Waehle deine Handlung."));
  console.newLine();
}

// The orders that the ordinary fight and the final battle share. Where they
// lead back into the fight, the game's route takes the final battle's own
// places while it is fought.
Place carryOut(Game& game, const std::string& key) {
  Console& console = game.console();
  GameState& s = game.state();
  if (key == "1") return attack(game);
  if (key == "7") return Place::Explanations;
  confirmed(console);
  if (key == "2") return evasionManoeuvre(game);
  if (key == "3") {
    // In a fight the shield may be charged every round.
    s.shieldsCharged = "nein";
    return Place::ShieldRecharge;
  }
  if (key == "4") return Place::Repair;
  if (key == "5") return Place::StatusScanMenu;
  if (key == "6") {
    if (s.enemyClass != "Jaeger") return Place::Boarding;
    console.printLine(tr("Wir koennen keinen Jaeger entern."));
    console.pause(1000);
    return Place::CombatMenu;
  }
  if (key == "8") return Place::FlightMenu;
  if (key == "9") return Place::Ramming;
  return waitInFight(game);
}

// The orders that the Vernichter leaves us no room for: each gets its own
// answer, costs nothing and gives the enemy no shot. Returns false for every
// other order.
bool refusedInFinalBattle(Game& game, const std::string& key) {
  Console& console = game.console();
  const GameState& s = game.state();
  if (key == "k") {
    console.printLine(s.officerName + tr(": Sie blockieren alle Signale."));
    console.pause(1000);
  } else if (key == "7") {
    console.pause(1000);
    console.newLine();
    console.printLine(tr("Ist es dafuer nicht etwas zu spaet?"));
    console.newLine();
    console.pause(1000);
  } else if (key == "8") {
    console.printLine(s.officerName +
                      tr(": Sie senden Stoerwellen aus, die unseren Antrieb einschraenken."));
    console.pause(1000);
    console.printLine(fill(tr("{officer}: Wir koennen nicht fliehen, Captain {captain}."),
                           {{"officer", s.officerName}, {"captain", s.captainName}}));
    console.pause(1000);
  } else {
    return false;
  }
  return true;
}

}  // namespace

Place combatRoundStart(Game& game) {
  GameState& s = game.state();
  roundOpening(game);
  // The enemy's fear is its chance in 40 to evade this round; one time in
  // ten it fails all the same.
  const bool evading = game.random().uniform(1, 40) <= s.enemyFear;
  s.enemyEvading = evading && game.random().uniform(1, 10) != 1 ? "ja" : "nein";
  return Place::CombatMenu;
}

Place combatMenu(Game& game) {
  GameState& s = game.state();
  showMenu(game);
  game.takeSnapshot();
  s.answer = game.console().readChoiceKey({"k", "1", "2", "3", "4", "5", "6", "7", "8", "9", "0"});
  if (s.answer == "k") return Place::CommunicationStart;
  return carryOut(game, s.answer);
}

// The Vernichter never evades, so its rounds have no evasion roll.
Place finalRoundStart(Game& game) {
  roundOpening(game);
  return Place::FinalCombatMenu;
}

Place finalCombatMenu(Game& game) {
  GameState& s = game.state();
  // The shields may be charged in every round of the final battle.
  s.shieldsCharged = "nein";
  showMenu(game);
  s.answer = game.console().readChoiceKey({"k", "1", "2", "3", "4", "5", "6", "7", "8", "9", "0"});
  if (refusedInFinalBattle(game, s.answer)) return Place::FinalCombatMenu;
  return carryOut(game, s.answer);
}

}  // namespace nerok
