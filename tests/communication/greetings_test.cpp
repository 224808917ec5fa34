/*
 * Tests the greeting step: a menu of six greeting kinds, the reply each kind gets from each kind
 * of contact, and what that reply changes in distrust, hostility, helpfulness, fight readiness and
 * ally trust. Each contact is first given the opening profile through setContactProfile, so a
 * reply follows from that profile plus any level the test sets on top. A contact can be greeted
 * only once. In a fight most kinds are refused unless the contact is not ready to fight, and an
 * abandoned ship is settled by a 1..3 draw instead of a reply. Parameterised rows cover the first
 * reply of every kind to four kinds of contact.
 */
#include <gtest/gtest.h>

#include <optional>

#include "communication/communication_fixture.h"
#include "communication/contact_profile.h"

namespace nerok::testing {
namespace {

class GreetingsTest : public CommunicationTest {
 protected:
  // A contact as the communication start leaves it for the word.
  void freshContact(const std::string& surroundings) {
    state.surroundings = surroundings;
    // Resets the contact levels to their opening values for these surroundings.
    setContactProfile(state, ProfileMoment::Opening);
    // Clearing the flag lets one test greet several contacts in a row; a greeted contact only gets
    // the already-greeted note.
    state.greeted = false;
  }
};

// The kind menu printed before every first reply; keys outside 1..6 are skipped without printing
// it again.
const std::string kKindMenu =
    "\n1 - Nette Begruessung.\n[200 ms]2 - Neutrale Begruessung.\n[200 ms]"
    "3 - Anfeindende Begruessung.\n[200 ms]4 - Einschuechternde Begruessung.\n[200 ms]"
    "5 - Beruhigende Begruessung.\n[200 ms]6 - Freundschaftliche Begruessung.\n[400 ms]"
    "\nWaehle deine Handlung.\n\n";

// Wraps a contact's spoken line in the same markers the transcript shows around every reply.
std::string says(const std::string& line) { return "{11/0}" + line + "\n{15/0}"; }

// The opening lines of every reply that is answered rather than refused or silent.
const std::string kAnswers = "Bestaetigt.\n[800 ms]\nSie antworten:\n\n";
const std::string kTradersQuestion = says("Ihr moechtet handeln?");
// The reply that asks for a name: the typed line is read here and echoed, so only kinds that reach
// it use the queued name.
const std::string kIdentity = kAnswers +
                              "[800 ms]{11/0}Wer bist du? (achte auf Gross-/Kleinschreibung)Kira\n"
                              "Sprich weiter.\n{15/0}[1000 ms]";
const std::string kWhatGives = "Was gibt es?\n";
const std::string kRegret =
    says("Das werden sie bereuen.") + "[400 ms]" + says("Womit belaestigen sie uns?");
const std::string kSuspicious =
    says("Warum versucht ihr uns zu beruhigen? Wir sind euch wohl gesonnen.") + "[800 ms]" +
    says("Euer Verhalten ist verdaechtig.");
const std::string kNotFriends = says("Wir sind keine Freunde.");

// The first reply of each kind to a fresh contact outside a fight.
struct FirstReply {
  // Fields: test name, surroundings, the greeting key, the transcript after the kind menu, the
  // place returned and the distrust afterwards.
  const char* name;
  std::string surroundings, kind;
  std::string shown;
  Place next;
  Distrust distrust;
};

class FirstReplyTest : public GreetingsTest, public ::testing::WithParamInterface<FirstReply> {};

TEST_P(FirstReplyTest, FollowsTheFreshProfile) {
  const FirstReply& c = GetParam();
  freshContact(c.surroundings);
  state.enemyHull = 300;  // a lone ship our weapon cannot destroy with one hit
  state.enemyCount = 1;
  // The name is queued for every row; replies that do not ask for it leave it unread.
  console.press(c.kind).typeLine("Kira");
  EXPECT_EQ(step(Place::Greeting), c.next);
  EXPECT_EQ(console.timeline(), kKindMenu + c.shown);
  EXPECT_EQ(state.contactDistrust, c.distrust);
  EXPECT_TRUE(state.greeted);
}

// A friend keeps distrust keins for all six kinds. The intimidating kind sends every contact back
// to the encounter start. The friendly kind raises an uncertain contact's or an enemy ship's
// distrust to hoch. Calming an enemy ship with its opening fear leads to an attack anyway.
INSTANTIATE_TEST_SUITE_P(
    KindsAndWords, FirstReplyTest,
    ::testing::Values(
        // Kind 1: nice.
        FirstReply{"NiceTrader", "Haendler", "1",
                   kAnswers + kTradersQuestion + "[800 ms]" + says("Was moechtest du?") + "\n",
                   Place::ConnectionMenu, Distrust::mittel},
        FirstReply{"NiceUncertain", "unsicher", "1", kIdentity, Place::ConnectionMenu,
                   Distrust::niedrig},
        FirstReply{"NiceEnemy", "Feindliches Schiff", "1", kIdentity, Place::ConnectionMenu,
                   Distrust::niedrig},
        FirstReply{"NiceFriend", "Friedliches Schiff", "1",
                   kAnswers + "[800 ms]" + says("Wie koennen wir ihnen Helfen?") + "\n",
                   Place::ConnectionMenu, Distrust::keins},
        // Kind 2: neutral, said in the current colour.
        FirstReply{"NeutralTrader", "Haendler", "2", kAnswers + kTradersQuestion + kWhatGives,
                   Place::ConnectionMenu, Distrust::niedrig},
        FirstReply{"NeutralUncertain", "unsicher", "2", kAnswers + kWhatGives,
                   Place::ConnectionMenu, Distrust::niedrig},
        FirstReply{"NeutralEnemy", "Feindliches Schiff", "2", kAnswers + kWhatGives,
                   Place::ConnectionMenu, Distrust::niedrig},
        FirstReply{"NeutralFriend", "Friedliches Schiff", "2", kAnswers + kWhatGives,
                   Place::ConnectionMenu, Distrust::keins},
        // Kind 3: hostile.
        FirstReply{"HostileTrader", "Haendler", "3", kRegret, Place::ConnectionMenu,
                   Distrust::mittel},
        FirstReply{"HostileUncertain", "unsicher", "3", kRegret, Place::ConnectionMenu,
                   Distrust::mittel},
        FirstReply{"HostileEnemy", "Feindliches Schiff", "3", kRegret, Place::ConnectionMenu,
                   Distrust::hoch},
        FirstReply{"HostileFriend", "Friedliches Schiff", "3", kRegret, Place::ConnectionMenu,
                   Distrust::keins},
        // Kind 4: intimidating; nothing makes these contacts fear us.
        FirstReply{"IntimidatingTrader", "Haendler", "4",
                   says("Das lassen wir uns sicher nicht gefallen."), Place::EncounterStart,
                   Distrust::mittel},
        FirstReply{"IntimidatingUncertain", "unsicher", "4",
                   says("Das lassen wir uns sicher nicht gefallen."), Place::EncounterStart,
                   Distrust::mittel},
        FirstReply{"IntimidatingEnemy", "Feindliches Schiff", "4",
                   says("Wir lassen uns nicht von euch einschuechtern.") +
                       "[1000 ms]\n[1000 ms]Tom: Sie greifen uns an.\n",
                   Place::EncounterStart, Distrust::hoch},
        FirstReply{"IntimidatingFriend", "Friedliches Schiff", "4",
                   says("Das lassen wir uns sicher nicht gefallen."), Place::EncounterStart,
                   Distrust::keins},
        // Kind 5: calming. The trader's distrust mittel rises to hoch.
        FirstReply{"CalmingTrader", "Haendler", "5", kSuspicious, Place::ConnectionMenu,
                   Distrust::hoch},
        FirstReply{"CalmingUncertain", "unsicher", "5", says("Ihr braucht uns nicht beruhigen."),
                   Place::ConnectionMenu, Distrust::mittel},
        FirstReply{"CalmingEnemy", "Feindliches Schiff", "5",
                   says("Wir sind geneigt euch eine Chance zu geben.") + "[800 ms]" +
                       says("Sprecht.") +
                       "[800 ms]\nTom: Sie haben uns angelogen und greifen uns trotzdem an.\n"
                       "[800 ms]Sie aktivieren ihre Waffen.\n",
                   Place::EncounterStart, Distrust::mittel},
        FirstReply{"CalmingFriend", "Friedliches Schiff", "5", kSuspicious, Place::ConnectionMenu,
                   Distrust::mittel},
        // Kind 6: friendly.
        FirstReply{"FriendlyTrader", "Haendler", "6",
                   says("Wir wollen handeln und keine Freundschaften schliessen."),
                   Place::ConnectionMenu, Distrust::mittel},
        FirstReply{"FriendlyUncertain", "unsicher", "6", kNotFriends, Place::ConnectionMenu,
                   Distrust::hoch},
        FirstReply{"FriendlyEnemy", "Feindliches Schiff", "6", kNotFriends, Place::ConnectionMenu,
                   Distrust::hoch},
        FirstReply{"FriendlyFriend", "Friedliches Schiff", "6", says("Toll, dass ihr hier seid."),
                   Place::ConnectionMenu, Distrust::keins}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(GreetingsTest, ProfileChangesOfTheFirstReplies) {
  freshContact("Feindliches Schiff");
  console.press("1").typeLine("Niemand");
  step(Place::Greeting);
  // The nice kind brings a fresh enemy ship's hostility to mittel.
  EXPECT_EQ(state.contactHostility, Hostility::mittel);
  EXPECT_EQ(state.claimedName, "Niemand");  // nobody checks it

  // What a first reply changes in the profile, by kind and contact; a field
  // left empty is not looked at.
  struct LevelCase {
    const char* surroundings;
    const char* kind;
    std::optional<Helpfulness> helpfulness;
    std::optional<Hostility> hostility;
    std::optional<std::int32_t> allyTrust;
  };
  // The neutral kind sets helpfulness by contact: a trader gets mittel, a friend hoch and an
  // uncertain contact keine. The hostile kind costs 2 points of ally trust, 90 to 88, with a
  // friend and with a trader alike.
  for (const LevelCase& c : {
           LevelCase{"Haendler", "2", Helpfulness::mittel, {}, {}},
           LevelCase{"unsicher", "2", Helpfulness::keine, {}, {}},  // hostility mittel: no help
           LevelCase{"Friedliches Schiff", "2", Helpfulness::hoch, {}, {}},
           LevelCase{"Friedliches Schiff", "3", {}, Hostility::mittel, 88},
           LevelCase{"Haendler", "3", {}, Hostility::mittel, 88},
           LevelCase{"unsicher", "3", {}, Hostility::hoch, {}},
           LevelCase{"Feindliches Schiff", "4", {}, Hostility::hoch, {}},
       }) {
    freshContact(c.surroundings);
    console.press(c.kind);
    step(Place::Greeting);
    const std::string which = std::string(c.surroundings) + " " + c.kind;
    if (c.helpfulness) {
      EXPECT_EQ(state.contactHelpfulness, *c.helpfulness) << which;
    }
    if (c.hostility) {
      EXPECT_EQ(state.contactHostility, *c.hostility) << which;
    }
    if (c.allyTrust) {
      EXPECT_EQ(state.allyTrust, *c.allyTrust) << which;
    }
  }

  freshContact("Friedliches Schiff");
  state.contactDistrust = Distrust::niedrig;  // after a failed trust roll
  console.clearTranscript();
  console.press("6");
  step(Place::Greeting);
  // With distrust niedrig, a friend answers the friendly kind with two lines instead of its usual
  // one.
  EXPECT_EQ(afterLastMenu(), says("Hallo, Kira.") + "[400 ms]" + says("Schoen euch zu sehen."));

  freshContact("Friedliches Schiff");
  state.contactHostility = Hostility::niedrig;  // a friend who trusts us forgets it
  console.clearTranscript();
  console.press("6");
  step(Place::Greeting);
  // Left at its opening distrust, the friend gives its usual line.
  EXPECT_EQ(afterLastMenu(), says("Toll, dass ihr hier seid."));
  // The friend's niedrig hostility drops to keine.
  EXPECT_EQ(state.contactHostility, Hostility::keine);
}

TEST_F(GreetingsTest, OnlyOnceAndNoWayBackOutOfTheMenu) {
  freshContact("Haendler");
  // "0" and "7" are not kinds, so the menu skips them rather than leaving; "2" is taken.
  console.press("0").press("7").press("2");
  EXPECT_EQ(step(Place::Greeting), Place::ConnectionMenu);
  EXPECT_EQ(state.answer, "2");
  console.clearTranscript();
  // A second greeting prints the already-greeted note and returns to the menu without reading a
  // key.
  EXPECT_EQ(step(Place::Greeting), Place::ConnectionMenu);
  EXPECT_EQ(console.timeline(), "\nWir haben sie bereits begruesst.\n\n[1000 ms]");
}

TEST_F(GreetingsTest, TheEnemyListensWhenAfraidOrOutgunned) {
  struct Case {
    std::int32_t fear, hull, count;
    bool listens;
  };
  // Fear 20 or more makes even three strong ships listen, while 19 does not. With low fear only a
  // lone ship with hull at most 200 listens: a hull of 201 or a second ship fails.
  for (const Case& c : {Case{20, 5000, 3, true}, Case{19, 5000, 3, false}, Case{0, 200, 1, true},
                        Case{0, 201, 1, false}, Case{0, 200, 2, false}}) {
    freshContact("unsicher");
    state.enemyFear = c.fear;
    state.enemyHull = c.hull;
    state.enemyCount = c.count;
    console.clearTranscript();
    console.press("4");
    EXPECT_EQ(step(Place::Greeting), c.listens ? Place::ConnectionMenu : Place::EncounterStart);
    if (c.listens) {
      EXPECT_EQ(afterLastMenu(), "[800 ms]" + says("Wir hoeren sie an."));
      // Listening clears fight readiness; otherwise it ends at mittel and the encounter starts
      // over.
      EXPECT_EQ(state.contactFightReadiness, FightReadiness::keine);
    } else {
      EXPECT_EQ(state.contactFightReadiness, FightReadiness::mittel);
    }
  }
}

TEST_F(GreetingsTest, ACalmedEnemyKeepsItsWordOnlyWhenAfraid) {
  freshContact("Feindliches Schiff");
  // Fear 9 is enough for the calmed enemy ship to keep its word, unlike the opening fear in the
  // calming row of the first replies.
  state.enemyFear = 9;
  console.press("5");
  EXPECT_EQ(step(Place::Greeting), Place::ConnectionMenu);
  EXPECT_EQ(afterLastMenu(),
            says("Wir sind geneigt euch eine Chance zu geben.") + "[800 ms]" + says("Sprecht."));
  EXPECT_EQ(state.contactFightReadiness, FightReadiness::mittel);
  // The calming kind leaves the enemy ship's distrust at mittel.
  EXPECT_EQ(state.contactDistrust, Distrust::mittel);
}

class GreetingInFightTest : public GreetingsTest {
 protected:
  void SetUp() override {
    // Every test in this group starts with two enemy cruisers in a fight, no contact made yet and
    // an empty transcript.
    fightingTwoCruisers();
    state.contactMade = "nein";
    console.setColour(colour::kLightRed);
    console.clearTranscript();
  }
};

TEST_F(GreetingInFightTest, AContactReadyToFightRefusesAfterTheChange) {
  freshContact("Feindliches Schiff");
  console.press("1");
  // The nice kind first applies its change of hostility and distrust to mittel; then the contact,
  // still ready to fight, refuses and the step hands over to the enemy phase.
  EXPECT_EQ(step(Place::Greeting), Place::EnemyPhase);
  EXPECT_EQ(afterLastMenu(),
            "Bestaetigt.\n[800 ms]\nSie antworten:\n\n[800 ms]"
            "{11/0}Wir haben gerade kein Interesse an einem Gespraech.\n{15/0}");
  EXPECT_EQ(state.contactHostility, Hostility::mittel);
  EXPECT_EQ(state.contactDistrust, Distrust::mittel);
  EXPECT_TRUE(state.greeted);
  // A refused greeting still counts as greeted, and the fight goes on.
  EXPECT_EQ(state.inCombat, "ja");
}

TEST_F(GreetingInFightTest, EveryKindButTheIntimidatingOneIsRefused) {
  struct Case {
    const char* kind;
    Hostility hostility;
  };
  // The calming kind refuses in both of its rows below the first.
  for (const Case& c :
       {Case{"1", Hostility::keine}, Case{"2", Hostility::keine}, Case{"3", Hostility::keine},
        Case{"5", Hostility::keine}, Case{"5", Hostility::mittel}, Case{"6", Hostility::keine}}) {
    // An uncertain contact at its opening fight readiness refuses every kind checked here, even
    // after its hostility is set to mittel for the calming kind.
    freshContact("unsicher");
    state.contactHostility = c.hostility;
    console.clearTranscript();
    console.press(c.kind);
    EXPECT_EQ(step(Place::Greeting), Place::EnemyPhase) << c.kind;
    EXPECT_TRUE(afterLastMenu().ends_with(
        "[800 ms]{11/0}Wir haben gerade kein Interesse an einem Gespraech.\n{15/0}"))
        << c.kind;
  }
  // The intimidating kind is only checked for leading to the enemy phase, for an enemy ship and
  // for an uncertain contact; its reply is not compared.
  freshContact("Feindliches Schiff");
  console.press("4");
  EXPECT_EQ(step(Place::Greeting), Place::EnemyPhase);
  freshContact("unsicher");
  console.press("4");
  EXPECT_EQ(step(Place::Greeting), Place::EnemyPhase);
}

TEST_F(GreetingInFightTest, AContactThatListensPausesItsAttack) {
  freshContact("unsicher");
  // Fight readiness keine makes the contact pause its attack. The talk returns to the connection
  // menu, but the combat flag stays "ja".
  state.contactFightReadiness = FightReadiness::keine;
  console.press("1").typeLine("Kira");
  EXPECT_EQ(step(Place::Greeting), Place::ConnectionMenu);
  EXPECT_EQ(afterLastMenu(),
            "Bestaetigt.\n[800 ms]\nSie antworten:\n\n[800 ms]"
            "{11/0}Gut, wir pausieren unseren Angriff.\n{15/0}[800 ms]"
            "{11/0}Wer bist du? (achte auf Gross-/Kleinschreibung)Kira\nSprich weiter.\n{15/0}"
            "[1000 ms]");
  EXPECT_EQ(state.inCombat, "ja");

  freshContact("unsicher");
  state.contactFightReadiness = FightReadiness::keine;
  console.clearTranscript();
  console.press("2");
  EXPECT_EQ(step(Place::Greeting), Place::ConnectionMenu);
  // With the neutral kind the pause line comes without the 800 ms wait and is followed by the
  // neutral question.
  EXPECT_EQ(afterLastMenu(),
            "Bestaetigt.\n[800 ms]\nSie antworten:\n\n"
            "{11/0}Gut, wir pausieren unseren Angriff.\n{15/0}[800 ms]Was gibt es?\n");
}

TEST_F(GreetingInFightTest, CalmingAFreshEnemyShipInAFightFails) {
  freshContact("Feindliches Schiff");  // the fear is 1 now
  console.press("5");
  EXPECT_EQ(step(Place::Greeting), Place::EnemyPhase);
  EXPECT_TRUE(afterLastMenu().ends_with(
      "[800 ms]\nTom: Sie haben uns angelogen und greifen uns trotzdem an.\n"));
}

TEST_F(GreetingsTest, AnAbandonedShipIsFoundOccupiedOrSalvaged) {
  state.surroundings = "Verlassenes Schiff";
  // Already greeted, yet the abandoned ship is still resolved, so the greeted-once rule does not
  // stop this path.
  state.greeted = true;
  // Draws 2 and 3 find the ship occupied: the surroundings become uncertain and the step goes to
  // contact resolution without marking contact made.
  for (std::int32_t draw : {2, 3}) {
    state.surroundings = "Verlassenes Schiff";
    random.then(draw);
    EXPECT_EQ(step(Place::Greeting), Place::ContactResolution);
    EXPECT_EQ(state.surroundings, "unsicher");
    EXPECT_TRUE(state.greeted);
    EXPECT_EQ(state.contactMade, "nein");
  }
  state.surroundings = "Verlassenes Schiff";
  state.inCombat = "ja";
  console.clearTranscript();
  // A draw of 1 salvages parts even in a fight, and this counts as contact made.
  random.then(1);
  EXPECT_EQ(step(Place::Greeting), Place::PartsFind);
  EXPECT_EQ(console.timeline(),
            "Bestaetigt.\n[1000 ms]\nWir haben keine Antwort bekommen, doch konnten wir etwas im "
            "Schiff orten und bergen.\n[2000 ms]");
  EXPECT_EQ(state.contactMade, "ja");
  // Each of the three steps draws exactly once from 1..3.
  EXPECT_EQ(random.requests(), (std::vector<std::string>{"1..3", "1..3", "1..3"}));
}

}  // namespace
}  // namespace nerok::testing
