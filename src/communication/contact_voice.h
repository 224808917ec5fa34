#pragma once

#include <string>
#include <string_view>

#include "game/game.h"

namespace nerok {

// What the contact says is shown in light cyan; right after each reply the
// colour goes back to bright white, whatever it was before.
void contactSays(Console& console, std::string_view line);

// A question of the contact that the player answers with a typed line: the
// prompt and the typed text in light cyan, then bright white again.
std::string contactAsks(Console& console, std::string_view prompt);

// An abandoned ship gives no answer: the option shows so and has no other
// effect. True when that is the case; the option then returns to the
// connection menu.
bool noAnswer(Game& game);

}  // namespace nerok
