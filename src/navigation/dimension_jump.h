#pragma once

#include "game/game.h"

namespace nerok {

// The way to the final enemy: ten dimension capsules are spent, the captain
// confirms, and the jump number from 1 to 100 must be found by guessing.
// Cancelled, it leads back to the command menu; found, to the final battle.
Place dimensionJump(Game& game);

}  // namespace nerok
