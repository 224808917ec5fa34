#pragma once

#include "game/game.h"

namespace nerok {

// The enemy's part of a combat round: its losses, its flight, its attack and
// ours; and the end of a fight with its loot.
Place enemyPhase(Game& game);
Place fightEnd(Game& game);

}  // namespace nerok
