/*
 * Prints two fixed screens: the ship's values read from the game state, and the help text on how
 * input works. Both are paced with pauses and end by waiting for a key, so the caller goes on only
 * after the player has read them. Neither screen changes the game state.
 */
#include "game/status_display.h"

#include <string>

#include "console/line_fields.h"
#include "game/language.h"
#include "game/pacing.h"

namespace nerok {
// The state is read through a const reference, so the status view never alters the game. Each
// value line is followed by a 200 ms pause, the fleet size by 400 ms, and the last value by 1000
// ms before the prompt.
void showStatus(Game& game) {
  Console& console = game.console();
  const GameState& s = game.state();
  console.printLine(tr("Anzahl der Schiffe in unserer Flotte: "), s.fleetSize);
  console.newLine();
  console.pause(400);
  console.printLine(tr("Schiffsstatus:"));
  console.newLine();
  console.pause(200);
  console.printLine(tr("Schiffsgroesse: "), s.shipSize);
  console.pause(200);
  console.printLine(tr("Geschwindigkeit: "), s.speed);
  console.pause(200);
  console.printLine(tr("Wendigkeit: "), s.agility);
  console.pause(200);
  // Only the value 1 counts as a turret. Any other value shows "Nein" here and also selects the
  // without-turret accuracy line below.
  console.printLine(s.turret == 1 ? tr("Turmwaffe: Ja") : tr("Turmwaffe: Nein"));
  console.pause(200);
  console.printLine(tr("Waffenstaerke: "), s.weaponStrength);
  console.pause(200);
  // The two summands of the chance to hit: a turret aims by itself, without
  // one the ship turns to aim.
  if (s.turret == 1) {
    // With a turret, the second summand is the fixed 50, whatever the agility is.
    console.printLine(
        fill(tr("Zielgenauigkeit: {accuracy} + 50"), {{"accuracy", signColumn(s.accuracy)}}));
  } else {
    // Without a turret, the agility shown above is the second summand, so raising agility changes
    // both lines.
    console.printLine(
        fill(tr("Zielgenauigkeit: {accuracy} + {agility}"),
             {{"accuracy", signColumn(s.accuracy)}, {"agility", signColumn(s.agility)}}));
  }
  console.pause(200);
  console.printLine(tr("Huelle: "), s.hull);
  console.pause(200);
  console.printLine(tr("Schild: "), s.shield);
  console.pause(200);
  console.printLine(tr("Energie: "), s.energy);
  console.pause(200);
  console.printLine(tr("Aufladerate: "), s.rechargeRate);
  console.pause(200);
  console.printLine(tr("Crew: "), s.crew);
  console.pause(1000);
  emptyLines(console, 2);
  console.printLine(tr("Druecke eine Taste um fortzufahren."));
  console.waitForKey();
}

void showGuide(Console& console, GuideWording wording) {
  console.pause(1000);
  console.newLine();
  console.printLine(
      tr("Druecke die entsprechenden Tasten auf deiner Tastatur um Aktionen "
         "auszufuehren/zu befehligen."));
  console.printLine(tr(
      "Sollte das Spiel einmal nicht sofort reagieren, dann druecke so oft bis das Spiel es tut."));
  // Each wording is its own text passed to tr, so each needs its own catalog entry.
  console.printLine(wording == GuideWording::Tutorial
                        ? tr("Individuelle Eingaben bestaetigst du mit der Enter-Taste.")
                        : tr("Individuelle eingaben bestaetigst du mit der Enter-Taste."));
  console.printLine(tr("Ansonsten ist alles ziemlich selbsterklaerend:"));
  console.printLine(tr("Besiege die Feinde."));
  console.printLine(tr("Sammle 10+ Dimensionskapseln und setze sie ein."));
  console.printLine(tr("Bereite dich gut vor und entscheide so gut es geht."));
  console.newLine();
  console.printLine(tr("Viel Spass mit Nerok."));
  console.pause(2000);
  emptyLines(console, 4);
  console.printLine(tr("Druecke eine Taste um fortzufahren."));
  console.waitForKey();
  // After the key, 32 empty lines move the guide out of the way before the caller's next text.
  emptyLines(console, 32);
}

}  // namespace nerok
