#pragma once

#include "game/game.h"

namespace nerok {

// Order "2": examines the current system once for a tenth of the energy;
// a second scan of the same system only repeats the summary.
Place systemScan(Game& game);

// One random improvement of our ship, then the turn start. Shared by the
// scan, the fight end after an enemy flight and the search of an abandoned
// ship.
Place partsFind(Game& game);

}  // namespace nerok
