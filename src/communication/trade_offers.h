#pragma once

#include "game/game.h"

namespace nerok {

// What a contact that agreed to trade offers: conversions of weapons, speed
// or agility, the turret, people, and a better reactor, all paid with energy.
// An amount beyond the energy comes back here; every offer that runs its
// course returns to the connection menu.
Place tradeMenu(Game& game);

}  // namespace nerok
