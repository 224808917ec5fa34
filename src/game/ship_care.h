#pragma once

#include <string_view>

#include "game/game.h"

namespace nerok {

// Shield recharge and repair, shared by the command loop and the fight; each
// returns to whichever called it, told apart by inCombat.
Place shieldRecharge(Game& game);
Place repair(Game& game);

// The accident that may strike the crew of any ship but a fighter when the
// hull is worked on or hits something: one time in ten, people are lost, but
// at least ten remain (a crew of 11 or less is left with one, silently).
// The report names the cause; {count} in it is replaced by the number of
// the dead.
void crewAccident(Game& game, std::string_view report);

}  // namespace nerok
