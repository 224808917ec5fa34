/*
 * Builds, while compiling, the table that gives each Place the step function run there, and hands
 * it out through placeTable, which the game's run loop takes together with a starting place. The
 * step functions come from the combat, communication, finale, game and navigation headers included
 * above; only the table ties them to their places.
 */
#include "places.h"

#include "combat/boarding.h"
#include "combat/combat_round.h"
#include "combat/encounter.h"
#include "combat/enemy_phase.h"
#include "combat/flight.h"
#include "communication/connection_menu.h"
#include "communication/conversation.h"
#include "communication/greetings.h"
#include "communication/invitation.h"
#include "communication/opening.h"
#include "communication/pacification.h"
#include "communication/requests.h"
#include "communication/trade_offers.h"
#include "finale/final_battle.h"
#include "finale/victory.h"
#include "game/command_loop.h"
#include "game/save_game.h"
#include "game/ship_care.h"
#include "game/start_up.h"
#include "navigation/dimension_jump.h"
#include "navigation/hyperspace_jump.h"
#include "navigation/system_scan.h"

namespace nerok {
namespace {

// Filled by the compiler: no code runs and nothing is built at start.
constexpr StepTable kSteps = [] {
  // Value-initialized, so the entry of any place not set below keeps the default value of the
  // table's element type.
  StepTable table{};
  // The place's enumerator value is its index in the table; setting a place twice would leave only
  // the later step.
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
  set(Place::JumpConfirmation, jumpConfirmation);
  set(Place::SystemScan, systemScan);
  set(Place::PartsFind, partsFind);
  set(Place::EncounterStart, encounterStart);
  set(Place::CombatRoundStart, combatRoundStart);
  set(Place::CombatMenu, combatMenu);
  set(Place::EnemyPhase, enemyPhase);
  set(Place::FightEnd, fightEnd);
  set(Place::FlightMenu, flightMenu);
  set(Place::Ramming, ramming);
  set(Place::StatusScanMenu, statusScanMenu);
  set(Place::Boarding, boarding);
  set(Place::CommunicationStart, communicationStart);
  set(Place::ContactResolution, contactResolution);
  set(Place::ConnectionMenu, connectionMenu);
  set(Place::Greeting, greeting);
  set(Place::Compliment, compliment);
  set(Place::Malice, malice);
  set(Place::RequestMenu, requestMenu);
  set(Place::TradeMenu, tradeMenu);
  set(Place::Threats, threats);
  set(Place::Peace, peace);
  set(Place::Hostility, hostility);
  set(Place::Invitation, invitation);
  set(Place::Farewell, farewell);
  set(Place::FarewellInFight, farewellInFight);
  set(Place::Pacification, pacification);
  set(Place::DimensionJump, dimensionJump);
  set(Place::FinalBattleOpening, finalBattleOpening);
  set(Place::FinalRoundStart, finalRoundStart);
  set(Place::FinalCombatMenu, finalCombatMenu);
  set(Place::FinalEnemyPhase, finalEnemyPhase);
  set(Place::Victory, victory);
  // The lambda is invoked at once and returns the table by value, which lets kSteps be a constexpr
  // object.
  return table;
}();

}  // namespace

// Every call returns a reference to the same table, which lives for the whole program; nothing is
// copied or built per call.
const StepTable& placeTable() { return kSteps; }

}  // namespace nerok
