// The game watch's rules about conversations catch the faults they are
// written for: the steps below are made up, not played.

#include <gtest/gtest.h>

#include <string>

#include "driver/fuzz_play.h"
#include "driver/game_watch.h"

namespace nerok::fuzz {
namespace {

// Fixture for made-up steps: one GameWatch and the GameState it watches, with each test changing
// fields between reported steps so the watch judges only that change.
class ConversationRulesTest : public ::testing::Test {
 protected:
  // `state` is declared before `watch`, so it already exists when the watch is built. Energy 1000
  // and `contactMade` "nein" are set before `startRun`, so they form the starting point. Any field
  // changed later is judged as the effect of the next reported step.
  ConversationRulesTest() : watch(temporarySavePath(), false) {
    state.energy = 1000;
    state.contactMade = "nein";
    watch.startRun(state);
  }

  // The `false` and the pair of places are passed straight to `afterStep`. The watch judges the
  // state as it stands at that moment, so any change must be made before calling this.
  void stepTo(Place ran, Place next) { watch.afterStep(state, false, ran, next); }

  // Joins the violations one per line. An empty string means no rule was broken, so tests compare
  // it to "" or search it for a rule name.
  std::string broken() const {
    std::string text;
    for (const std::string& v : watch.violations()) text += v + "\n";
    return text;
  }

  GameState state;
  GameWatch watch;
};

// Setting the flag in a step of Farewell or of Greeting (leading on to PartsFind) keeps the rule,
// and so does clearing it across an EnemyPhase step. The same setting in a step of Threats is
// reported with the rule name and that place.
TEST_F(ConversationRulesTest, ContactIsMadeOnlyByAFarewellOrASalvage) {
  stepTo(Place::OrderList, Place::CommunicationStart);
  state.contactMade = "ja";
  stepTo(Place::Farewell, Place::TurnStart);
  state.contactMade = "nein";
  stepTo(Place::EnemyPhase, Place::CombatRoundStart);
  state.contactMade = "ja";
  stepTo(Place::Greeting, Place::PartsFind);
  // The first four steps must leave no violation, so that the later report can only come from the
  // Threats step.
  EXPECT_EQ(broken(), "");
  state.contactMade = "nein";
  stepTo(Place::JumpConfirmation, Place::CommandMenu);
  state.contactMade = "ja";
  stepTo(Place::Threats, Place::ConnectionMenu);
  EXPECT_NE(broken().find("contact-made-by-farewell broken by the step of Threats"),
            std::string::npos);
}

// Entering from CombatMenu and moving on to ConnectionMenu drops energy from 1000 to 950, which is
// the 5 % opening charge. A second drop to 903, with no new entry from another place, is reported
// as a second charge.
TEST_F(ConversationRulesTest, TheOpeningChargesOncePerConversation) {
  stepTo(Place::CombatMenu, Place::CommunicationStart);
  state.energy = 950;
  stepTo(Place::CommunicationStart, Place::ConnectionMenu);
  stepTo(Place::ConnectionMenu, Place::Greeting);
  EXPECT_EQ(broken(), "");
  state.energy = 903;  // 5 % again, without a new opening
  stepTo(Place::CommunicationStart, Place::ConnectionMenu);
  EXPECT_NE(broken().find("one-charge-per-conversation"), std::string::npos);
}

// A Threats step that lowers energy from 1000 to 990 is reported under the charge rule, because an
// option of the conversation must cost nothing.
TEST_F(ConversationRulesTest, AnOptionSpendsNoEnergy) {
  stepTo(Place::OrderList, Place::CommunicationStart);
  state.energy = 990;
  stepTo(Place::Threats, Place::ConnectionMenu);
  EXPECT_NE(broken().find("one-charge-per-conversation broken by the step of Threats"),
            std::string::npos);
}

// From a fight, three ways out keep the rule: back to EnemyPhase, FarewellInFight to the command
// menu, or Threats ending the fight by clearing `inCombat` and making the surroundings safe. A
// Farewell to TurnStart with the fight flag still set is reported.
TEST_F(ConversationRulesTest, AConversationFromAFightGoesBackOrEndsItByANamedWay) {
  state.inCombat = "ja";
  stepTo(Place::CombatMenu, Place::CommunicationStart);
  stepTo(Place::Greeting, Place::EnemyPhase);
  stepTo(Place::CombatMenu, Place::CommunicationStart);
  stepTo(Place::FarewellInFight, Place::CommandMenu);
  stepTo(Place::CombatMenu, Place::CommunicationStart);
  state.inCombat = "nein";
  state.surroundings = "sicher";
  stepTo(Place::Threats, Place::TurnStart);
  EXPECT_EQ(broken(), "");
  state.inCombat = "ja";
  stepTo(Place::CombatMenu, Place::CommunicationStart);
  stepTo(Place::Farewell, Place::TurnStart);  // the fight flag still set
  EXPECT_NE(broken().find("conversation-returns-to-fight"), std::string::npos);
}

// The rows show that the pair of places alone does not decide the result. The same step to
// CommandMenu is allowed or reported depending on `contactMade` before it and `inCombat` after it.
TEST_F(ConversationRulesTest, OnlyTheNamedWaysLeaveAFightStandingAtTheCommandMenu) {
  struct Case {
    const char* contactMade;
    Place ran;
    const char* inCombatAfter;
    bool allowed;
  };
  for (const Case& c : {
           Case{"nein", Place::FarewellInFight, "ja", true},     // the short farewell
           Case{"nein", Place::CommunicationStart, "ja", true},  // nobody there
           Case{"nein", Place::Threats, "nein", true},           // the enemy stops
           Case{"ja", Place::CommunicationStart, "ja", false},   // already talked: back in
           Case{"nein", Place::Threats, "ja", false},            // stopped, flag still set
           Case{"nein", Place::Greeting, "ja", false},
       }) {
    // A new watch for each row keeps one row's violations from showing up in the next. `state` is
    // shared across rows, so both of its flags are set again every time.
    GameWatch fresh(temporarySavePath(), false);
    state.inCombat = "ja";
    state.contactMade = c.contactMade;
    fresh.startRun(state);
    fresh.afterStep(state, false, Place::CombatMenu, Place::CommunicationStart);
    state.inCombat = c.inCombatAfter;
    fresh.afterStep(state, false, c.ran, Place::CommandMenu);
    // Printing the place as an int identifies the failing row, since the same test body runs for
    // all of them.
    EXPECT_EQ(fresh.violations().empty(), c.allowed) << static_cast<int>(c.ran);
  }
}

// The first step shows that a normal Greeting passes. Casting 3 into FightReadiness stores a value
// the rule reports as not one of the named levels.
TEST_F(ConversationRulesTest, ProfileLevelsHoldNamedValues) {
  stepTo(Place::ConnectionMenu, Place::Greeting);
  EXPECT_EQ(broken(), "");
  state.contactFightReadiness = static_cast<FightReadiness>(3);
  stepTo(Place::Greeting, Place::ConnectionMenu);
  EXPECT_NE(broken().find("profile-levels"), std::string::npos);
}

}  // namespace
}  // namespace nerok::fuzz
