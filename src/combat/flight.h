#pragma once

#include "game/game.h"

namespace nerok {

// The fight's ways out and its gambles: the flight menu (escape, emergency
// jump, a pause that saves, or back), ramming the enemy with our own hull, and
// the menu that shows our status or scans the enemy in detail.
Place flightMenu(Game& game);
Place ramming(Game& game);
Place statusScanMenu(Game& game);

}  // namespace nerok
