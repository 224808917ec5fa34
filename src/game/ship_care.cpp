/*
 * Runs shield recharge, repair and the random crew accident that repair can set off. Both actions
 * return through fighting(), which tells the fight from the command loop by inCombat. turnTaken
 * marks a spent turn, and nothingDone marks a turn where nothing changed.
 */
#include "game/ship_care.h"

#include "console/line_fields.h"
#include "game/language.h"
#include "game/numbers.h"

namespace nerok {
namespace {

// Anything but "ja" counts as outside a fight, so that a foreign word left
// by a failed load cannot send the routines anywhere else.
bool fighting(const GameState& state) { return state.inCombat == "ja"; }

// A spent turn passes to the enemy in a fight, and to the next turn outside one.
Place turnTaken(const GameState& state) {
  return fighting(state) ? Place::EnemyPhase : Place::TurnStart;
}

// Nothing was done, so the same turn goes on at the round's start or in the menu.
Place nothingDone(const GameState& state) {
  return fighting(state) ? Place::CombatRoundStart : Place::CommandMenu;
}

}  // namespace

void crewAccident(Game& game, std::string_view report) {
  GameState& state = game.state();
  // For "jaeger" the draw is skipped, so no random number is used. For every other class the
  // accident happens when the draw is 1, one time in ten.
  if (state.shipClass == "jaeger" || game.random().uniform(1, 10) != 1) return;
  // Example: a crew of 11 drops to 1, with no message and casualties left unchanged.
  if (state.crew <= 11) {
    state.crew = 1;
    return;
  }
  // Example: a crew of 200 draws from 0 to 190, so at least 10 stay; a draw of 0 is still
  // reported.
  state.casualties = game.random().uniform(0, state.crew - 10);
  state.crew -= state.casualties;
  game.console().pause(1000);
  game.console().printLine(fill(tr(report), {{"count", signColumn(state.casualties)}}));
}

Place shieldRecharge(Game& game) {
  Console& console = game.console();
  GameState& state = game.state();
  // While shieldsCharged is "ja", a second charge is refused and nothing is spent.
  if (state.shieldsCharged == "ja") {
    console.pause(800);
    console.newLine();
    console.printLine(fill(tr("Wir koennen unsere Schilde nicht schon wieder aufladen,{captain}."),
                           {{"captain", state.captainName}}));
    console.pause(1000);
    console.newLine();
    return Place::CommandMenu;
  }
  console.pause(1000);
  std::int32_t amount = console.readNumber(
      tr("Wie viel Engergie sollen wir zu unseren Schilden transferieren? "), false);
  // The amount must be below the energy, not equal to it, so at least 1 energy remains. Example:
  // with 1000 energy, 999 moves and leaves 1.
  if (amount >= 1 && amount < state.energy) {
    state.shield = addSat(state.shield, amount);
    state.energy -= amount;
    state.shieldsCharged = "ja";
    console.newLine();
    console.printLine(tr("Schilde werden aufgeladen."));
    console.pause(1000);
    console.newLine();
    return turnTaken(state);
  }
  if (amount == 0) {
    console.newLine();
    console.printLine(tr("Das Schild wird nicht aufgeladen."));
    console.pause(1000);
    console.newLine();
    return nothingDone(state);
  }
  // Example: with 1000 energy, 1001 asks again, while exactly 1000 falls through to the end.
  if (amount > state.energy) {
    console.newLine();
    console.printLine(tr("So viel Energie haben wir nicht mehr zur Verfuegung."));
    console.newLine();
    return Place::ShieldRecharge;  // asks again
  }
  // The whole energy, or less than nothing: neither moved nor refused.
  return turnTaken(state);
}

Place repair(Game& game) {
  Console& console = game.console();
  GameState& state = game.state();
  console.pause(800);
  if (state.hull >= state.maxHull) {
    console.printLine(tr("Schiffshuelle ist vollkommen intakt."));
    console.pause(1000);
    console.newLine();
    return nothingDone(state);
  }
  // Each repair adds a tenth of the maximum hull: a maxHull of 1000 gives 100.
  const double tenth = state.maxHull * 10.0 / 100.0;
  std::int32_t repaired = roundStore(tenth);
  state.hull = roundStore(state.hull + tenth);
  state.energy = percentOff(state.energy, 1);
  // The accident comes after the hull and energy have changed, so the repair is paid for even when
  // crew is lost.
  crewAccident(game, N_("Durch einen Unfall wurde unsere Crew wurde um {count} dezimiert."));
  // Example: hull 950 of 1000 becomes 1050, is capped at 1000, and the reported amount drops from
  // 100 to 50.
  if (state.hull > state.maxHull) {
    repaired = subSat(repaired, state.hull - state.maxHull);
    state.hull = state.maxHull;
  }
  console.newLine();
  console.printLine(tr("Schiff wird repariert."));
  console.pause(1000);
  console.newLine();
  console.printLine(
      fill(tr("Schiff wurde um {amount} repariert."), {{"amount", signColumn(repaired)}}));
  console.pause(1000);
  console.newLine();
  // Run after the cap, so the hull it sees is never above maxHull.
  testIntegrity(state);
  return turnTaken(state);
}

}  // namespace nerok
