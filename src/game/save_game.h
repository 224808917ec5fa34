#pragma once

#include <string_view>

#include "game/game.h"

namespace nerok {

// Marks a state read from a save file as not to be continued (integrity
// "falsch") when its check values do not hold or its hull is beyond its
// maximum; the other values stay as read.
void checkLoadedState(GameState& state);

// Whether the contents of a save file load as a game that can be continued:
// what "0" in the start menu would accept.
bool saveContinues(std::string_view contents);

// Whether a kept game may be continued without asking the player: it loads
// as saveContinues says, has every line, and goes on in the command menu or
// in its fight. A save with another word for the fight would be written back
// at once by the load, over the player's own save.
bool keptGameResumes(std::string_view contents);

// Loading and saving the game, and every way out of it.
Place load(Game& game);
Place save(Game& game);
Place quitPrompt(Game& game);
Place endOfGame(Game& game);
Place finalPause(Game& game);

}  // namespace nerok
