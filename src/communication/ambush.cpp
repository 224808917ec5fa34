#include "communication/ambush.h"

#include <string>
#include <string_view>

#include "console/line_fields.h"
#include "game/language.h"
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

// One target of an ambush. Its name is typed as shown, in lower case or in
// upper case, and no other way; our losses are crew * lossNumerator /
// lossDenominator, in reals.
struct Target {
  std::string_view name;
  std::int32_t trustCost;  // only with a friendly ship
  std::string_view opening;
  Outcome atMostHalf;  // a draw of 50 or less
  Outcome aboveHalf;
  std::string_view losses;  // {count} is the number of our dead
  std::string_view closing;
  int lossNumerator, lossDenominator;
  std::int32_t fear;      // how much the ambush frightens the enemy
  bool damagesTheirShip;  // the ship's hull is halved
};

const Target kTargets[] = {
    // TRANSLATORS: the three targets of an ambush, typed by the player.
    {N_("Captain"),
     4,
     N_("Als sie an Bord kommen nehmen wir ihren Captain gefangen."),
     {N_("Leider hat er es geschafft sich selbst umzubringen."), 0, ""},
     {N_("Doch beim Sichern unseres Schiffes kam er leider um."), 0, ""},
     N_("Zusaetzlich starben {count} unserer Leute."),
     N_("Auf jeden Fall haben wir ihnen Angst eingejagt."),
     5,
     100,
     20,
     false},
    {N_("Crew"),
     8,
     N_("Als sie an Bord kommen eroeffnen wir das Feuer auf sie."),
     {N_("Ein Teil von ihnen schafft es sich zurueckzuziehen."), 0, ""},
     {N_("Den Grossteil ihrer Leute koennen wir toeten."), 0, ""},
     N_("Zusaetzlich starben {count} unserer Leute."),
     N_("Auf jeden Fall haben wir ihnen Angst eingejagt."),
     1,
     4,
     30,
     false},
    {N_("Schiff"),
     6,
     N_("Wir schicken ein Sabotageteam auf ihr Schiff."),
     {N_("Das Sabotageteam schafft es leider nicht rechtzeitig auf unser Schiff zurueck."), 1000,
      N_("Eine Explosion beschaedigt das feindliche Schiff allerdings stark.")},
     {N_("Als das Sabotageteam endeckt wird sprengt es sich zusammen mit den Innereien des "
         "feindlichen Schiffs in die Luft."),
      2000, ""},
     N_("Zusaetzlich starben {count} unserer Leute beim Kampf gegen die auf unserem Schiff "
        "verbliebenen Feinde."),
     N_("Auf jeden Fall haben wir ihnen Angst eingejagt und ihr Schiff beschaedigt."),
     4,
     100,
     15,
     true},
};

// The text with its ASCII letters in one case.
std::string inCase(std::string text, bool upper) {
  for (char& c : text) {
    if (upper && c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    if (!upper && c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return text;
}

const Target* targetNamed(const std::string& typed) {
  for (const Target& target : kTargets) {
    const std::string name = tr(target.name);
    if (typed == name || typed == inCase(name, false) || typed == inCase(name, true)) {
      return &target;
    }
  }
  return nullptr;
}

void askForTheTarget(Game& game) {
  Console& console = game.console();
  console.pause(1000);
  console.newLine();
  console.printLine(tr("Moechten sie wirklich einen Hinterhalt planen?"));
  console.pause(1000);
  console.printLine(tr("Dann geben sie zur Bestaetigung das Ziel des Hinterhalts ein:"));
  std::string names;
  for (const Target& target : kTargets) {
    names += names.empty() ? "(" : "/";
    names += tr(target.name);
  }
  console.printLine(names + ")");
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
  console.printLine(tr("Sie haben unseren Hinterhalt erahnt und ihn abgewehrt."));
  console.pause(1000);
  console.printLine(tr("Wir haben beide starke Verluste hinnehmen muessen."));
  s.enemyCrew = roundStore(s.enemyCrew - s.crew / 2.0);
  // A deep distrust costs us half the crew, a middle one two thirds.
  s.crew = roundStore(s.crew / (deep ? 2.0 : 3.0));
  s.contactHostility = Hostility::hoch;
  s.contactDistrust = Distrust::hoch;
}

void tell(Console& console, const Outcome& outcome) {
  console.printLine(tr(outcome.line));
  if (outcome.pauseMs > 0) console.pause(outcome.pauseMs);
  if (!outcome.more.empty()) console.printLine(tr(outcome.more));
}

// The ambush aboard. The fear it spreads and the damage to their ship stay
// in the state, but the fight that follows begins with a new formation.
Place strike(Game& game, const Target& target) {
  Console& console = game.console();
  GameState& s = game.state();
  if (s.surroundings == "Friedliches Schiff") s.allyTrust = subSat(s.allyTrust, target.trustCost);
  console.pause(1000);
  console.newLine();
  console.printLine(tr(target.opening));
  console.pause(1000);
  tell(console, game.random().uniform(1, 100) <= 50 ? target.atMostHalf : target.aboveHalf);
  console.pause(2000);
  const std::int32_t losses =
      roundStore(s.crew * static_cast<double>(target.lossNumerator) / target.lossDenominator);
  s.crew = subSat(s.crew, losses);
  console.printLine(fill(tr(target.losses), {{"count", signColumn(losses)}}));
  console.pause(1000);
  console.printLine(tr(target.closing));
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
  console.printLine(tr("Gut, wir planen also keinen Hinterhalt."));
  console.pause(1000);
  console.newLine();
  return Place::ConnectionMenu;
}

}  // namespace nerok
