#include <gtest/gtest.h>

#include <limits>

#include "communication/communication_fixture.h"
#include "communication/contact_profile.h"

namespace nerok::testing {
namespace {

class InvitationTest : public CommunicationTest {
 protected:
  // A contact of these levels, in a system whose word is surroundings.
  void contact(const std::string& surroundings, Hostility hostility, Distrust distrust,
               FightReadiness fightReadiness = FightReadiness::keine) {
    state.surroundings = surroundings;
    state.contactHostility = hostility;
    state.contactDistrust = distrust;
    state.contactFightReadiness = fightReadiness;
  }
};

// The ranges of the draws asked for after the first `since` ones.
std::vector<std::string> drawsSince(const ScriptedRandom& random, std::size_t since) {
  const auto& all = random.requests();
  return {all.begin() + static_cast<std::ptrdiff_t>(since), all.end()};
}

std::string says(const std::string& line) { return "{11/0}" + line + "\n{15/0}"; }

const std::string kMenu =
    "\n1 - Diplomatisch sein.\n[200 ms]2 - Hinterhalt planen.\n[200 ms]"
    "0 - Etwas anderes tun.\n[400 ms]\nWaehle deine Handlung.\n\n";
const std::string kHesitation =
    says("Wir wuerden nur ungern kommen.") + "[800 ms]" + says(".") + "[800 ms]" + says(".");
const std::string kDocking =
    "[1000 ms]\nTom: Sie kommen gleich an Bord.\n[1000 ms].\n[800 ms].\n"
    "[800 ms]Tom: Sie haben angedockt.\n[1000 ms]";
const std::string kVisit =
    "[2000 ms]\nDie andere Crew tauscht sich mit der unseren aus und wir haben eine schoene "
    "gemeinsame Zeit.\n[2000 ms]Sie gehen gut gelaunt zurueck auf ihr Schiff.\n"
    "[800 ms](Druecke eine Taste um fortzufahren)\n";
const std::string kTreachery =
    "Sie versuchen das Schiff zu entern. Das ist unser Verderben.\n[2000 ms]"
    "Unsere Crew wird abgeschlachtet.\n[2000 ms]Sie docken ab und greifen an.\n";

std::string ambushQuestion(const std::string& typed) {
  return "[1000 ms]\nMoechten sie wirklich einen Hinterhalt planen?\n[1000 ms]"
         "Dann geben sie zur Bestaetigung das Ziel des Hinterhalts ein:\n(Captain/Crew/Schiff)\n"
         "? " +
         typed + "\n";
}
const std::string kDetected =
    "[2000 ms]\nSie haben unseren Hinterhalt erahnt und ihn abgewehrt.\n[1000 ms]"
    "Wir haben beide starke Verluste hinnehmen muessen.\n";
const std::string kNoAmbush = "Gut, wir planen also keinen Hinterhalt.\n[1000 ms]\n";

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
  EXPECT_EQ(console.timeline(), kMenu);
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
    EXPECT_EQ(console.timeline(), kMenu + c.reply + after) << c.reply;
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
    EXPECT_EQ(console.timeline(), kMenu + says("Gut, wir kommen an Bord.") + kDocking + kVisit);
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
    EXPECT_EQ(console.timeline(),
              kMenu + kHesitation + "[1000 ms]" + says("Aber wir kommen.") + kDocking + kTreachery);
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

// An ambush on a friend's captain, seen through by nobody: 4 trust for the
// target and 10 for the ambush.
TEST_F(InvitationTest, AmbushOnAFriendsCaptain) {
  contact("Friedliches Schiff", Hostility::keine, Distrust::keins);
  state.crew = 100;
  state.enemyFear = 0;
  console.press("2").typeLine("Captain");
  random.then(50);
  EXPECT_EQ(step(Place::Invitation), Place::EncounterStart);
  EXPECT_EQ(console.timeline(),
            kMenu + "Gut, wir kommen an Bord.\n" + ambushQuestion("Captain") +
                "[1000 ms]\nAls sie an Bord kommen nehmen wir ihren Captain gefangen.\n[1000 ms]"
                "Leider hat er es geschafft sich selbst umzubringen.\n[2000 ms]"
                "Zusaetzlich starben  5 unserer Leute.\n[1000 ms]"
                "Auf jeden Fall haben wir ihnen Angst eingejagt.\n");
  EXPECT_EQ(random.requests(), std::vector<std::string>{"1..100"});
  EXPECT_EQ(state.crew, 95);
  EXPECT_EQ(state.allyTrust, 76);
  EXPECT_EQ(state.enemyFear, 20);
  EXPECT_EQ(state.contactHostility, Hostility::keine);
}

// A trader's middle distrust sees through one ambush in ten: a third of our
// crew is left, and the attack on their crew then kills a quarter of it.
TEST_F(InvitationTest, AmbushSeenThroughByADistrustfulTrader) {
  contact("Haendler", Hostility::niedrig, Distrust::mittel);
  state.crew = 100;
  state.enemyCrew = 200;
  console.press("2").typeLine("Crew");
  random.then(10).then(51);
  EXPECT_EQ(step(Place::Invitation), Place::EncounterStart);
  EXPECT_EQ(console.timeline(),
            kMenu + "Gut, wir kommen an Bord.\n" + ambushQuestion("Crew") + kDetected +
                "[1000 ms]\nAls sie an Bord kommen eroeffnen wir das Feuer auf sie.\n[1000 ms]"
                "Den Grossteil ihrer Leute koennen wir toeten.\n[2000 ms]"
                "Zusaetzlich starben  8 unserer Leute.\n[1000 ms]"
                "Auf jeden Fall haben wir ihnen Angst eingejagt.\n");
  EXPECT_EQ(random.requests(), (std::vector<std::string>{"1..100", "1..100"}));
  EXPECT_EQ(state.crew, 25);
  EXPECT_EQ(state.enemyCrew, 150);
  EXPECT_EQ(state.allyTrust, 80);  // a trader: only the 10 of every ambush
  EXPECT_EQ(state.contactHostility, Hostility::hoch);
  EXPECT_EQ(state.contactDistrust, Distrust::hoch);
}

// Detection comes before the target is looked at, so its losses remain
// when no target is typed.
TEST_F(InvitationTest, DetectionByDistrust) {
  struct Case {
    Distrust distrust;
    std::int32_t draw;  // 0: no draw
    std::int32_t crew;
    bool detected;
    std::int32_t crewAfter, enemyCrewAfter;
  };
  using D = Distrust;
  for (const Case& c : {
           Case{D::hoch, 20, 100, true, 50, 150}, Case{D::hoch, 21, 100, false, 100, 200},
           Case{D::mittel, 10, 100, true, 33, 150}, Case{D::mittel, 11, 100, false, 100, 200},
           Case{D::niedrig, 0, 100, false, 100, 200}, Case{D::keins, 0, 100, false, 100, 200},
           Case{D::hoch, 1, 5, true, 2, 198},   // 2.5 and 197.5 round to even
           Case{D::mittel, 1, 7, true, 2, 196}  // 7 / 3 and 196.5
       }) {
    contact("Friedliches Schiff", Hostility::niedrig, c.distrust);
    state.crew = c.crew;
    state.enemyCrew = 200;
    const std::size_t drawn = random.requests().size();
    if (c.draw != 0) random.then(c.draw);
    console.clearTranscript();
    console.press("2").typeLine("Kapitaen");
    EXPECT_EQ(step(Place::Invitation), Place::ConnectionMenu);
    EXPECT_EQ(console.timeline(), kMenu + "Gut, wir kommen an Bord.\n" +
                                      ambushQuestion("Kapitaen") + (c.detected ? kDetected : "") +
                                      kNoAmbush);
    EXPECT_EQ(drawsSince(random, drawn),
              c.draw != 0 ? std::vector<std::string>{"1..100"} : std::vector<std::string>{});
    EXPECT_EQ(state.crew, c.crewAfter);
    EXPECT_EQ(state.enemyCrew, c.enemyCrewAfter);
    EXPECT_EQ(state.contactHostility, c.detected ? Hostility::hoch : Hostility::niedrig);
    EXPECT_EQ(state.contactDistrust, c.detected ? Distrust::hoch : c.distrust);
    EXPECT_EQ(state.allyTrust, 90);  // no target, no cost
  }
}

// Each target in its three accepted spellings, with both lines of its
// draw; our crew of 100.
TEST_F(InvitationTest, TargetsAndWhatHappensAboard) {
  struct Target {
    std::string spellings[3];
    std::string opening, atMostHalf, aboveHalf, losses;
  };
  const Target targets[] = {
      {{"Captain", "captain", "CAPTAIN"},
       "Als sie an Bord kommen nehmen wir ihren Captain gefangen.\n[1000 ms]",
       "Leider hat er es geschafft sich selbst umzubringen.\n",
       "Doch beim Sichern unseres Schiffes kam er leider um.\n",
       "[2000 ms]Zusaetzlich starben  5 unserer Leute.\n[1000 ms]"
       "Auf jeden Fall haben wir ihnen Angst eingejagt.\n"},
      {{"Crew", "crew", "CREW"},
       "Als sie an Bord kommen eroeffnen wir das Feuer auf sie.\n[1000 ms]",
       "Ein Teil von ihnen schafft es sich zurueckzuziehen.\n",
       "Den Grossteil ihrer Leute koennen wir toeten.\n",
       "[2000 ms]Zusaetzlich starben  25 unserer Leute.\n[1000 ms]"
       "Auf jeden Fall haben wir ihnen Angst eingejagt.\n"},
      {{"Schiff", "schiff", "SCHIFF"},
       "Wir schicken ein Sabotageteam auf ihr Schiff.\n[1000 ms]",
       "Das Sabotageteam schafft es leider nicht rechtzeitig auf unser Schiff zurueck.\n"
       "[1000 ms]Eine Explosion beschaedigt das feindliche Schiff allerdings stark.\n",
       "Als das Sabotageteam endeckt wird sprengt es sich zusammen mit den Innereien des "
       "feindlichen Schiffs in die Luft.\n[2000 ms]",
       "[2000 ms]Zusaetzlich starben  4 unserer Leute beim Kampf gegen die auf unserem Schiff "
       "verbliebenen Feinde.\n[1000 ms]"
       "Auf jeden Fall haben wir ihnen Angst eingejagt und ihr Schiff beschaedigt.\n"},
  };
  for (const Target& target : targets) {
    int n = 0;
    for (const std::string& spelling : target.spellings) {
      contact("Haendler", Hostility::niedrig, Distrust::keins);
      state.crew = 100;
      const std::int32_t draw = n++ % 2 == 0 ? 50 : 51;
      random.then(draw);
      console.clearTranscript();
      console.press("2").typeLine(spelling);
      EXPECT_EQ(step(Place::Invitation), Place::EncounterStart) << spelling;
      EXPECT_EQ(console.timeline(), kMenu + "Gut, wir kommen an Bord.\n" +
                                        ambushQuestion(spelling) + "[1000 ms]\n" + target.opening +
                                        (draw <= 50 ? target.atMostHalf : target.aboveHalf) +
                                        target.losses)
          << spelling << " " << draw;
    }
  }
  EXPECT_TRUE(random.done());
  for (const char* typed : {"Captain ", "cAPTAIN", "CaptaiN", "Crews", "SCHIFf", "Kapitaen", ""}) {
    contact("Friedliches Schiff", Hostility::keine, Distrust::keins);
    state.crew = 100;
    state.allyTrust = 90;
    console.clearTranscript();
    console.press("2").typeLine(typed);
    EXPECT_EQ(step(Place::Invitation), Place::ConnectionMenu) << typed;
    EXPECT_TRUE(console.timeline().ends_with(ambushQuestion(typed) + kNoAmbush)) << typed;
    EXPECT_EQ(state.crew, 100);
    EXPECT_EQ(state.allyTrust, 90);
  }
  EXPECT_EQ(random.requests().size(), 9u);
}

// What each target costs and does: our losses in reals rounded to even, the
// trust a friend withdraws, the enemy's fear and the saboteurs' damage.
TEST_F(InvitationTest, AmbushLossesTrustFearAndDamage) {
  struct Case {
    const char* target;
    std::string surroundings;
    std::int32_t crew;
    std::int32_t crewAfter, allyTrustAfter, fearAfter, enemyHullAfter;
  };
  for (const Case& c : {
           Case{"Crew", "Haendler", 100, 75, 80, 33, 301},
           Case{"Crew", "Friedliches Schiff", 100, 75, 72, 33, 301},
           Case{"Crew", "Haendler", 10, 8, 80, 33, 301},   // 2.5 dead round to 2
           Case{"Crew", "Haendler", 30, 22, 80, 33, 301},  // 7.5 to 8
           Case{"Captain", "Friedliches Schiff", 100, 95, 76, 23, 301},
           Case{"Captain", "Feindliches Schiff", 50, 48, 80, 23, 301},  // 2.5 to 2
           Case{"Captain", "Haendler", 70, 66, 80, 23, 301},            // 3.5 to 4
           Case{"Schiff", "Friedliches Schiff", 100, 96, 74, 18, 150},  // 150.5 to 150
           Case{"Schiff", "Haendler", 50, 48, 80, 18, 150},
       }) {
    contact(c.surroundings, Hostility::keine, Distrust::keins);
    state.crew = c.crew;
    state.allyTrust = 90;
    state.enemyFear = 3;
    state.enemyHull = 301;
    random.then(99);
    console.press("2").typeLine(c.target);
    EXPECT_EQ(step(Place::Invitation), Place::EncounterStart);
    const std::string which = std::string(c.target) + " " + c.surroundings;
    EXPECT_EQ(state.crew, c.crewAfter) << which;
    EXPECT_EQ(state.allyTrust, c.allyTrustAfter) << which;
    EXPECT_EQ(state.enemyFear, c.fearAfter) << which;
    EXPECT_EQ(state.enemyHull, c.enemyHullAfter) << which;
  }

  constexpr std::int32_t kMax = std::numeric_limits<std::int32_t>::max();
  constexpr std::int32_t kMin = std::numeric_limits<std::int32_t>::min();
  contact("Friedliches Schiff", Hostility::keine, Distrust::keins);
  state.crew = kMax;
  state.enemyFear = kMax - 5;
  state.allyTrust = kMin + 3;
  random.then(1);
  console.press("2").typeLine("Captain");
  step(Place::Invitation);
  EXPECT_EQ(state.crew, kMax - 107374182);  // 5 % of it, taken in reals
  EXPECT_EQ(state.enemyFear, kMax);
  EXPECT_EQ(state.allyTrust, kMin);
}

// The fight after an ambush is a new one: neither the fear nor the damage
// nor the detection's dead reach it.
TEST_F(InvitationTest, TheFightAfterAnAmbushBeginsAfresh) {
  contact("Friedliches Schiff", Hostility::keine, Distrust::hoch);
  state.crew = 100;
  state.enemyCrew = 300;
  state.enemyHull = 800;
  console.press("2").typeLine("Schiff");
  random.then(20).then(1);  // detected, the saboteurs are caught
  // A lone frigate: weapon 15, crew 60, energy 300, shield 100, hull 90, accuracy 30.
  random.then(1).then(15).then(60).then(1).then(300).then(100).then(90).then(30);
  random.then(40);  // it does not evade
  EXPECT_EQ(runUntil(Place::Invitation, {Place::CombatMenu}), Place::CombatMenu);
  EXPECT_TRUE(random.done());
  EXPECT_EQ(state.inCombat, "ja");
  EXPECT_EQ(state.enemyFear, 0);
  EXPECT_EQ(state.enemyHull, 90);
  EXPECT_EQ(state.enemyCrew, 60);
  EXPECT_EQ(state.crew, 48);  // half of 100, then 2 dead aboard
  EXPECT_EQ(state.fleetShipCrew, 48);
  EXPECT_EQ(state.allyTrust, 74);
}

}  // namespace
}  // namespace nerok::testing
