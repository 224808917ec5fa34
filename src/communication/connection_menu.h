#pragma once

#include "game/game.h"

namespace nerok {

// The hub of a conversation: every option starts here and, unless it ends
// the conversation, comes back. In a fight only the short menu is offered.
Place connectionMenu(Game& game);

}  // namespace nerok
