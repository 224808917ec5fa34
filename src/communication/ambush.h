#pragma once

#include "game/game.h"

namespace nerok {

// The ambush that an invitation may hide, once the contact has agreed to
// come: a distrustful contact may see through it, the typed target decides
// what happens aboard, and any ambush that is carried out ends in a fight.
// Not a place of its own: the invitation runs it and goes where it says.
Place carryOutAmbush(Game& game);

}  // namespace nerok
