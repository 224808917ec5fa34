#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "game/game_keeper.h"
#include "game/save_store.h"

namespace nerok {

// The web edition's keeper. A browser may throw a tab away in the
// background without a word, so each snapshot goes at once into a file
// beside the saved game in the module's file system (the save's path with
// ".recovery" appended), and the page puts it into the browser's storage in
// the background, behind any save; the game never waits for that. The page
// offers the kept game on the next visit. Only the tab that holds the game
// runs a module, so only it writes.
class BrowserKeeper : public GameKeeper {
 public:
  // own: the store of the player's saved game. While the keeper exists the
  // page reaches it through nerok_continue_kept and nerok_discard_kept.
  explicit BrowserKeeper(SaveStore& own);
  ~BrowserKeeper() override;
  BrowserKeeper(const BrowserKeeper&) = delete;
  BrowserKeeper& operator=(const BrowserKeeper&) = delete;

  // The store the game loads from and saves to: the player's own, except
  // that the load after continueKept reads the kept game.
  SaveStore& store() { return store_; }

  void keep(const std::string& contents) override;
  void drop() override;
  void loaded(const std::string& contents) override;
  // Drops the kept game without waiting for the folder to come from the
  // browser's storage, which it must have: for the page, whose calls may
  // not suspend the game.
  void discard();

  // Whether the game now waits in the start menu, where "0" loads.
  void setAtStartMenu(bool at) { atStartMenu_ = at; }
  // The page's offer was taken: the next load reads the kept game. False
  // when the game is not in the start menu or no game is kept.
  bool continueKept();

 private:
  class Store : public SaveStore {
   public:
    Store(BrowserKeeper& keeper, SaveStore& own) : keeper_(keeper), own_(own) {}
    std::optional<std::string> read() override;
    bool write(std::string_view contents) override { return own_.write(contents); }

   private:
    BrowserKeeper& keeper_;
    SaveStore& own_;
  };

  std::string path_;
  Store store_;
  bool atStartMenu_ = false;
  bool folderOpen_ = false;
  // The kept game, read for the next load once the page asked for it.
  std::optional<std::string> toContinue_;
  // The last load read the kept game.
  bool continuing_ = false;
};

}  // namespace nerok
