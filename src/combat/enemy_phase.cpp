#include "combat/enemy_phase.h"

#include "console/line_fields.h"
#include "game/language.h"
#include "game/numbers.h"
#include "game/pacing.h"

namespace nerok {
namespace {

// What the enemy's attack says. The final battle's Vernichter has words of
// its own, and a line of comfort when one of our ships is lost.
struct EnemyWording {
  std::string_view fires;
  std::string_view hits;
  std::string_view misses;
  // Too little energy for the shot, after a won and after a lost hit roll.
  std::string_view holdsFireAfterHitRoll;
  std::string_view holdsFireAfterMissRoll;
  // Printed after the loss of a ship while another is left; empty for none.
  std::string_view shipLostComfort;
};

constexpr EnemyWording kFormation = {
    N_("Der Gegner greift an."),        N_("Der Gegner hat uns getroffen."),
    N_("Der Gegner hat uns verfehlt."), N_("Der Gegner greift nicht an."),
    N_("Der Gegner greift nicht an."),  "",
};

constexpr EnemyWording kVernichter = {
    N_("Der Vernichter greift an."),
    N_("Die Waffen des Vernichters haben uns getroffen."),
    N_("Der Vernichter hat uns verfehlt."),
    N_("Der Vernichter setzt einen Angriff aus und staerkt sich."),
    N_("Der Vernichter setzt seinen Angriff aus."),
    N_("Zum Glueck haben wir noch ein Schiff uebrig."),
};

// A destroyed or crewless enemy ship leaves the formation; the next one comes
// up fresh. At most one per phase.
void replaceBeatenEnemy(GameState& s) {
  if (s.enemyHull > 0 && s.enemyCrew > 0) return;
  s.enemyCount = subSat(s.enemyCount, 1);
  s.enemyFear = addSat(s.enemyFear, 1);
  s.enemyShield = s.enemyShipShield;
  s.enemyHull = s.enemyShipHull;
  s.enemyEnergy = s.enemyShipEnergy;
  s.enemyCrew = s.enemyShipCrew;
}

void enemyHits(Game& game, const EnemyWording& words) {
  Console& console = game.console();
  GameState& s = game.state();
  s.enemyEnergy = subSat(s.enemyEnergy, s.enemyWeapon);
  s.enemyFear = subSat(s.enemyFear, 1);
  console.pause(1000);
  console.printLine(tr(words.fires));
  dotLines(console, 2, 400);
  console.pause(400);
  // Every ship of the formation fires.
  const std::int32_t total = mulSat(s.enemyCount, s.enemyWeapon);
  if (s.shield >= total) {
    s.shield = subSat(s.shield, total);
  } else if (s.shield > 0) {
    s.hull = subSat(s.hull, total - s.shield);
    s.shield = 0;
  } else {
    s.hull = subSat(s.hull, total);
    s.crew = percentOff(s.crew, 10);
  }
  s.enemyEnergy = subSat(s.enemyEnergy, s.enemyWeapon);
  console.pause(1000);
  console.printLine(tr(words.hits));
  console.pause(400);
  console.newLine();
  console.printLine(fill(tr("{officer}: Wir haben Schaden in Hoehe von {damage} erlitten."),
                         {{"officer", s.officerName}, {"damage", signColumn(total)}}));
  console.newLine();
  if (s.shield == 0) {
    console.pause(400);
    console.printLine(tr("Unsere Schilde sind ausgefallen."));
    console.newLine();
  }
  if (s.hull <= 0) {
    console.pause(400);
    console.printLine(tr("Unser Schiff wurde zerstoert."));
    console.newLine();
    if (!words.shipLostComfort.empty() && s.fleetSize > 1) {
      console.pause(400);
      console.printLine(tr(words.shipLostComfort));
      console.newLine();
    }
  } else if (s.enemyWeapon >= s.hull) {
    console.pause(400);
    console.printLine(fill(tr("Noch ein direkter Treffer und die {ship} ist zerstoert."),
                           {{"ship", s.shipName}}));
    console.newLine();
  }
}

void enemyAttack(Game& game, const EnemyWording& words) {
  Console& console = game.console();
  GameState& s = game.state();
  s.shotHit = game.random().uniform(1, 100) <= s.enemyAccuracy ? "ja" : "nein";
  if (s.enemyWeapon > s.enemyEnergy) {
    // Too little energy for a shot: the enemy recharges and strengthens its
    // shield instead.
    console.pause(1000);
    s.enemyEnergy = roundStore(s.enemyShipEnergy * 1.2);
    s.enemyShield = roundStore(s.enemyShield + s.enemyEnergy / 2.0);
    console.printLine(s.shotHit == "ja" ? tr(words.holdsFireAfterHitRoll)
                                        : tr(words.holdsFireAfterMissRoll));
    console.newLine();
    return;
  }
  if (s.shotHit == "ja") {
    enemyHits(game, words);
    return;
  }
  s.enemyEnergy = subSat(s.enemyEnergy, s.enemyWeapon);
  console.printLine(tr(words.fires));
  dotLines(console, 2, 400);
  console.pause(400);
  s.enemyFear = addSat(s.enemyFear, 1);
  console.pause(1000);
  console.printLine(tr(words.misses));
  console.newLine();
}

// The next ship of our fleet takes over, as our ship was when the fight began.
void nextShipOfTheFleet(GameState& s) {
  s.fleetSize = subSat(s.fleetSize, 1);
  s.shield = s.fleetShipShield;
  s.hull = s.fleetShipHull;
  s.energy = s.fleetShipEnergy;
  s.crew = s.fleetShipCrew;
}

void ourLosses(Game& game) {
  GameState& s = game.state();
  if (s.hull <= 0) nextShipOfTheFleet(s);
  if (s.crew <= 0) {
    if (s.fleetSize > 1) {
      game.console().pause(400);
      game.console().printLine(
          tr("Die Crew auf einem unserer Schiffe ist komplett vernichtet. Wir haben sie und das "
             "Schiff verloren."));
      game.console().newLine();
    }
    nextShipOfTheFleet(s);
  }
}

void victoryLoot(Game& game) {
  Console& console = game.console();
  GameState& s = game.state();
  const std::int32_t draw = game.random().uniform(1, 4);
  console.setColour(colour::kBrightWhite, colour::kBlack);
  console.newLine();
  if (draw == 1) {
    const std::int32_t amount = roundStore(s.energy * 0.2 + 1000);
    console.printLine(fill(
        tr("Wir konnten Energie von ihren Reaktorresten ableiten. (Energie um{amount} erhoeht)"),
        {{"amount", signColumn(amount)}}));
    s.energy = addSat(s.energy, amount);
  } else {
    console.printLine(
        tr("Wir haben eine Dimensionskapsel gefunden. Irgendwann sollten wir sie einsetzen."));
    s.dimensionCapsules = addSat(s.dimensionCapsules, 1);
  }
  console.pause(2000);
  console.newLine();
}

// The phase's opening, and the removal of a beaten ship of the formation.
void beginPhase(Game& game) {
  Console& console = game.console();
  GameState& s = game.state();
  s.contactMade = "nein";
  console.setColour(colour::kLightRed);
  console.pause(400);
  console.newLine();
  console.pause(400);
  console.newLine();
  replaceBeatenEnemy(s);
}

// The enemy fires unless it evades, our losses are replaced, and the fight
// goes on at next unless our whole fleet is lost.
Place enemyTurn(Game& game, const EnemyWording& words, Place next) {
  Console& console = game.console();
  GameState& s = game.state();
  if (s.enemyEvading != "ja") enemyAttack(game, words);
  ourLosses(game);

  if (s.fleetSize <= 0) {
    game.setFinalBattle(false);
    game.keepNothing();
    console.newLine();
    console.printLine(tr("Du hast verloren. Dein Schiff ist zers\xF6rt worden."));
    console.pause(2000);
    console.setColour(colour::kBrightWhite);
    console.newLine();
    console.printLine(tr("Druecke eine Taste um das Spiel zu beenden."));
    console.waitForKey();
    return Place::FinalPause;
  }
  console.pause(1000);
  return next;
}

}  // namespace

Place enemyPhase(Game& game) {
  Console& console = game.console();
  GameState& s = game.state();
  beginPhase(game);
  if (s.enemyFear >= game.random().uniform(1, 100)) {
    console.pause(1000);
    console.printLine(tr("Der Feind flieht."));
    s.fightOutcome = "nein";
    s.enemyCount = 0;
  }
  if (s.enemyCount <= 0) {
    console.pause(1000);
    s.allyTrust = addSat(s.allyTrust, 1);
    console.newLine();
    console.printLine(tr("Alle Feinde wurden besiegt."));
    console.newLine();
    if (s.fightOutcome != "nein") s.fightOutcome = "ja";
    s.surroundings = "sicher";
    return Place::FightEnd;
  }
  return enemyTurn(game, kFormation, Place::CombatRoundStart);
}

Place finalEnemyPhase(Game& game) {
  Console& console = game.console();
  GameState& s = game.state();
  beginPhase(game);
  // The Vernichter never flees: the fight ends with its defeat or ours.
  if (s.enemyCount <= 0) {
    console.pause(1000);
    s.allyTrust = addSat(s.allyTrust, 1);
    console.newLine();
    console.printLine(tr("Der Vernichter wurde besiegt."));
    console.newLine();
    s.fightOutcome = "ja";
    s.surroundings = "sicher";
    return Place::Victory;
  }
  return enemyTurn(game, kVernichter, Place::FinalRoundStart);
}

Place fightEnd(Game& game) {
  GameState& s = game.state();
  s.inCombat = "nein";
  if (s.fightOutcome == "nein") return Place::PartsFind;
  victoryLoot(game);
  return Place::TurnStart;
}

}  // namespace nerok
