#include "places.h"

#include "game/command_loop.h"
#include "game/start_up.h"

namespace nerok {
namespace {

StepTable buildTable() {
  StepTable table{};
  auto set = [&table](Place place, Step step) { table[static_cast<std::size_t>(place)] = step; };
  set(Place::Intro, intro);
  set(Place::StartMenu, startMenu);
  set(Place::Tutorial, tutorial);
  return table;
}

}  // namespace

const StepTable& placeTable() {
  static const StepTable table = buildTable();
  return table;
}

}  // namespace nerok
