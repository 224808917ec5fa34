#pragma once

#include "game/game.h"

namespace nerok {

// The hub of the game outside a fight.
Place turnStart(Game& game);
Place commandMenu(Game& game);
Place orderList(Game& game);
Place waiting(Game& game);
Place explanations(Game& game);

}  // namespace nerok
