#include "navigation/hyperspace_jump.h"

#include <array>
#include <string_view>

#include "game/language.h"
#include "game/numbers.h"
#include "game/pacing.h"

namespace nerok {
namespace {

// Typed instead of the puzzle's value, this jumps all the same.
constexpr std::int32_t kOverrideValue = 36927;
// A jump takes this share of the energy, whether it goes ahead or fails.
constexpr int kJumpCostPercent = 40;
// Falling-out rolls (1 to 100) up to this drop the ship into a fight.
constexpr std::int32_t kFallOutChance = 5;

// What the sensors find in the new system, by the arrival roll 1 to 10.
// The words stay German in the game and its save file; they are
// translated where they are shown.
constexpr std::array<std::string_view, 10> kArrivalSurroundings = {
    // TRANSLATORS: the surroundings of a system, as the sensors report them.
    N_("sicher"),
    N_("unsicher"),
    N_("Gefahr"),
    N_("Verlassenes Schiff"),
    N_("Friedliches Schiff"),
    N_("Haendler"),
    N_("Feindliches Schiff"),
    "sicher",
    "sicher",
    "sicher"};

// A term of the coordinates line: the number with its sign column, then what follows it.
void printNumberThen(Console& console, std::int32_t value, std::string_view text) {
  console.printNumber(value, false);
  console.printText(text, false);
}

// A jump that goes ahead leaves everything the game knew about the old
// system behind, before anything is shown.
void forgetSystem(GameState& state) {
  state.shieldsCharged = "nein";
  state.contactMade = "nein";
  state.homeSystem = "";
  state.systemScanned = "nein";
  state.threatLevel = 0;
}

Place cancel(Console& console) {
  console.pause(1000);
  console.newLine();
  console.printLine(tr("Abgebrochen."));
  console.pause(1000);
  console.newLine();
  return Place::CommandMenu;
}

// A wrong value: the energy is gone, the ship stays.
Place jumpError(Console& console) {
  console.setColour(colour::kLightBlue);
  console.pause(1000);
  console.newLine();
  console.newLine();
  console.printLine(tr("Hypperraumsprung eingeleitet."));
  console.pause(1000);
  console.printLine(tr("Koordinatenwert fehlerhaft."));
  console.pause(1000);
  console.printLine(tr("Notfallabbruch wird eingeleitet."));
  console.pause(1000);
  console.newLine();
  console.printLine(tr("Sprung wurde abgebrochen."));
  console.newLine();
  console.newLine();
  console.setColour(colour::kBrightWhite);
  return Place::CommandMenu;
}

Place jump(Game& game) {
  Console& console = game.console();
  GameState& state = game.state();
  forgetSystem(state);
  console.setColour(colour::kLightBlue);
  console.pause(1000);
  console.newLine();
  console.printLine(tr("Hypperraumsprung eingeleitet."));
  console.pause(1000);
  console.printLine(tr("Zielkoordinaten bestaetigt."));
  console.pause(1000);
  console.printLine(tr("Bringe Triebwerke auf maximale Leistung."));
  console.pause(2000);
  console.printLine(tr("Sprung initiiert."));
  dotLines(console, 4, 400);
  console.pause(1000);

  if (game.random().uniform(1, 100) <= kFallOutChance) {
    // The old system's roll and surroundings stay; the fight begins at once.
    console.printLine(fill(tr("{officer} ruft: Captain {captain}! Es gab einen Fehler. Die {ship} "
                              "ist aus dem Hyperraum gefallen."),
                           {{"officer", state.officerName},
                            {"captain", state.captainName},
                            {"ship", state.shipName}}));
    console.pause(800);
    console.printLine(state.officerName + tr(": Wir werden angegriffen!"));
    return Place::EncounterStart;
  }

  state.systemRoll = game.random().uniform(1, 10);
  console.printLine(tr("Sprung erfolgreich."));
  console.pause(1000);
  console.printLine(tr("Triebwerke werden zurueckgesetzt."));
  console.pause(2000);
  console.setColour(colour::kBrightWhite);
  console.newLine();
  console.newLine();
  console.printLine(fill(tr("{officer}: Wir sind im neuen System angekommen, Captain {captain}."),
                         {{"officer", state.officerName}, {"captain", state.captainName}}));
  console.newLine();
  console.newLine();
  console.pause(2000);

  state.inCombat = "nein";
  state.surroundings = kArrivalSurroundings[static_cast<std::size_t>(state.systemRoll - 1)];
  console.pause(1000);
  console.printLine(tr("Die Sensoren uebermitteln folgende Daten: ") + tr(state.surroundings));
  console.newLine();
  console.pause(1000);
  return Place::CommandMenu;
}

}  // namespace

Place jumpConfirmation(Game& game) {
  Console& console = game.console();
  GameState& state = game.state();
  console.printLine(state.officerName + tr(" bestaetigt: Jawohl, Sir."));
  console.pause(1000);
  console.newLine();

  // Shown as "a + b - c * m"; the multiplication binds the last two terms.
  const std::int32_t first = game.random().uniform(1, 10);
  const std::int32_t second = game.random().uniform(100, 999);
  const std::int32_t third = game.random().uniform(10, 99);
  const std::int32_t multiplier = game.random().uniform(1, 2);
  const std::int32_t expected = first + second - third * multiplier;

  console.printText(tr("Zielkoordinaten: "), false);
  printNumberThen(console, first, " +");
  printNumberThen(console, second, " -");
  printNumberThen(console, third, " *");
  console.printNumber(multiplier, true);
  console.pause(1000);
  console.newLine();
  console.printLine(tr("(0 zum Abbrechen)"));
  const std::int32_t typed = console.readNumber(tr("Bitte Koordinatenwert eingeben: "), false);
  console.newLine();
  console.printLine(tr("Bestaetigt."));

  // The right value wins over the cancel, so a puzzle worth 0 is solved by 0.
  if (typed != expected && typed == 0) return cancel(console);
  state.energy = percentOff(state.energy, kJumpCostPercent);
  if (typed == expected || typed == kOverrideValue) return jump(game);
  return jumpError(console);
}

}  // namespace nerok
