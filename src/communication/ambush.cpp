#include "communication/ambush.h"

#include <array>
#include <string_view>

#include "game/numbers.h"

namespace nerok {
namespace {

// How one half of the draw between the two outcomes of a target reads: a
// line, then a pause of pauseMs when it is not 0, then a second line when
// there is one.
struct Outcome {
  std::string_view line;
  int pauseMs;
  std::string_view more;
};

// One target of an ambush. The spellings are the only ones accepted; our
// losses are crew * lossNumerator / lossDenominator, in reals.
struct Target {
  std::array<std::string_view, 3> spellings;
  std::int32_t trustCost;  // only with a friendly ship
  std::string_view opening;
  Outcome atMostHalf;  // a draw of 50 or less
  Outcome aboveHalf;
  std::string_view lossesAfter;  // the text behind the number of our dead
  std::string_view closing;
  int lossNumerator, lossDenominator;
  std::int32_t fear;      // how much the ambush frightens the enemy
  bool damagesTheirShip;  // the ship's hull is halved
};

const Target kTargets[] = {
    {{"Captain", "captain", "CAPTAIN"},
     4,
     "Als sie an Bord kommen nehmen wir ihren Captain gefangen.",
     {"Leider hat er es geschafft sich selbst umzubringen.", 0, ""},
     {"Doch beim Sichern unseres Schiffes kam er leider um.", 0, ""},
     " unserer Leute.",
     "Auf jeden Fall haben wir ihnen Angst eingejagt.",
     5,
     100,
     20,
     false},
    {{"Crew", "crew", "CREW"},
     8,
     "Als sie an Bord kommen eroeffnen wir das Feuer auf sie.",
     {"Ein Teil von ihnen schafft es sich zurueckzuziehen.", 0, ""},
     {"Den Grossteil ihrer Leute koennen wir toeten.", 0, ""},
     " unserer Leute.",
     "Auf jeden Fall haben wir ihnen Angst eingejagt.",
     1,
     4,
     30,
     false},
    {{"Schiff", "schiff", "SCHIFF"},
     6,
     "Wir schicken ein Sabotageteam auf ihr Schiff.",
     {"Das Sabotageteam schafft es leider nicht rechtzeitig auf unser Schiff zurueck.", 1000,
      "Eine Explosion beschaedigt das feindliche Schiff allerdings stark."},
     {"Als das Sabotageteam endeckt wird sprengt es sich zusammen mit den Innereien des "
      "feindlichen Schiffs in die Luft.",
      2000, ""},
     " unserer Leute beim Kampf gegen die auf unserem Schiff verbliebenen Feinde.",
     "Auf jeden Fall haben wir ihnen Angst eingejagt und ihr Schiff beschaedigt.",
     4,
     100,
     15,
     true},
};

const Target* targetNamed(const std::string& typed) {
  for (const Target& target : kTargets) {
    for (std::string_view spelling : target.spellings) {
      if (typed == spelling) return &target;
    }
  }
  return nullptr;
}

void askForTheTarget(Game& game) {
  Console& console = game.console();
  console.pause(1000);
  console.newLine();
  console.printLine("Moechten sie wirklich einen Hinterhalt planen?");
  console.pause(1000);
  console.printLine("Dann geben sie zur Bestaetigung das Ziel des Hinterhalts ein:");
  console.printLine("(Captain/Crew/Schiff)");
  game.state().answer = console.readText("", true);
}

// A distrustful contact may see the ambush coming: both sides lose many
// people, and the contact turns hostile. The ambush goes on all the same.
void detection(Game& game) {
  GameState& s = game.state();
  const bool deep = s.contactDistrust == Distrust::hoch;
  if (!deep && s.contactDistrust != Distrust::mittel) return;
  if (game.random().uniform(1, 100) > (deep ? 20 : 10)) return;
  Console& console = game.console();
  console.pause(2000);
  console.newLine();
  console.printLine("Sie haben unseren Hinterhalt erahnt und ihn abgewehrt.");
  console.pause(1000);
  console.printLine("Wir haben beide starke Verluste hinnehmen muessen.");
  s.enemyCrew = roundStore(s.enemyCrew - s.crew / 2.0);
  // A deep distrust costs us half the crew, a middle one two thirds.
  s.crew = roundStore(s.crew / (deep ? 2.0 : 3.0));
  s.contactHostility = Hostility::hoch;
  s.contactDistrust = Distrust::hoch;
}

void tell(Console& console, const Outcome& outcome) {
  console.printLine(outcome.line);
  if (outcome.pauseMs > 0) console.pause(outcome.pauseMs);
  if (!outcome.more.empty()) console.printLine(outcome.more);
}

// The ambush aboard. The fear it spreads and the damage to their ship stay
// in the state, but the fight that follows begins with a new formation.
Place strike(Game& game, const Target& target) {
  Console& console = game.console();
  GameState& s = game.state();
  if (s.surroundings == "Friedliches Schiff") s.allyTrust = subSat(s.allyTrust, target.trustCost);
  console.pause(1000);
  console.newLine();
  console.printLine(target.opening);
  console.pause(1000);
  tell(console, game.random().uniform(1, 100) <= 50 ? target.atMostHalf : target.aboveHalf);
  console.pause(2000);
  const std::int32_t losses =
      roundStore(s.crew * static_cast<double>(target.lossNumerator) / target.lossDenominator);
  s.crew = subSat(s.crew, losses);
  console.printLine("Zusaetzlich starben ", losses, target.lossesAfter);
  console.pause(1000);
  console.printLine(target.closing);
  s.enemyFear = addSat(s.enemyFear, target.fear);
  if (target.damagesTheirShip) s.enemyHull = roundStore(s.enemyHull / 2.0);
  // Word of an ambush gets round: every ally trusts us less.
  s.allyTrust = subSat(s.allyTrust, 10);
  return Place::EncounterStart;
}

}  // namespace

Place carryOutAmbush(Game& game) {
  askForTheTarget(game);
  detection(game);
  const Target* target = targetNamed(game.state().answer);
  if (target != nullptr) return strike(game, *target);
  Console& console = game.console();
  console.printLine("Gut, wir planen also keinen Hinterhalt.");
  console.pause(1000);
  console.newLine();
  return Place::ConnectionMenu;
}

}  // namespace nerok
