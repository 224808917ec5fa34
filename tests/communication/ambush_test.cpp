/*
 * Tests the ambush answer to an invitation, chosen with "2" and a typed target. It covers
 * detection by the contact's distrust, the three targets and their two outcomes, losses rounded to
 * even, the changes to trust, fear and hull with their clamping at the int32 limits, and the fresh
 * fight that follows. Each test sets the contact with contact(), queues keys and random draws, and
 * runs step or runUntil from Place::Invitation. It then compares the timeline with its "[n ms]"
 * pause marks, the draws requested and the state. Distrust hoch or mittel costs a detection draw
 * before the target is read.
 */
#include <gtest/gtest.h>

#include <limits>

#include "communication/invitation_fixture.h"

namespace nerok::testing {
namespace {

using AmbushTest = InvitationTest;

// An ambush on a friend's captain, seen through by nobody: 4 trust for the
// target and 10 for the ambush.
TEST_F(AmbushTest, AmbushOnAFriendsCaptain) {
  contact("Friedliches Schiff", Hostility::keine, Distrust::keins);
  state.crew = 100;
  state.enemyFear = 0;
  console.press("2").typeLine("Captain");
  // This is the only draw: with distrust keins there is no detection draw. 50 is at most half, so
  // the captain kills himself.
  random.then(50);
  EXPECT_EQ(step(Place::Invitation), Place::EncounterStart);
  EXPECT_EQ(console.timeline(),
            kInvitationMenu + "Gut, wir kommen an Bord.\n" + ambushQuestion("Captain") +
                "[1000 ms]\nAls sie an Bord kommen nehmen wir ihren Captain gefangen.\n[1000 ms]"
                "Leider hat er es geschafft sich selbst umzubringen.\n[2000 ms]"
                "Zusaetzlich starben  5 unserer Leute.\n[1000 ms]"
                "Auf jeden Fall haben wir ihnen Angst eingejagt.\n");
  EXPECT_EQ(random.requests(), std::vector<std::string>{"1..100"});
  EXPECT_EQ(state.crew, 95);
  // From a starting 90, a friend's ship withdraws 10 for the ambush and 4 for the captain: 90 - 14
  // = 76.
  EXPECT_EQ(state.allyTrust, 76);
  EXPECT_EQ(state.enemyFear, 20);
  EXPECT_EQ(state.contactHostility, Hostility::keine);
}

// A trader's middle distrust sees through one ambush in ten: a third of our
// crew is left, and the attack on their crew then kills a quarter of it.
TEST_F(AmbushTest, AmbushSeenThroughByADistrustfulTrader) {
  contact("Haendler", Hostility::niedrig, Distrust::mittel);
  state.crew = 100;
  state.enemyCrew = 200;
  console.press("2").typeLine("Crew");
  // 10 is the detection draw, the highest a mittel distrust still detects. 51 is the target draw;
  // it is above half, so most of their crew is killed.
  random.then(10).then(51);
  EXPECT_EQ(step(Place::Invitation), Place::EncounterStart);
  EXPECT_EQ(console.timeline(),
            kInvitationMenu + "Gut, wir kommen an Bord.\n" + ambushQuestion("Crew") + kDetected +
                "[1000 ms]\nAls sie an Bord kommen eroeffnen wir das Feuer auf sie.\n[1000 ms]"
                "Den Grossteil ihrer Leute koennen wir toeten.\n[2000 ms]"
                "Zusaetzlich starben  8 unserer Leute.\n[1000 ms]"
                "Auf jeden Fall haben wir ihnen Angst eingejagt.\n");
  EXPECT_EQ(random.requests(), (std::vector<std::string>{"1..100", "1..100"}));
  // Detection leaves a third: 100 / 3 = 33.3 gives 33. The crew target then kills a quarter of
  // that: 33 * 0.25 = 8.25 gives 8, and 33 - 8 = 25.
  EXPECT_EQ(state.crew, 25);
  // At detection their crew falls by half of ours: 200 - 100 / 2 = 150. The crew target does not
  // lower it further.
  EXPECT_EQ(state.enemyCrew, 150);
  EXPECT_EQ(state.allyTrust, 80);  // a trader: only the 10 of every ambush
  // Being seen through raises the contact's hostility and distrust to hoch.
  EXPECT_EQ(state.contactHostility, Hostility::hoch);
  EXPECT_EQ(state.contactDistrust, Distrust::hoch);
}

// Detection comes before the target is looked at, so its losses remain
// when no target is typed.
TEST_F(AmbushTest, DetectionByDistrust) {
  // crewAfter and enemyCrewAfter are what detection alone leaves, since "Kapitaen" is no target.
  struct Case {
    Distrust distrust;
    std::int32_t draw;  // 0: no draw
    std::int32_t crew;
    bool detected;
    std::int32_t crewAfter, enemyCrewAfter;
  };
  using D = Distrust;
  for (const Case& c : {
           // hoch detects at a draw of 20 or less and leaves half our crew. mittel detects at 10
           // or less and leaves a third. niedrig and keins make no draw. Their crew loses half of
           // ours, rounded to even: 200 - 5 / 2 = 197.5 gives 198.
           Case{D::hoch, 20, 100, true, 50, 150}, Case{D::hoch, 21, 100, false, 100, 200},
           Case{D::mittel, 10, 100, true, 33, 150}, Case{D::mittel, 11, 100, false, 100, 200},
           Case{D::niedrig, 0, 100, false, 100, 200}, Case{D::keins, 0, 100, false, 100, 200},
           Case{D::hoch, 1, 5, true, 2, 198},   // 2.5 and 197.5 round to even
           Case{D::mittel, 1, 7, true, 2, 196}  // 7 / 3 and 196.5
       }) {
    contact("Friedliches Schiff", Hostility::niedrig, c.distrust);
    state.crew = c.crew;
    state.enemyCrew = 200;
    // Every case shares the random source, so counting the draws before this case lets drawsSince
    // check only this case's draws.
    const std::size_t drawn = random.requests().size();
    if (c.draw != 0) random.then(c.draw);
    console.clearTranscript();
    console.press("2").typeLine("Kapitaen");
    // An unknown target ends the ambush back at the connection menu instead of the encounter.
    EXPECT_EQ(step(Place::Invitation), Place::ConnectionMenu);
    EXPECT_EQ(console.timeline(), kInvitationMenu + "Gut, wir kommen an Bord.\n" +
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
TEST_F(AmbushTest, TargetsAndWhatHappensAboard) {
  // Each target's three accepted spellings, its opening line, its line for a draw of at most 50,
  // its line for a draw above 50, and its losses, which are the same for both draws.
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
      // The first and third spellings get 50 and the second gets 51, so each target shows both
      // sides of the boundary at 50.
      const std::int32_t draw = n++ % 2 == 0 ? 50 : 51;
      random.then(draw);
      console.clearTranscript();
      console.press("2").typeLine(spelling);
      EXPECT_EQ(step(Place::Invitation), Place::EncounterStart) << spelling;
      EXPECT_EQ(console.timeline(), kInvitationMenu + "Gut, wir kommen an Bord.\n" +
                                        ambushQuestion(spelling) + "[1000 ms]\n" + target.opening +
                                        (draw <= 50 ? target.atMostHalf : target.aboveHalf) +
                                        target.losses)
          << spelling << " " << draw;
    }
  }
  EXPECT_TRUE(random.done());
  // Only the exact, all-lower and all-upper spellings count. Mixed case, a trailing space, an
  // extra letter, "Kapitaen" and an empty line all give no ambush.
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
  // Still the nine draws of the valid targets, so a rejected target costs no draw.
  EXPECT_EQ(random.requests().size(), 9u);
}

// What each target costs and does: our losses in reals rounded to even, the
// trust a friend withdraws, the enemy's fear and the saboteurs' damage.
TEST_F(AmbushTest, AmbushLossesTrustFearAndDamage) {
  struct Case {
    const char* target;
    std::string surroundings;
    std::int32_t crew;
    std::int32_t crewAfter, allyTrustAfter, fearAfter, enemyHullAfter;
  };
  // Crew kills a quarter of ours and adds 30 fear. Captain kills 5 % and adds 20. Schiff kills 4
  // %, adds 15 and halves their hull: 301 / 2 = 150.5 gives 150. A friend's ship withdraws 10 plus
  // 8, 4 or 6, depending on the target; the others withdraw only the 10.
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
    // The target draw, which is above half. Distrust keins makes no detection draw.
    random.then(99);
    console.press("2").typeLine(c.target);
    EXPECT_EQ(step(Place::Invitation), Place::EncounterStart);
    const std::string which = std::string(c.target) + " " + c.surroundings;
    EXPECT_EQ(state.crew, c.crewAfter) << which;
    EXPECT_EQ(state.allyTrust, c.allyTrustAfter) << which;
    EXPECT_EQ(state.enemyFear, c.fearAfter) << which;
    EXPECT_EQ(state.enemyHull, c.enemyHullAfter) << which;
  }

  // At the limits the sums clamp: fear kMax - 5 + 20 stays kMax, and trust kMin + 3 - 14 stays
  // kMin.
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
TEST_F(AmbushTest, TheFightAfterAnAmbushBeginsAfresh) {
  contact("Friedliches Schiff", Hostility::keine, Distrust::hoch);
  state.crew = 100;
  state.enemyCrew = 300;
  state.enemyHull = 800;
  console.press("2").typeLine("Schiff");
  // 20 is the highest draw a hoch distrust still detects. 1 is the Schiff target's draw.
  random.then(20).then(1);  // detected, the saboteurs are caught
  // A lone frigate: weapon 15, crew 60, energy 300, shield 100, hull 90, accuracy 30.
  random.then(1).then(15).then(60).then(1).then(300).then(100).then(90).then(30);
  random.then(40);  // it does not evade
  // Runs from the invitation through the new enemy's draws and stops at the combat menu.
  EXPECT_EQ(runUntil(Place::Invitation, {Place::CombatMenu}), Place::CombatMenu);
  EXPECT_TRUE(random.done());
  EXPECT_EQ(state.inCombat, "ja");
  // The ambush's 15 fear, the halved hull of 800 and the crew left after detection are all gone.
  // The frigate brings its own hull 90 and crew 60.
  EXPECT_EQ(state.enemyFear, 0);
  EXPECT_EQ(state.enemyHull, 90);
  EXPECT_EQ(state.enemyCrew, 60);
  EXPECT_EQ(state.crew, 48);  // half of 100, then 2 dead aboard
  EXPECT_EQ(state.fleetShipCrew, 48);
  // 90 - 10 - 6 = 74 for a friend's ship and the Schiff target; the new fight does not restore it.
  EXPECT_EQ(state.allyTrust, 74);
}

}  // namespace
}  // namespace nerok::testing
