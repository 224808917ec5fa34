#pragma once

#include "game/game.h"

namespace nerok {

// One round of a fight: what the sensors show, the enemy's evasion roll, and
// the combat menu with the orders that are carried out here (attack, evasion
// manoeuvre, waiting).
Place combatRoundStart(Game& game);
Place combatMenu(Game& game);

// The same round against the Vernichter: no evasion roll, and the orders
// that it leaves no room for (communication, the explanations, the flight
// menu) are refused with lines of their own.
Place finalRoundStart(Game& game);
Place finalCombatMenu(Game& game);

}  // namespace nerok
