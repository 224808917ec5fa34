#pragma once

#include <array>
#include <string>

#include "game/game.h"

namespace nerok {

// From the program start to the first command menu.
Place intro(Game& game);
Place startMenu(Game& game);
Place tutorial(Game& game);
Place newGame(Game& game);

// The thirteen lines of the title banner, 74 characters each.
const std::array<std::string, 13>& titleBanner();

}  // namespace nerok
