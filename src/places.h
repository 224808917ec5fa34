#pragma once

#include "game/game.h"

namespace nerok {

// The step of every place of the game.
const StepTable& placeTable();

}  // namespace nerok
