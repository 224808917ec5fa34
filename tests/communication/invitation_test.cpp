#include <gtest/gtest.h>

#include <limits>

#include "communication/contact_profile.h"
#include "communication/invitation_fixture.h"

namespace nerok::testing {
namespace {

TEST_F(InvitationTest, NotOfferedToTheSilentTheHostileOrAboardAFighter) {
  struct Case {
    std::string surroundings, shipClass;
    Hostility hostility;
    std::string shown;
  };
  const std::string noRoom = "Auf unser Schiff kann man niemanden einladen.\n";
  const std::string notPeacefully =
      "Sie wollen bestimmt nicht an Bord kommen. Zumindest nicht friedlich.\n";
  for (const Case& c : {
           Case{"Verlassenes Schiff", "jaeger", Hostility::keine, "[100 ms]\nKeine Antwort.\n\n"},
           Case{"Haendler", "jaeger", Hostility::niedrig, noRoom},
           Case{"Feindliches Schiff", "jaeger", Hostility::hoch, noRoom},
           Case{"Feindliches Schiff", "forschungskreuzer", Hostility::hoch, notPeacefully},
           Case{"Friedliches Schiff", "forschungskreuzer", Hostility::hoch, notPeacefully},
       }) {
    contact(c.surroundings, c.hostility, Distrust::keins);
    state.shipClass = c.shipClass;
    console.clearTranscript();
    EXPECT_EQ(step(Place::Invitation), Place::ConnectionMenu);
    EXPECT_EQ(console.timeline(), c.shown) << c.surroundings << " " << c.shipClass;
  }
  EXPECT_TRUE(random.requests().empty());
}

TEST_F(InvitationTest, MenuWithAWayBack) {
  contact("Haendler", Hostility::niedrig, Distrust::mittel);
  console.press("9").press("0");
  EXPECT_EQ(step(Place::Invitation), Place::ConnectionMenu);
  EXPECT_EQ(console.timeline(), kInvitationMenu);
  EXPECT_EQ(state.answer, "0");
}

// The same answer for both kinds of invitation, by hostility and distrust.
// Fight readiness keine: no guest ever betrays the visit here.
TEST_F(InvitationTest, WhetherTheyCome) {
  struct Case {
    Hostility hostility;
    Distrust distrust;
    const char* kind;
    std::string reply;
    bool comes;
  };
  const std::string wontCome = says("Deshalb kommen wir auch nicht.");
  const std::string willCome = says("Aber wir kommen.");
  const std::string welcome = "Gut, wir kommen an Bord.";
  using H = Hostility;
  using D = Distrust;
  for (const Case& c : {
           Case{H::mittel, D::mittel, "1", kHesitation + "[1000 ms]" + wontCome, false},
           Case{H::mittel, D::hoch, "1", kHesitation + "[1000 ms]" + wontCome, false},
           Case{H::mittel, D::hoch, "2", kHesitation + wontCome, false},
           Case{H::mittel, D::keins, "1", kHesitation + "[1000 ms]" + willCome, true},
           Case{H::mittel, D::niedrig, "2", kHesitation + willCome, true},
           Case{H::keine, D::hoch, "1", says(welcome), true},
           Case{H::niedrig, D::mittel, "1", says(welcome), true},
           // Agreeing to the visit that hides the ambush: not in the contact's colour.
           Case{H::niedrig, D::keins, "2", welcome + "\n", true},
           Case{H::keine, D::niedrig, "2", welcome + "\n", true},
       }) {
    contact("Haendler", c.hostility, c.distrust);
    console.clearTranscript();
    const bool honest = std::string(c.kind) == "1";
    console.press(c.kind);
    if (c.comes && honest) console.press(" ");
    if (c.comes && !honest) console.typeLine("niemanden");
    EXPECT_EQ(step(Place::Invitation), Place::ConnectionMenu);
    std::string after;
    if (c.comes) after = honest ? kDocking + kVisit : ambushQuestion("niemanden") + kNoAmbush;
    EXPECT_EQ(console.timeline(), kInvitationMenu + c.reply + after) << c.reply;
    EXPECT_EQ(state.contactHostility, c.comes && honest ? Hostility::keine : c.hostility)
        << c.reply;
  }
  EXPECT_TRUE(random.requests().empty());
}

// After a visit nobody bears a grudge, so the next invitation is accepted
// again and never betrayed.
TEST_F(InvitationTest, AFreshTraderVisitsEveryTime) {
  state.surroundings = "Haendler";
  setContactProfile(state, ProfileMoment::Resolved);
  for (int visit = 0; visit < 2; ++visit) {
    console.clearTranscript();
    console.press("1").press(" ");
    EXPECT_EQ(step(Place::Invitation), Place::ConnectionMenu);
    EXPECT_EQ(console.timeline(),
              kInvitationMenu + says("Gut, wir kommen an Bord.") + kDocking + kVisit);
    EXPECT_EQ(state.contactHostility, Hostility::keine);
  }
  EXPECT_TRUE(random.requests().empty());
  EXPECT_TRUE(console.scriptDone());
  EXPECT_EQ(state.crew, 200);
}

// Only a guest of middle hostility that is ready to fight may betray the
// visit: 10 % when its readiness is middling, 15 % when it is high.
TEST_F(InvitationTest, TreacheryChance) {
  struct Case {
    Hostility hostility;
    FightReadiness fightReadiness;
    std::int32_t draw;  // 0: no draw
    bool betrayed;
  };
  using H = Hostility;
  using F = FightReadiness;
  for (const Case& c : {
           Case{H::mittel, F::mittel, 1, true},
           Case{H::mittel, F::mittel, 10, true},
           Case{H::mittel, F::mittel, 11, false},
           Case{H::mittel, F::hoch, 15, true},
           Case{H::mittel, F::hoch, 16, false},
           Case{H::mittel, F::keine, 0, false},
           Case{H::niedrig, F::hoch, 0, false},
           Case{H::keine, F::mittel, 0, false},
       }) {
    contact("Feindliches Schiff", c.hostility, Distrust::niedrig, c.fightReadiness);
    const std::size_t drawn = random.requests().size();
    if (c.draw != 0) random.then(c.draw);
    console.clearTranscript();
    console.press("1");
    if (!c.betrayed) console.press(" ");
    EXPECT_EQ(step(Place::Invitation), c.betrayed ? Place::EncounterStart : Place::ConnectionMenu)
        << c.draw;
    EXPECT_EQ(drawsSince(random, drawn),
              c.draw != 0 ? std::vector<std::string>{"1..100"} : std::vector<std::string>{});
    EXPECT_EQ(console.timeline().ends_with(kDocking + kTreachery), c.betrayed) << c.draw;
    EXPECT_EQ(state.contactHostility, c.betrayed ? c.hostility : Hostility::keine);
  }
  EXPECT_TRUE(random.done());
}

// The enemy ship of a fight long over, its formation still in the state,
// after a nice greeting: hostility mittel, distrust niedrig, readiness hoch.
TEST_F(InvitationTest, TreacheryCostsOurCrewTheVisitorsCrew) {
  struct Case {
    std::int32_t crew, enemyCrew;
    std::int32_t crewAfter, enemyCrewAfter;
  };
  constexpr std::int32_t kMin = std::numeric_limits<std::int32_t>::min();
  for (const Case& c : {
           Case{50, 200, -150, 100},
           Case{10, 5, 5, 2},  // 2.5 rounds to even
           Case{10, 7, 3, 4},  // 3.5 rounds to even
           Case{kMin + 5, 100, kMin, 50},
       }) {
    contact("Feindliches Schiff", Hostility::mittel, Distrust::niedrig, FightReadiness::hoch);
    state.crew = c.crew;
    state.enemyCrew = c.enemyCrew;
    random.then(15);
    console.clearTranscript();
    console.press("1");
    EXPECT_EQ(step(Place::Invitation), Place::EncounterStart);
    EXPECT_EQ(console.timeline(), kInvitationMenu + kHesitation + "[1000 ms]" +
                                      says("Aber wir kommen.") + kDocking + kTreachery);
    EXPECT_EQ(state.crew, c.crewAfter);
    EXPECT_EQ(state.enemyCrew, c.enemyCrewAfter);
    EXPECT_EQ(state.inCombat, "nein");  // the encounter start sets it
  }
}

// Betrayed after a won fight whose beaten formation is still in the state:
// the guests start a proper fight with a new formation, and a crew that the
// treachery wiped out is lost in its first enemy phase.
TEST_F(InvitationTest, TreacheryStartsANewFightThatACrewlessShipLoses) {
  contact("Feindliches Schiff", Hostility::mittel, Distrust::niedrig, FightReadiness::hoch);
  state.enemyClass = "Kreuzer";
  state.enemyCount = 0;
  state.enemyHull = 0;
  state.enemyCrew = 200;
  state.fightOutcome = "ja";
  state.crew = 50;
  state.fleetSize = 1;
  const std::int32_t capsules = state.dimensionCapsules;
  console.press("1");
  random.then(15);  // betrayed
  // A lone frigate: weapon 15, crew 60, energy 300, shield 100, hull 90, accuracy 30.
  random.then(1).then(15).then(60).then(1).then(300).then(100).then(90).then(30);
  random.then(40);  // it does not evade
  console.press("0");
  random.then(100).then(100);  // no flight, a miss
  console.press(" ");
  EXPECT_EQ(runUntil(Place::Invitation, {Place::FinalPause}), Place::FinalPause);
  EXPECT_TRUE(random.done());
  const std::string out = output();
  EXPECT_NE(out.find("Sie docken ab und greifen an.\n{12/0}\nAlarmstufe Rot.\n"),
            std::string::npos);
  EXPECT_EQ(out.find("Alle Feinde wurden besiegt."), std::string::npos);
  EXPECT_NE(out.find("Der Gegner hat uns verfehlt."), std::string::npos);
  EXPECT_NE(out.find("Du hast verloren."), std::string::npos);
  EXPECT_EQ(state.enemyClass, "Fregatte/n");
  EXPECT_EQ(state.enemyCount, 1);
  EXPECT_EQ(state.fleetShipCrew, -150);
  EXPECT_EQ(state.fleetSize, 0);
  EXPECT_EQ(state.allyTrust, 90);
  EXPECT_EQ(state.dimensionCapsules, capsules);
}

}  // namespace
}  // namespace nerok::testing
