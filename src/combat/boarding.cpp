/*
 * Runs one boarding of an enemy ship during a fight and returns the place the game moves to next.
 * BoardingAction keeps references to the game, its console and its state. run first asks for a
 * typed confirmation, then tries to dock, then asks for a party size, and then loops over the
 * boarding menu until some outcome yields a Place. Crew moves from the state into partySize_ when
 * the party goes aboard, and moves back only on a win or a full retreat. partySize_ and
 * retreatDistance_ exist only for the length of one run.
 */
#include "combat/boarding.h"

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "console/line_fields.h"
#include "game/language.h"
#include "game/numbers.h"
#include "game/pacing.h"

namespace nerok {
namespace {

// One of the five strikes of the boarding menu. The chance shown is the party
// measured against the enemy crew times the factor.
struct Strike {
  std::string_view key;
  double factor;
  std::string_view menuLine;  // followed by the chance and "%)"
};

// The order is load-bearing: run turns key 3 to 7 into index 0 to 4, and attempt's switch treats
// index 0 as the bridge, 1 as the reactor, 2 as the engine room, 3 as the weapons and the default
// as the shields.
constexpr std::array<Strike, 5> kStrikes = {{
    {"3", 2.0, N_("3 - Die Bruecke stuermen. (Erfolgswahrscheinlichkeit:")},
    {"4", 1.2, N_("4 - Den Reaktor beschaedigen (Erfolgswahrscheinlichkeit:")},
    {"5", 1.1, N_("5 - Den Maschinenraum einnehmen (Erfolgswahrscheinlichkeit:")},
    {"6", 0.8, N_("6 - Die Waffensysteme beeintraechtigen (Erfolgswahrscheinlichkeit:")},
    {"7", 0.5, N_("7 - Die Schildsysteme sabotieren (Erfolgswahrscheinlichkeit:")},
}};

// run relies on every answer being one of these keys, so key[0] - '3' stays within 0 to 4 for keys
// 3 to 7.
const std::vector<std::string_view> kMenuKeys = {"1", "2", "3", "4", "5", "6", "7"};

// A strike's chance in percent; only the upper bound of 100 is applied. A
// crew that is already beaten cannot resist at all.
std::int32_t strikeChance(std::int32_t partySize, std::int32_t enemyCrew, double factor) {
  // Returning early skips a division by zero when the enemy crew is gone.
  if (enemyCrew <= 0) return 100;
  // Integer over double, so the division is fractional. Example: party 20, enemy crew 50, factor
  // 2.0 gives 20 / 100 * 100 = 20. A negative party gives a negative chance, and attempt's draw
  // always exceeds it.
  const std::int32_t chance = roundStore(partySize / (enemyCrew * factor) * 100.0);
  return chance > 100 ? 100 : chance;
}

// One boarding. The party's size and its distance from our ship live only as
// long as the boarding runs.
class BoardingAction {
 public:
  explicit BoardingAction(Game& game)
      : game_(game), console_(game.console()), state_(game.state()) {}

  Place run() {
    if (!confirmed()) return Place::CombatMenu;
    if (!docked()) return Place::EnemyPhase;
    const std::int32_t n = chooseParty();
    if (n == 0) {
      line(tr("Wir docken wieder ab."));
      console_.pause(1000);
      console_.newLine();
      return Place::EnemyPhase;
    }
    goAboard(n);
    for (;;) {
      // The fix to zero happens before the menu, so a lone survivor sees chance 0 for every strike
      // and kills nothing by advancing.
      if (partySize_ <= 1) partySize_ = 0;  // a single survivor is no party
      // This is checked at the start of every round, before the menu, so the party can be lost
      // before any order.
      if (game_.random().uniform(1, 100) <= 5) return decksBlownUp();
      const std::array<std::int32_t, 5> chances = showMenu();
      state_.answer = console_.readChoiceKey(kMenuKeys);
      const std::string& key = state_.answer;
      // retreatDistance_ counts moves away from our ship: falling back lowers it by one, and
      // advancing or any strike raises it by one.
      retreatDistance_ = key == "2" ? subSat(retreatDistance_, 1) : addSat(retreatDistance_, 1);
      announce(key == "1"   ? tr("Unsere Truppen ruecken weiter vor.")
               : key == "2" ? tr("Unsere Truppen ziehen sich zurueck.")
                            : tr("Unsere Truppen greifen an."));
      std::optional<Place> end;
      if (key == "1") {
        end = advance();
      } else if (key == "2") {
        end = fallBack();
      } else {
        // Keys '3' to '7' map to strike indices 0 to 4.
        const std::size_t strike = static_cast<std::size_t>(key[0] - '3');
        end = attempt(strike, chances[strike]);
      }
      // An empty optional means the fight goes on, and the next round begins.
      if (end) return *end;
    }
  }

