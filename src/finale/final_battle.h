#pragma once

#include "game/game.h"

namespace nerok {

// The arrival behind the dimension jump and the opening of the final battle
// against the Vernichter, a single giant ship that grows with our fleet.
Place finalBattleOpening(Game& game);

}  // namespace nerok
