#pragma once

#include <string>
#include <string_view>

#include "game/game.h"

namespace nerok {

// What the contact says is shown in light cyan; right after each reply the
// colour goes back to bright white, whatever it was before.
void contactSays(Console& console, std::string_view line);

// A question of the contact that the player answers with a typed line, and
// the contact's reply to it: all in light cyan, then bright white again.
// Returns the typed answer.
std::string contactAsks(Console& console, std::string_view question, std::string_view reply);

// An abandoned ship gives no answer: the option shows so and has no other
// effect. True when that is the case; the option then returns to the
// connection menu.
bool noAnswer(Game& game);

}  // namespace nerok
