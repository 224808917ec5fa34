#pragma once

#include "game/game.h"

namespace nerok {

// Order "k" of the command menu and of the combat menu: whether anybody is
// there to talk to, the contact's profile, the officer's assessment and the
// confirmation that pays 5 % of the energy.
Place communicationStart(Game& game);

// An uncertain contact shows what it is: an enemy, a friend or a trader.
Place contactResolution(Game& game);

}  // namespace nerok
