#include "combat/encounter.h"

namespace nerok {

// Fights are not part of the game yet: the ship stays where it is.
Place encounterStart(Game& game) {
  game.console().printLine("Kaempfe sind noch nicht moeglich.");
  return Place::CommandMenu;
}

}  // namespace nerok
