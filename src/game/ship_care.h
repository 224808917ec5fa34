#pragma once

#include "game/game.h"

namespace nerok {

// Shield recharge and repair, shared by the command loop and the fight; each
// returns to whichever called it, told apart by inCombat.
Place shieldRecharge(Game& game);
Place repair(Game& game);

}  // namespace nerok
