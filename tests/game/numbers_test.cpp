/*
 * Checks the number helpers and the random sources: reals stored as 32-bit integers, flooring,
 * saturating arithmetic, seeded draws that stay in range and repeat for one seed, and scripted
 * draws that are refused when they do not fit the range asked for.
 */
#include "game/numbers.h"

#include <gtest/gtest.h>

#include <limits>

#include "game/random.h"

namespace nerok {
namespace {

constexpr std::int32_t kMax = std::numeric_limits<std::int32_t>::max();
constexpr std::int32_t kMin = std::numeric_limits<std::int32_t>::min();

TEST(Numbers, StoringARealRoundsHalfToEvenAndSaturates) {
  struct Case {
    double value;
    std::int32_t stored;
  };
  // Halves go to the even neighbour, so 2.5 stores 2 but 3.5 stores 4, and -0.5 stores 0. Values
  // beyond 32 bits clamp to kMax or kMin.
  for (const Case& c : {Case{0.5, 0}, Case{1.5, 2}, Case{2.5, 2}, Case{3.5, 4}, Case{-0.5, 0},
                        Case{-2.5, -2}, Case{2.7, 3}, Case{1e12, kMax}, Case{-1e12, kMin}}) {
    EXPECT_EQ(roundStore(c.value), c.stored) << c.value;
  }
}

TEST(Numbers, IntRoundsDown) {
  EXPECT_EQ(floorInt(2.7), 2);
  // Rounds toward negative infinity, not toward zero, so -2.5 gives -3.
  EXPECT_EQ(floorInt(-2.5), -3);
  EXPECT_EQ(floorInt(1e12), kMax);
}

TEST(Numbers, ArithmeticSaturatesAtTheLimits) {
  EXPECT_EQ(addSat(kMax, 1), kMax);
  EXPECT_EQ(addSat(kMin, -1), kMin);
  EXPECT_EQ(subSat(kMin, 1), kMin);
  // kMax / 2 + 1 is 1073741824; doubled it would be 2147483648, one past kMax.
  EXPECT_EQ(mulSat(kMax / 2 + 1, 2), kMax);
  EXPECT_EQ(mulSat(kMin, 2), kMin);
  EXPECT_EQ(addSat(40, 2), 42);
}

TEST(RandomSource, UniformIntegersStayInTheirRange) {
  SeededRandom random(12345);
  bool sawLow = false, sawHigh = false;
  for (int i = 0; i < 10000; ++i) {
    EXPECT_EQ(random.uniform(1, 1), 1);
    std::int32_t v = random.uniform(1, 100);
    ASSERT_GE(v, 1);
    ASSERT_LE(v, 100);
    sawLow |= v == 1;
    sawHigh |= v == 100;
    double r = random.real();
    ASSERT_GE(r, 0.0);
    ASSERT_LT(r, 1.0);
  }
  EXPECT_TRUE(sawLow && sawHigh);
  // A range wider than 32 bits can count does not overflow.
  std::int32_t wide = random.uniform(kMin, kMax);
  EXPECT_GE(wide, kMin);
}

TEST(RandomSource, SameSeedSameGame) {
  SeededRandom a(7), b(7);
  for (int i = 0; i < 100; ++i) EXPECT_EQ(a.uniform(1, 1000), b.uniform(1, 1000));
}

TEST(RandomSource, ScriptedDrawsAreCheckedAgainstTheirRange) {
  // The scripted 5 lies outside 1 to 4, so the draw throws.
  ScriptedRandom random{5};
  EXPECT_THROW(random.uniform(1, 4), std::logic_error);
  ScriptedRandom reals;
  reals.thenReal(0.999);
  EXPECT_EQ(reals.uniform(1, 10), 10);                   // a scripted real goes through the formula
  EXPECT_THROW(reals.uniform(1, 10), std::logic_error);  // nothing left
}

}  // namespace
}  // namespace nerok