 private:
  void line(std::string_view text) { console_.printLine(text); }

  // text, the number with its sign column, rest, as one line.
  void lineWith(std::string_view text, std::int32_t number, std::string_view rest) {
    console_.printLine(text, number, rest);
  }

  bool confirmed() {
    console_.pause(1000);
    state_.answer = console_.readText(
        tr("Wollen sie das Schiff wirklich entern? (Bestaetigen sie mit 'JA')"), false);
    console_.newLine();
    if (state_.answer != tr("JA")) {
      line(tr("Vorgang abgebrochen."));
      console_.pause(1000);
      return false;
    }
    line(tr("Bestaetigt."));
    console_.pause(1000);
    console_.newLine();
    return true;
  }

  bool docked() {
    line(tr("Wir passen unseren Kurs an."));
    dotLines(console_, 2, 800);
    console_.pause(1000);
    // Docking needs a draw from 1 to 100 below agility plus speed. Example: agility 30 and speed
    // 20 succeed on draws 1 to 49.
    if (game_.random().uniform(1, 100) < addSat(state_.agility, state_.speed)) {
      line(tr("Wir haben angedockt."));
      console_.pause(1000);
      return true;
    }
    line(tr("Wir haben es nicht geschafft anzudocken."));
    console_.pause(1000);
    console_.newLine();
    return false;
  }

  // Asks until the number is 0 or leaves at least two of the crew on board.
  // There is no lower bound: a negative party is accepted.
  std::int32_t chooseParty() {
    for (;;) {
      console_.newLine();
      // The maximum shown is the crew minus two, matching the test below.
      lineWith(tr("(0 zum abbrechen; max: "), subSat(state_.crew, 2), ")");
      const std::int32_t n = console_.readNumber(
          tr("Wie viele Leute sollen wir bewaffnen und auf ihr Schiff schicken?"), false);
      if (n == 0) return 0;
      // The comparison is done in 64 bits, so crew - 1 cannot overflow. With crew 10, any n up to
      // 8 passes; any negative n also passes.
      if (static_cast<std::int64_t>(n) < static_cast<std::int64_t>(state_.crew) - 1) return n;
      line(tr("So viele koennen wir nicht schicken."));
      console_.pause(1000);
      console_.newLine();
    }
  }

  void goAboard(std::int32_t n) {
    // Resetting here makes every boarding start right at our ship.
    retreatDistance_ = 0;
    console_.newLine();
    line(tr("Bestaetigt."));
    console_.pause(1000);
    console_.newLine();
    line(fill(tr("{officer}:{count} unserer Leute sind auf dem gegnerischen Schiff."),
              {{"officer", state_.officerName}, {"count", signColumn(n)}}));
    // A negative party raises the crew here.
    state_.crew = subSat(state_.crew, n);
    partySize_ = n;
  }

  // The party is lost; the blast hurts their ship too.
  Place decksBlownUp() {
    console_.newLine();
    line(tr("Sie haben die geenterten Decks gesprengt und unseren gesamten Trupp vernichtet."));
    console_.pause(1000);
    line(tr("Ihr Schiff hat dabei allerdings auch Schaden erlitten."));
    console_.newLine();
    // The enemy hull drops to 60 percent.
    state_.enemyHull = roundStore(state_.enemyHull * 0.6);
    return Place::CombatRoundStart;
  }

