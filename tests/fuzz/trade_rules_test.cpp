// The game watch's rules about requests, trade offers and payments catch the
// faults they are written for: the steps below are made up, not played.

#include <gtest/gtest.h>

#include <string>

#include "driver/fuzz_play.h"
#include "driver/game_watch.h"

namespace nerok::fuzz {
namespace {

// A conversation outside a fight, with energy 1000 and trust 90, through
// one made-up step of the given place.
struct Step {
  // `what` names the case in failure messages.
  const char* what;
  Place ran;
  Place next;
  // A plain function pointer, so only lambdas without captures fit. That is why a test below
  // passes its amount through a static variable.
  void (*change)(GameState&);
  const char* brokenRule;  // "" when the step keeps every rule
};

// Builds a fresh state and watch for every call, opens a conversation from OrderList and enters
// RequestMenu from ConnectionMenu. `tradeDone` is set just before that entry. `change` is applied
// only then, so the watch blames the final step alone.
std::string brokenBy(const Step& step, bool tradeDone = false) {
  GameState state;
  state.energy = 1000;
  state.shield = 200;
  state.crew = 100;
  state.allyTrust = 90;
  state.contactMade = "nein";
  state.inCombat = "nein";
  state.surroundings = "Friedliches Schiff";
  GameWatch watch(temporarySavePath(), false);
  watch.startRun(state);
  watch.afterStep(state, false, Place::OrderList, Place::CommunicationStart);
  state.tradeDone = tradeDone;
  watch.afterStep(state, false, Place::ConnectionMenu, Place::RequestMenu);
  step.change(state);
  watch.afterStep(state, false, step.ran, step.next);
  std::string text;
  for (const std::string& v : watch.violations()) text += v + "\n";
  return text;
}

// A step that changes no field, so any violation comes from the pair of places alone.
void nothing(GameState&) {}

// From 1000 energy and trust 90: a gift costing 80 passes, and the demand's +100 with trust −20
// passes. Gaining 500 through a request, +100 energy for −5 weapon strength in a trade, losing 10
// crew, gaining 50 shield in a Pacification, or +400 with trust −10 are each reported.
TEST(TradeRulesTest, TypedAmountsBringNoEnergyFromNowhere) {
  const Step steps[] = {
      {"a gift pays", Place::RequestMenu, Place::ConnectionMenu,
       [](GameState& s) { s.energy -= 80; }, ""},
      {"a negative gift", Place::RequestMenu, Place::ConnectionMenu,
       [](GameState& s) { s.energy += 500; }, "no-energy-from-typed-amounts"},
      {"the demand's 10 %", Place::RequestMenu, Place::ConnectionMenu,
       [](GameState& s) {
         s.energy = 1100;
         s.allyTrust -= 20;
       },
       ""},
      {"a backwards conversion", Place::TradeMenu, Place::ConnectionMenu,
       [](GameState& s) {
         s.energy += 100;
         s.weaponStrength -= 5;
       },
       "no-energy-from-typed-amounts"},
      {"negative people", Place::TradeMenu, Place::ConnectionMenu,
       [](GameState& s) { s.crew -= 10; }, "no-energy-from-typed-amounts"},
      {"a negative peace payment", Place::Pacification, Place::EnemyPhase,
       [](GameState& s) { s.shield += 50; }, "no-energy-from-typed-amounts"},
      {"help below 100 trust", Place::RequestMenu, Place::ConnectionMenu,
       [](GameState& s) {
         s.energy += 400;
         s.allyTrust -= 10;
       },
       "no-energy-from-typed-amounts"},
  };
  for (const Step& step : steps) {
    const std::string broken = brokenBy(step);
    // An empty `brokenRule` expects no violation at all. Otherwise its name must appear, and the
    // full text is printed on failure.
    if (*step.brokenRule == '\0') {
      EXPECT_EQ(broken, "") << step.what;
    } else {
      EXPECT_NE(broken.find(step.brokenRule), std::string::npos) << step.what << "\n" << broken;
    }
  }
}

// With `tradeDone` false, reopening the trade menu and converting pass; with it true, both are
// reported. Entering TradeMenu from Greeting is reported even without a finished trade.
TEST(TradeRulesTest, TradeDoneBlocksASecondConversion) {
  const Step reopen{"a second trade", Place::RequestMenu, Place::TradeMenu, nothing, ""};
  EXPECT_EQ(brokenBy(reopen, false), "");
  EXPECT_NE(brokenBy(reopen, true).find("trade-done-blocks-conversion"), std::string::npos);

  const Step convert{"a second conversion", Place::TradeMenu, Place::ConnectionMenu,
                     [](GameState& s) { s.speed += 4; }, ""};
  EXPECT_EQ(brokenBy(convert, false), "");
  EXPECT_NE(brokenBy(convert, true).find("trade-done-blocks-conversion"), std::string::npos);

  const Step sideways{"the trade menu from the greeting", Place::Greeting, Place::TradeMenu,
                      nothing, ""};
  EXPECT_NE(brokenBy(sideways).find("trade-done-blocks-conversion"), std::string::npos);
}

// The rows show that each place allows only certain trust changes. RequestMenu accepts +5, +1, −20
// and −10 but not +2. Invitation accepts −14 and −10 but not −4. Pacification and TradeMenu accept
// no change.
TEST(TradeRulesTest, TrustChangesOnlyByTheNamedSteps) {
  struct Case {
    Place ran;
    int change;
    bool allowed;
  };
  for (const Case& c : {
           Case{Place::RequestMenu, 5, true},
           Case{Place::RequestMenu, 1, true},
           Case{Place::RequestMenu, -20, true},
           Case{Place::RequestMenu, -10, true},
           Case{Place::RequestMenu, 2, false},
           Case{Place::Invitation, -14, true},
           Case{Place::Invitation, -10, true},
           Case{Place::Invitation, -4, false},
           Case{Place::Greeting, -2, true},
           Case{Place::Farewell, -5, true},
           Case{Place::EnemyPhase, 1, true},
           Case{Place::Pacification, -1, false},
           Case{Place::TradeMenu, 1, false},
       }) {
    // Static, so the lambda can use it without a capture. It is set before each `brokenBy`, which
    // runs the lambda straight away, so no row sees another's value.
    static int change;
    change = c.change;
    const Step step{"trust", c.ran, Place::ConnectionMenu,
                    [](GameState& s) { s.allyTrust += change; }, ""};
    const std::string broken = brokenBy(step);
    // Reported means the rule name appears; allowed means it is absent. Place, amount and full
    // text are printed on failure.
    EXPECT_EQ(broken.find("ally-trust-steps") == std::string::npos, c.allowed)
        << static_cast<int>(c.ran) << " " << c.change << "\n"
        << broken;
  }
}

}  // namespace
}  // namespace nerok::fuzz
