#pragma once

#include "game/game.h"

namespace nerok {

// Where a fight begins.
Place encounterStart(Game& game);

}  // namespace nerok
