#pragma once

#include "game/game.h"

namespace nerok {

// The Vernichter is beaten: the congratulations, the win banner and the
// bonus. The game goes on at the command menu.
Place victory(Game& game);

}  // namespace nerok
