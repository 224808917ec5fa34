#include "combat/flight.h"

#include "console/line_fields.h"
#include "game/language.h"
#include "game/numbers.h"
#include "game/pacing.h"
#include "game/ship_care.h"
#include "game/status_display.h"

namespace nerok {
namespace {

constexpr std::string_view kFlightChoices[] = {
    N_("1 - Aus ihrer Reichweite entkommen"),
    N_("2 - in ein anderes System springen - das schnelle Aufladen des Antriebs kostet "
       "zusaetzliche 20% Energie."),
    N_("3 - Eine Pause einlegen"),
    N_("4 - Zurueck zu Auswahl"),
};

// The extra cost of charging the drive under fire, and of a detailed scan.
constexpr int kEmergencyJumpCost = 20;
constexpr int kScanCost = 10;
// A successful scan shows the enemy that we know it through and through.
constexpr std::int32_t kScanFear = 4;

// A line that stands alone between two short waits.
void report(Console& console, std::string_view line) {
  console.pause(1000);
  console.newLine();
  console.printLine(line);
  console.newLine();
  console.pause(1000);
}

Place escape(Game& game) {
  GameState& state = game.state();
  // The draw reaches one past a hundred, so only a speed above 100 is sure to
  // get away.
  if (state.speed >= game.random().uniform(1, 101)) {
    // Out of reach, but not out of the fight: the formation stays behind us.
    report(game.console(), tr("Wir sind ihnen entkommen."));
    return Place::TurnStart;
  }
  report(game.console(), tr("Wir waren nicht schnell genug. Hoffentlich verfehlen sie uns."));
  state.enemyFear = subSat(state.enemyFear, 1);
  return Place::EnemyPhase;
}

Place emergencyJump(Game& game) {
  Console& console = game.console();
  GameState& state = game.state();
  // The charge is paid up front, whatever becomes of the jump.
  state.energy = percentOff(state.energy, kEmergencyJumpCost);
  if (game.random().uniform(1, 4) != 1) return Place::JumpConfirmation;
  console.pause(1000);
  console.newLine();
  console.printLine(tr("Antrieb wurde waehrend des Ladevorgangs getroffen."));
  console.pause(400);
  console.printLine(tr("Sprung wurde abgebrochen."));
  console.pause(1000);
  console.newLine();
  return Place::EnemyPhase;
}

Place enemyScan(Game& game) {
  Console& console = game.console();
  GameState& state = game.state();
  if (state.enemyScanned == "ja") {
    console.printLine(tr("Schiff/e bereits gescannt."));
    return Place::CombatMenu;
  }
  console.printLine(tr("Scanne feindliche/s Schiff/e."));
  state.energy = percentOff(state.energy, kScanCost);
  dotLines(console, 4, 400);
  console.pause(1000);
  // Both draws are always taken; either one can spoil the scan.
  const bool blurred = game.random().uniform(1, 8) == 1;
  const bool jammed = game.random().uniform(1, 8) == 2;
  if (blurred || jammed) {
    console.printLine(tr("Scan fehlgeschlagen. Erneut versuchen."));
    return Place::EnemyPhase;
  }
  console.printLine(tr("Scann erfolgreich."));
  state.enemyScanned = "ja";
  state.enemyFear = addSat(state.enemyFear, kScanFear);
  return Place::EnemyPhase;
}

}  // namespace

Place flightMenu(Game& game) {
  Console& console = game.console();
  console.pause(1000);
  console.newLine();
  for (std::string_view line : kFlightChoices) console.printLine(tr(line));
  console.newLine();
  const std::string& key = game.state().answer = console.readChoiceKey({"1", "2", "3", "4"});
  console.printLine(tr("Bestaetigt."));
  if (key == "1") return escape(game);
  if (key == "2") return emergencyJump(game);
  if (key == "3") {
    // The game is saved in the middle of the fight and goes on from here.
    dotLines(console, 2, 400);
    console.pause(400);
    return Place::Save;
  }
  console.pause(1000);
  console.newLine();
  return Place::CombatRoundStart;
}

Place ramming(Game& game) {
  Console& console = game.console();
  GameState& state = game.state();
  console.printLine(fill(tr("Sind sie sicher, {captain}?"), {{"captain", state.captainName}}));
  console.pause(400);
  console.printLine(
      tr("Das wuerde das Schiff stark beschaedigen und vielleicht auch Leben kosten."));
  console.pause(800);
  state.answer = console.readText(
      tr("Wenn sie sich sicher sind, dann bestaetigen sie bitte mit 'JA': "), false);
  if (state.answer != tr("JA")) {
    console.pause(200);
    console.printLine(tr("Sie haben den Vorgang abgebrochen."));
    console.pause(400);
    console.printLine(tr("Gute Entscheidung, Sir."));
    console.newLine();
    console.pause(1000);
    return Place::CombatRoundStart;
  }

  console.pause(1000);
  console.newLine();
  console.printLine(tr("Wir nehmen Fahrt auf."));
  console.pause(800);
  console.newLine();
  console.printLine(tr("Ziel wird angesteuert."));
  dotLines(console, 4, 400);
  console.pause(1000);

  if (game.random().uniform(1, 10) == 1) {
    console.printLine(tr("Wir haben sie verfehlt."));
    console.pause(400);
    console.printLine(tr("Zum Glueck."));
    console.pause(400);
    console.newLine();
    return Place::EnemyPhase;
  }
  // Half our hull goes into the impact, and the enemy takes just as much,
  // straight through its shield.
  const std::int32_t impact = roundStore(state.hull / 2.0);
  state.hull = impact;
  state.enemyHull = subSat(state.enemyHull, impact);
  console.printLine(tr("Aufprall!"));
  console.pause(800);
  console.newLine();
  console.printLine(tr("Wir haben sie erwischt."));
  console.pause(800);
  console.newLine();
  console.printLine(fill(tr("Unser Schaden betraegt {damage}."), {{"damage", signColumn(impact)}}));
  console.newLine();
  console.pause(1000);
  crewAccident(game, N_("Durch den Aufprall wurde unsere Crew wurde um {count} dezimiert."));
  return Place::EnemyPhase;
}

Place statusScanMenu(Game& game) {
  Console& console = game.console();
  console.pause(400);
  console.newLine();
  console.printLine(tr("1 - Schiffsstatus anzeigen."));
  console.pause(400);
  console.printLine(tr("2 - Feindliches Schiff genau scannen. (Benoetigt 10% der Energie)"));
  console.newLine();
  const std::string& key = game.state().answer = console.readChoiceKey({"1", "2"});
  console.newLine();
  console.printLine(tr("Bestaetigt."));
  emptyLines(console, 2);
  console.pause(1000);
  if (key == "2") return enemyScan(game);
  // Looking at our own ship takes no round.
  showStatus(game);
  return Place::CombatMenu;
}

}  // namespace nerok
