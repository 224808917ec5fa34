/*
 * Game::run drives the whole game. It looks up each place's step, calls it, and passes the step's
 * answer through route. The snapshot methods keep lastSnapshot_ in save-file format, so the keeper
 * is called only when the state has changed since the last snapshot, save or load.
 */
#include "game/game.h"

#include <stdexcept>
#include <string>

#include "game/save_file.h"

namespace nerok {

// Only the three central combat places are swapped; every other place passes through unchanged,
// even during the final battle.
Place Game::route(Place next) const {
  if (!finalBattle_) return next;
  switch (next) {
    case Place::CombatRoundStart:
      return Place::FinalRoundStart;
    case Place::CombatMenu:
      return Place::FinalCombatMenu;
    case Place::EnemyPhase:
      return Place::FinalEnemyPhase;
    default:
      return next;
  }
}

void Game::takeSnapshot() {
  if (keeper_ == nullptr) return;
  std::string contents = encodeSaveFile(state_);
  // When the encoding is the same as the last one, the keeper is not called at all.
  if (contents == lastSnapshot_) return;
  lastSnapshot_ = std::move(contents);
  keeper_->keep(lastSnapshot_);
}

void Game::keepNothing() {
  lastSnapshot_.clear();
  if (keeper_ != nullptr) keeper_->drop();
}

// After a save the kept copy is dropped, since the player's own save now holds the game.
void Game::saved(const std::string& contents) {
  lastSnapshot_ = contents;
  if (keeper_ != nullptr) keeper_->drop();
}

void Game::loaded() {
  lastSnapshot_ = encodeSaveFile(state_);
  if (keeper_ != nullptr) keeper_->loaded(lastSnapshot_);
}

Place Game::run(const StepTable& steps, Place start, const std::function<bool(Place)>& stopBefore) {
  Place place = route(start);
  while (place != Place::Exit) {
    Step step = steps[static_cast<std::size_t>(place)];
    if (step == nullptr)
      throw std::logic_error("no step for place " + std::to_string(static_cast<int>(place)));
    place = route(step(*this));
    // stopBefore sees the place after routing, the one that would actually run next.
    if (stopBefore && stopBefore(place)) break;
  }
  return place;
}

}  // namespace nerok
