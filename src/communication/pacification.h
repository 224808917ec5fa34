#pragma once

#include "game/game.h"

namespace nerok {

// Peace asked for in a fight: the enemy lets itself be pacified only for
// energy, paid from the stores or from the shields. Enough of it ends the
// fight and opens the full conversation; too little is handed over all the
// same and the fight goes on.
Place pacification(Game& game);

}  // namespace nerok