  // Shows the menu and returns the chances it showed, in the order of the
  // strikes.
  std::array<std::int32_t, 5> showMenu() {
    console_.pause(1000);
    console_.newLine();
    line(tr("Was soll unser Entertrupp machen?"));
    console_.pause(400);
    lineWith(tr("Unsere verbleibenden Personen: "), partySize_, "");
    console_.pause(400);
    lineWith(tr("Ihre verbleibende Crew: "), state_.enemyCrew, "");
    console_.pause(400);
    console_.newLine();
    line(tr("1 - Vorruecken"));
    console_.pause(200);
    line(tr("2 - Zurueckfallen"));
    console_.pause(200);
    // The chances are computed once per menu, and run hands these same values to attempt, so the
    // roll matches what was shown.
    std::array<std::int32_t, 5> chances{};
    for (std::size_t i = 0; i < kStrikes.size(); ++i) {
      chances[i] = strikeChance(partySize_, state_.enemyCrew, kStrikes[i].factor);
      lineWith(tr(kStrikes[i].menuLine), chances[i], "%)");
      console_.pause(i + 1 < kStrikes.size() ? 200 : 400);
    }
    console_.newLine();
    line(tr("Waehle deine Handlung."));
    return chances;
  }

  void announce(std::string_view action) {
    console_.newLine();
    line(tr("Verstanden."));
    console_.pause(1000);
    console_.newLine();
    console_.newLine();
    line(action);
    dotLines(console_, 2, 800);
    console_.pause(1000);
  }

  // The party comes back to our ship and the enemy ship is left without crew.
  Place won() {
    // Surviving boarders rejoin our crew.
    state_.crew = addSat(state_.crew, partySize_);
    return Place::EnemyPhase;
  }

  Place wipedOut() {
    line(tr("Alle unsere Entereinheiten wurden ausgeschaltet."));
    return Place::EnemyPhase;
  }

  std::optional<Place> advance() {
    const std::int32_t before = state_.enemyCrew;
    // Advancing kills a tenth of the party's size. Example: a party of 50 kills 5 of an enemy crew
    // of 30, leaving 25.
    const double killed = partySize_ * 0.1;
    if (killed >= before) {
      state_.enemyCrew = 0;
      line(fill(tr("Wir haben alle{count} Gegner besiegt."), {{"count", signColumn(before)}}));
      return won();
    }
    state_.enemyCrew = roundStore(before - killed);
    line(fill(tr("Wir haben{count} Gegner besiegt."), {{"count", signColumn(roundStore(killed))}}));
    console_.pause(1000);
    console_.newLine();
    // Our losses are a fifth of the remaining enemy crew. Continuing the example: 25 * 0.2 = 5, so
    // the party drops from 50 to 45.
    const double losses = state_.enemyCrew * 0.2;
    partySize_ = roundStore(partySize_ - losses);
    // The party is lost when what is left after the losses is zero or less, or no more than the
    // losses themselves.
    if (partySize_ <= 0 || partySize_ <= losses) return wipedOut();
    line(fill(tr("Wir haben{count} Einheiten verloren."),
              {{"count", signColumn(roundStore(losses))}}));
    return std::nullopt;
  }

  std::optional<Place> fallBack() {
    // Falling back costs a tenth of the enemy crew, half the loss of advancing.
    const double losses = state_.enemyCrew * 0.1;
    partySize_ = roundStore(partySize_ - losses);
    if (partySize_ <= 0 || partySize_ <= losses) return wipedOut();
    line(fill(tr("Wir haben{count} Einheiten verloren."),
              {{"count", signColumn(roundStore(losses))}}));
    console_.pause(800);
    console_.newLine();
    // Falling back right after boarding leaves the distance at zero or below, so the party returns
    // at once.
    if (retreatDistance_ <= 0) {
      line(tr("Sie sind zurueck auf unserem Schiff."));
      state_.crew = addSat(state_.crew, partySize_);
      return Place::CombatRoundStart;
    }
    line(fill(tr("Sie sind noch {count} Rueckzuege von unserem Schiff entfernt."),
              {{"count", signColumn(retreatDistance_)}}));
    return std::nullopt;
  }

