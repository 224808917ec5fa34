#include "places.h"

#include "combat/encounter.h"
#include "game/command_loop.h"
#include "game/save_game.h"
#include "game/ship_care.h"
#include "game/start_up.h"

namespace nerok {
namespace {

StepTable buildTable() {
  StepTable table{};
  auto set = [&table](Place place, Step step) { table[static_cast<std::size_t>(place)] = step; };
  set(Place::Intro, intro);
  set(Place::StartMenu, startMenu);
  set(Place::Tutorial, tutorial);
  set(Place::NewGame, newGame);
  set(Place::TurnStart, turnStart);
  set(Place::CommandMenu, commandMenu);
  set(Place::OrderList, orderList);
  set(Place::Waiting, waiting);
  set(Place::Explanations, explanations);
  set(Place::ShieldRecharge, shieldRecharge);
  set(Place::Repair, repair);
  set(Place::Load, load);
  set(Place::Save, save);
  set(Place::QuitPrompt, quitPrompt);
  set(Place::EndOfGame, endOfGame);
  set(Place::FinalPause, finalPause);
  // Until fights are part of the game, every place of a fight leads back to
  // the command menu (a loaded game may still name one).
  set(Place::EncounterStart, encounterStart);
  set(Place::CombatRoundStart, encounterStart);
  set(Place::EnemyPhase, encounterStart);
  return table;
}

}  // namespace

const StepTable& placeTable() {
  static const StepTable table = buildTable();
  return table;
}

}  // namespace nerok
