#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "game/game_state.h"
#include "game/place.h"

namespace nerok::fuzz {

// The name of a place, for reports.
std::string placeName(Place place);

// Rules that hold in every game, whatever is typed and however chance falls.
// The watch sees the state after every step of a program run and records a
// broken rule with the step that broke it.
//
// A "game" begins with the class choice of the start menu or with a load
// that continues a saved game; several rules apply only from there on.
class GameWatch {
 public:
  // With ownSaveFile, every save file the watch sees loaded was written by
  // the game during the same watch (or there was none); then a load must
  // give back exactly what was saved.
  GameWatch(std::string savePath, bool ownSaveFile);

  // A program run begins with a fresh state.
  void startRun(const GameState& fresh);
  // The step of ran has run and named next; finalBattle is the game's mode
  // after it.
  void afterStep(const GameState& state, bool finalBattle, Place ran, Place next);
  // The save file holds contents before the first run, as if the game had
  // saved it.
  void expectLoadOf(const std::string& contents);
  // What the step showed, in the game's encoding.
  void afterOutput(std::string_view shown, Place ran, Place next);

  bool broken() const { return !violations_.empty(); }
  const std::vector<std::string>& violations() const { return violations_; }

 private:
  enum class Origin { None, NewGame, Loaded };
  struct SavedGame {
    std::string contents;
    bool continuable;
    bool markedFalse;  // integrity "falsch" when saved
  };

  void fail(const char* rule, Place ran, Place next, const std::string& detail);
  void checkFlow(const GameState& state, Place ran, Place next);
  void checkShip(const GameState& state, Place ran, Place next);
  void checkConversation(const GameState& state, Place ran, Place next);
  void checkTrade(const GameState& state, Place ran, Place next);
  void checkSaveFile(const GameState& state, Place ran, Place next);
  void checkFinalBattle(const GameState& state, bool finalBattle, Place ran, Place next);

  std::string savePath_;
  bool ownSaveFile_;
  GameState before_;
  bool finalBattleBefore_ = false;
  Origin origin_ = Origin::None;
  bool begun_ = false;  // the new game's naming step has run, or the load succeeded
  std::int32_t originMaxHull_ = 0;
  bool conversationFromFight_ = false;  // the conversation now held was opened in a fight
  int conversationCharges_ = 0;         // the opening's charges in that conversation
  std::optional<SavedGame> lastSave_;
  std::string lastEncoded_;  // the stored fields at the last check
  std::vector<std::string> violations_;
};

}  // namespace nerok::fuzz
