/*
 * Checks that maxHullCheck equals maxHull plus the integrity offset, and flags the game otherwise.
 */
#include "game/game_state.h"

namespace nerok {

bool integrityHolds(const GameState& state) {
  return state.maxHullCheck == static_cast<std::int64_t>(state.maxHull) + kIntegrityOffset;
}

void testIntegrity(GameState& state) {
  if (!integrityHolds(state)) state.integrity = "falsch";
}

}  // namespace nerok
