#pragma once

#include "game/game.h"

namespace nerok {

// Options of the connection menu whose conversations are not part of the
// game yet: each says so and returns to the connection menu.
Place requestMenu(Game& game);

}  // namespace nerok
