/*
 * Answers the request option with a not-ready notice and sends play back to the connection menu.
 */
#include "communication/later_options.h"

namespace nerok {
namespace {

Place notYet(Game& game) {
  game.console().printLine("Dafuer ist die Verbindung noch nicht bereit.");
  return Place::ConnectionMenu;
}

}  // namespace

Place requestMenu(Game& game) { return notYet(game); }

}  // namespace nerok
