#pragma once

#include "game/game.h"

namespace nerok {

// Option "1" of both connection menus: one of six kinds of greeting, once per
// conversation. Greeting an abandoned ship examines it instead.
Place greeting(Game& game);

}  // namespace nerok
