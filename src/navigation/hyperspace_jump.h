#pragma once

#include "game/game.h"

namespace nerok {

// The coordinate puzzle before a hyperspace jump, and the jump itself: a
// right value (or the hidden override) jumps, 0 cancels, anything else costs
// the energy and aborts. Entered from the command loop and from the emergency
// jump of a fight.
Place jumpConfirmation(Game& game);

}  // namespace nerok
