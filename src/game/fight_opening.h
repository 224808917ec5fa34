#pragma once

#include "game/game.h"

namespace nerok {

// How every fight opens, the ordinary ones and the final battle alike.

// The fight colour, the fight flag and the red alert.
void soundRedAlert(Game& game);

// Once the enemy is drawn: our ship as it is now, which the next ship of our
// fleet starts from, and a fresh ship of the formation, which the next enemy
// ship starts from. The enemy starts without fear, unscanned and not evading.
void takeStartOfFightValues(GameState& s);

}  // namespace nerok
