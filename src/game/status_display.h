#pragma once

#include "game/game.h"

namespace nerok {

// The list of the ship's values, ending with a wait for a key. Used after a
// new game, by the command loop and by the fight's status menu.
void showStatus(Game& game);

// The help text shown by the tutorial and by the explanations. The two differ
// in one word, so the explanations ask for their own wording.
enum class GuideWording { Tutorial, Explanations };
void printGuide(Console& console, GuideWording wording);

// Prints count empty lines.
void emptyLines(Console& console, int count);

}  // namespace nerok
