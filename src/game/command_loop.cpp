/*
 * Runs the turn outside a fight. turnStart recharges energy and may roll an enemy encounter.
 * commandMenu has the officer ask for orders. orderList prints the orders and reads one key.
 * carryOut then confirms the order and names where it leads. kOrders is the one table both the
 * accepted keys and the dispatch come from. Whether an order is accepted is decided by a predicate
 * on the GameState at the moment the list is shown. The state's "ja" strings and its surroundings
 * text decide which branches run.
 */
#include "game/command_loop.h"

#include "game/language.h"
#include "game/numbers.h"
#include "game/pacing.h"
#include "game/status_display.h"

namespace nerok {
namespace {

// These are the predicates for Order::accepted. They are checked each time the list is shown, so
// "a" and "d" appear only while their condition holds.
bool always(const GameState&) { return true; }
bool tenCapsules(const GameState& s) { return s.dimensionCapsules >= 10; }
bool inHomeSystem(const GameState& s) { return s.homeSystem == "ja"; }
bool enemyHere(const GameState& s) { return s.surroundings == "Feindliches Schiff"; }

// How an order is confirmed before it is carried out.
enum class Confirm { Nothing, Briefly, Sleeping };

// One order of the command menu: its key, whether it is accepted now, how it
// is confirmed and where it leads.
struct Order {
  std::string_view key;
  bool (*accepted)(const GameState&);
  Confirm confirm;
  Place next;
};

constexpr Order kOrders[] = {
    {"a", enemyHere, Confirm::Briefly, Place::EncounterStart},
    {"k", always, Confirm::Nothing, Place::CommunicationStart},
    {"1", always, Confirm::Briefly, Place::JumpConfirmation},
    {"2", always, Confirm::Briefly, Place::SystemScan},
    {"3", always, Confirm::Briefly, Place::ShieldRecharge},
    {"4", always, Confirm::Briefly, Place::Repair},
    {"5", always, Confirm::Briefly, Place::CommandMenu},
    {"6", always, Confirm::Briefly, Place::JumpConfirmation},
    {"7", always, Confirm::Briefly, Place::Explanations},
    {"8", always, Confirm::Briefly, Place::QuitPrompt},
    {"9", always, Confirm::Sleeping, Place::Save},
    {"0", always, Confirm::Nothing, Place::Waiting},
    {"d", tenCapsules, Confirm::Nothing, Place::DimensionJump},
};

void printOrder(Console& console, std::string_view line) {
  console.printLine(line);
  console.pause(200);
}

// What an accepted order does before control moves on.
Place carryOut(Game& game, const Order& order) {
  Console& console = game.console();
  switch (order.confirm) {
    case Confirm::Nothing:
      break;
    case Confirm::Briefly:
      console.printLine(tr("Bestaetigt."));
      console.pause(1000);
      console.newLine();
      break;
    // Sleeping adds two dot lines after the confirmation; the order behind it is the save.
    case Confirm::Sleeping:
      console.printLine(tr("Bestaetigt."));
      dotLines(console, 2, 400);
      console.pause(400);
      break;
  }
  // "k" has no confirmation. In the home system it goes back to OrderList instead of CommandMenu,
  // so the list is printed again without the officer's question.
  if (order.key == "k" && inHomeSystem(game.state())) {
    // Nobody shares the home system with us.
    console.newLine();
    console.printLine(tr("Hier ist niemand."));
    console.pause(1000);
    console.newLine();
    return Place::OrderList;
  }
  // "5" shows the status in place. Its next place is CommandMenu, so the officer asks again right
  // after.
  if (order.key == "5") {
    showStatus(game);
    emptyLines(console, 2);
  } else if (order.key == "6") {
    // The key that continues stays buffered for the coordinate prompt.
    console.waitForKey();
  }
  return order.next;
}

}  // namespace

Place turnStart(Game& game) {
  Console& console = game.console();
  GameState& state = game.state();
  console.setColour(colour::kBrightWhite, colour::kBlack);
  // Energy recharges once per turn before the encounter roll: energy 100 with rechargeRate 20
  // becomes 120.
  state.energy = addSat(state.energy, state.rechargeRate);
  if (state.homeSystem != "ja") {
    // An enemy finds us when the draw is below ten times the threat level. Threat 3 means any draw
    // under 30. Threat 0 never finds anyone. The 64-bit product keeps a large threat level from
    // overflowing.
    std::int32_t draw = game.random().uniform(1, 100);
    if (static_cast<std::int64_t>(draw) < 10 * static_cast<std::int64_t>(state.threatLevel)) {
      console.newLine();
      console.printLine(tr("Ein Feind hat uns gefunden."));
      console.newLine();
      console.pause(1000);
      // Setting the surroundings makes enemyHere accept "a" and makes orderList print the attack
      // line.
      state.surroundings = "Feindliches Schiff";
      return Place::EncounterStart;
    }
  }
  // The hull is checked only when no enemy was found, so an encounter comes first even with a
  // broken hull.
  if (state.hull <= 0) return Place::EndOfGame;
  return Place::CommandMenu;
}

Place commandMenu(Game& game) {
  Console& console = game.console();
  GameState& state = game.state();
  console.setColour(colour::kBrightWhite, colour::kBlack);
  testIntegrity(state);
  // The name is printed without a line end, so it and the phrase make up one line.
  console.printText(state.officerName, false);
  console.printLine(state.shipClass == "jaeger"
                        ? tr(": Erwarte Befehle.")
                        : tr(": Was sollen wir als naechstes tun, Captain?"));
  console.pause(1000);
  return Place::OrderList;
}

Place orderList(Game& game) {
  Console& console = game.console();
  GameState& state = game.state();
  console.setColour(colour::kBrightWhite);
  console.newLine();
  if (state.surroundings == "Feindliches Schiff") printOrder(console, tr("A - Feind angreifen."));
  printOrder(console, tr("K - Kommunikation starten. (Benoetigt 5% der Energie)"));
  printOrder(console, tr("1 - In ein anderes System fliegen. (Benoetigt 40% der Energie)"));
  printOrder(console, tr("2 - Dieses System scannen. (Benoetigt 10% der Energie)"));
  console.printLine(tr("3 - Schild aufladen. (Derzeit: "), state.shield, ")");
  console.pause(200);
  printOrder(console, tr("4 - Schiff reparieren. (Benoetigt 1% der Energie)"));
  printOrder(console, tr("5 - Schiffsstatus anzeigen."));
  printOrder(console,
             fill(tr("7 - Erklaere mir bitte die Funktionsweise der Schiffssysteme, {officer}."),
                  {{"officer", state.officerName}}));
  printOrder(console, tr("8 - Selbstzerstoerung einleiten."));
  printOrder(console, tr("9 - Schlafen gehen."));
  console.printLine(tr("0 - Warten."));
  console.newLine();
  console.pause(400);
  console.printLine(tr("Unsere Energie: "), state.energy);
  console.printLine(tr("Unsere Umgebung: ") + tr(state.surroundings));
  console.printLine(tr("Dimensionskapseln: "), state.dimensionCapsules, "/10");
  if (tenCapsules(state)) console.printLine(tr("D - Dimensionssprung einleiten."));
  console.newLine();
  console.printLine(tr("Waehle deine Handlung."));
  console.newLine();

  std::vector<std::string_view> keys;
  for (const Order& order : kOrders) {
    if (order.accepted(state)) keys.push_back(order.key);
  }
  // The snapshot is taken right before the wait, so an interrupted game resumes at this list.
  // Game::takeSnapshot skips it when nothing has changed since the last one.
  game.takeSnapshot();
  state.answer = console.readChoiceKey(keys);
  for (const Order& order : kOrders) {
    if (order.key == state.answer) return carryOut(game, order);
  }
  return Place::OrderList;  // not reached: the answer is one of the keys
}

Place waiting(Game& game) {
  Console& console = game.console();
  GameState& state = game.state();
  // Waiting is refused in the home system, where turnStart never rolls an encounter, so waiting
  // could not raise any danger there.
  if (state.homeSystem == "ja") {
    console.printLine(tr("Wir sollten hier nicht warten."));
    console.pause(1000);
    console.newLine();
    return Place::CommandMenu;
  }
  console.printLine(tr("Bestaetigt."));
  console.pause(1000);
  console.newLine();
  console.printLine(tr("Du wartest eine Weile ab."));
  console.newLine();
  console.pause(2000);
  // Waiting raises the threat by 3 where the surroundings are "unsicher", else by 1: threat 2
  // becomes 5. TurnStart then rolls with that higher level.
  state.threatLevel = addSat(state.threatLevel, state.surroundings == "unsicher" ? 3 : 1);
  return Place::TurnStart;
}

Place explanations(Game& game) {
  Console& console = game.console();
  showGuide(console, GuideWording::Explanations);
  // During a fight the explanations go back to the combat round; Game::route sends this to
  // FinalRoundStart in the final battle.
  return game.state().inCombat == "ja" ? Place::CombatRoundStart : Place::CommandMenu;
}

}  // namespace nerok
