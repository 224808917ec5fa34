/*
 * Ends the final battle and pays out the reward for winning it. It clears the final-battle flag
 * and marks the ship as out of combat. It then prints the congratulations and the banner, and
 * waits for a key. Only after that key does it raise energy, weapon strength and crew, without
 * telling the player. The game then goes back to the command menu.
 */
#include "finale/victory.h"

#include <string_view>

#include "game/language.h"
#include "game/numbers.h"
#include "game/pacing.h"

namespace nerok {
namespace {

constexpr std::string_view kWinBanner[] = {
    ">>>>>>>>>>>>>>>>>>>>>>>>>>>>>>>>>>>>", ">---------------------------------->",
    ">--WWW------WWW--III--NNN-----NNN-->", ">--WWW--WW--WWW--III--NNNN----NNN-->",
    ">--WWW--WW--WWW--III--NNNNN---NNN-->", ">--WWW--WW--WWW--III--NNNNNN--NNN-->",
    ">--WWW--WW--WWW--III--NNN-NNN-NNN-->", ">--WWW--WW--WWW--III--NNN--NNNNNN-->",
    ">--WWW--WW--WW---III--NNN---NNNNN-->", ">--WWWWWWWWWW----II---NNN----NNN--->",
    ">----WWWWWWW-----I----NNN-----N---->", ">---------------------------------->",
    ">>>>>>>>>>>>>>>>>>>>>>>>>>>>>>>>>>>>",
};

// What each victory grants, silently.
constexpr std::int32_t kBonusEnergy = 4000;
// Weapon strength is multiplied rather than added to, so the bonus grows with the ship: a strength
// of 120 becomes 240.
constexpr std::int32_t kBonusWeaponFactor = 2;
constexpr std::int32_t kBonusCrew = 400;

// Each line gets a two-second pause and a blank line after it, so the closing lines come out one
// at a time.
void lineThenPause(Console& console, std::string_view text) {
  console.printLine(text);
  console.pause(2000);
  console.newLine();
}

}  // namespace

Place victory(Game& game) {
  Console& console = game.console();
  GameState& s = game.state();
  // This must come first: while the flag is set, Game::route turns ordinary combat places into the
  // final battle's places.
  game.setFinalBattle(false);
  s.inCombat = "nein";
  console.setColour(colour::kBrightWhite);
  console.pause(1000);
  console.newLine();
  console.printLine(
      tr("Du hast erfolgreich das letzte verteidigende Schiff der Menschheit besiegt."));
  console.printLine(tr("Nun werden sie niemandem mehr schaden koennen."));
  console.newLine();
  console.pause(1000);
  emptyLines(console, 4);
  console.setColour(colour::kBrightWhite, colour::kBlue);
  for (std::string_view line : kWinBanner) console.printLine(line);
  // Going back to a black background keeps the blue of the banner from running into the text that
  // follows.
  console.setColour(colour::kBrightWhite, colour::kBlack);
  emptyLines(console, 4);
  lineThenPause(console, tr("Du hast es geschafft."));
  lineThenPause(console,
                tr("Ich hoffe du hattest Spass. Natuerlich darfst du dein Spiel fortsetzen."));
  lineThenPause(console, tr("Du bekommst sogar einen Bonus."));
  console.printLine(tr("Druecke eine Taste um fortzufahren."));
  // The key stays buffered; the command menu's choice discards it.
  console.waitForKey();
  emptyLines(console, 4);
  // The bonus is given only after the key, and none of it is printed; the player finds it in the
  // status display.
  s.energy = addSat(s.energy, kBonusEnergy);
  s.weaponStrength = mulSat(s.weaponStrength, kBonusWeaponFactor);
  s.crew = addSat(s.crew, kBonusCrew);
  return Place::CommandMenu;
}

}  // namespace nerok