  // Strike number strike (0 = the bridge) with the chance the menu showed.
  std::optional<Place> attempt(std::size_t strike, std::int32_t chance) {
    // The strike fails when the draw exceeds the chance, so a chance of 100 always succeeds. A
    // failure halves the party.
    if (game_.random().uniform(1, 100) > chance) {
      const std::int32_t half = roundStore(partySize_ / 2.0);
      partySize_ = half;
      line(
          fill(tr("Misserfolg. Wir haben {count} Leute verloren."), {{"count", signColumn(half)}}));
      return std::nullopt;
    }
    switch (strike) {
      // Taking the bridge adds the ship to our fleet and ends the boarding as a win.
      case 0:
        state_.fleetSize = addSat(state_.fleetSize, 1);
        state_.enemyCrew = 0;
        line(tr("Geschafft. Das Schiff gehoert uns."));
        return won();
      // Hitting the reactor empties their energy and cuts their crew to 60 percent, and the
      // boarding goes on.
      case 1:
        state_.enemyEnergy = 0;
        state_.enemyCrew = roundStore(state_.enemyCrew * 0.6);
        line(tr(
            "Geschafft. Ihre Energievorraete sind vernichtet. Ihre Lebenserhaltungssysteme fallen "
            "zum Teil aus."));
        console_.pause(1000);
        console_.newLine();
        line(fill(tr("Sie haben nur noch {crew} Personen an Bord."),
                  {{"crew", signColumn(state_.enemyCrew)}}));
        break;
      // Taking the engine room cuts the hull to a fifth and the crew to 90 percent.
      case 2:
        state_.enemyHull = roundStore(state_.enemyHull * 0.2);
        state_.enemyCrew = roundStore(state_.enemyCrew * 0.9);
        line(tr("Geschafft. Ihre strukturelle Integritaet bricht zusammen."));
        console_.pause(1000);
        console_.newLine();
        line(
            fill(tr("Sie haben nur noch {crew} Personen an Bord und ihre Huellestaerke ist auf "
                    "{hull} gesunken."),
                 {{"crew", signColumn(state_.enemyCrew)}, {"hull", signColumn(state_.enemyHull)}}));
        break;
      case 3:
        state_.enemyWeapon = roundStore(state_.enemyWeapon * 0.2);
        line(tr("Geschafft. Ihre Waffensysteme funktionieren kaum noch."));
        console_.pause(1000);
        console_.newLine();
        line(fill(tr("Ihre Angriffsstaerke ist auf {strength} gesunken."),
                  {{"strength", signColumn(state_.enemyWeapon)}}));
        break;
      // Sabotaging the shields costs a tenth of our party.
      default:
        partySize_ = roundStore(partySize_ * 0.9);
        state_.enemyShield = 0;
        line(tr("Geschafft. Ihre Schilde sind vollstaendig entladen."));
        line(tr("Wir haben dabei nur wenige Leute verloren."));
        break;
    }
    return std::nullopt;
  }

  Game& game_;
  Console& console_;
  GameState& state_;
  // partySize_ is our people aboard the enemy ship. It can be negative when a negative party was
  // accepted.
  std::int32_t partySize_ = 0;
  // retreatDistance_ is the number of fall-backs still needed to reach our ship. It is zero at the
  // moment of boarding.
  std::int32_t retreatDistance_ = 0;
};

}  // namespace

// Each call builds a fresh BoardingAction, so no party state carries over between boardings.
Place boarding(Game& game) { return BoardingAction(game).run(); }

}  // namespace nerok
