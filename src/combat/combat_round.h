#pragma once

#include "game/game.h"

namespace nerok {

// One round of a fight: what the sensors show, the enemy's evasion roll, and
// the combat menu with the orders that are carried out here (attack, evasion
// manoeuvre, waiting).
Place combatRoundStart(Game& game);
Place combatMenu(Game& game);

}  // namespace nerok
