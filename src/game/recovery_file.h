#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "game/game_keeper.h"
#include "game/save_store.h"

namespace nerok {

// Where the terminal game keeps an interrupted game: beside the save file,
// its path with ".recovery" appended ("save.txt.recovery").
std::string recoveryPathFor(const std::string& savePath);

// The terminal game's keeper. The kept game stays in memory while the game
// is played, so play costs no writes; it goes to the recovery file only when
// the program is told to end (SIGHUP, SIGTERM), and only when it is newer
// than what the player last saved or loaded.
class RecoveryFile : public GameKeeper {
 public:
  explicit RecoveryFile(std::string savePath) : path_(recoveryPathFor(savePath)) {}

  const std::string& path() const { return path_; }

  // The next load continues the game in the recovery file (--resume). Once
  // it has loaded, the file is removed: the game in memory holds it now, and
  // writes it again if the program is told to end before the player saves.
  void expectResume() { resuming_ = true; }

  void keep(const std::string& contents) override { kept_ = contents; }
  void drop() override;
  void loaded(const std::string& contents) override;

  // The file of a game continued with --resume is still there: it could not
  // be removed (a read-only folder), and holds the game as it was cut off.
  // Tried again when the player saves.
  bool removeFailed() const { return removeFailed_; }

  // Whether there is a game newer than the player's save to write.
  bool holdsGame() const { return kept_.has_value(); }
  // Writes it as safely as the game saves (see replaceFile); never in place,
  // so a file is either whole or not there. True when nothing needed
  // writing or it was written.
  bool write() const;

 private:
  std::string path_;
  std::optional<std::string> kept_;
  bool resuming_ = false;
  bool removeFailed_ = false;
};

// The store of a game continued with --resume: the first load gets the kept
// game, every later load and every save go to the player's own store.
class ResumeStore : public SaveStore {
 public:
  ResumeStore(std::string kept, SaveStore& own) : kept_(std::move(kept)), own_(own) {}

  std::optional<std::string> read() override;
  bool write(std::string_view contents) override { return own_.write(contents); }

 private:
  std::optional<std::string> kept_;
  SaveStore& own_;
};

}  // namespace nerok
