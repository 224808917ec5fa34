#pragma once

#include "game/game.h"

namespace nerok {

// Where every ordinary fight begins: the red alert and a new enemy formation.
Place encounterStart(Game& game);

}  // namespace nerok
