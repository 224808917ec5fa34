/*
 * Prints the contact's words in light cyan, and marks an abandoned ship as giving no answer so the
 * talking options can return early.
 */
#include "communication/contact_voice.h"

#include "game/language.h"

namespace nerok {

void contactSays(Console& console, std::string_view line) {
  console.setColour(colour::kLightCyan);
  console.printLine(line);
  console.setColour(colour::kBrightWhite);
}

std::string contactAsks(Console& console, std::string_view question, std::string_view reply) {
  console.setColour(colour::kLightCyan);
  std::string typed = console.readText(question, false);
  console.printLine(reply);
  console.setColour(colour::kBrightWhite);
  return typed;
}

bool noAnswer(Game& game) {
  // Every other surroundings word lets the calling option go on, and nothing is printed then.
  if (game.state().surroundings != "Verlassenes Schiff") return false;
  Console& console = game.console();
  console.pause(100);
  console.newLine();
  console.printLine(tr("Keine Antwort."));
  console.newLine();
  return true;
}

}  // namespace nerok
