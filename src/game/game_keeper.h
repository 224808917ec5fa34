#pragma once

#include <string>

namespace nerok {

// Keeps the game for an interruption the player did not choose: a hang-up,
// a killed process, a browser tab thrown away in the background. The game
// hands it a snapshot, in the save file's format, each time it waits where
// the player could save (the command menu, the combat menu) and differs
// from the snapshot before; an entry point decides where the snapshot goes
// and when it is written. The player's own save is never touched by it.
class GameKeeper {
 public:
  virtual ~GameKeeper() = default;

  // The game as it could be saved now; newer than the player's own save.
  virtual void keep(const std::string& contents) = 0;
  // Nothing newer than the player's own save is left to keep: the player
  // saved, or began a new game, or the game went where it cannot be kept
  // (the dimension jump's guessing round, the final battle) or ended.
  virtual void drop() = 0;
  // A saved game was loaded and is now the game, in the save file's format.
  // When it was the kept game being continued, it is still newer than the
  // player's own save; when it was the player's save, nothing is.
  virtual void loaded(const std::string& contents) = 0;
};

}  // namespace nerok
