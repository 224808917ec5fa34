#include "navigation/dimension_jump.h"

#include "game/language.h"
#include "game/numbers.h"

namespace nerok {
namespace {

// What the jump costs; the command loop offers it only with this many.
constexpr std::int32_t kCapsulesPerJump = 10;

void line(Console& console, std::string_view text, int pauseMs) {
  console.printLine(text);
  console.pause(pauseMs);
}

}  // namespace

Place dimensionJump(Game& game) {
  Console& console = game.console();
  GameState& s = game.state();
  // The capsules are gone whatever follows, even when the jump is called off.
  s.dimensionCapsules = subSat(s.dimensionCapsules, kCapsulesPerJump);
  line(console, tr("Bestaetigt."), 1000);
  console.newLine();
  line(console,
       s.officerName + tr(": Sind sie sich sicher? Wir wissen nicht was uns erwarten wird."), 1000);
  s.answer = console.readText(tr("Bestaetigen sie erneut mit 'JA': "), false);
  // TRANSLATORS: the word typed to confirm a dangerous order. Every prompt
  // that asks for it quotes it: 'JA'.
  if (s.answer != tr("JA")) {
    console.newLine();
    console.printLine(tr("Vorgang abgebrochen."));
    return Place::CommandMenu;
  }

  // Only higher or lower is told, and there is no way back: the loop ends
  // with the right number alone. Neither the guessing nor the final battle
  // after it can be saved, so neither is kept for an interruption.
  game.keepNothing();
  const std::int32_t jumpNumber = game.random().uniform(1, 100);
  for (;;) {
    console.newLine();
    console.printLine(tr("Sie muessen die entsprechende Sprungzahl von 1 bis 100 finden."));
    s.guess = console.readNumber("", true);
    console.pause(1000);
    if (s.guess == jumpNumber) break;
    line(console, s.guess < jumpNumber ? tr("Zu niedrig.") : tr("Zu hoch."), 1000);
    console.newLine();
  }
  console.newLine();
  line(console, tr("Korrekt."), 1000);
  console.newLine();
  console.setColour(colour::kLightBlue);
  console.printLine(tr("Sprung eingeleitet."));
  return Place::FinalBattleOpening;
}

}  // namespace nerok
