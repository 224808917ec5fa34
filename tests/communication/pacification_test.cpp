/*
 * Tests of the pacification place, where an enemy in a fight names an energy price. The player
 * picks the stores, the shields or refusal, then types an amount. The step either ends the fight
 * and goes to the connection menu, or leaves the fight on and goes to the enemy phase. Every
 * accepted amount moves from our source to the enemy's energy whether it satisfies or not. Amounts
 * above the source are asked for again, and negative or non-numeric input pays nothing.
 */
#include <gtest/gtest.h>

#include <limits>

#include "communication/communication_fixture.h"

namespace nerok::testing {
namespace {

// Asking the two cruisers for peace, with the enemy ship now fighting
// holding energy 600, and our stores at 900.
class PacificationTest : public CommunicationTest {
 protected:
  // Two cruisers in combat with every contact level at hoch, so a satisfying payment can be seen
  // to lower hostility and distrust by one step.
  void SetUp() override {
    CommunicationTest::SetUp();
    fightingTwoCruisers();
    state.contactMade = "nein";
    state.contactHostility = Hostility::hoch;
    state.contactDistrust = Distrust::hoch;
    state.contactFightReadiness = FightReadiness::hoch;
    state.energy = 900;
    state.enemyEnergy = 600;
  }
};

const std::string kMenu =
    "[1000 ms]\nDer Gegner meint, dass er sich nur befrieden laesst, wenn wir ihm Energie "
    "uebertragen.\n[1000 ms]Sollen wir ihm die Energie geben?\n\n"
    "1 - Ja, aus unserem Vorrat.\n[200 ms]2 - Ja, von unseren Schilden.\n[200 ms]"
    "3 - Nein, das werden wir nicht.\n[400 ms]\n\nWaehle deine Handlung.\n\n";
const std::string kSatisfied =
    "Der Gegner scheint zufrieden mit der Menge zu sein.\n[1000 ms]"
    "Er laesst sich auf ein Gespraech mit uns ein.\n";
const std::string kUnsatisfied = "Der Gegner ist unzufrieden mit der uebertragenen Menge.\n";
const std::string kTooMuch = "Soviel steht uns nicht zur Verfuegung.\n[2000 ms]\n";

// A non-negative stock gets a space before the number and a negative one only its minus sign, as
// the prompt prints it. typed is the echoed input line.
std::string fromStores(std::int32_t energy, const std::string& typed) {
  return "Unsere Energie: " + std::string(energy < 0 ? "" : " ") + std::to_string(energy) +
         "\n[400 ms]Wieviel Energie?" + typed + "\n";
}

std::string fromShields(std::int32_t shield, const std::string& typed) {
  return "Unsere Schilde: " + std::string(shield < 0 ? "" : " ") + std::to_string(shield) +
         "\n[400 ms]Wieviel Schildenergie?" + typed + "\n";
}

TEST_F(PacificationTest, RefusingToPayLetsTheEnemyFire) {
  // "0" is not among the choices and is dropped. "3" refuses, and the enemy fires with nothing
  // moved.
  console.press("0").press("3");
  EXPECT_EQ(step(Place::Pacification), Place::EnemyPhase);
  EXPECT_EQ(console.timeline(), kMenu);
  EXPECT_EQ(state.energy, 900);
  EXPECT_EQ(state.enemyEnergy, 600);
  EXPECT_EQ(state.inCombat, "ja");
}

TEST_F(PacificationTest, EnoughEnergyEndsTheFight) {
  // 200 is exactly a third of the enemy's 600 and so satisfies. Hostility and distrust each drop
  // from hoch to mittel while fight readiness stays hoch.
  console.press("1").typeLine("200");
  EXPECT_EQ(step(Place::Pacification), Place::ConnectionMenu);
  EXPECT_EQ(console.timeline(), kMenu + fromStores(900, "200") + kSatisfied);
  EXPECT_EQ(state.energy, 700);
  EXPECT_EQ(state.enemyEnergy, 800);
  EXPECT_EQ(state.inCombat, "nein");
  EXPECT_EQ(state.contactHostility, Hostility::mittel);
  EXPECT_EQ(state.contactDistrust, Distrust::mittel);
  EXPECT_EQ(state.contactFightReadiness, FightReadiness::hoch);
  // The enemy stays where it is.
  EXPECT_EQ(state.surroundings, "Feindliches Schiff");
  EXPECT_EQ(state.enemyCount, 2);
  EXPECT_TRUE(random.requests().empty());
}

TEST_F(PacificationTest, TooLittleIsHandedOverAllTheSame) {
  // 199 misses the third by one, yet it still leaves our stores (900 - 199 = 701) and reaches the
  // enemy (600 + 199 = 799).
  console.press("1").typeLine("199");
  EXPECT_EQ(step(Place::Pacification), Place::EnemyPhase);
  EXPECT_EQ(console.timeline(), kMenu + fromStores(900, "199") + kUnsatisfied);
  EXPECT_EQ(state.energy, 701);
  EXPECT_EQ(state.enemyEnergy, 799);
  EXPECT_EQ(state.inCombat, "ja");
  EXPECT_EQ(state.contactHostility, Hostility::hoch);
  EXPECT_EQ(state.contactDistrust, Distrust::hoch);
}

// A payment satisfies when it is at least a third of the enemy's energy or
// more than two thirds of our source, both in reals.
struct Threshold {
  const char* name;
  const char* key;
  std::int32_t energy, shield, enemyEnergy;
  const char* typed;
  bool satisfied;
  std::int32_t energyAfter, shieldAfter, enemyEnergyAfter;
};

class PacificationThresholdTest : public PacificationTest,
                                  public ::testing::WithParamInterface<Threshold> {};

TEST_P(PacificationThresholdTest, SatisfiesOrNot) {
  const Threshold& c = GetParam();
  state.energy = c.energy;
  state.shield = c.shield;
  state.enemyEnergy = c.enemyEnergy;
  console.press(c.key).typeLine(c.typed);
  EXPECT_EQ(step(Place::Pacification), c.satisfied ? Place::ConnectionMenu : Place::EnemyPhase);
  EXPECT_TRUE(console.timeline().ends_with(c.satisfied ? kSatisfied : kUnsatisfied));
  EXPECT_EQ(state.inCombat, c.satisfied ? "nein" : "ja");
  EXPECT_EQ(state.energy, c.energyAfter);
  EXPECT_EQ(state.shield, c.shieldAfter);
  EXPECT_EQ(state.enemyEnergy, c.enemyEnergyAfter);
}

constexpr std::int32_t kMax = std::numeric_limits<std::int32_t>::max();

// Worked: against 601 a third is 200.33, so 200 fails and 201 passes. Two thirds of 899 are
// 599.33, so 600 passes, but of 901 they are 600.67, so 600 fails. Against kMax - 100, 601
// satisfies on our side and the enemy's sum stops at kMax.
INSTANTIATE_TEST_SUITE_P(
    Payments, PacificationThresholdTest,
    ::testing::Values(
        Threshold{"AThirdOfTheEnemysEnergy", "1", 900, 2000, 600, "200", true, 700, 2000, 800},
        Threshold{"LessThanAThird", "1", 900, 2000, 600, "199", false, 701, 2000, 799},
        Threshold{"AThirdInReals", "1", 900, 2000, 601, "200", false, 700, 2000, 801},
        Threshold{"AboveAThirdInReals", "1", 900, 2000, 601, "201", true, 699, 2000, 802},
        Threshold{"MoreThanTwoThirdsOfOurs", "1", 900, 2000, 3000, "601", true, 299, 2000, 3601},
        Threshold{"ExactlyTwoThirdsOfOurs", "1", 900, 2000, 3000, "600", false, 300, 2000, 3600},
        Threshold{"TwoThirdsInReals", "1", 899, 2000, 3000, "600", true, 299, 2000, 3600},
        Threshold{"NotAboveTwoThirdsInReals", "1", 901, 2000, 3000, "600", false, 301, 2000, 3600},
        Threshold{"AllWeHave", "1", 900, 2000, 3000, "900", true, 0, 2000, 3900},
        Threshold{"ShieldsAboveTwoThirds", "2", 900, 90, 3000, "61", true, 900, 29, 3061},
        Threshold{"ShieldsAtTwoThirds", "2", 900, 90, 3000, "60", false, 900, 30, 3060},
        Threshold{"AllTheShields", "2", 900, 90, 3000, "90", true, 900, 0, 3090},
        Threshold{"NothingAgainstAnEnemyWithout", "1", 900, 2000, 0, "0", true, 900, 2000, 0},
        Threshold{"NothingAgainstAnEnemyInDebt", "2", 900, 90, -300, "0", true, 900, 90, -300},
        Threshold{"NothingAgainstAnEnemyWithEnergy", "1", 900, 2000, 600, "0", false, 900, 2000,
                  600},
        Threshold{"NoNumberIsNothing", "1", 900, 2000, 600, "viel", false, 900, 2000, 600},
        Threshold{"TheEnemysEnergySaturates", "1", 900, 2000, kMax - 100, "601", true, 299, 2000,
                  kMax}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(PacificationTest, MoreThanWeHaveIsAskedForAgain) {
  // 901 exceeds the 900 in store and the same prompt is shown again. 900 then empties the stores.
  console.press("1").typeLine("901").typeLine("900");
  EXPECT_EQ(step(Place::Pacification), Place::ConnectionMenu);
  EXPECT_EQ(console.timeline(),
            kMenu + fromStores(900, "901") + kTooMuch + fromStores(900, "900") + kSatisfied);
  EXPECT_EQ(state.energy, 0);

  console.clearTranscript();
  // The first payment ended the fight, so combat is switched back on. The enemy now holds 1500.
  state.inCombat = "ja";
  state.shield = 90;
  state.energy = 900;
  // Against shields of 90, both 91 and 5000 are refused. 0 is taken but misses a third of the
  // enemy's 1500, so the fight goes on.
  console.press("2").typeLine("91").typeLine("5000").typeLine("0");
  EXPECT_EQ(step(Place::Pacification), Place::EnemyPhase);
  EXPECT_EQ(console.timeline(), kMenu + fromShields(90, "91") + kTooMuch + fromShields(90, "5000") +
                                    kTooMuch + fromShields(90, "0") + kUnsatisfied);
  EXPECT_EQ(state.shield, 90);
  EXPECT_EQ(state.energy, 900);
}

// A negative payment would take energy from the enemy ship: it pays nothing
// instead, as a payment of 0 does.
TEST_F(PacificationTest, ANegativePaymentPaysNothing) {
  console.press("1").typeLine("-500");
  EXPECT_EQ(step(Place::Pacification), Place::EnemyPhase);
  EXPECT_EQ(console.timeline(), kMenu + fromStores(900, "-500") + kUnsatisfied);
  EXPECT_EQ(state.energy, 900);
  EXPECT_EQ(state.enemyEnergy, 600);

  state.enemyEnergy = 0;
  // The fight is still on from the unsatisfied step above. Against an enemy with no energy, paying
  // nothing meets the third, so -90 from the shields satisfies while moving nothing.
  console.press("2").typeLine("-90");
  EXPECT_EQ(step(Place::Pacification), Place::ConnectionMenu);
  EXPECT_EQ(state.shield, 2000);
  EXPECT_EQ(state.enemyEnergy, 0);
}

// With nothing in the source every positive payment is too much, but 0 is
// always taken, so the prompt never holds the player for ever. Nothing is
// more than two thirds of a negative source.
TEST_F(PacificationTest, NothingCanAlwaysBePaid) {
  struct Case {
    const char* key;
    std::int32_t stock;
    bool satisfied;
  };
  for (const Case& c :
       {Case{"1", 0, false}, Case{"1", -300, true}, Case{"2", 0, false}, Case{"2", -1, true}}) {
    const bool stores = std::string(c.key) == "1";
    state.inCombat = "ja";
    state.energy = stores ? c.stock : 900;
    state.shield = stores ? 2000 : c.stock;
    state.enemyEnergy = 600;
    console.clearTranscript();
    // "1" exceeds any stock of 0 or less and is asked for again, and -7 then pays nothing. With
    // stock 0 two thirds are 0, and 0 is not above it. With -300 two thirds are -200, and with -1
    // about -0.67, both below 0, so those satisfy.
    console.press(c.key).typeLine("1").typeLine("-7");
    EXPECT_EQ(step(Place::Pacification), c.satisfied ? Place::ConnectionMenu : Place::EnemyPhase);
    auto ask = [&](const std::string& typed) {
      return stores ? fromStores(c.stock, typed) : fromShields(c.stock, typed);
    };
    EXPECT_EQ(console.timeline(),
              kMenu + ask("1") + kTooMuch + ask("-7") + (c.satisfied ? kSatisfied : kUnsatisfied));
    EXPECT_EQ(stores ? state.energy : state.shield, c.stock);
    EXPECT_EQ(state.enemyEnergy, 600);
  }
}

// A pacified enemy talks: the connection menu comes back in its full form.
TEST_F(PacificationTest, ThePacifiedEnemyTalksInTheFullMenu) {
  // 300 satisfies, and runUntil keeps stepping until the Hostility place, which "8" picks from the
  // connection menu. Option 6 does not appear in the menu shown.
  console.press("1").typeLine("300").press("8");
  EXPECT_EQ(runUntil(Place::Pacification, {Place::Hostility}), Place::Hostility);
  EXPECT_TRUE(console.timeline().ends_with(
      kSatisfied +
      "[1000 ms]\nVerbindung aktiv:\n[1000 ms]\n"
      "1 - Begruessung\n[200 ms]2 - Nettigkeit\n[200 ms]3 - Boshaftigkeit\n[200 ms]"
      "4 - Anfragen\n[200 ms]5 - Drohungen\n[200 ms]7 - Frieden\n[200 ms]"
      "8 - Feindlich\n[200 ms]9 - Auf eigenes Schiff einladen\n[200 ms]"
      "0 - Verabschieden.\n[400 ms]\nWaehle deine Handlung.\n\n"));
}

}  // namespace
}  // namespace nerok::testing
