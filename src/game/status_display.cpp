#include "game/status_display.h"

#include <string>

#include "console/line_fields.h"
#include "game/pacing.h"

namespace nerok {
void showStatus(Game& game) {
  Console& console = game.console();
  const GameState& s = game.state();
  console.printLine("Anzahl der Schiffe in unserer Flotte: ", s.fleetSize);
  console.newLine();
  console.pause(400);
  console.printLine("Schiffsstatus:");
  console.newLine();
  console.pause(200);
  console.printLine("Schiffsgroesse: ", s.shipSize);
  console.pause(200);
  console.printLine("Geschwindigkeit: ", s.speed);
  console.pause(200);
  console.printLine("Wendigkeit: ", s.agility);
  console.pause(200);
  console.printLine(s.turret == 1 ? "Turmwaffe: Ja" : "Turmwaffe: Nein");
  console.pause(200);
  console.printLine("Waffenstaerke: ", s.weaponStrength);
  console.pause(200);
  // The two summands of the chance to hit: a turret aims by itself, without
  // one the ship turns to aim.
  console.printText("Zielgenauigkeit: ", false);
  console.printNumber(s.accuracy, false);
  if (s.turret == 1) {
    console.printLine(" + 50");
  } else {
    console.printLine(" + ", s.agility);
  }
  console.pause(200);
  console.printLine("Huelle: ", s.hull);
  console.pause(200);
  console.printLine("Schild: ", s.shield);
  console.pause(200);
  console.printLine("Energie: ", s.energy);
  console.pause(200);
  console.printLine("Aufladerate: ", s.rechargeRate);
  console.pause(200);
  console.printLine("Crew: ", s.crew);
  console.pause(1000);
  emptyLines(console, 2);
  console.printLine("Druecke eine Taste um fortzufahren.");
  console.waitForKey();
}

void showGuide(Console& console, GuideWording wording) {
  console.pause(1000);
  console.newLine();
  console.printLine(
      "Druecke die entsprechenden Tasten auf deiner Tastatur um Aktionen "
      "auszufuehren/zu befehligen.");
  console.printLine(
      "Sollte das Spiel einmal nicht sofort reagieren, dann druecke so oft bis das Spiel es tut.");
  console.printLine(wording == GuideWording::Tutorial
                        ? "Individuelle Eingaben bestaetigst du mit der Enter-Taste."
                        : "Individuelle eingaben bestaetigst du mit der Enter-Taste.");
  console.printLine("Ansonsten ist alles ziemlich selbsterklaerend:");
  console.printLine("Besiege die Feinde.");
  console.printLine("Sammle 10+ Dimensionskapseln und setze sie ein.");
  console.printLine("Bereite dich gut vor und entscheide so gut es geht.");
  console.newLine();
  console.printLine("Viel Spass mit Nerok.");
  console.pause(2000);
  emptyLines(console, 4);
  console.printLine("Druecke eine Taste um fortzufahren.");
  console.waitForKey();
  emptyLines(console, 32);
}

}  // namespace nerok
