#include "communication/connection_menu.h"

#include <string_view>
#include <vector>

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
    {"1", "1 - Begruessung", Place::Greeting},
    {"2", "2 - Drohungen", Place::Threats},
    {"3", "3 - Frieden", Place::Peace},
    {"0", "0 - Verabschieden.", Place::FarewellInFight},
};

// Outside a fight; there is no option "6".
constexpr Option kFullMenu[] = {
    {"1", "1 - Begruessung", Place::Greeting},
    {"2", "2 - Nettigkeit", Place::Compliment},
    {"3", "3 - Boshaftigkeit", Place::Malice},
    {"4", "4 - Anfragen", Place::RequestMenu},
    {"5", "5 - Drohungen", Place::Threats},
    {"7", "7 - Frieden", Place::Peace},
    {"8", "8 - Feindlich", Place::Hostility},
    {"9", "9 - Auf eigenes Schiff einladen", Place::Invitation},
    {"0", "0 - Verabschieden.", Place::Farewell},
};

template <std::size_t N>
Place offer(Game& game, const Option (&options)[N]) {
  Console& console = game.console();
  std::vector<std::string_view> keys;
  for (std::size_t i = 0; i < N; ++i) {
    console.printLine(options[i].text);
    console.pause(i + 1 < N ? 200 : 400);
    keys.push_back(options[i].key);
  }
  console.newLine();
  console.printLine("Waehle deine Handlung.");
  console.newLine();
  GameState& s = game.state();
  s.answer = console.readChoiceKey(keys);
  for (const Option& option : options) {
    if (option.key == s.answer) return option.next;
  }
  return Place::ConnectionMenu;  // not reached: the answer is one of the keys
}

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
  console.printLine("Verbindung aktiv:");
  console.pause(1000);
  if (s.inCombat == "ja") {
    console.newLine();
    console.newLine();
    return offer(game, kShortMenu);
  }
  if (refuses(s)) {
    console.newLine();
    console.printLine("Sie wollen nichts weiter mit uns zu tun haben.");
    console.newLine();
    return Place::EncounterStart;
  }
  console.newLine();
  return offer(game, kFullMenu);
}

}  // namespace nerok
