#pragma once

#include "game/game.h"

namespace nerok {

// The list of the ship's values, ending with a wait for a key. Used after a
// new game, by the command loop and by the fight's status menu.
void showStatus(Game& game);

// The help text of the tutorial and of the explanations, with the wait for a
// key after it. The two differ in one word, so the explanations ask for their
// own wording.
enum class GuideWording { Tutorial, Explanations };
void showGuide(Console& console, GuideWording wording);

}  // namespace nerok
