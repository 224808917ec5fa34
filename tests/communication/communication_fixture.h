#pragma once

#include <string>

#include "game/game_fixture.h"

namespace nerok::testing {

// The research cruiser out of its home system, not in a fight, and one
// clear console: a contact of the given surroundings word is around.
class CommunicationTest : public GameTest {
 protected:
  void SetUp() override {
    researchCruiser();
    state.homeSystem = "";
    state.contactMade = "nein";
  }

  // What was shown after the last "Waehle deine Handlung." and its empty line.
  std::string afterLastMenu() const {
    const std::string t = console.timeline();
    const std::string mark = "Waehle deine Handlung.\n\n";
    const auto at = t.rfind(mark);
    return at == std::string::npos ? t : t.substr(at + mark.size());
  }
};

}  // namespace nerok::testing
