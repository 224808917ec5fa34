/*
 * Tests of opening communication from the CommunicationStart place. Each test sets fields of the
 * shared state, scripts console keys and random answers, runs one step and checks the returned
 * place, the timed transcript, the energy charge and the contact profile left in the state. Keys
 * typed ahead stay buffered for later reads. random.then only queues answers, so requests() lists
 * the ranges actually drawn. ProfileTest and its subclasses share one checker for every contact
 * field, used for the profile set at the opening and for the profile an uncertain contact resolves
 * into.
 */
#include <gtest/gtest.h>

#include "communication/communication_fixture.h"

namespace nerok::testing {
namespace {

using OpeningTest = CommunicationTest;

TEST_F(OpeningTest, OrderKOfTheCombatMenuOpensCommunicationWithoutAWord) {
  fightingTwoCruisers();
  console.press("k");
  // The combat menu hands over to CommunicationStart at once and prints nothing after its own
  // menu.
  EXPECT_EQ(step(Place::CombatMenu), Place::CommunicationStart);
  EXPECT_EQ(afterLastMenu(), "");
}

TEST_F(OpeningTest, AfterAConversationHereNobodyTalksAgainAndNothingIsCharged) {
  // Both combat flags are tried. An earlier contact only changes where control returns: the combat
  // round in a fight, the command menu otherwise, with no charge and no draw.
  for (const char* fight : {"ja", "nein"}) {
    state.contactMade = "ja";
    state.inCombat = fight;
    state.surroundings = "Feindliches Schiff";
    console.clearTranscript();
    EXPECT_EQ(step(Place::CommunicationStart),
              std::string(fight) == "ja" ? Place::CombatRoundStart : Place::CommandMenu);
    EXPECT_EQ(console.timeline(), "\nWir haben bereits mit ihnen kommuniziert.\n[2000 ms]\n");
    EXPECT_EQ(state.energy, 4000);
  }
  EXPECT_TRUE(random.requests().empty());
}

TEST_F(OpeningTest, DangerDiscoversUsAndTheKeyThatContinuesStaysBuffered) {
  state.surroundings = "Gefahr";
  // A danger system rolls 1..100. 60 gets us discovered while 61 in the next test passes, so the
  // boundary lies between them.
  random.then(60);
  console.press("x");
  EXPECT_EQ(step(Place::CommunicationStart), Place::EncounterStart);
  EXPECT_EQ(console.timeline(),
            "\nDurch unsere Kommunikationsversuche hat uns ein Feind entdeckt.\n"
            "(Druecke eine Taste um fortzufahren)\n");
  // The wait for a key leaves the buffer untouched, so the pressed "x" is still there for the next
  // place.
  EXPECT_EQ(console.pollKey(), "x");
  EXPECT_EQ(state.surroundings, "Gefahr");
  EXPECT_EQ(state.energy, 4000);
  EXPECT_EQ(random.requests(), std::vector<std::string>{"1..100"});
}

TEST_F(OpeningTest, DangerThatPassesLeavesTheSystemUncertainForGood) {
  state.surroundings = "Gefahr";
  random.then(61);
  // "2" then declines the connection, which is why no energy is taken.
  console.press("2");
  EXPECT_EQ(step(Place::CommunicationStart), Place::CommandMenu);
  // Once passed, the danger turns into the uncertain word in the state.
  EXPECT_EQ(state.surroundings, "unsicher");
  EXPECT_NE(output().find("Tom: Wir wissen nicht wer oder was uns antworten wird.\n"),
            std::string::npos);
  EXPECT_EQ(state.energy, 4000);
  EXPECT_EQ(random.requests(), std::vector<std::string>{"1..100"});
}

TEST_F(OpeningTest, NobodyInASafeSystemEvenInAFight) {
  for (const char* fight : {"nein", "ja"}) {
    state.surroundings = "sicher";
    state.inCombat = fight;
    state.contactTradeWill = TradeWill::nein;
    // Even in a fight a safe system offers no contact, and the trade will set to nein here is set
    // back to ja on the way out.
    console.clearTranscript();
    EXPECT_EQ(step(Place::CommunicationStart), Place::CommandMenu);
    EXPECT_EQ(console.timeline(),
              "[1000 ms]Hier ist nichts mit dem wir Kontakt aufnehmen koennen.\n[1000 ms]\n");
    EXPECT_EQ(state.contactTradeWill, TradeWill::ja);
    EXPECT_EQ(state.energy, 4000);
  }
}

TEST_F(OpeningTest, QuestionAssessmentAndConfirmationThenThePrice) {
  state.surroundings = "Feindliches Schiff";
  // All three flags are set so the test shows that opening a new contact clears each of them.
  state.greeted = state.tradeDone = state.crewExchangeDone = true;
  console.press("1");
  EXPECT_EQ(step(Place::CommunicationStart), Place::ConnectionMenu);
  EXPECT_EQ(console.timeline(),
            "Tom: Sollen wir wirklich Kontakt aufnehmen? (5% Energie)\n[800 ms]"
            "Tom: Wir wissen nicht wie der Feind reagieren wird. Er koennte uns ueberraschend "
            "angreifen.\n[1000 ms]\n"
            "1 - Ja.\n[200 ms]2 - Nein.\n[400 ms]\nWaehle deine Handlung.\n\n[1000 ms]");
  // Accepting with "1" charges 5% of 4000, which is 200.
  EXPECT_EQ(state.energy, 3800);
  EXPECT_FALSE(state.greeted);
  EXPECT_FALSE(state.tradeDone);
  EXPECT_FALSE(state.crewExchangeDone);
}

TEST_F(OpeningTest, FivePercentRoundedHalfToEvenWithoutALowerBound) {
  struct Case {
    std::int32_t before, after;
  };
  // Worked: 10 gives 0.5, rounded to 0; 30 gives 1.5, rounded to 2; 50 gives 2.5, rounded to 2;
  // -30 gives -1.5, rounded to -2, so energy rises to -28; 2147483647 gives 107374182.35, rounded
  // to 107374182.
  for (const Case& c : {Case{10, 10}, Case{30, 28}, Case{50, 48}, Case{0, 0}, Case{-30, -28},
                        Case{2147483647, 2040109465}}) {
    state.surroundings = "Haendler";
    state.energy = c.before;
    // The transcript is not cleared between cases; each case presses "1" and checks only the
    // energy.
    console.press("1");
    EXPECT_EQ(step(Place::CommunicationStart), Place::ConnectionMenu);
    EXPECT_EQ(state.energy, c.after) << c.before;
  }
}

TEST_F(OpeningTest, DecliningReturnsWhereTheCommunicationWasOpened) {
  for (const char* fight : {"nein", "ja"}) {
    state.surroundings = "Haendler";
    state.inCombat = fight;
    // "2" declines without charge and returns to where the communication was opened: the combat
    // round in a fight, the command menu otherwise.
    console.press("2");
    EXPECT_EQ(step(Place::CommunicationStart),
              std::string(fight) == "ja" ? Place::CombatRoundStart : Place::CommandMenu);
    EXPECT_EQ(state.energy, 4000);
  }
}

TEST_F(OpeningTest, KeysTypedDuringTheQuestionAreTakenOneByOneDroppingTheOthers) {
  state.surroundings = "unsicher";
  // Typed while the question's pause runs: they cut it short, and the menu
  // then takes "0" at once after dropping "x" and "K".
  console.pressAt(300, "x").pressAt(300, "K").pressAt(300, "0").pressAt(300, "1");
  // "x" and "K" are not menu choices and are dropped, and "0" opens without a charge, leaving the
  // uncertain word unresolved.
  EXPECT_EQ(step(Place::CommunicationStart), Place::ConnectionMenu);
  EXPECT_EQ(console.pollKey(), "1");  // the key after the answer stays buffered
  EXPECT_EQ(state.energy, 4000);
  EXPECT_EQ(state.surroundings, "unsicher");
  // The 800 ms pause after the question ends at 300, when the keys arrive. The 1000, 200 and 400
  // ms pauses after it still run in full.
  EXPECT_EQ(console.nowMs(), 300 + 1000 + 200 + 400);
}

TEST_F(OpeningTest, AKeyTypedAheadOfTheCommunicationIsTakenToo) {
  state.surroundings = "Haendler";
  // A key pressed at time 0, before the step, is read by the menu all the same, and nothing of the
  // script is left.
  console.pressAt(0, "2");
  EXPECT_EQ(step(Place::CommunicationStart), Place::CommandMenu);
  EXPECT_TRUE(console.scriptDone());
}

TEST_F(OpeningTest, HiddenZeroOpensForFreeAndKeepsTheUncertainProfile) {
  state.surroundings = "unsicher";
  state.enemyFear = 33;
  console.press("0");
  // The hidden "0" costs nothing, makes no draw and keeps the uncertain profile and the earlier
  // fear of 33.
  EXPECT_EQ(step(Place::CommunicationStart), Place::ConnectionMenu);
  EXPECT_TRUE(random.requests().empty());
  EXPECT_EQ(state.energy, 4000);
  EXPECT_EQ(state.surroundings, "unsicher");
  EXPECT_EQ(state.contactRole, ContactRole::feind);
  EXPECT_EQ(state.contactHostility, Hostility::mittel);
  EXPECT_EQ(state.contactDistrust, Distrust::mittel);
  EXPECT_EQ(state.contactFightReadiness, FightReadiness::mittel);
  EXPECT_EQ(state.enemyFear, 33);
}

TEST_F(OpeningTest, InAFightAgainstAnEnemyShipTheFearBecomesOne) {
  fightingTwoCruisers();
  // Set to nein so the opening goes ahead. The fear of 37 is replaced by 1, the value the
  // enemy-ship profile also carries, and 200 is charged.
  state.contactMade = "nein";
  state.enemyFear = 37;
  console.press("1");
  EXPECT_EQ(step(Place::CommunicationStart), Place::ConnectionMenu);
  EXPECT_EQ(state.enemyFear, 1);
  EXPECT_EQ(state.energy, 3800);
}

// The contact's temper for each surroundings word, at the opening and after
// an uncertain contact has resolved into it.
struct ProfileCase {
  const char* name;
  std::string surroundings;
  ContactRole role;
  Hostility hostility;
  Distrust distrust;
  FightReadiness fightReadiness;
  Helpfulness helpfulness;
  Knowledge knowledge;
  TradeWill tradeWill;
  std::int32_t enemyFear;  // from 77
};

class ProfileTest : public OpeningTest, public ::testing::WithParamInterface<ProfileCase> {
 protected:
  // Compares every contact field the opening writes, plus the enemy fear, with one case.
  void expectProfile(const ProfileCase& c) {
    EXPECT_EQ(state.contactRole, c.role);
    EXPECT_EQ(state.contactHostility, c.hostility);
    EXPECT_EQ(state.contactDistrust, c.distrust);
    EXPECT_EQ(state.contactFightReadiness, c.fightReadiness);
    EXPECT_EQ(state.contactHelpfulness, c.helpfulness);
    EXPECT_EQ(state.contactKnowledge, c.knowledge);
    EXPECT_EQ(state.contactTradeWill, c.tradeWill);
    EXPECT_EQ(state.enemyFear, c.enemyFear);
  }
};

using AtOpeningTest = ProfileTest;
TEST_P(AtOpeningTest, ProfileFollowsTheSurroundings) {
  const ProfileCase& c = GetParam();
  state.surroundings = c.surroundings;
  state.enemyFear = 77;
  state.allyTrust = 100;  // the trust roll of a friend succeeds
  // Only the friendly word rolls 1..100 against the allies' trust. A roll of 100 against the trust
  // of 100 set above succeeds, so distrust stays keins.
  if (c.surroundings == "Friedliches Schiff") random.then(100);
  // "0" opens without charge and without resolving an uncertain contact, so each case sees only
  // the opening profile.
  console.press("0");
  EXPECT_EQ(step(Place::CommunicationStart), Place::ConnectionMenu);
  expectProfile(c);
}

// Enemy fear becomes 5, 1 or 0 for the trader, enemy and friend words, and stays 77 for the
// uncertain word and for an unknown one. Test names come from each case's name.
INSTANTIATE_TEST_SUITE_P(
    Words, AtOpeningTest,
    ::testing::Values(ProfileCase{"Haendler", "Haendler", ContactRole::haendler, Hostility::niedrig,
                                  Distrust::mittel, FightReadiness::keine, Helpfulness::niedrig,
                                  Knowledge::mittel, TradeWill::ja, 5},
                      ProfileCase{"Unsicher", "unsicher", ContactRole::feind, Hostility::mittel,
                                  Distrust::mittel, FightReadiness::mittel, Helpfulness::keine,
                                  Knowledge::mittel, TradeWill::nein, 77},
                      ProfileCase{"FeindlichesSchiff", "Feindliches Schiff", ContactRole::feind,
                                  Hostility::hoch, Distrust::hoch, FightReadiness::hoch,
                                  Helpfulness::keine, Knowledge::mittel, TradeWill::nein, 1},
                      ProfileCase{"FriedlichesSchiff", "Friedliches Schiff", ContactRole::freund,
                                  Hostility::keine, Distrust::keins, FightReadiness::keine,
                                  Helpfulness::hoch, Knowledge::mittel, TradeWill::vielleicht, 0},
                      ProfileCase{"VerlassenesSchiff", "Verlassenes Schiff", ContactRole::ungewiss,
                                  Hostility::keine, Distrust::keins, FightReadiness::keine,
                                  Helpfulness::keine, Knowledge::keine, TradeWill::nein, 0},
                      // A word without a profile leaves the last one as it was.
                      ProfileCase{"UnknownWord", "Nebel", ContactRole::haendler, Hostility::keine,
                                  Distrust::keins, FightReadiness::keine, Helpfulness::keine,
                                  Knowledge::keine, TradeWill::nein, 77}),
    [](const auto& info) { return std::string(info.param.name); });

// The roll of the resolution, the word it gives and the assessment after it;
// a friend's assessment draws once more, against our allies' trust of 90.
struct ResolutionCase {
  std::int32_t roll;
  ProfileCase profile;
  std::string assessment;
  std::int32_t trustDraw = 0;  // 0: no trust roll
};

class ResolutionTest : public ProfileTest {};

TEST_F(ResolutionTest, AnUncertainContactShowsWhatItIs) {
  // The resolved profiles differ from those set at the opening: the enemy's distrust is mittel
  // instead of hoch, the friend's niedrig instead of keins, the trader's hoch instead of mittel.
  const ProfileCase enemy{"",
                          "Feindliches Schiff",
                          ContactRole::feind,
                          Hostility::hoch,
                          Distrust::mittel,
                          FightReadiness::hoch,
                          Helpfulness::keine,
                          Knowledge::mittel,
                          TradeWill::nein,
                          1};
  const ProfileCase friendly{"",
                             "Friedliches Schiff",
                             ContactRole::freund,
                             Hostility::keine,
                             Distrust::niedrig,
                             FightReadiness::keine,
                             Helpfulness::hoch,
                             Knowledge::mittel,
                             TradeWill::vielleicht,
                             0};
  const ProfileCase trader{"",
                           "Haendler",
                           ContactRole::haendler,
                           Hostility::niedrig,
                           Distrust::hoch,
                           FightReadiness::keine,
                           Helpfulness::niedrig,
                           Knowledge::mittel,
                           TradeWill::ja,
                           5};
  const std::string enemyLine =
      "Tom: Es ist ein Feind. Wir wissen nicht wie er reagieren wird. Er koennte uns "
      "ueberraschend angreifen.\n";
  const std::string friendLine = "Tom: Es scheint ein freundliches Schiff zu sein.\n";
  const std::string distrustLine =
      "Tom: Es sind unsere Verbuendeten. Allerdings scheinen sie uns derzeit nicht zu "
      "vertrauen.\n";
  const std::string traderLine =
      "Tom: Es ist ein Handelsschiff. Vielleicht koennen wir einen Handel anfragen.\n";
  // Rolls 1 and 3 give an enemy, 4 and 5 a friend, 6 a trader. A friend's trust draw of 90 passes
  // the trust of 90 and 91 fails.
  for (const ResolutionCase& c :
       {ResolutionCase{1, enemy, enemyLine}, ResolutionCase{3, enemy, enemyLine},
        ResolutionCase{4, friendly, friendLine, 90}, ResolutionCase{5, friendly, friendLine, 90},
        // The resolved friend already distrusts us a little; only the officer's
        // line tells the failed trust roll.
        ResolutionCase{4, friendly, distrustLine, 91}, ResolutionCase{6, trader, traderLine}}) {
    state.surroundings = "unsicher";
    state.enemyFear = 77;
    state.greeted = true;
    random.then(c.roll);
    if (c.trustDraw != 0) random.then(c.trustDraw);
    // The count is taken after queuing, so the slice below holds exactly this step's draws: 1..6,
    // plus 1..100 only for a friend.
    const std::size_t drawnBefore = random.requests().size();
    console.clearTranscript();
    EXPECT_EQ(step(Place::ContactResolution), Place::ConnectionMenu);
    EXPECT_EQ(console.timeline(), c.assessment + "[1000 ms]") << c.roll;
    const std::vector<std::string> drawn(random.requests().begin() + drawnBefore,
                                         random.requests().end());
    const std::vector<std::string> expected = c.trustDraw != 0
                                                  ? std::vector<std::string>{"1..6", "1..100"}
                                                  : std::vector<std::string>{"1..6"};
    EXPECT_EQ(drawn, expected) << c.roll;
    EXPECT_EQ(state.surroundings, c.profile.surroundings);
    // The 1..6 roll is kept in the state next to the word it gave.
    EXPECT_EQ(state.systemRoll, c.roll);
    expectProfile(c.profile);
    EXPECT_TRUE(state.greeted);  // a contact found aboard an abandoned ship may be greeted
  }
}

TEST_F(OpeningTest, PayingForAnUncertainContactResolvesIt) {
  state.surroundings = "unsicher";
  console.press("1");
  // Paying for an uncertain contact leads to ContactResolution, where the 1..6 roll is made,
  // instead of straight to the connection menu.
  EXPECT_EQ(step(Place::CommunicationStart), Place::ContactResolution);
  EXPECT_EQ(state.energy, 3800);
  EXPECT_TRUE(console.timeline().ends_with("Waehle deine Handlung.\n\n"));
}

TEST_F(OpeningTest, AlliesWhoDoNotTrustUsDistrustUsALittle) {
  struct Case {
    std::int32_t trust, draw;
    bool trusted;
  };
  // A draw at or below the allies' trust counts as trusted: 90 against 90 passes, 91 fails, and a
  // trust of 0 or below fails even on a draw of 1.
  for (const Case& c : {Case{90, 90, true}, Case{90, 91, false}, Case{100, 100, true},
                        Case{0, 1, false}, Case{-5, 1, false}}) {
    state.surroundings = "Friedliches Schiff";
    state.allyTrust = c.trust;
    random.then(c.draw);
    console.clearTranscript();
    // Declining with "2" still shows the assessment, so the trust roll is made before the question
    // is answered: one 1..100 draw per case, five in all.
    console.press("2");
    step(Place::CommunicationStart);
    EXPECT_EQ(state.contactDistrust, c.trusted ? Distrust::keins : Distrust::niedrig);
    const std::string line =
        c.trusted ? "Tom: Es scheint ein freundliches Schiff zu sein.\n"
                  : "Tom: Es sind unsere Verbuendeten. Allerdings scheinen sie uns derzeit "
                    "nicht zu vertrauen.\n";
    EXPECT_NE(console.timeline().find("[800 ms]" + line + "[1000 ms]"), std::string::npos)
        << c.trust << " " << c.draw;
  }
  EXPECT_EQ(random.requests(), std::vector<std::string>(5, "1..100"));
}

TEST_F(OpeningTest, TheOfficerAdvisesAgainstCallingAnAbandonedShip) {
  state.surroundings = "Verlassenes Schiff";
  // "2" declines, so nothing is charged, yet the officer's warning is printed in the assessment
  // before the question.
  console.press("2");
  step(Place::CommunicationStart);
  EXPECT_NE(console.timeline().find("[800 ms]Tom: Das Schiff ist verlassen.\n"
                                    "Tom: Wahrscheinlich werden wir keine Antwort bekommen. Das "
                                    "waere Energieverschwendung.\n[1000 ms]"),
            std::string::npos);
}

}  // namespace
}  // namespace nerok::testing
