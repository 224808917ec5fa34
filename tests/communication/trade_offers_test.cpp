/*
 * Checks the trade menu a willing trader opens: three stat conversions sharing one procedure, the
 * turret, crew bought for energy and the reactor. The fixture rebuilds a research cruiser and a
 * trader before each test, and offer picks one key, types the given lines and runs one step from
 * the trade menu. Conversions, turret and reactor each draw one 1..100 value; a draw of 6 or more
 * succeeds, while 5 and 1 fail, damaging the hull and keeping the ship's values and energy. A
 * finished attempt uses up the trade, while crew can be bought again. Several tests pin rounding
 * half to even and negative, zero and very large inputs.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "communication/communication_fixture.h"
#include "communication/contact_profile.h"

namespace nerok::testing {
namespace {

// Wraps a line the trader says in the markers the console prints around it.
std::string says(const std::string& line) { return "{11/0}" + line + "\n{15/0}"; }

// The trade menu as printed, led by the trader's question.
const std::string kTradeMenu =
    "{11/0}Was koennen wir euch anbieten?\n{15/0}[200 ms]\n"
    "1 - Verbesserte Waffen\n[200 ms]2 - Verbesserte Geschwindigkeit\n[200 ms]"
    "3 - Verbesserte Wendigkeit\n[200 ms]4 - Turmwaffe ab/anbauen\n[200 ms]"
    "5 - Um zeugungswillige Personen bitten\n[200 ms]6 - Reaktor verbessern lassen\n[200 ms]"
    "0 - Handel abbrechen\n[400 ms]\nWaehle deine Handlung.\n\n";

// The common run of a confirmed conversion: the confirmation, two paced dots, then the result
// line.
const std::string kWork = "\nBestaetigt.\n[800 ms].\n[800 ms].\n[1000 ms]";
const std::string kSuccess = kWork + says("Umbau erfolgreich.");
// damage is passed with the leading space the console prints before numbers.
std::string failure(const std::string& damage) {
  return kWork + says("Umbau fehlgeschlagen.") + "[1000 ms]Unsere Huelle wurde um " + damage +
         " beschaedigt.\n";
}
// The cancel after an unconfirmed offer.
const std::string kCancel = "\nBestaetigt.\n[1000 ms]\nVorgang abgebrochen.\n[1000 ms]";
const std::string kConfirmConversion = "Wenn du damit einverstanden bist bestaetige mit 'JA': ";

// A trader who agreed to trade with our research cruiser: energy 1000,
// recharge rate 40, weapon 200, accuracy 10, speed 50, agility 24, hull 1000.
class TradeOffersTest : public CommunicationTest {
 protected:
  // Every test starts from the same trader; looping tests call freshTrader again per case.
  void SetUp() override { freshTrader(); }

  void freshTrader() {
    // The lines below follow researchCruiser, so energy and rate hold whatever it set.
    researchCruiser();
    state.homeSystem = "";
    state.contactMade = "nein";
    state.surroundings = "Haendler";
    // The profile is set after the surroundings so the trader's Opening profile is chosen;
    // tradeDone is cleared afterwards so each test may trade.
    setContactProfile(state, ProfileMoment::Opening);
    state.tradeDone = false;
    state.energy = 1000;
    state.rechargeRate = 40;
  }

  // Picks an offer of the trade menu on a clear console and types the lines
  // it asks for.
  Place offer(const std::string& key, const std::vector<std::string>& lines = {}) {
    // Clearing first leaves only this offer in the timeline.
    console.clearTranscript();
    console.press(key);
    for (const std::string& line : lines) console.typeLine(line);
    return step(Place::TradeMenu);
  }

  // The conversion's lines up to its confirmation, for the weapons.
  static std::string weaponsOffer(const std::string& amount, const std::string& gain,
                                  const std::string& loss) {
    // amount is echoed inside the trader's marked question; gain and loss carry the leading space
    // of printed numbers.
    return "\nUnsere Energie:  1000\nUnsere Aufladerate:  40\nUnsere Waffenstaerke:  200\n\n"
           "[1000 ms]{11/0}Wie viel Energie moechtest du uns geben?" +
           amount + "\n{15/0}\nBestaetigt.\n[1000 ms]" +
           says("Dafuer koennen wir dir um " + gain + " verstaerkte Waffen anbieten.") +
           "[1000 ms]" + says("Allerdings verlierst du dabei etwas Genauigkeit. (" + loss + " )") +
           "[1000 ms]" +
           says("Ausserdem besteht eine sehr geringe Chance, dass der Umbau nicht funktioniert.") +
           "[1000 ms]\n" + kConfirmConversion;
  }
};

TEST_F(TradeOffersTest, TheMenuAndTheEndOfTheTrade) {
  // 7 is no offer and is ignored; 0 ends the trade without using it up.
  console.press("7").press("0");
  EXPECT_EQ(step(Place::TradeMenu), Place::ConnectionMenu);
  EXPECT_EQ(console.timeline(), kTradeMenu + "\nHandel abgebrochen.\n\n");
  EXPECT_FALSE(state.tradeDone);
}

// --- Conversions ---------------------------------------------------------

TEST_F(TradeOffersTest, AWeaponConversionFromOfferToSuccess) {
  // 6 is a succeeding draw.
  random.then(6);
  EXPECT_EQ(offer("1", {"100", "JA"}), Place::ConnectionMenu);
  // Gain 2 × 100 / 40 = 5; loss 5 / 3 ≈ 1.67, rounded to 2.
  EXPECT_EQ(console.timeline(), kTradeMenu + weaponsOffer("100", " 5", " 2") + "JA\n" + kSuccess);
  EXPECT_EQ(state.weaponStrength, 205);
  EXPECT_EQ(state.accuracy, 8);
  EXPECT_EQ(state.energy, 900);
  // A success leaves the hull untouched.
  EXPECT_EQ(state.hull, 1000);
  EXPECT_TRUE(state.tradeDone);
  EXPECT_EQ(random.requests(), std::vector<std::string>{"1..100"});
}

// One procedure, three sets of values and words.
TEST_F(TradeOffersTest, TheThreeConversionsDifferInTheirValuesAndWords) {
  struct Case {
    std::string key, valueLine, offerLine, lossLine;
    std::int32_t weaponAfter, accuracyAfter, speedAfter, agilityAfter;
  };
  for (const Case& c : {
           // Weapons cost accuracy, speed costs agility and agility costs speed; the agility offer
           // line is worded differently.
           Case{"1", "Unsere Waffenstaerke:  200",
                "Dafuer koennen wir dir um  5 verstaerkte Waffen anbieten.",
                "Allerdings verlierst du dabei etwas Genauigkeit. ( 2 )", 205, 8, 50, 24},
           Case{"2", "Unsere Geschwindigkeit:  50",
                "Dafuer koennen wir dir um  5 erhoehte Geschwindigkeit anbieten.",
                "Allerdings verlierst du dabei etwas Wendigkeit. ( 2 )", 200, 10, 55, 22},
           Case{"3", "Unsere Wendigkeit:  24", "Dafuer koennen wir dir um  5 Wendigkeit.",
                "Allerdings verlierst du dabei etwas Geschwindigkeit. ( 2 )", 200, 10, 48, 29},
       }) {
    freshTrader();
    // 100 succeeds.
    random.then(100);
    EXPECT_EQ(offer(c.key, {"100", "JA"}), Place::ConnectionMenu);
    EXPECT_EQ(afterLastMenu(),
              "\nUnsere Energie:  1000\nUnsere Aufladerate:  40\n" + c.valueLine +
                  "\n\n[1000 ms]{11/0}Wie viel Energie moechtest du uns geben?100\n{15/0}"
                  "\nBestaetigt.\n[1000 ms]" +
                  says(c.offerLine) + "[1000 ms]" + says(c.lossLine) + "[1000 ms]" +
                  says("Ausserdem besteht eine sehr geringe Chance, dass der Umbau nicht "
                       "funktioniert.") +
                  "[1000 ms]\n" + kConfirmConversion + "JA\n" + kSuccess);
    EXPECT_EQ(state.weaponStrength, c.weaponAfter) << c.key;
    EXPECT_EQ(state.accuracy, c.accuracyAfter) << c.key;
    EXPECT_EQ(state.speed, c.speedAfter) << c.key;
    EXPECT_EQ(state.agility, c.agilityAfter) << c.key;
    EXPECT_EQ(state.energy, 900) << c.key;
  }
}

// The gain is 2 × amount / recharge rate and the loss a third of the gain,
// both rounded half to even.
TEST_F(TradeOffersTest, GainAndLossFollowTheRechargeRate) {
  struct Case {
    std::int32_t rate, amount, gain, loss;
  };
  // 60 gives gain 3 and loss 1. 10 gives 0.5, half to even 0. 30 gives 1.5, so 2, loss 0.67, so 1.
  // 50 gives 2.5, so 2, loss 1. 140 gives 7, loss 2.33, so 2. Rate 5 with 100 gives 40, loss
  // 13.33, so 13.
  for (const Case& c : {Case{40, 100, 5, 2}, Case{40, 0, 0, 0}, Case{40, 60, 3, 1},
                        Case{40, 80, 4, 1}, Case{40, 140, 7, 2}, Case{5, 100, 40, 13},
                        Case{40, 10, 0, 0}, Case{40, 30, 2, 1}, Case{40, 50, 2, 1}}) {
    freshTrader();
    state.rechargeRate = c.rate;
    random.then(6);
    EXPECT_EQ(offer("1", {std::to_string(c.amount), "JA"}), Place::ConnectionMenu);
    const std::string shown = afterLastMenu();
    const std::string offerLine =
        "Dafuer koennen wir dir um  " + std::to_string(c.gain) + " verstaerkte Waffen anbieten.";
    const std::string lossLine = "etwas Genauigkeit. ( " + std::to_string(c.loss) + " )";
    EXPECT_NE(shown.find(offerLine), std::string::npos) << c.rate << " " << c.amount;
    EXPECT_NE(shown.find(lossLine), std::string::npos) << c.rate << " " << c.amount;
    EXPECT_EQ(state.weaponStrength, 200 + c.gain);
    EXPECT_EQ(state.accuracy, 10 - c.loss);
    EXPECT_EQ(state.energy, 1000 - c.amount);
    EXPECT_TRUE(state.tradeDone);  // even a conversion of 0 uses up the trade
  }
}

// The damage of a failed conversion is 2 % of the hull, rounded half to
// even; nothing else changes, and the trade is used up.
TEST_F(TradeOffersTest, AFailedConversionDamagesTheHull) {
  struct Case {
    std::int32_t hull, draw, hullAfter;
    std::string damage;
  };
  // 1000 × 2 % = 20. 25 gives 0.5, rounded half to even to 0, so the hull takes no damage. 75
  // gives 1.5, rounded to 2.
  for (const Case& c : {Case{1000, 5, 980, " 20"}, Case{25, 1, 25, " 0"}, Case{75, 5, 73, " 2"}}) {
    freshTrader();
    state.hull = c.hull;
    random.then(c.draw);
    EXPECT_EQ(offer("1", {"100", "JA"}), Place::ConnectionMenu);
    EXPECT_EQ(afterLastMenu(), weaponsOffer("100", " 5", " 2") + "JA\n" + failure(c.damage));
    EXPECT_EQ(state.hull, c.hullAfter);
    // A failure keeps the stats and the energy.
    EXPECT_EQ(state.weaponStrength, 200);
    EXPECT_EQ(state.accuracy, 10);
    EXPECT_EQ(state.energy, 1000);
    EXPECT_TRUE(state.tradeDone);
  }
}

TEST_F(TradeOffersTest, AnAmountBeyondTheEnergyGoesBackToTheTradeMenu) {
  // 1001 exceeds 1000: the offer returns to the trade menu after a longer pause, without a draw or
  // using up the trade.
  EXPECT_EQ(offer("2", {"1001"}), Place::TradeMenu);
  EXPECT_EQ(afterLastMenu(),
            "\nUnsere Energie:  1000\nUnsere Aufladerate:  40\nUnsere Geschwindigkeit:  50\n\n"
            "[1000 ms]{11/0}Wie viel Energie moechtest du uns geben?1001\n{15/0}"
            "Soviel steht uns nicht zur Verfuegung.\n[2000 ms]\n");
  EXPECT_FALSE(state.tradeDone);
  EXPECT_EQ(state.speed, 50);
  EXPECT_TRUE(random.requests().empty());
}

TEST_F(TradeOffersTest, AnythingButJACancelsAnOffer) {
  struct Case {
    std::string key;
    std::vector<std::string> lines;
    bool traderAsks;  // the turret's and the reactor's confirmations are in cyan
  };
  // Only an exact JA confirms: lower case, mixed case, an empty line and the hidden word with a
  // capital or a trailing space all cancel.
  for (const Case& c :
       {Case{"1", {"100", "ja"}, false}, Case{"3", {"100", "Marigold"}, false},
        Case{"2", {"100", "marigold "}, false}, Case{"4", {"Ja"}, true}, Case{"6", {""}, true}}) {
    freshTrader();
    EXPECT_EQ(offer(c.key, c.lines), Place::ConnectionMenu);
    // The cancel follows the echoed line; the turret and reactor prompts print the closing marker
    // first.
    EXPECT_TRUE(
        afterLastMenu().ends_with(c.lines.back() + "\n" + (c.traderAsks ? "{15/0}" : "") + kCancel))
        << c.key << " " << c.lines.back();
    EXPECT_FALSE(state.tradeDone);
    EXPECT_EQ(state.energy, 1000);
    EXPECT_EQ(state.weaponStrength, 200);
    EXPECT_EQ(state.speed, 50);
    EXPECT_EQ(state.agility, 24);
    EXPECT_EQ(state.turret, 1);
    EXPECT_EQ(state.rechargeRate, 40);
  }
  // Cancels draw nothing.
  EXPECT_TRUE(random.requests().empty());
}

// The hidden word at the confirmation raises the offered value by any
// amount: nothing is paid, nothing is lost and nothing can fail.
TEST_F(TradeOffersTest, TheHiddenWordRaisesTheValueForFree) {
  // marigold in place of JA asks for an amount and adds it straight to the value: 200 + 500 = 700.
  EXPECT_EQ(offer("1", {"100", "marigold", "500"}), Place::ConnectionMenu);
  EXPECT_EQ(afterLastMenu(), weaponsOffer("100", " 5", " 2") +
                                 "marigold\nUm wieviel soll erhoeht werden?500\n"
                                 "Besteatigt.\n[1000 ms]\nWoher kanntest du den Befehl?\n"
                                 "[1000 ms]Verabschiede dich doch mit 'zuvielgeschummel'.\n"
                                 "[2000 ms]\n");
  EXPECT_EQ(state.weaponStrength, 700);
  EXPECT_EQ(state.accuracy, 10);
  EXPECT_EQ(state.energy, 1000);
  EXPECT_TRUE(state.tradeDone);
  EXPECT_EQ(state.integrity, "richtig");  // only the confession marks the game
  EXPECT_TRUE(random.requests().empty());

  struct Case {
    std::string key;
    std::int32_t speedAfter, agilityAfter;
  };
  // The same word raises speed or agility by 30 without the counter-loss.
  for (const Case& c : {Case{"2", 80, 24}, Case{"3", 50, 54}}) {
    freshTrader();
    offer(c.key, {"100", "marigold", "30"});
    EXPECT_EQ(state.speed, c.speedAfter) << c.key;
    EXPECT_EQ(state.agility, c.agilityAfter) << c.key;
  }
}

// --- Turret --------------------------------------------------------------

TEST_F(TradeOffersTest, TheTurretCostsThirtyPercentOfTheEnergy) {
  // 30 % of 1000 = 300.
  random.then(6);
  EXPECT_EQ(offer("4", {"JA"}), Place::ConnectionMenu);
  EXPECT_EQ(afterLastMenu(),
            "\nUnsere Energie:  1000\nUnsere Aufladerate:  40\n"
            "Unsere Wendigkeit:  24\n\n[1000 ms]" +
                says("Gib uns  300 Energie dafuer.") +
                "[1000 ms]{11/0}Bestaetige mit 'JA': ? JA\n{15/0}" + kSuccess);
  // A turret of 1 is removed.
  EXPECT_EQ(state.turret, 0);
  EXPECT_EQ(state.energy, 700);
  EXPECT_TRUE(state.tradeDone);
  EXPECT_EQ(random.requests(), std::vector<std::string>{"1..100"});
}

TEST_F(TradeOffersTest, TheTurretIsFittedOrRemoved) {
  struct Case {
    std::int32_t energy, turret, draw;
    std::string price;
    std::int32_t energyAfter, turretAfter;
  };
  // 1 becomes 0, while 0 and 7 both become 1. The price is 30 % rounded half to even: 15 × 0.3 =
  // 4.5 gives 4, leaving 11. The draw of 5 fails and keeps energy and turret.
  for (const Case& c : {Case{1000, 1, 6, " 300", 700, 0}, Case{100, 0, 100, " 30", 70, 1},
                        Case{15, 7, 100, " 4", 11, 1}, Case{1000, 0, 5, " 300", 1000, 0}}) {
    freshTrader();
    state.energy = c.energy;
    state.turret = c.turret;
    random.then(c.draw);
    offer("4", {"JA"});
    EXPECT_NE(afterLastMenu().find(says("Gib uns " + c.price + " Energie dafuer.")),
              std::string::npos)
        << c.energy;
    EXPECT_EQ(state.energy, c.energyAfter) << c.energy;
    EXPECT_EQ(state.turret, c.turretAfter) << c.energy;
  }
}

// --- People --------------------------------------------------------------

const std::string kPeopleOffer = "\nUnsere Energie:  250\nUnsere Aufladerate:  40\n\n[1000 ms]" +
                                 says("Du bekommst eine Person pro 10 Energie.") +
                                 "[1000 ms]{11/0}Wie viele Personen moechtest du:? ";

TEST_F(TradeOffersTest, PeopleComeAboardAtTenEnergyEach) {
  state.energy = 250;
  // 25 people × 10 = 250, all of the energy; crew 200 to 225.
  EXPECT_EQ(offer("5", {"25"}), Place::ConnectionMenu);
  EXPECT_EQ(afterLastMenu(), kPeopleOffer + "25\n{15/0}\nBestaetigt.\n[800 ms].\n[800 ms].\n" +
                                 "[1000 ms]" + says("Transfer erfolgreich.") + "[1000 ms]");
  EXPECT_EQ(state.crew, 225);
  EXPECT_EQ(state.energy, 0);
  EXPECT_FALSE(state.tradeDone);  // people may come aboard again
  EXPECT_TRUE(random.requests().empty());
}

TEST_F(TradeOffersTest, PeopleBeyondTheEnergyOrNoneAreNotTaken) {
  const std::string refused = "\n" + says("Dafuer hast du nicht genuegend Energie.") +
                              "[1000 ms]\nVorgang abgebrochen.\n[1000 ms]";
  struct Case {
    std::string typed, shown;
  };
  // 26 × 10 = 260 is more than 250 and is refused; 0 and a non-number cancel. The loop skips
  // freshTrader and relies on no case changing crew, resetting only the energy.
  for (const Case& c : {Case{"26", refused}, Case{"0", kCancel}, Case{"einige", kCancel}}) {
    state.energy = 250;
    EXPECT_EQ(offer("5", {c.typed}), Place::ConnectionMenu);
    EXPECT_EQ(afterLastMenu(), kPeopleOffer + c.typed + "\n{15/0}" + c.shown) << c.typed;
    EXPECT_EQ(state.crew, 200);
    EXPECT_EQ(state.energy, 250);
  }
}

TEST_F(TradeOffersTest, NobodyFitsIntoAFighter) {
  // A fighter is refused before any number is asked, so no line is typed.
  state.shipClass = "jaeger";
  EXPECT_EQ(offer("5"), Place::ConnectionMenu);
  EXPECT_EQ(afterLastMenu(),
            "\n" + says("Guter Scherz. Bei dir passt niemand mehr rein.") + "[2000 ms]\n");
  EXPECT_EQ(state.crew, 200);
  EXPECT_EQ(state.energy, 1000);
}

// --- Reactor -------------------------------------------------------------

TEST_F(TradeOffersTest, TheReactorTakesAllTheEnergyForATenthMoreRecharge) {
  // 40 × 1.1 = 44, and all 1000 energy is taken.
  random.then(6);
  EXPECT_EQ(offer("6", {"JA"}), Place::ConnectionMenu);
  EXPECT_EQ(afterLastMenu(),
            "\nUnsere Energie:  1000\nUnsere Aufladerate:  40\n\n[1000 ms]" +
                says("Gib uns deine gesamte Energie. Dafuer verbessern wir deine Aufladerate um "
                     "10%.") +
                "[1000 ms]{11/0}Bestaetige mit 'JA': ? JA\n{15/0}" + kSuccess);
  EXPECT_EQ(state.rechargeRate, 44);
  EXPECT_EQ(state.energy, 0);
  EXPECT_TRUE(state.tradeDone);
}

TEST_F(TradeOffersTest, TheReactorRateRoundsHalfToEvenAndAFailureReturnsTheEnergy) {
  struct Case {
    std::int32_t rate, draw, rateAfter, energyAfter;
  };
  // 5 × 1.1 = 5.5 gives 6, 15 gives 16.5, so 16, and 340 gives 374. The draw of 5 fails and
  // returns the energy. The failing case must stay last, since the check after the loop reads its
  // timeline.
  for (const Case& c : {Case{5, 6, 6, 0}, Case{40, 100, 44, 0}, Case{340, 6, 374, 0},
                        Case{15, 6, 16, 0}, Case{40, 5, 40, 1000}}) {
    freshTrader();
    state.rechargeRate = c.rate;
    random.then(c.draw);
    offer("6", {"JA"});
    EXPECT_EQ(state.rechargeRate, c.rateAfter) << c.rate;
    EXPECT_EQ(state.energy, c.energyAfter) << c.rate;
    EXPECT_TRUE(state.tradeDone);
  }
  // 1000 × 2 % = 20 hull damage.
  EXPECT_TRUE(afterLastMenu().ends_with(
      kWork + says("Umbau fehlgeschlagen. Du bekommst zumindest deine Energie zurueck.") +
      "[1000 ms]Unsere Huelle wurde um  20 beschaedigt.\n"));
}

// --- Amounts that once created energy or broke the arithmetic -----------

// A negative amount once ran the conversion backwards: the values fell and
// paying it raised our energy.
TEST_F(TradeOffersTest, ANegativeAmountCountsAsZero) {
  random.then(6);
  // -400 counts as 0: the offer shows gain and loss 0 and takes no energy, yet the draw and the
  // used-up trade still happen.
  EXPECT_EQ(offer("1", {"-400", "JA"}), Place::ConnectionMenu);
  EXPECT_EQ(afterLastMenu(), weaponsOffer("-400", " 0", " 0") + "JA\n" + kSuccess);
  EXPECT_EQ(state.weaponStrength, 200);
  EXPECT_EQ(state.accuracy, 10);
  EXPECT_EQ(state.energy, 1000);
  EXPECT_TRUE(state.tradeDone);
}

// Only an edited save holds such a rate: the gain is 0 instead of a
// division by zero or a negative gain.
TEST_F(TradeOffersTest, ARechargeRateOfZeroOrLessGainsNothing) {
  for (std::int32_t rate : {0, -40}) {
    freshTrader();
    state.rechargeRate = rate;
    random.then(6);
    // At rate 0 or −40 the agility conversion still takes the 100 energy but gains and loses
    // nothing.
    offer("3", {"100", "JA"});
    EXPECT_NE(afterLastMenu().find(says("Dafuer koennen wir dir um  0 Wendigkeit.")),
              std::string::npos)
        << rate;
    EXPECT_EQ(state.agility, 24) << rate;
    EXPECT_EQ(state.speed, 50) << rate;
    EXPECT_EQ(state.energy, 900) << rate;
  }
}

// The price of people is reckoned beyond 32 bits: 300000000 people once
// cost a negative price and were taken aboard.
TEST_F(TradeOffersTest, ThePriceOfPeopleDoesNotOverflow) {
  constexpr std::int32_t kMax = std::numeric_limits<std::int32_t>::max();
  struct Case {
    std::int32_t energy;
    std::string typed;
    std::int32_t crewAfter, energyAfter;
  };
  // 300000000 × 10 exceeds 1000. 214748365 × 10 = 2147483650 exceeds the int32 maximum 2147483647
  // and is refused. 214748364 × 10 = 2147483640 fits, leaving 7 energy and crew 200 + 214748364.
  for (const Case& c : {Case{1000, "300000000", 200, 1000}, Case{kMax, "214748365", 200, kMax},
                        Case{kMax, "214748364", 214748564, 7}}) {
    // Each case resets energy and crew itself, since the loop does not call freshTrader.
    state.energy = c.energy;
    state.crew = 200;
    offer("5", {c.typed});
    EXPECT_EQ(state.crew, c.crewAfter) << c.typed;
    EXPECT_EQ(state.energy, c.energyAfter) << c.typed;
  }
}

// Fewer than no people once left the ship and paid us for it.
TEST_F(TradeOffersTest, ANegativeNumberOfPeopleCancels) {
  state.energy = 250;
  // -5 cancels like 0, with no refusal line.
  EXPECT_EQ(offer("5", {"-5"}), Place::ConnectionMenu);
  EXPECT_EQ(afterLastMenu(), kPeopleOffer + "-5\n{15/0}" + kCancel);
  EXPECT_EQ(state.crew, 200);
  EXPECT_EQ(state.energy, 250);
}

}  // namespace
}  // namespace nerok::testing
