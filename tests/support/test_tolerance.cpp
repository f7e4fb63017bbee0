/*
 * Checks the Tolerance.h helpers with hand-picked cases: the near predicate for reals and complex
 * values, the failure message of EXPECT_NEAR_REL, and how EXPECT_SERIES_NEAR_REL reports a size
 * mismatch or its first value off. EXPECT_NONFATAL_FAILURE passes only when the inner check fails
 * with a message containing the given text.
 */
#include "support/Tolerance.h"

#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <limits>
#include <vector>

namespace bextor::test {
namespace {

constexpr double kInf = std::numeric_limits<double>::infinity();

TEST(Tolerance, NearIsWithinTheToleranceOfTheExpectedMagnitude) {
  // Worked bound: for -2e6 against -2e6-1, the error 1 is at most 1e-6·2000001 ≈ 2, so it is near,
  // while an error of 3 is not.
  const struct {
    double actual, expected, rel;
    bool near;
  } cases[] = {
      {1.0 + 0.5e-12, 1.0, 1e-12, true}, {1.0 + 3e-12, 1.0, 1e-12, false}, {-2e6, -2e6 - 1.0, 1e-6, true},
      {-2e6, -2e6 - 3.0, 1e-6, false}, {0.0, 0.0, 0.0, true},          {1e-300, 0.0, 0.5, false},
      {kInf, kInf, 1e-9, true},       {kInf, 1e300, 1e-9, false},      {std::nan(""), 1.0, 1.0, false},
  };
  // The NaN case is not near because NaN compares unequal to everything and every ordering with it
  // is false.
  for (const auto& c : cases) EXPECT_EQ(IsNearRelative(c.actual, c.expected, c.rel), c.near) << c.actual;
  const std::complex<double> z(3.0, 4.0);  // |z| = 5: an error below 5e-9 in any direction is near at 1e-9
  EXPECT_TRUE(IsNearRelative(z + std::complex<double>(0.0, 4e-9), z, 1e-9));
  EXPECT_FALSE(IsNearRelative(z + std::complex<double>(0.0, 6e-9), z, 1e-9));
}

TEST(Tolerance, AFailureShowsBothValuesAndTheRelativeError) {
  EXPECT_NONFATAL_FAILURE(EXPECT_NEAR_REL(1.5, 1.0, 0.1), "actual 1.5, expected 1, relative error 0.5 > 0.1");
  // An expected 0 makes the relative error infinite, so any nonzero actual fails whatever the
  // tolerance.
  EXPECT_NONFATAL_FAILURE(EXPECT_NEAR_REL(1e-9, 0.0, 1.0), "relative error inf");
  // The complex and double arguments meet in std::complex<double>, and the error 1e-13 is within
  // 1e-13·2.
  EXPECT_NEAR_REL(std::complex<double>(2.0, 1e-13), 2.0, 1e-13);
}

TEST(Tolerance, ASeriesNamesItsFirstValueOffAndHowManyAre) {
  static const std::vector<double> expected = {1.0, 2.0, 3.0, 4.0};  // the checks below see no locals
  EXPECT_SERIES_NEAR_REL(std::vector<double>({1.0, 2.0 + 1e-15, 3.0, 4.0}), expected, 1e-12);
  // Both 3.5 and 5.0 are off, since 0.5/3 and 1/4 exceed 1e-3, so the count is 2 and the first
  // index is 2.
  EXPECT_NONFATAL_FAILURE(EXPECT_SERIES_NEAR_REL(std::vector<double>({1.0, 2.0, 3.5, 5.0}), expected, 1e-3),
                          "first at index 2 (2 of 4 values off): actual 3.5, expected 3");
  // The sizes are compared first, so no values are checked.
  EXPECT_NONFATAL_FAILURE(EXPECT_SERIES_NEAR_REL(std::vector<double>({1.0, 2.0}), expected, 1e-3),
                          "has 2 values");
}

}  // namespace
}  // namespace bextor::test
