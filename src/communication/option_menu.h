#pragma once

#include <cstddef>
#include <string_view>
#include <vector>

#include "game/game.h"
#include "game/language.h"

namespace nerok {

// The menus of a conversation: each option's line is followed by a pause of
// 200 ms, the last one's by 400 ms, then "Waehle deine Handlung." between
// empty lines. The key read (one of the options' keys) goes to answer, and
// the chosen option is returned. Option is any table row with a key and a
// text.
template <typename Option, std::size_t N>
const Option& chooseOption(Game& game, const Option (&options)[N]) {
  Console& console = game.console();
  std::vector<std::string_view> keys;
  for (std::size_t i = 0; i < N; ++i) {
    console.printLine(tr(options[i].text));
    console.pause(i + 1 < N ? 200 : 400);
    keys.push_back(options[i].key);
  }
  console.newLine();
  console.printLine(tr("Waehle deine Handlung."));
  console.newLine();
  GameState& s = game.state();
  s.answer = console.readChoiceKey(keys);
  for (const Option& option : options) {
    if (option.key == s.answer) return option;
  }
  return options[N - 1];  // not reached: the answer is one of the keys
}

}  // namespace nerok
