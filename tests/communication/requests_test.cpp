/*
 * Drives the request menu of a contact conversation through the shared communication fixture and
 * checks its five requests and its cancel. Each test shapes the state: surroundings, contact
 * profile, trust, fear and energy. It then queues key presses, typed lines and random values, runs
 * one place with step, and compares the next place, the console timeline and the changed state.
 * The timeline shows said lines between {11/0} and {15/0} markers and pauses as bracketed
 * millisecond entries, so expected strings are built from those pieces. Draws are checked both by
 * the value queued and by the list of ranges requested, so an outcome that draws when it should
 * not fails.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "communication/communication_fixture.h"
#include "communication/contact_profile.h"

namespace nerok::testing {
namespace {

// Wraps a line the contact says in the markers the console prints around it, so expectations match
// the timeline character for character.
std::string says(const std::string& line) { return "{11/0}" + line + "\n{15/0}"; }

// The whole request menu as the timeline shows it, with a pause after each entry; tests prepend it
// only when the menu is printed on a cleared console.
const std::string kRequestMenu =
    "\n1 - Handeln\n[200 ms]2 - Crewaustausch\n[200 ms]3 - Geschenk anbieten\n[200 ms]"
    "4 - Energie einfordern\n[200 ms]5 - Um Hilfe bitten\n[200 ms]0 - Anfrage abbrechen\n"
    "[400 ms]\nWaehle deine Handlung.\n\n";

class RequestsTest : public CommunicationTest {
 protected:
  // A contact as the communication start leaves it for the word.
  void freshContact(const std::string& surroundings) {
    // Surroundings come first because the Opening profile is chosen from them; a word the profile
    // table does not know sets no profile.
    state.surroundings = surroundings;
    setContactProfile(state, ProfileMoment::Opening);
    // Cleared after the profile is set, so every case starts with neither the trade nor the crew
    // exchange used; the loops below rely on this when they reuse the fixture across cases.
    state.tradeDone = false;
    state.crewExchangeDone = false;
  }

  // Opens the request menu on a clear console and picks the request.
  Place request(const std::string& key) {
    // Clearing first leaves only this request in the timeline, which the exact comparisons and
    // afterLastMenu depend on.
    console.clearTranscript();
    console.press(key);
    // Runs one place from the request menu and returns the place it moves on to.
    return step(Place::RequestMenu);
  }
};

TEST_F(RequestsTest, TheMenuAndItsCancel) {
  freshContact("Haendler");
  // The unknown key 9 prints nothing and the menu waits for another key; 0 then cancels back to
  // the connection menu, and the answer keeps that last key.
  console.press("9").press("0");
  EXPECT_EQ(step(Place::RequestMenu), Place::ConnectionMenu);
  EXPECT_EQ(console.timeline(), kRequestMenu + "Vorgang abgebrochen.\n[1000 ms]");
  EXPECT_EQ(state.answer, "0");
}

TEST_F(RequestsTest, NoTradeBeforeAnyProfileIsSet) {
  // A surroundings word outside the profile table (an edited save) sets no
  // profile: the first conversation of the program finds none.
  state.surroundings = "Raumstation";
  // freshContact is not called, so the state holds no profile and the trade request is refused
  // with the same line an unwilling contact gives.
  EXPECT_EQ(request("1"), Place::ConnectionMenu);
  EXPECT_NE(console.timeline().find(says("Nein. Wir sind kein Weltraum-Basar.")),
            std::string::npos)
      << console.timeline();
}

TEST_F(RequestsTest, AnAbandonedShipGivesNoAnswerAndNoMenu) {
  freshContact("Verlassenes Schiff");
  // No key is pressed: an abandoned ship ends the step before the menu is printed.
  EXPECT_EQ(step(Place::RequestMenu), Place::ConnectionMenu);
  EXPECT_EQ(console.timeline(), "\nKeine Antwort.\n[1000 ms]\n");
}

// --- Trade ---------------------------------------------------------------

struct TradeCase {
  const char* name;
  std::string surroundings;
  // Set after freshContact, so true means this conversation has already traded.
  bool tradeDone;
  // In these cases only the friendly ship's answer depends on it, compared against the draw.
  std::int32_t allyTrust;
  std::int32_t draw;  // 0: no draw is asked for
  Place next;
  std::string shown;  // after "Bestaetigt." and its pause
  // The will stored for the rest of the conversation; a trader that already traded keeps ja yet
  // still refuses.
  TradeWill willAfter;
};

class TradeRequestTest : public RequestsTest, public ::testing::WithParamInterface<TradeCase> {};

TEST_P(TradeRequestTest, AnswersByTheWillToTrade) {
  const TradeCase& c = GetParam();
  freshContact(c.surroundings);
  state.tradeDone = c.tradeDone;
  state.allyTrust = c.allyTrust;
  // The draw is queued only for cases that ask for one; the request-list check below then expects
  // exactly one 1..100 draw or none.
  if (c.draw != 0) random.then(c.draw);
  EXPECT_EQ(request("1"), c.next);
  // afterLastMenu skips the printed menu, so only the confirmation and the answer are compared.
  EXPECT_EQ(afterLastMenu(), "Bestaetigt.\n[1000 ms]\n" + c.shown);
  EXPECT_EQ(state.contactTradeWill, c.willAfter);
  EXPECT_EQ(random.requests(), std::vector<std::string>(c.draw != 0 ? 1 : 0, "1..100"));
  // No trade answer changes the trust; the friend only reads it.
  EXPECT_EQ(state.allyTrust, c.allyTrust);
}

// The refusal shared by the enemy, the uncertain contact and a friend that has already said no.
const std::string kNoBazaar = says("Nein. Wir sind kein Weltraum-Basar.");

// The friend cases bracket the trust: a draw equal to the trust of 90 agrees and 91 puts it off,
// so the friend agrees when the draw is at most its trust. With trust 0 even the lowest draw of 1
// fails. The trader and the refusers ask for no draw.
INSTANTIATE_TEST_SUITE_P(
    Answers, TradeRequestTest,
    ::testing::Values(
        TradeCase{"TraderAgrees", "Haendler", false, 90, 0, Place::TradeMenu,
                  says("Natuerlich.") + "[1000 ms]\n", TradeWill::ja},
        TradeCase{"EnemyRefuses", "Feindliches Schiff", false, 90, 0, Place::ConnectionMenu,
                  kNoBazaar, TradeWill::nein},
        TradeCase{"UncertainContactRefuses", "unsicher", false, 90, 0, Place::ConnectionMenu,
                  kNoBazaar, TradeWill::nein},
        TradeCase{"FriendTrustingAtTheDrawAgrees", "Friedliches Schiff", false, 90, 90,
                  Place::TradeMenu, says("In Ordnung."), TradeWill::ja},
        TradeCase{"FriendTrustingBelowTheDrawPutsItOff", "Friedliches Schiff", false, 90, 91,
                  Place::ConnectionMenu, says("Vielleicht einandermal."), TradeWill::nein},
        TradeCase{"FriendWithoutTrustNeverAgrees", "Friedliches Schiff", false, 0, 1,
                  Place::ConnectionMenu, says("Vielleicht einandermal."), TradeWill::nein},
        TradeCase{"NothingLeftAfterATrade", "Haendler", true, 90, 0, Place::ConnectionMenu,
                  "[400 ms]" + says("Wir koennen keine Ressourcen mehr eruebrigen.") + "[400 ms]",
                  TradeWill::ja}),
    [](const auto& info) { return std::string(info.param.name); });

// The friend decides once per conversation: after a refusal it stays no,
// after a yes it trades without asking the trust again.
TEST_F(RequestsTest, AFriendDecidesOncePerConversation) {
  freshContact("Friedliches Schiff");
  random.then(91);
  // The draw of 91 exceeds the trust of 90, so the friend refuses; the repeated request draws
  // nothing and shows the plain refusal instead of the put-off line.
  EXPECT_EQ(request("1"), Place::ConnectionMenu);
  EXPECT_EQ(request("1"), Place::ConnectionMenu);
  EXPECT_EQ(afterLastMenu(), "Bestaetigt.\n[1000 ms]\n" + kNoBazaar);

  // A second freshContact must leave the will undecided again, since a new draw is expected below.
  freshContact("Friedliches Schiff");
  random.then(1);
  // Draw 1 agrees, and the repeated request opens the trade menu without drawing, so both halves
  // together make exactly two draws.
  EXPECT_EQ(request("1"), Place::TradeMenu);
  EXPECT_EQ(request("1"), Place::TradeMenu);
  EXPECT_EQ(afterLastMenu(), "Bestaetigt.\n[1000 ms]\n" + says("Natuerlich.") + "[1000 ms]\n");
  EXPECT_EQ(random.requests(), (std::vector<std::string>{"1..100", "1..100"}));
  // Every queued value was consumed.
  EXPECT_TRUE(random.done());
}

// --- Crew exchange -------------------------------------------------------

TEST_F(RequestsTest, OnlyAFriendAtEaseExchangesCrewsAndOnlyOnce) {
  struct Case {
    std::string surroundings;
    Distrust distrust;
    Hostility hostility;
    bool doneBefore;
    std::string reply;
  };
  const std::string gladly = "Gerne. Das wird unsere Beziehung zueinander verbessern.";
  const std::string already = "Das haben wir doch bereits getan.";
  const std::string no = "Kein Interesse.";
  for (const Case& c : {
           // Only a friend with neither distrust nor hostility at hoch agrees. A trader never
           // does, and an exchange already done answers with the already line, for a trader too.
           Case{"Friedliches Schiff", Distrust::mittel, Hostility::mittel, false, gladly},
           Case{"Friedliches Schiff", Distrust::hoch, Hostility::keine, false, no},
           Case{"Friedliches Schiff", Distrust::keins, Hostility::hoch, false, no},
           Case{"Friedliches Schiff", Distrust::keins, Hostility::keine, true, already},
           Case{"Haendler", Distrust::keins, Hostility::keine, false, no},
           Case{"Haendler", Distrust::keins, Hostility::keine, true, already},
       }) {
    freshContact(c.surroundings);
    state.contactDistrust = c.distrust;
    state.contactHostility = c.hostility;
    state.crewExchangeDone = c.doneBefore;
    // Trust starts at 90 so the +5 of an agreed exchange shows as 95.
    state.allyTrust = 90;
    EXPECT_EQ(request("2"), Place::ConnectionMenu);
    EXPECT_EQ(afterLastMenu(), says(c.reply) + "[1000 ms]");
    const bool exchanged = c.reply == gladly;
    EXPECT_EQ(state.allyTrust, exchanged ? 95 : 90) << c.reply;
    // The flag is set only by an agreed exchange and is never cleared by a refusal.
    EXPECT_EQ(state.crewExchangeDone, exchanged || c.doneBefore);
    EXPECT_EQ(state.crew, 200);  // nobody moves for good
  }
}

// --- Gift ----------------------------------------------------------------

const std::string kGiftPrompt =
    "\n(0 fuer Abbruch)\nWir koennen ihnen Energie uebertragen. Wieviel moechten sie ihnen "
    "schenken?";

// 1000 × 5 % = 50, exactly at the mark, so the friend thanks and trust rises by 1.
TEST_F(RequestsTest, AGiftOfFivePercentToAFriend) {
  freshContact("Friedliches Schiff");
  state.energy = 1000;
  console.clearTranscript();
  console.press("3").typeLine("50");
  EXPECT_EQ(step(Place::RequestMenu), Place::ConnectionMenu);
  EXPECT_EQ(console.timeline(), kRequestMenu + kGiftPrompt + "50\n\nBestaetigt.\n[1000 ms]\n" +
                                    says("Danke sehr, Freund."));
  EXPECT_EQ(state.energy, 950);
  EXPECT_EQ(state.allyTrust, 91);
  // The hostility the Opening profile left is kept, since 50 is below the 80 soothing mark.
  EXPECT_EQ(state.contactHostility, Hostility::keine);
}

// With energy 1000 the five-percent mark is 50 and the eight-percent mark 80.
TEST_F(RequestsTest, GiftMarksDecideThanksAndSoothing) {
  struct Case {
    std::string surroundings;
    std::string typed;
    Hostility hostility;
    std::string shown;  // after the typed line
    std::int32_t energyAfter, trustAfter;
    Hostility hostilityAfter;
  };
  // Shared timeline pieces after the typed line; a soothing gift adds a second said line after a
  // pause.
  const std::string ok = "\n\nBestaetigt.\n[1000 ms]\n";
  const std::string friendThanks = ok + says("Danke sehr, Freund.");
  const std::string smallThanks = ok + says("Danke fuer die kleine Spende.");
  const std::string calmer = "[1000 ms]" + says("Das bes\xE4nftigt und ein wenig.");
  const std::string calm = "[1000 ms]" + says("Wir sind bes\xE4nftigt.");
  // Shown for an amount above the energy; nothing is paid.
  const std::string tooMuch = "\n\nSo viel besitzen wir nicht.\n[1000 ms]\n";
  const std::string cancelled = "\n\nVorgang abgebrochen.\n[1000 ms]\n";
  using H = Hostility;
  const std::string friendly = "Friedliches Schiff";
  for (const Case& c : {
           // 49 is below the 5 % mark: small thanks and no trust. 50 brings the friend's thanks
           // and +1 trust, and 79 stays below the 80 mark. 80 lowers hoch or mittel hostility to
           // niedrig and niedrig to keine, while keine stays with no extra line. A trader given
           // all 1000 gets small thanks and is still soothed. An enemy's 50 gets small thanks.
           // 1001, 0 and a non-number change nothing.
           Case{friendly, "49", H::mittel, smallThanks, 951, 90, H::mittel},
           Case{friendly, "50", H::mittel, friendThanks, 950, 91, H::mittel},
           Case{friendly, "79", H::hoch, friendThanks, 921, 91, H::hoch},
           Case{friendly, "80", H::hoch, friendThanks + calmer, 920, 91, H::niedrig},
           Case{friendly, "80", H::mittel, friendThanks + calmer, 920, 91, H::niedrig},
           Case{friendly, "80", H::niedrig, friendThanks + calm, 920, 91, H::keine},
           Case{friendly, "80", H::keine, friendThanks, 920, 91, H::keine},
           Case{"Haendler", "1000", H::hoch, smallThanks + calmer, 0, 90, H::niedrig},
           Case{"Feindliches Schiff", "50", H::hoch, smallThanks, 950, 90, H::hoch},
           Case{friendly, "1001", H::hoch, tooMuch, 1000, 90, H::hoch},
           Case{friendly, "0", H::hoch, cancelled, 1000, 90, H::hoch},
           Case{friendly, "viel", H::hoch, cancelled, 1000, 90, H::hoch},
       }) {
    // Every case starts from the same profile, energy 1000 and trust 90, so its numbers are read
    // against these.
    freshContact(c.surroundings);
    state.energy = 1000;
    state.allyTrust = 90;
    state.contactHostility = c.hostility;
    console.clearTranscript();
    console.press("3").typeLine(c.typed);
    EXPECT_EQ(step(Place::RequestMenu), Place::ConnectionMenu);
    EXPECT_EQ(afterLastMenu(), kGiftPrompt + c.typed + c.shown) << c.typed;
    EXPECT_EQ(state.energy, c.energyAfter) << c.typed;
    EXPECT_EQ(state.allyTrust, c.trustAfter) << c.typed;
    EXPECT_EQ(state.contactHostility, c.hostilityAfter) << c.typed;
  }
  // No gift outcome draws a random value.
  EXPECT_TRUE(random.requests().empty());
}

// A gift below 0 once passed both checks and raised our energy by its size.
TEST_F(RequestsTest, ANegativeGiftCancelsLikeZero) {
  freshContact("Friedliches Schiff");
  state.energy = 1000;
  console.clearTranscript();
  // -500 takes the cancel path that 0 takes.
  console.press("3").typeLine("-500");
  EXPECT_EQ(step(Place::RequestMenu), Place::ConnectionMenu);
  EXPECT_EQ(afterLastMenu(), kGiftPrompt + "-500\n\nVorgang abgebrochen.\n[1000 ms]\n");
  EXPECT_EQ(state.energy, 1000);
  // 90 is the trust freshContact leaves, unchanged by the cancel.
  EXPECT_EQ(state.allyTrust, 90);
}

// --- Energy demand -------------------------------------------------------

const std::string kDemandPrompt = "Sind sie sich sicher? (Bestaetigen sie mit 'JA')";

struct DemandCase {
  const char* name;
  std::string surroundings;
  // Start values; fear is read only when the contact is an enemy.
  std::int32_t allyTrust, fear, energy;
  std::int32_t draw;  // 0: no draw is asked for
  Place next;
  std::string shown;  // after the confirmed "JA" and its empty line
  // Values expected after the outcome.
  std::int32_t trustAfter, fearAfter, energyAfter;
  // Expected levels; every case starts them at niedrig, niedrig and keine.
  Distrust distrust;
  Hostility hostility;
  FightReadiness fightReadiness;
};

class EnergyDemandTest : public RequestsTest, public ::testing::WithParamInterface<DemandCase> {};

TEST_P(EnergyDemandTest, OutcomeFollowsTrustSurroundingsAndTheDraw) {
  const DemandCase& c = GetParam();
  freshContact(c.surroundings);
  // Levels below hoch, so that every change an outcome makes shows.
  state.contactDistrust = Distrust::niedrig;
  state.contactHostility = Hostility::niedrig;
  state.contactFightReadiness = FightReadiness::keine;
  state.allyTrust = c.allyTrust;
  state.enemyFear = c.fear;
  state.energy = c.energy;
  if (c.draw != 0) random.then(c.draw);
  console.clearTranscript();
  // JA confirms the demand; the prompt is printed before the typed line is echoed.
  console.press("4").typeLine("JA");
  EXPECT_EQ(step(Place::RequestMenu), c.next);
  EXPECT_EQ(afterLastMenu(), kDemandPrompt + "JA\n\n" + c.shown);
  EXPECT_EQ(state.allyTrust, c.trustAfter);
  EXPECT_EQ(state.enemyFear, c.fearAfter);
  EXPECT_EQ(state.energy, c.energyAfter);
  EXPECT_EQ(state.contactDistrust, c.distrust);
  EXPECT_EQ(state.contactHostility, c.hostility);
  EXPECT_EQ(state.contactFightReadiness, c.fightReadiness);
  // Only the no-trust outcome skips the draw.
  EXPECT_EQ(random.requests(), std::vector<std::string>(c.draw != 0 ? 1 : 0, "1..100"));
}

// The no-trust refusal, printed without the said markers.
const std::string kNever = "[1000 ms]Niemals.\n[1000 ms]";
// A said line framed by a pause on each side, as most demand answers print.
std::string reply(const std::string& line) { return "[1000 ms]" + says(line) + "[1000 ms]"; }
const std::string kFriendRefuses =
    reply("Ich dachte wir waeren Freunde. Ich werde ihrer Forderung nicht nachkommen.");
const std::string kFriendGives =
    reply("Ich dachte wir waeren Freunde. Nehmen sie schon. Anscheinend haben sie es noetig.");
const std::string kEnemyGives = reply("Nagut, doch nun lasst uns in Ruhe.");
const std::string kEnemyFights = reply("Das lassen wir uns nicht bieten.");
const std::string kNotIntimidated =
    "[1000 ms]" +
    says("Wir lassen uns nicht einschuechtern und werden ihnen bestimmt nichts umsonst geben.");

using D = Distrust;
using H = Hostility;
using F = FightReadiness;

// No trust (0 or below) answers Niemals without a draw, sets all three levels to hoch and starts
// the encounter. A trusted friend loses 20 trust and distrusts: a draw up to 80 refuses, above 80
// it gives and readies to fight. Energy becomes energy × 1.1 rounded half to even: 1015 gives
// 1116.5, so 1116, and trust 1 − 20 = −19. An enemy gives when the draw is at most its fear (15
// gives 16.5, so 16) and fights above it. Fear is halved half to even, 1 to 0 and 7 to 4.
INSTANTIATE_TEST_SUITE_P(
    Outcomes, EnergyDemandTest,
    ::testing::Values(
        DemandCase{"NoTrustFriendNeverGives", "Friedliches Schiff", 0, 0, 1000, 0,
                   Place::EncounterStart, kNever, 0, 0, 1000, D::hoch, H::hoch, F::hoch},
        DemandCase{"NoTrustTraderNeverGives", "Haendler", -5, 5, 1000, 0, Place::EncounterStart,
                   kNever, -5, 5, 1000, D::hoch, H::hoch, F::hoch},
        DemandCase{"FriendRefusesAtEighty", "Friedliches Schiff", 90, 0, 1000, 80,
                   Place::ConnectionMenu, kFriendRefuses, 70, 0, 1000, D::hoch, H::niedrig,
                   F::keine},
        DemandCase{"FriendGivesAboveEighty", "Friedliches Schiff", 90, 0, 1000, 81,
                   Place::ConnectionMenu, kFriendGives, 70, 0, 1100, D::hoch, H::niedrig, F::hoch},
        DemandCase{"TenPercentMoreRoundsHalfToEven", "Friedliches Schiff", 1, 0, 1015, 100,
                   Place::ConnectionMenu, kFriendGives, -19, 0, 1116, D::hoch, H::niedrig, F::hoch},
        DemandCase{"AfraidEnemyGivesAtItsFear", "Feindliches Schiff", 90, 1, 15, 1,
                   Place::ConnectionMenu, kEnemyGives, 90, 0, 16, D::niedrig, H::hoch, F::hoch},
        DemandCase{"EnemyFightsAboveItsFear", "Feindliches Schiff", 90, 1, 1000, 2,
                   Place::EncounterStart, kEnemyFights, 90, 0, 1000, D::niedrig, H::hoch, F::hoch},
        DemandCase{"FearSevenHalvesToFour", "Feindliches Schiff", 90, 7, 1000, 8,
                   Place::EncounterStart, kEnemyFights, 90, 4, 1000, D::niedrig, H::hoch, F::hoch},
        DemandCase{"TraderIsNotIntimidated", "Haendler", 90, 5, 1000, 1, Place::ConnectionMenu,
                   kNotIntimidated, 90, 5, 1000, D::niedrig, H::hoch, F::keine},
        DemandCase{"UncertainContactIsNotIntimidated", "unsicher", 90, 3, 1000, 1,
                   Place::ConnectionMenu, kNotIntimidated, 90, 3, 1000, D::niedrig, H::hoch,
                   F::keine}),
    [](const auto& info) { return std::string(info.param.name); });

// Lower case, a trailing space and an empty line all cancel; this cancel line has no pause after
// it, and no draw is made.
TEST_F(RequestsTest, ADemandNeedsExactlyJA) {
  for (const char* typed : {"ja", "JA ", ""}) {
    freshContact("Friedliches Schiff");
    console.clearTranscript();
    console.press("4").typeLine(typed);
    EXPECT_EQ(step(Place::RequestMenu), Place::ConnectionMenu);
    EXPECT_EQ(afterLastMenu(), kDemandPrompt + std::string(typed) + "\n\nVorgang abgebrochen.\n");
    EXPECT_EQ(state.allyTrust, 90);
  }
  EXPECT_TRUE(random.requests().empty());
}

// An enemy met at the communication start distrusts us fully; when fear
// makes it give, it is hostile and ready to fight as well, so the menu it
// returns to breaks off the conversation.
TEST_F(RequestsTest, AnEnemyThatGaveEndsTheConversationInAFight) {
  freshContact("Feindliches Schiff");
  state.energy = 1000;
  random.then(1);
  console.press("4").typeLine("JA");
  // Stepping stops at the encounter start; the timeline's end shows the connection menu was passed
  // on the way.
  EXPECT_EQ(runUntil(Place::RequestMenu, {Place::EncounterStart}), Place::EncounterStart);
  // 1000 × 1.1 = 1100.
  EXPECT_EQ(state.energy, 1100);
  EXPECT_TRUE(console.timeline().ends_with(kEnemyGives +
                                           "[1000 ms]\nVerbindung aktiv:\n[1000 ms]\n"
                                           "Sie wollen nichts weiter mit uns zu tun haben.\n\n"));
}

// --- Help ----------------------------------------------------------------

const std::string kHelps = "Bestaetigt.\n[1000 ms]\n" + says("Natuerlich helfen wir ihnen.") +
                           "[1000 ms]\nSie uebertragen uns";

TEST_F(RequestsTest, AFriendTrustingUsFullyHelps) {
  freshContact("Friedliches Schiff");
  state.allyTrust = 100;
  state.energy = 1000;
  // Queues the fraction the help formula multiplies by.
  random.thenReal(0.5);
  EXPECT_EQ(request("5"), Place::ConnectionMenu);
  // 250 + INT(1251 × 0.5)
  EXPECT_EQ(afterLastMenu(), kHelps + " 875 Energie.\n[1000 ms]");
  EXPECT_EQ(state.energy, 1875);
  // Help costs 10 trust, 100 to 90.
  EXPECT_EQ(state.allyTrust, 90);
  // One real draw and no integer draw.
  EXPECT_EQ(random.requests(), std::vector<std::string>{"real"});
}

// The help is energy / 4 + INT((energy × 1.5 − energy / 4 + 1) × r), the sum
// rounded half to even.
TEST_F(RequestsTest, TheHelpBetweenAQuarterAndOneAndAHalfTimesTheEnergy) {
  struct Case {
    std::int32_t energy;
    double r;
    std::int32_t help;
  };
  // 1000 at 0.9999 gives 250 + INT(1251 × 0.9999) = 250 + 1250 = 1500. Energy 0 gives 0. 10 at 0.5
  // gives 2.5 + INT(13.5 × 0.5) = 2.5 + 6 = 8.5, rounded half to even to 8. 14 at 0 gives 3.5,
  // rounded to 4.
  for (const Case& c : {Case{1000, 0.0, 250}, Case{1000, 0.9999, 1500}, Case{0, 0.9999, 0},
                        Case{10, 0.5, 8}, Case{14, 0.0, 4}}) {
    freshContact("Friedliches Schiff");
    state.allyTrust = 100;
    state.energy = c.energy;
    random.thenReal(c.r);
    // The place is not checked here, only energy and trust.
    request("5");
    EXPECT_EQ(state.energy, c.energy + c.help) << c.energy << " " << c.r;
    EXPECT_EQ(state.allyTrust, 90);  // help of 0 costs trust all the same
  }
}

TEST_F(RequestsTest, HelpIsRefusedToAllButAFullyTrustingFriend) {
  struct Case {
    std::string surroundings;
    std::int32_t allyTrust;
  };
  // Trust 99 and 90 are not enough for a friend; a trader at 100 and an enemy at 200 refuse
  // whatever the trust.
  for (const Case& c : {Case{"Friedliches Schiff", 99}, Case{"Friedliches Schiff", 90},
                        Case{"Haendler", 100}, Case{"Feindliches Schiff", 200}}) {
    freshContact(c.surroundings);
    state.allyTrust = c.allyTrust;
    state.energy = 1000;
    EXPECT_EQ(request("5"), Place::ConnectionMenu);
    EXPECT_EQ(afterLastMenu(),
              "Bestaetigt.\n[1000 ms]\n" + says("Wir werden ihnen nichts geben.") + "[1000 ms]");
    // A refusal costs neither trust nor energy.
    EXPECT_EQ(state.allyTrust, c.allyTrust);
    EXPECT_EQ(state.energy, 1000);
  }
  // Refusals draw nothing.
  EXPECT_TRUE(random.requests().empty());
}

}  // namespace
}  // namespace nerok::testing
