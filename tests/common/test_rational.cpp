/*
 * Tests the rational-function helpers on small hand-made coefficient sets. EvalRational is checked
 * against the closed form at s = jω. MultiplyRational and ScaleRational are checked against the
 * product and the frequency-shifted value of their inputs. MultiplyRational must throw when the
 * resulting order grows too large.
 */
#include "common/Rational.h"

#include "common/Errors.h"
#include "support/Tolerance.h"

#include <gtest/gtest.h>

namespace bextor {
namespace {

// Coefficients go in ascending powers and each order is the count minus one, so {1.0, 2.0} over
// {3.0, 0.5, 0.25} is (1 + 2s)/(3 + 0.5s + 0.25s²).
TRationalCoeffs Make(std::initializer_list<double> num, std::initializer_list<double> den) {
  TRationalCoeffs c;
  c.NumOrder = static_cast<int>(num.size()) - 1;
  c.DenOrder = static_cast<int>(den.size()) - 1;
  std::copy(num.begin(), num.end(), c.Num.begin());
  std::copy(den.begin(), den.end(), c.Den.begin());
  return c;
}

TEST(Rational, EvaluatesAtJOmega) {
  const TRationalCoeffs c = Make({1.0, 2.0}, {3.0, 0.5, 0.25});
  // The frequencies run from DC, where only the constant terms count, to 1000 rad/s, where the
  // highest powers dominate.
  for (double w : {0.0, 0.5, 3.0, 1000.0}) {
    const TComplex s(0.0, w);
    const TComplex expected = (1.0 + 2.0 * s) / (3.0 + 0.5 * s + 0.25 * s * s);
    EXPECT_NEAR_REL(EvalRational(c, w), expected, 1e-15) << w;
  }
  TRationalCoeffs bad = c;
  bad.NumOrder = 99;  // read as order 10: the unused entries are 0
  // The comparison is exact, so the clamped order must read the very same coefficients.
  EXPECT_EQ(EvalRational(bad, 2.0), EvalRational(c, 2.0));
}

TEST(Rational, ProductAndScaling) {
  const TRationalCoeffs a = Make({1.0, 2.0}, {3.0, 0.5, 0.25});
  const TRationalCoeffs b = Make({0.0, 0.0, 4.0}, {1.0, 1.0});
  const TRationalCoeffs ab = MultiplyRational(a, b);
  // Orders add: 1 + 2 in the numerator and 2 + 1 in the denominator.
  EXPECT_EQ(ab.NumOrder, 3);
  EXPECT_EQ(ab.DenOrder, 3);
  const TRationalCoeffs scaled = ScaleRational(a, 100.0);
  for (double w : {0.3, 7.0, 250.0}) {
    const TComplex expected = EvalRational(a, w) * EvalRational(b, w);
    EXPECT_NEAR_REL(EvalRational(ab, w), expected, 1e-14);
    // Scaling by 100 stretches the frequency axis: the scaled function at w equals the original at
    // w/100.
    EXPECT_NEAR(std::abs(EvalRational(scaled, w) - EvalRational(a, w / 100.0)), 0.0, 1e-15);
  }
  TRationalCoeffs high = Make({1.0}, {1.0});
  high.NumOrder = high.DenOrder = 6;
  // Six plus six is twelve, above the order of 10 at which an overlarge order is read.
  EXPECT_THROW(MultiplyRational(high, high), EBextorError);
}

}  // namespace
}  // namespace bextor
