#pragma once

#include <array>
#include <functional>
#include <string>

#include "console/console.h"
#include "game/game_keeper.h"
#include "game/game_state.h"
#include "game/place.h"
#include "game/random.h"
#include "game/save_store.h"

namespace nerok {

class Game;

// A place's step: it does its part of the game and names the next place.
using Step = Place (*)(Game&);
using StepTable = std::array<Step, kPlaceCount>;

// One running game: the state, the console it talks through and its source
// of chance. The loop runs one place after another, so a long game never
// grows the stack.
class Game {
 public:
  Game(Console& console, Random& random) : console_(console), random_(random) {}
  // The game may point at its own save file, so it stays where it is.
  Game(const Game&) = delete;
  Game& operator=(const Game&) = delete;

  GameState& state() { return state_; }
  const GameState& state() const { return state_; }
  Console& console() { return console_; }
  Random& random() { return random_; }

  // While the final battle is fought, the three central combat places are
  // taken by the final battle's own versions.
  bool finalBattle() const { return finalBattle_; }
  void setFinalBattle(bool on) { finalBattle_ = on; }
  Place route(Place next) const;

  // Where the game is saved and loaded: the file save.txt in the working
  // directory unless the program sets another path (see
  // savePathFromEnvironment), or a store put in the file's place, which
  // must outlive the game.
  const std::string& savePath() const { return saveFile_.path(); }
  void setSavePath(std::string path) { saveFile_.setPath(std::move(path)); }
  SaveStore& saveStore() { return *saveStore_; }
  void setSaveStore(SaveStore& store) { saveStore_ = &store; }

  // Keeping the game for an interruption the player did not choose (see
  // GameKeeper); without a keeper nothing is kept. The keeper must outlive
  // the game.
  void setKeeper(GameKeeper* keeper) { keeper_ = keeper; }
  // The game waits in the command menu or the combat menu: the keeper gets
  // it when it is not what it was at the last such wait, or at the last save
  // or load.
  void takeSnapshot();
  // From here on the game cannot be kept, or has ended.
  void keepNothing();
  // The player's save now holds the game, as contents.
  void saved(const std::string& contents);
  // The game was loaded; the loader has checked it.
  void loaded();

  // Runs from start until the program ends, or until stopBefore says to stop
  // before a place that a step has named; returns the place where it stopped.
  Place run(const StepTable& steps, Place start,
            const std::function<bool(Place)>& stopBefore = nullptr);

 private:
  GameState state_;
  Console& console_;
  Random& random_;
  bool finalBattle_ = false;
  SaveFileStore saveFile_{"save.txt"};
  SaveStore* saveStore_ = &saveFile_;
  GameKeeper* keeper_ = nullptr;
  // The last snapshot, save or load, in the save file's format; empty after
  // keepNothing, so that the next wait in a menu is kept whatever it holds.
  std::string lastSnapshot_;
};

}  // namespace nerok
