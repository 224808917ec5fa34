/*
 * Handles the scan order and the random finds that follow it. A first scan of a system costs
 * energy and may be noticed by an enemy outside safe systems. Otherwise the system is marked
 * scanned, and scanResult turns the German surroundings word into the next place: a find, a fight
 * or the order list. The words are compared as stored in the state and are translated only when
 * shown. partsFind raises one ship value chosen at random from a fixed table.
 */
#include "navigation/system_scan.h"

#include <array>
#include <string_view>

#include "game/language.h"
#include "game/numbers.h"
#include "game/pacing.h"

namespace nerok {
namespace {

// The energy is taken before the outcome is known, so a scan that gets the ship discovered still
// costs it.
constexpr int kScanCostPercent = 10;

// What the scan says about a system whose surroundings call for one
// sentence only, and where that leads.
struct Report {
  std::string_view surroundings;
  std::string_view text;
  Place next;
};

// Only these five words are looked up in the table. "sicher" and "unsicher" are handled before the
// table, because their outcome needs a find or a roll.
constexpr std::array<Report, 5> kReports = {{
    {"Gefahr", N_("Es war klar, dass der Feind uns angreift, wenn wir dieses System scannen."),
     Place::EncounterStart},
    {"Verlassenes Schiff",
     N_("Dort ist ein scheinbar verlassenes Schiff. Sollen wir versuchen Kontakt aufzunehmen und "
        "es durchsuchen?"),
     Place::OrderList},
    {"Friedliches Schiff",
     N_("Es ist ein befreundetes Schiff. Wir koennen mit ihnen in Kontakt treten."),
     Place::OrderList},
    {"Haendler", N_("Ein Haendler. Bestimmt koennen wir mit ihnen Handel treiben."),
     Place::OrderList},
    {"Feindliches Schiff",
     N_("Ein Feind. Wir koennten versuchen mit ihnen zu reden, fliehen oder angreifen."),
     Place::OrderList},
}};

// A find: its line and what it adds to which value of our ship.
struct Find {
  std::string_view text;
  // A pointer to a member, so a single line in partsFind raises whichever field the chosen find
  // names.
  std::int32_t GameState::*value;
  std::int32_t amount;
};

// The table is indexed by a roll of 1 to 4. For example, a roll of 3 picks index 2, agility plus
// 2.
constexpr std::array<Find, 4> kFinds = {{
    {N_("Wir haben Waffenteile gefunden. (Waffen um 1 verstaerkt)"), &GameState::weaponStrength, 1},
    {N_("Wir haben Antriebsteile gefunden. (Geschwindigkeit um 4 erhoeht)"), &GameState::speed, 4},
    {N_("Wir haben verbesserte Manoevrierduesen gefunden. (Wendigkeit um 2 erhoeht)"),
     &GameState::agility, 2},
    {N_("Wir haben Energiezellen gefunden. (Energie um 1000 erhoeht)"), &GameState::energy, 1000},
}};

// Reached before any cost is taken, so a repeated scan draws no random number and uses no energy.
Place repeatScan(Console& console, const GameState& state) {
  console.pause(1000);
  console.printLine(tr("Wir haben dieses System bereits gescannt."));
  console.pause(1000);
  console.newLine();
  console.setColour(colour::kBrightWhite);
  console.printLine(tr("Zusammenfassung: ") + tr(state.surroundings));
  console.pause(1000);
  console.newLine();
  return Place::CommandMenu;
}

// The outcome of a scan that was not noticed by an enemy.
Place scanResult(Game& game) {
  Console& console = game.console();
  const GameState& state = game.state();
  if (state.surroundings == "sicher") {
    console.printLine(tr("Scanvorgang erfolgreich."));
    console.setColour(colour::kBrightWhite);
    console.pause(1000);
    console.newLine();
    console.printLine(tr("Wir haben etwas gefunden."));
    return Place::PartsFind;
  }
  console.setColour(colour::kBrightWhite);
  if (state.surroundings == "unsicher") {
    console.printLine(tr("Dieser Sektor ist unsicher."));
    console.pause(1000);
    console.newLine();
    // A roll of 1 to 4 out of 10 (40 percent) ends in a fight; 5 to 10 leads to a find.
    if (game.random().uniform(1, 10) <= 4) {
      console.printLine(tr("Der Feind hat uns entdeckt."));
      return Place::EncounterStart;
    }
    console.printLine(tr("Zum Glueck sind wir keinem Feind begegnet und haben etwas gefunden."));
    console.pause(1000);
    return Place::PartsFind;
  }
  for (const Report& report : kReports) {
    if (state.surroundings == report.surroundings) {
      console.printLine(tr(report.text));
      console.pause(1000);
      console.newLine();
      return report.next;
    }
  }
  // A word no scan knows (a loaded game may hold one).
  console.printLine(tr("Wir haben dieses System bereits gescannt."));
  return Place::OrderList;
}

}  // namespace

Place systemScan(Game& game) {
  Console& console = game.console();
  GameState& state = game.state();
  console.setColour(colour::kLightBlue);
  // This check comes before the energy is charged.
  if (state.systemScanned == "ja") return repeatScan(console, state);

  console.setColour(colour::kBrightWhite);
  console.printLine(state.officerName + tr(": System wird gescannt."));
  state.energy = percentOff(state.energy, kScanCostPercent);
  console.pause(1000);
  console.setColour(colour::kLightBlue);
  console.newLine();
  console.newLine();
  console.printLine(tr("Scanvorgang:"));
  dotLines(console, 4, 400);
  console.pause(2000);
  state.inCombat = "nein";

  // Outside a safe system the scan's signature may give the ship away; the
  // system then counts as not yet scanned.
  if (game.random().uniform(1, 10) == 1 && state.surroundings != "sicher") {
    // The roll comes first in the condition, so it is drawn in every system. The number of random
    // draws therefore does not depend on the surroundings.
    console.printLine(tr("Fehler."));
    console.pause(400);
    console.newLine();
    console.printLine(tr("Durch unsere Signatur hat uns der Feind entdeckt."));
    return Place::EncounterStart;
  }
  // Set only after the discovery roll passes, so a discovered scan leaves the next scan to pay
  // again.
  state.systemScanned = "ja";
  return scanResult(game);
}

Place partsFind(Game& game) {
  Console& console = game.console();
  GameState& state = game.state();
  state.inCombat = "nein";
  // Subtracting 1 maps the roll of 1 to 4 onto the indices 0 to 3 of kFinds' four entries.
  const Find& find = kFinds[static_cast<std::size_t>(game.random().uniform(1, 4) - 1)];
  console.setColour(colour::kBrightWhite);
  console.newLine();
  console.printLine(tr(find.text));
  // Written through the member pointer, so only the chosen field changes.
  state.*find.value = addSat(state.*find.value, find.amount);
  console.pause(2000);
  console.newLine();
  return Place::TurnStart;
}

}  // namespace nerok
