#include "combat/encounter.h"

#include <string_view>

#include "game/fight_opening.h"
#include "game/language.h"

namespace nerok {
namespace {

struct Range {
  std::int32_t low, high;
};

// One enemy class: the highest weapon strength that still belongs to it, its
// name, and the ranges of its other values, drawn in this order. A count
// range of {1, 1} is not drawn.
struct EnemyClass {
  std::int32_t maxWeapon;
  std::string_view name;
  Range crew, count, energy, shield, hull, accuracy;
};

constexpr EnemyClass kEnemyClasses[] = {
    // TRANSLATORS: the classes of enemy ships, as the sensors name them.
    {10, N_("Jaeger"), {1, 2}, {4, 20}, {20, 100}, {40, 100}, {10, 100}, {40, 60}},
    {99, N_("Fregatte/n"), {20, 100}, {1, 4}, {200, 400}, {80, 400}, {80, 100}, {20, 60}},
    {159, N_("Kreuzer"), {80, 200}, {1, 2}, {200, 1000}, {100, 800}, {100, 1000}, {10, 30}},
    {200,
     N_("Grosskampfschiff/e"),
     {30, 400},
     {1, 1},
     {400, 2000},
     {400, 2000},
     {1000, 2000},
     {10, 20}},
};

const EnemyClass& classOf(std::int32_t weapon) {
  for (const EnemyClass& c : kEnemyClasses) {
    if (weapon <= c.maxWeapon) return c;
  }
  return kEnemyClasses[3];
}

}  // namespace

Place encounterStart(Game& game) {
  GameState& s = game.state();
  Random& random = game.random();
  soundRedAlert(game);

  // Half of the encounters draw from the narrow range of fighters and frigates.
  s.enemyWeapon = random.uniform(1, 2) == 1 ? random.uniform(1, 20) : random.uniform(1, 200);
  const EnemyClass& c = classOf(s.enemyWeapon);
  auto draw = [&random](Range r) { return random.uniform(r.low, r.high); };
  s.enemyClass = std::string(c.name);
  s.enemyCrew = draw(c.crew);
  s.enemyCount = c.count.low == c.count.high ? c.count.low : draw(c.count);
  s.enemyEnergy = draw(c.energy);
  s.enemyShield = draw(c.shield);
  s.enemyHull = draw(c.hull);
  s.enemyAccuracy = draw(c.accuracy);
  takeStartOfFightValues(s);
  return Place::CombatRoundStart;
}

}  // namespace nerok
