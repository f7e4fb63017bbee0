/*
 * Evaluates and combines rational transfer functions stored as fixed coefficient arrays.
 * EvalRational runs Horner's scheme on both polynomials at s = jω and divides them with PlainDiv.
 * MultiplyRational convolves the polynomial pairs after checking that the summed orders fit.
 * ScaleRational divides each coefficient by a power of ωc. Every entry point clamps the stored
 * orders first.
 */
#include "Rational.h"

#include "common/Errors.h"

#include <algorithm>

namespace bextor {
namespace {

// Clamps a stored order into 0..10, so -1 reads as 0 and 12 reads as 10.
int ValidOrder(std::int32_t order) { return std::clamp(order, 0, TRationalCoeffs::kMaxOrder); }

// The polynomial at s = jω by Horner's scheme; multiplying by jω is (re, im) → (−ω·im, ω·re).
TComplex Horner(const std::array<double, TRationalCoeffs::kMaxOrder + 1>& coeffs, int order, double omega) {
  // Starts at the highest coefficient. For Num {1, 2} and ω = 3: re = 2, then k = 0 gives re = 1,
  // im = 6, which is 1 + 2·3j.
  double re = coeffs[static_cast<std::size_t>(order)], im = 0.0;
  for (int k = order - 1; k >= 0; --k) {
    const double next_re = -omega * im + coeffs[static_cast<std::size_t>(k)];
    im = omega * re;
    re = next_re;
  }
  return {re, im};
}

void MultiplyPolynomials(const std::array<double, TRationalCoeffs::kMaxOrder + 1>& a, int a_order,
                         const std::array<double, TRationalCoeffs::kMaxOrder + 1>& b, int b_order,
                         std::array<double, TRationalCoeffs::kMaxOrder + 1>& out) {
  // The fill is needed because only indices up to a_order + b_order are written. Callers must keep
  // that sum within 10.
  out.fill(0.0);
  const auto a_last = static_cast<std::size_t>(a_order);
  const auto b_last = static_cast<std::size_t>(b_order);
  for (std::size_t i = 0; i <= a_last; ++i)
    for (std::size_t j = 0; j <= b_last; ++j) out[i + j] += a[i] * b[j];
}

}  // namespace

TComplex EvalRational(const TRationalCoeffs& c, double omega) {
  return PlainDiv(Horner(c.Num, ValidOrder(c.NumOrder), omega), Horner(c.Den, ValidOrder(c.DenOrder), omega));
}

TRationalCoeffs MultiplyRational(const TRationalCoeffs& a, const TRationalCoeffs& b) {
  const int num_order = ValidOrder(a.NumOrder) + ValidOrder(b.NumOrder);
  const int den_order = ValidOrder(a.DenOrder) + ValidOrder(b.DenOrder);
  // Checked before any multiplying, so orders 6 and 5 (sum 11) throw and leave nothing half-built.
  if (num_order > TRationalCoeffs::kMaxOrder || den_order > TRationalCoeffs::kMaxOrder)
    throw EBextorError("A transfer function of order above 10 cannot be formed");
  TRationalCoeffs product;
  product.NumOrder = num_order;
  product.DenOrder = den_order;
  MultiplyPolynomials(a.Num, ValidOrder(a.NumOrder), b.Num, ValidOrder(b.NumOrder), product.Num);
  MultiplyPolynomials(a.Den, ValidOrder(a.DenOrder), b.Den, ValidOrder(b.DenOrder), product.Den);
  return product;
}

TRationalCoeffs ScaleRational(const TRationalCoeffs& c, double omega_c) {
  TRationalCoeffs scaled = c;
  double power = 1.0;
  // Coefficient i is divided by ωc^i, because a_i·(s/ωc)^i = (a_i/ωc^i)·s^i. For example, Den {1,
  // 1.414, 1} at ωc = 2 becomes {1, 0.707, 0.25}; coefficients above the order are copied
  // unchanged.
  for (int i = 0; i <= ValidOrder(c.NumOrder); ++i, power *= omega_c) scaled.Num[static_cast<std::size_t>(i)] /= power;
  power = 1.0;
  for (int j = 0; j <= ValidOrder(c.DenOrder); ++j, power *= omega_c) scaled.Den[static_cast<std::size_t>(j)] /= power;
  return scaled;
}

}  // namespace bextor
