#pragma once

#include "game/game.h"

namespace nerok {

// Loading and saving the game, and every way out of it.
Place load(Game& game);
Place save(Game& game);
Place quitPrompt(Game& game);
Place endOfGame(Game& game);
Place finalPause(Game& game);

}  // namespace nerok
