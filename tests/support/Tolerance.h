#pragma once
// Relative-tolerance compares for the tests. A value is near its expected value when
// |actual − expected| ≤ rel · |expected| (so an expected 0 must be met exactly); values that
// are equal, infinities included, are always near. Real and complex values alike. A failure
// prints both values with 17 significant digits, the relative error and the tolerance:
//
//   EXPECT_NEAR_REL(EvalRational(c, w), expected, 1e-15) << w;
//   EXPECT_SERIES_NEAR_REL(curve, reference, 1e-9);  // names the first index that is off

#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <cstddef>
#include <iomanip>
#include <iterator>
#include <limits>
#include <sstream>
#include <string>
#include <type_traits>

namespace bextor::test {

// |actual − expected| / |expected|; infinite when they differ and the expected value is 0.
template <class T>
double RelativeError(const T& actual, const T& expected) {
  if (actual == expected) return 0.0;
  const double error = std::abs(actual - expected);
  return std::abs(expected) == 0.0 ? std::numeric_limits<double>::infinity() : error / std::abs(expected);
}

template <class T>
bool IsNearRelative(const T& actual, const T& expected, double rel) {
  return actual == expected || std::abs(actual - expected) <= rel * std::abs(expected);
}

// "actual 1.0000000000000004, expected 1, relative error 4.44e-16 > 1e-16"
template <class T>
std::string DescribeNearRelative(const T& actual, const T& expected, double rel) {
  std::ostringstream text;
  text << std::setprecision(17) << "actual " << actual << ", expected " << expected << std::setprecision(3)
       << ", relative error " << RelativeError(actual, expected) << " > " << rel;
  return text.str();
}

// The predicate formatter of EXPECT_NEAR_REL.
template <class A, class E>
testing::AssertionResult NearRelativeFormat(const char* actual_text, const char* expected_text, const char*,
                                            const A& actual, const E& expected, double rel) {
  using T = std::common_type_t<A, E>;
  if (IsNearRelative<T>(actual, expected, rel)) return testing::AssertionSuccess();
  return testing::AssertionFailure() << actual_text << " is not near " << expected_text << ": "
                                     << DescribeNearRelative<T>(actual, expected, rel);
}

// The predicate formatter of EXPECT_SERIES_NEAR_REL: the sizes, then the first index that is
// off, and how many are.
template <class A, class E>
testing::AssertionResult SeriesNearRelativeFormat(const char* actual_text, const char* expected_text, const char*,
                                                  const A& actual, const E& expected, double rel) {
  const auto size = static_cast<std::size_t>(std::size(actual));
  if (size != static_cast<std::size_t>(std::size(expected)))
    return testing::AssertionFailure() << actual_text << " has " << size << " values, " << expected_text << " "
                                       << std::size(expected);
  using T = std::common_type_t<typename A::value_type, typename E::value_type>;
  std::size_t first = size, off = 0;
  for (std::size_t i = 0; i < size; ++i) {
    if (IsNearRelative<T>(actual[i], expected[i], rel)) continue;
    if (off++ == 0) first = i;
  }
  if (off == 0) return testing::AssertionSuccess();
  return testing::AssertionFailure() << actual_text << " differs from " << expected_text << " first at index "
                                     << first << " (" << off << " of " << size << " values off): "
                                     << DescribeNearRelative<T>(actual[first], expected[first], rel);
}

}  // namespace bextor::test

#define EXPECT_NEAR_REL(actual, expected, rel) \
  EXPECT_PRED_FORMAT3(::bextor::test::NearRelativeFormat, actual, expected, rel)
#define EXPECT_SERIES_NEAR_REL(actual, expected, rel) \
  EXPECT_PRED_FORMAT3(::bextor::test::SeriesNearRelativeFormat, actual, expected, rel)
