#pragma once

#include "game/game.h"

namespace nerok {

// Option "9" of the full connection menu: the contact is invited aboard,
// honestly or into an ambush. Whether it comes depends on its hostility and
// distrust, the same for both kinds.
Place invitation(Game& game);

}  // namespace nerok
