#include "communication/connection_menu.h"

#include <string_view>

#include "communication/option_menu.h"
#include "game/language.h"

namespace nerok {
namespace {

// One line of a menu: its key, its text and the option it leads to.
struct Option {
  std::string_view key;
  std::string_view text;
  Place next;
};

// In a fight: greeting, threats, peace and farewell.
constexpr Option kShortMenu[] = {
    {"1", N_("1 - Begruessung"), Place::Greeting},
    {"2", N_("2 - Drohungen"), Place::Threats},
    {"3", N_("3 - Frieden"), Place::Peace},
    {"0", N_("0 - Verabschieden."), Place::FarewellInFight},
};

// Outside a fight; there is no option "6".
constexpr Option kFullMenu[] = {
    {"1", N_("1 - Begruessung"), Place::Greeting},
    {"2", N_("2 - Nettigkeit"), Place::Compliment},
    {"3", N_("3 - Boshaftigkeit"), Place::Malice},
    {"4", N_("4 - Anfragen"), Place::RequestMenu},
    {"5", N_("5 - Drohungen"), Place::Threats},
    {"7", N_("7 - Frieden"), Place::Peace},
    {"8", N_("8 - Feindlich"), Place::Hostility},
    {"9", N_("9 - Auf eigenes Schiff einladen"), Place::Invitation},
    {"0", N_("0 - Verabschieden."), Place::Farewell},
};

// A contact that is hostile, ready to fight and distrustful in full breaks
// off the conversation and attacks.
bool refuses(const GameState& s) {
  return s.contactHostility == Hostility::hoch && s.contactFightReadiness == FightReadiness::hoch &&
         s.contactDistrust == Distrust::hoch;
}

}  // namespace

Place connectionMenu(Game& game) {
  Console& console = game.console();
  GameState& s = game.state();
  console.pause(1000);
  console.newLine();
  console.printLine(tr("Verbindung aktiv:"));
  console.pause(1000);
  if (s.inCombat == "ja") {
    console.newLine();
    console.newLine();
    return chooseOption(game, kShortMenu).next;
  }
  if (refuses(s)) {
    console.newLine();
    console.printLine(tr("Sie wollen nichts weiter mit uns zu tun haben."));
    console.newLine();
    return Place::EncounterStart;
  }
  console.newLine();
  return chooseOption(game, kFullMenu).next;
}

}  // namespace nerok
