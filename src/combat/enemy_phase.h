#pragma once

#include "game/game.h"

namespace nerok {

// The enemy's part of a combat round: its losses, its flight, its attack and
// ours; and the end of a fight with its loot.
Place enemyPhase(Game& game);
Place fightEnd(Game& game);

// The Vernichter's part of a round in the final battle: it never flees, it
// has words of its own, and its defeat leads to the victory.
Place finalEnemyPhase(Game& game);

}  // namespace nerok
