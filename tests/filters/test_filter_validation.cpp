// Each filter type's one check of its parameters: the reason Calculate keeps the previous
// coefficients, and what the filter editor shows while it refuses to take a set.

#include "filters/filter.h"

#include "filters/filter_crossover.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <utility>
#include <vector>

namespace bextor {
namespace {

// A NaN cutoff must fail the "greater than 0" check, since every comparison with NaN is false.
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

TEST(FilterValidation, EachTypeSaysWhyItsParametersCannotBeTaken) {
  // Rejection texts contain numbers such as 0.4 and 2.5, so the separator is fixed to '.' for the
  // expected strings.
  test::TDecimalSeparatorScope separator('.');
  // Each row sets parameters by position in FParams and expects two texts, where empty means
  // accepted. The entry check is stricter: it also refuses a non-whole order such as 2.5, which
  // Calculate takes by rounding.
  const struct {
    int type;
    int sub_type;
    std::vector<std::pair<std::size_t, double>> values;  // parameter position, value
    const char* parameter_error;                         // also the guard's rejection
    const char* entry_error;                             // what the editor refuses
  } cases[] = {
      {ftLowpass, caButterworth, {}, "", ""},
      {ftLowpass, caButterworth, {{0, 10.0}}, "", ""},
      {ftLowpass, caButterworth, {{0, 0.0}}, "order must be greater than 0", "order must be greater than 0"},
      {ftHighpass, caButterworth, {{0, -2.0}}, "order must be greater than 0", "order must be greater than 0"},
      {ftLowpass, caButterworth, {{0, 11.0}}, "order 11 is outside 1..10", "order 11 is outside 1..10"},
      {ftLowpass, caButterworth, {{0, 0.4}}, "order 0.4 is outside 1..10", "order 0.4 is outside 1..10"},
      {ftLowpass, caButterworth, {{0, 2.5}}, "", "order 2.5 is not a whole number"},
      {ftHighpass, caBessel, {{0, 10.0}}, "", ""},
      {ftHighpass, caBessel, {{0, 12.0}}, "order 12 is outside 1..10", "order 12 is outside 1..10"},
      {ftHighpass, caUserSOS, {{2, 0.0}}, "Q must be greater than 0", "Q must be greater than 0"},
      {ftHighpass, caUserSOS, {{0, 11.0}}, "order 11 is outside 1..10", "order 11 is outside 1..10"},
      {ftLowpass, caLinkwitzRiley, {{0, 0.0}}, "", ""},  // always 4th order
      {ftLowpass, caLinkwitzRiley, {{1, 0.0}}, "cutoff must be greater than 0", "cutoff must be greater than 0"},
      {ftHighpass, caButterworth, {{1, kNaN}}, "cutoff must be greater than 0", "cutoff must be greater than 0"},
      {ftAllpass, 0, {{0, 2.0}}, "", ""},
      {ftAllpass, 0, {{0, 3.0}}, "order 3 is outside 1..2", "order 3 is outside 1..2"},
      {ftAllpass, 0, {{0, 1.5}}, "", "order 1.5 is not a whole number"},
      {ftAllpass, 0, {{1, 0.0}}, "delay time must be greater than 0", "delay time must be greater than 0"},
      {ftAllpass, 0, {{2, -1.0}}, "Q must be greater than 0", "Q must be greater than 0"},
      {ftLinkwitzTransform, 0, {{0, 0.0}}, "f0 must be greater than 0", "f0 must be greater than 0"},
      {ftLinkwitzTransform, 0, {{3, 0.0}}, "Qp must be greater than 0", "Qp must be greater than 0"},
      {ftLinkwitzTransform, 0, {{2, -20.0}}, "fp must be greater than 0", "fp must be greater than 0"},
      {ftParametricEQ, 0, {{2, -100.0}}, "", ""},
      {ftParametricEQ, 0, {{0, 0.0}}, "center frequency must be greater than 0",
       "center frequency must be greater than 0"},
      {ftParametricEQ, 0, {{1, -2.0}}, "Q must be greater than 0", "Q must be greater than 0"},
      {ftPeakHighpass, 0, {{0, -3.0}}, "peak gain must be greater than 0", "peak gain must be greater than 0"},
      {ftPeakHighpass, 0, {{1, 0.0}}, "peak frequency must be greater than 0", "peak frequency must be greater than 0"},
      {ftStaticGain, 0, {{0, -40.0}}, "", ""},
      {ftRaisedCosine, 0, {{1, 0.0}}, "bandwidth must be greater than 0", "bandwidth must be greater than 0"},
      {ftRaisedCosine, 0, {{0, -100.0}}, "center frequency must be greater than 0",
       "center frequency must be greater than 0"},
  };
  for (const auto& c : cases) {
    auto filter = CreateFilter(c.type);
    filter->FSubType = c.sub_type;
    // The defaults are calculated first, giving an accepted curve to compare with after a rejected
    // change.
    filter->Calculate();
    ASSERT_EQ(filter->Rejection(), "");
    const TComplex before = filter->GetResponse(40.0);
    // The trace names the type and each value set, so a failing row can be found.
    std::string trace = std::string(FilterTypeNames[static_cast<std::size_t>(c.type)]);
    for (const auto& [position, value] : c.values) {
      *filter->FParams.at(position).FValue = value;
      trace += " " + filter->FParams[position].FName + "=" + std::to_string(value);
    }
    SCOPED_TRACE(trace);
    // Both checks run on the fields as set, before Calculate.
    EXPECT_EQ(filter->ParameterError(), c.parameter_error);
    EXPECT_EQ(filter->EntryError(), c.entry_error);
    filter->Calculate();
    EXPECT_EQ(filter->Rejection(), c.parameter_error);
    // After an accepted change the curve may differ, so only a rejection pins the 40 Hz response.
    if (*c.parameter_error) {
      EXPECT_EQ(filter->GetResponse(40.0), before);  // the previous curve stays
    }
  }
}

}  // namespace
}  // namespace bextor
