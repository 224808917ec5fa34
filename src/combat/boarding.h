#pragma once

#include "game/game.h"

namespace nerok {

// The boarding action against the enemy ship now in front of us: from the
// confirmation through docking and choosing the party to the party's steps
// on board. It ends at the combat menu (refused), the enemy phase (the action
// is over) or the combat round start (the party is home or blown up).
Place boarding(Game& game);

}  // namespace nerok
