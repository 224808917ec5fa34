/*
 * Decodes save contents into a game state, checks them, and encodes the state back for saving.
 * load reads into a copy and moves it in only after the check passes, so a refused file leaves the
 * live state as it was. save reports to the game only what was actually written. saveContinues and
 * keptGameResumes run the same decode and check on throwaway states. The way out runs quitPrompt,
 * then endOfGame, then finalPause.
 */
#include "game/save_game.h"

#include "game/language.h"
#include "game/pacing.h"
#include "game/save_file.h"
#include "game/status_display.h"

namespace nerok {

// This never sets "richtig", so a state already marked "falsch" stays so. The hull test catches a
// hull raised beyond its maximum even when the check values agree.
void checkLoadedState(GameState& state) {
  if (!integrityHolds(state) || state.hull > state.maxHull) state.integrity = "falsch";
}

// A default state is the base, so what the contents lack reads as 0 or empty, never as a value of
// the running game.
bool saveContinues(std::string_view contents) {
  GameState state;
  decodeSaveFile(contents, state);
  checkLoadedState(state);
  return state.integrity == "richtig";
}

// Example: a file whose fight line holds "vielleicht" passes saveContinues but fails here, and so
// does one with fewer than 49 lines.
bool keptGameResumes(std::string_view contents) {
  GameState state;
  decodeSaveFile(contents, state);
  checkLoadedState(state);
  return state.integrity == "richtig" && holdsEveryLine(contents) &&
         (state.inCombat == "nein" || state.inCombat == "ja");
}

Place load(Game& game) {
  Console& console = game.console();
  GameState& state = game.state();
  console.newLine();
  console.printLine(tr("Gespeichertes Spiel wird fortgesetzt."));
  dotLines(console, 4, 400);
  // A missing file reads like an empty one: every value 0 or empty. The
  // values are read beside the game, which takes them only when they load:
  // a refused file must not leave a new game begun afterwards without its
  // trust or its fight word.
  GameState read = state;
  decodeSaveFile(game.saveStore().read().value_or(""), read);
  checkLoadedState(read);

  // After checkLoadedState, only the exact word "richtig" loads; anything else returns to the
  // start menu.
  if (read.integrity != "richtig") {
    console.pause(1000);
    console.setColour(colour::kLightRed);
    console.printLine(
        tr("Es ist kein Spielstand vorhanden oder der geladene Spielstand ist nicht zum Fortsetzen "
           "geeignet. Bitte starte ein neues Spiel."));
    console.newLine();
    console.pause(2000);
    console.setColour(colour::kBrightWhite);
    return Place::StartMenu;
  }
  state = std::move(read);
  game.loaded();
  console.pause(400);
  console.setColour(colour::kLightGreen);
  console.printLine(tr("Spielstand wurde erfolgreich geladen."));
  console.setColour(colour::kBrightWhite);
  console.pause(2000);
  emptyLines(console, 78);
  console.printLine(tr("Spiel wird fortgesetzt."));
  emptyLines(console, 2);
  console.pause(400);
  if (state.inCombat == "nein") return Place::CommandMenu;
  if (state.inCombat == "ja") return Place::CombatRoundStart;
  return Place::Save;  // a foreign word: written back at once, then the quit prompt
}

Place save(Game& game) {
  Console& console = game.console();
  const std::string contents = encodeSaveFile(game.state());
  const bool saved = game.saveStore().write(contents);
  // game.saved gets the exact bytes written, and is not called when the write fails.
  if (saved) game.saved(contents);
  console.pause(1000);
  if (saved) {
    console.setColour(colour::kLightGreen);
    console.printLine(tr("Spiel wurde gespeichert."));
  } else {
    console.setColour(colour::kLightRed);
    console.printLine(tr("Das Spiel konnte nicht gespeichert werden."));
  }
  console.setColour(colour::kBrightWhite);
  console.newLine();
  return Place::QuitPrompt;
}

// Any fight word other than "nein" or "ja" ends the game here, even when the player answers "2".
Place quitPrompt(Game& game) {
  Console& console = game.console();
  GameState& state = game.state();
  console.pause(400);
  console.printLine(tr("Moechtest du das Spiel jetzt beenden?"));
  console.printLine(tr("1 - Ja."));
  console.printLine(tr("2 - Nein."));
  state.quitKey = console.readChoiceKey({"1", "2"});
  if (state.quitKey == "1") return Place::EndOfGame;
  console.newLine();
  console.printLine(tr("Du hast das Spiel nicht beendet. Druecke eine Taste um fortzufahren."));
  console.waitForKey();
  emptyLines(console, 2);
  if (state.inCombat == "nein") return Place::CommandMenu;
  if (state.inCombat == "ja") return Place::CombatRoundStart;
  return Place::EndOfGame;
}

Place endOfGame(Game& game) {
  // Called first, so a game the player ended is not offered again.
  game.keepNothing();
  game.console().newLine();
  game.console().printLine(tr("Du hast das Spiel beendet."));
  return Place::FinalPause;
}

Place finalPause(Game& game) {
  game.console().pause(4000);
  return Place::Exit;
}

}  // namespace nerok
