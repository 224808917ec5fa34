#pragma once

#include "game/game.h"

namespace nerok {

// Option "4" of the full connection menu: the captain asks the contact for a
// trade, a crew exchange, energy or help, or offers it energy as a gift.
// Leads to the trade menu, back to the connection menu, or into a fight.
Place requestMenu(Game& game);

}  // namespace nerok
