#pragma once

#include "game/game_state.h"

namespace nerok {

// When the profile is set: at the communication start from the surroundings
// word, or after an uncertain contact has turned out to be a concrete one.
enum class ProfileMoment { Opening, Resolved };

// Sets the contact profile for the surroundings word. "sicher" only makes a
// contact willing to trade; a word without a profile changes nothing. The
// enemy's fear is set for the words that name a ship.
void setContactProfile(GameState& state, ProfileMoment moment);

}  // namespace nerok
