/*
 * Exercises the filter factory and every filter type's response against closed forms. CreateFilter
 * builds a filter with its parameter list and defaults; the tests set fields, call Calculate, then
 * read GetResponse, GetGroupDelay, Rejection and GetDescription. Calculate is the step that turns
 * fields into coefficients, so each change is followed by it before the response is read. A
 * rejected parameter set keeps the previous coefficients, and a filter that never took any passes
 * the signal at unity. Descriptions are checked under both decimal separators.
 */
#include "filters/filter.h"

#include "common/Errors.h"
#include "filters/filter_allpass.h"
#include "filters/filter_crossover.h"
#include "filters/filter_linkwitztransform.h"
#include "filters/filter_parametriceq.h"
#include "filters/filter_peakhighpass.h"
#include "filters/filter_raisedcosine.h"
#include "filters/filter_staticgain.h"
#include "support/TestSupport.h"
#include "support/Tolerance.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <numbers>

namespace bextor {
namespace {

constexpr double pi = std::numbers::pi;

// Magnitude in decibels; a zero response gives negative infinity through log10(0).
double Db(TComplex h) { return 20.0 * std::log10(std::abs(h)); }

template <class T>
std::unique_ptr<T> Make(int type) {
  auto filter = CreateFilter(type);
  return std::unique_ptr<T>(static_cast<T*>(filter.release()));
}

// Types are given as raw numbers 0..7 so the factory's numbering itself is pinned; only the two
// crossover rows carry four subtypes.
TEST(FilterFactory, EveryTypeWithItsParametersAndDefaults) {
  const struct {
    int type;
    std::vector<std::string> captions, units;
    std::vector<double> defaults;
    std::size_t sub_types;
  } cases[] = {
      {0, {"Order", "Cutoff", "Q"}, {"", "Hz", ""}, {2, 50, 0.707}, 4},
      {1, {"Order", "Cutoff", "Q"}, {"", "Hz", ""}, {2, 20, 0.707}, 4},
      {2, {"Order", "Delay time", "Q"}, {"", "s", ""}, {1, 0.001, 0.707}, 0},
      {3, {"f0", "Q0", "fp", "Qp"}, {"Hz", "", "Hz", ""}, {50, 0.707, 20, 0.707}, 0},
      {4, {"Center freq", "Q", "Gain"}, {"Hz", "", "dB"}, {30, 2.0, 6.0}, 0},
      {5, {"Peak mag", "Peak freq"}, {"dB", "Hz"}, {6.0, 20}, 0},
      {6, {"Gain"}, {"dB"}, {0}, 0},
      {7, {"Center freq", "Bandwidth", "Gain"}, {"Hz", "oct", "dB"}, {100, 0.3333333333333333, 6.0}, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.type);
    const auto filter = CreateFilter(c.type);
    EXPECT_EQ(filter->FFilterType, c.type);
    EXPECT_TRUE(filter->FEnabled);
    EXPECT_EQ(filter->FSubType, 0);
    EXPECT_EQ(filter->FSubTypeNames.size(), c.sub_types);
    ASSERT_EQ(filter->FParams.size(), c.captions.size());
    for (std::size_t i = 0; i < c.captions.size(); ++i) {
      EXPECT_EQ(filter->FParams[i].FName, c.captions[i]);
      EXPECT_EQ(filter->FParams[i].FUnit, c.units[i]);
      // FValue points at the filter's own field, so the default read here is the value Calculate
      // will use.
      EXPECT_EQ(*filter->FParams[i].FValue, c.defaults[i]);
    }
  }
  EXPECT_EQ(CreateFilter(0)->FSubTypeNames[3], "SOS, User specified fc and Q");
  EXPECT_EQ(FilterTypeNames[5], "Peaking 2nd order highpass");
  // -1 lies below the range, 8 just past the last type and 100 far out; each must throw
  // EBextorError with the fixed message, and FAIL marks a call that returned instead.
  for (int bad : {-1, 8, 100}) {
    try {
      CreateFilter(bad);
      FAIL() << bad;
    } catch (const EBextorError& error) {
      EXPECT_STREQ(error.what(), "Filter class not found!");
    }
  }
}

TEST(FilterTypes, ButterworthMatchesItsClosedFormForEveryOrder) {
  for (int type : {ftLowpass, ftHighpass}) {
    for (int n = 1; n <= 10; ++n) {
      auto filter = Make<TFilter_Crossover>(type);
      filter->FOrder = n;
      filter->FCutoff = 100.0;
      filter->Calculate();
      for (double f : {3.0, 50.0, 100.0, 170.0, 2000.0}) {
        // |H|² of an nth-order Butterworth is 1/(1 + r) for the lowpass and r/(1 + r) for the
        // highpass, with r = (f/fc)^(2n); std::norm gives |H|² directly. Example: n = 2, f = 50 Hz
        // gives r = 0.0625 and a lowpass |H|² of 1/1.0625 ≈ 0.941.
        const double r = std::pow(f / 100.0, 2.0 * n);
        const double expected = type == ftLowpass ? 1.0 / (1.0 + r) : r / (1.0 + r);
        EXPECT_NEAR_REL(std::norm(filter->GetResponse(f)), expected, 1e-9) << type << " n=" << n << " f=" << f;
      }
    }
  }
  auto third = Make<TFilter_Crossover>(ftLowpass);
  third->FOrder = 3;
  third->FCutoff = 100.0;
  third->Calculate();
  // At the cutoff |H|² = 1/2 for any order, that is -3.0103 dB.
  EXPECT_NEAR(Db(third->GetResponse(100.0)), -3.0103, 1e-4);
  // An octave far above the cutoff, a third-order slope falls 3 × 6.02 = 18.06 dB.
  EXPECT_NEAR(Db(third->GetResponse(10000.0)) - Db(third->GetResponse(20000.0)), 18.06, 0.01);
}

TEST(FilterTypes, TheOrderIsItsRoundedInteger) {
  for (int type : {ftLowpass, ftHighpass}) {
    auto whole = Make<TFilter_Crossover>(type), fraction = Make<TFilter_Crossover>(type);
    whole->FOrder = 3.0;
    fraction->FOrder = 3.4;
    whole->Calculate();
    fraction->Calculate();
    // 3.4 rounds to 3, so both filters must hold identical coefficients and give bit-equal
    // responses.
    for (double f : {10.0, 20.0, 80.0}) EXPECT_EQ(whole->GetResponse(f), fraction->GetResponse(f));
    fraction->FOrder = 2.5;  // ties to even
    fraction->Calculate();
    // DenOrder, the denominator degree, shows that 2.5 became 2 and not 3.
    EXPECT_EQ(fraction->FCoeffs.DenOrder, 2);
  }
  auto allpass = Make<TFilter_Allpass>(ftAllpass);
  allpass->FOrder = 1.4;
  allpass->Calculate();
  // The allpass rounds its order the same way: 1.4 gives a first-order denominator.
  EXPECT_EQ(allpass->FCoeffs.DenOrder, 1);
}

TEST(FilterTypes, LinkwitzRileyIsFourthOrderAndSumsFlat) {
  auto low = Make<TFilter_Crossover>(ftLowpass), high = Make<TFilter_Crossover>(ftHighpass);
  for (auto* filter : {low.get(), high.get()}) {
    filter->FSubType = caLinkwitzRiley;
    filter->FCutoff = 80.0;
    filter->Calculate();
    // Linkwitz-Riley sets the order to 4 whatever FOrder held, and its cutoff gain is 1/2, that is
    // -6.0206 dB.
    EXPECT_EQ(filter->FOrder, 4.0);
    EXPECT_NEAR(Db(filter->GetResponse(80.0)), -6.0206, 1e-4);
  }
  // The complex sum is checked, not the magnitudes, so this also pins the phase match of the two
  // outputs: their sum has unit magnitude at every frequency.
  for (double f : {10.0, 60.0, 80.0, 150.0, 1000.0})
    EXPECT_NEAR(std::abs(low->GetResponse(f) + high->GetResponse(f)), 1.0, 1e-12) << f;
}

TEST(FilterTypes, BesselHasFlatDelayAndUnityPassband) {
  // c1[n] is the dc group delay of the nth-order Bessel normalised to ωc = 1, and index 0 is
  // unused. Scaling to fc = 1 kHz divides by 2π·1000; for n = 2 that gives 1.7320508076/6283.19 ≈
  // 276 µs.
  const double c1[] = {0, 1.0, 1.7320508076, 2.4662120743, 3.2010858729, 3.9362834270};
  for (int n = 1; n <= 5; ++n) {
    auto low = Make<TFilter_Crossover>(ftLowpass), high = Make<TFilter_Crossover>(ftHighpass);
    for (auto* filter : {low.get(), high.get()}) {
      filter->FSubType = caBessel;
      filter->FOrder = n;
      filter->FCutoff = 1000.0;
      filter->Calculate();
    }
    const double dc_delay = c1[n] / (2.0 * pi * 1000.0);
    EXPECT_NEAR_REL(low->GetGroupDelay(2.0), dc_delay, 1e-4) << n;
    // The delay stays flat into the passband: at 50 Hz, a twentieth of the cutoff, it is within 1
    // % of the dc value.
    EXPECT_NEAR_REL(low->GetGroupDelay(50.0), dc_delay, 1e-2) << n;
    EXPECT_NEAR(std::abs(low->GetResponse(1.0)), 1.0, 1e-6);
    // At 1 MHz the highpass is three decades above its cutoff, so its magnitude has settled to 1
    // within 1 %.
    EXPECT_NEAR(std::abs(high->GetResponse(1e6)), 1.0, 1e-2) << n;  // (s/ωc)^n/B(s/ωc)
  }
}

TEST(FilterTypes, UserSecondOrderSection) {
  auto low = Make<TFilter_Crossover>(ftLowpass);
  low->FSubType = caUserSOS;
  low->FCutoff = 40.0;
  low->FQ = 2.0;
  low->Calculate();
  // A user second-order section has gain Q at its own frequency, here 2, and unity gain far below
  // it.
  EXPECT_NEAR(std::abs(low->GetResponse(40.0)), 2.0, 1e-12);
  EXPECT_NEAR(std::abs(low->GetResponse(0.01)), 1.0, 1e-6);
}

TEST(FilterTypes, RejectedParametersKeepThePreviousCoefficients) {
  auto filter = Make<TFilter_Crossover>(ftLowpass);
  const TComplex never = filter->GetResponse(30.0);
  EXPECT_EQ(never, TComplex(1.0, 0.0));  // nothing calculated yet: unity
  EXPECT_EQ(filter->GetGroupDelay(30.0), 0.0);
  filter->Calculate();
  const TComplex before = filter->GetResponse(30.0);
  // Applies the change and calculates; the 30 Hz response must still equal `before`. It then
  // restores the factory's lowpass defaults so the next case starts from an accepted set.
  const auto reject = [&](auto change) {
    change(*filter);
    filter->Calculate();
    EXPECT_EQ(filter->GetResponse(30.0), before);
    filter->FOrder = 2.0;
    filter->FCutoff = 50.0;
    filter->FQ = 0.707;
    filter->FSubType = caButterworth;
  };
  reject([](TFilter_Crossover& f) { f.FOrder = 11.0; });
  reject([](TFilter_Crossover& f) { f.FOrder = 0.4; });
  reject([](TFilter_Crossover& f) { f.FCutoff = 0.0; });
  reject([](TFilter_Crossover& f) { f.FSubType = caLinkwitzRiley; f.FCutoff = 1e100; });  // ωc⁴ overflows
  reject([](TFilter_Crossover& f) { f.FSubType = caBessel; f.FOrder = 11.0; });
  reject([](TFilter_Crossover& f) { f.FSubType = caUserSOS; f.FQ = 0.0; });

  // These filters are default-constructed and have never taken coefficients, so a rejected first
  // Calculate leaves them at unity.
  TFilter_Allpass allpass;
  allpass.FDelay = 0.0;
  allpass.Calculate();
  EXPECT_EQ(allpass.GetResponse(100.0), TComplex(1.0, 0.0));
  TFilter_ParametricEQ eq;
  eq.FQ = 0.0;
  eq.Calculate();
  EXPECT_EQ(eq.GetResponse(30.0), TComplex(1.0, 0.0));
  TFilter_PeakHighpass peak;
  peak.FPeakGain = 0.0;
  peak.Calculate();
  EXPECT_EQ(peak.GetResponse(30.0), TComplex(1.0, 0.0));
  TFilter_LinkwitzTransform transform;
  transform.FQp = 0.0;
  transform.Calculate();
  EXPECT_EQ(transform.GetResponse(30.0), TComplex(1.0, 0.0));
}

TEST(FilterTypes, EveryRejectionSaysWhy) {
  // Rejection texts contain numbers such as 0.4, so the separator is fixed to '.' for the expected
  // strings.
  test::TDecimalSeparatorScope separator('.');
  const auto crossover = [](auto change) {
    // Adapts a lambda on the crossover class to the TFilterBase signature the table stores.
    return [change](TFilterBase& f) { change(static_cast<TFilter_Crossover&>(f)); };
  };
  const struct {
    int type;
    std::function<void(TFilterBase&)> change;
    const char* reason;
  } cases[] = {
      {ftLowpass, crossover([](TFilter_Crossover& f) { f.FOrder = 1000.0; }), "order 1000 is outside 1..10"},
      {ftLowpass, crossover([](TFilter_Crossover& f) { f.FOrder = 0.4; }), "order 0.4 is outside 1..10"},
      {ftHighpass, crossover([](TFilter_Crossover& f) { f.FOrder = 0.0; }), "order must be greater than 0"},
      {ftHighpass, crossover([](TFilter_Crossover& f) { f.FSubType = caBessel; f.FOrder = 11.0; }),
       "order 11 is outside 1..10"},
      {ftHighpass, crossover([](TFilter_Crossover& f) { f.FCutoff = -5.0; }), "cutoff must be greater than 0"},
      {ftLowpass, crossover([](TFilter_Crossover& f) { f.FSubType = caUserSOS; f.FQ = 0.0; }), "Q must be greater than 0"},
      {ftLowpass, crossover([](TFilter_Crossover& f) { f.FSubType = caLinkwitzRiley; f.FCutoff = 1e100; }),
       "its coefficients are not finite"},
      {ftAllpass, [](TFilterBase& f) { static_cast<TFilter_Allpass&>(f).FDelay = 0.0; }, "delay time must be greater than 0"},
      {ftAllpass, [](TFilterBase& f) { static_cast<TFilter_Allpass&>(f).FQ = -1.0; }, "Q must be greater than 0"},
      {ftLinkwitzTransform, [](TFilterBase& f) { static_cast<TFilter_LinkwitzTransform&>(f).FQp = 0.0; },
       "Qp must be greater than 0"},
      {ftLinkwitzTransform, [](TFilterBase& f) { static_cast<TFilter_LinkwitzTransform&>(f).Ff0 = -50.0; },
       "f0 must be greater than 0"},
      {ftParametricEQ, [](TFilterBase& f) { static_cast<TFilter_ParametricEQ&>(f).FCenter = 0.0; },
       "center frequency must be greater than 0"},
      {ftPeakHighpass, [](TFilterBase& f) { static_cast<TFilter_PeakHighpass&>(f).FPeakGain = 0.0; },
       "peak gain must be greater than 0"},
      {ftStaticGain, [](TFilterBase& f) { static_cast<TFilter_StaticGain&>(f).FGain = 1e4; },
       "its coefficients are not finite"},
      {ftRaisedCosine, [](TFilterBase& f) { static_cast<TFilter_RaisedCosine&>(f).FGain = 1e4; },
       "its coefficients are not finite"},
  };
  for (const auto& c : cases) {
    auto filter = CreateFilter(c.type);
    // Each row first proves the default set is accepted, so the reason seen after the change comes
    // from that change alone.
    filter->Calculate();
    EXPECT_EQ(filter->Rejection(), "") << c.reason;
    c.change(*filter);
    filter->Calculate();
    EXPECT_EQ(filter->Rejection(), c.reason);
    // As read from a file: a filter whose first calculation is rejected passes the signal.
    auto fresh = CreateFilter(c.type);
    c.change(*fresh);
    fresh->Calculate();
    EXPECT_EQ(fresh->Rejection(), c.reason);
    // Rejected from the start, the fresh filter answers unity at every frequency asked.
    for (double f : {30.0, 100.0}) EXPECT_EQ(fresh->GetResponse(f), TComplex(1.0, 0.0)) << c.reason;
  }
  // A calculation that takes new coefficients forgets the earlier reason.
  auto low = Make<TFilter_Crossover>(ftLowpass);
  low->FOrder = 1000.0;
  low->Calculate();
  low->FOrder = 4.0;
  low->Calculate();
  EXPECT_EQ(low->Rejection(), "");
  // A denominator of zeros.
  struct TZeroFilter : TFilterBase {
    TZeroFilter() : TFilterBase(ftStaticGain) {}
    void Calculate() override { SetCoeffs(TRationalCoeffs()); }
  } zero;
  zero.Calculate();
  EXPECT_EQ(zero.Rejection(), "its denominator is zero");
}

TEST(FilterTypes, Allpass) {
  TFilter_Allpass first;
  first.FDelay = 0.002;
  first.Calculate();
  // The first-order allpass (1 − s·t/2)/(1 + s·t/2) reaches −90° where ω·t/2 = 1, i.e. f =
  // 1/(π·t); for t = 2 ms that is about 159.2 Hz.
  const double f90 = 1.0 / (pi * 0.002);
  EXPECT_NEAR(std::abs(first.GetResponse(f90)), 1.0, 1e-12);
  EXPECT_NEAR(std::arg(first.GetResponse(f90)) * 180.0 / pi, -90.0, 1e-9);
  // t/(1 + (ωt/2)²), checked to 1e-12 with the other closed forms in the group-delay tests.
  const double w = 2.0 * pi * 1.0;
  // The tolerance is 0.02 % of t.
  EXPECT_NEAR(first.GetGroupDelay(1.0), 0.002 / (1.0 + (w * 0.001) * (w * 0.001)), 2e-4 * 0.002);
  TFilter_Allpass second;
  second.FOrder = 2.0;
  second.FDelay = 0.002;
  second.FQ = 0.5;
  second.Calculate();
  EXPECT_NEAR(std::abs(second.GetResponse(333.0)), 1.0, 1e-12);
  // The second-order allpass has dc delay 2/(Q·ω0) with ω0 = 2/t, which is t/Q = 4 ms for Q = 0.5.
  EXPECT_NEAR(second.GetGroupDelay(1.0), 0.004, 2e-4 * 0.004);
  // At 5 MHz, far above ω0, the delay must still come out finite.
  EXPECT_TRUE(std::isfinite(second.GetGroupDelay(5e6)));
}

TEST(FilterTypes, LinkwitzTransformMovesTheResonance) {
  TFilter_LinkwitzTransform transform;
  transform.Calculate();
  // With the defaults f0 = 50 Hz and fp = 20 Hz, the transform's dc gain is (f0/fp)² = 6.25, and
  // its gain goes to 1 far above both.
  EXPECT_NEAR(std::abs(transform.GetResponse(1e-3)), (50.0 * 50.0) / (20.0 * 20.0), 1e-6);
  EXPECT_NEAR(std::abs(transform.GetResponse(1e6)), 1.0, 1e-6);
}

TEST(FilterTypes, ParametricBoostAndCutAreExactInverses) {
  TFilter_ParametricEQ boost, cut;
  // Only the sign of the gain differs, so a product of exactly 1 everywhere shows that the cut's
  // poles and zeros are the boost's swapped.
  cut.FGain = -6.0;
  boost.Calculate();
  cut.Calculate();
  EXPECT_NEAR(Db(boost.GetResponse(30.0)), 6.0, 1e-12);
  EXPECT_NEAR(Db(cut.GetResponse(30.0)), -6.0, 1e-12);
  for (double f : {1.0, 10.0, 30.0, 45.0, 1000.0}) {
    const TComplex product = boost.GetResponse(f) * cut.GetResponse(f);
    EXPECT_NEAR(std::abs(product - 1.0), 0.0, 1e-12) << f;
  }
}

TEST(FilterTypes, PeakingHighpassPeaksAtItsFrequency) {
  TFilter_PeakHighpass peak;
  peak.FPeakFreq = 40.0;
  peak.Calculate();
  const double top = Db(peak.GetResponse(40.0));
  // The peak sits exactly at FPeakFreq with FPeakGain as its level; 1 % to either side is lower.
  EXPECT_NEAR(top, 6.0, 1e-9);
  EXPECT_LT(Db(peak.GetResponse(39.6)), top);
  EXPECT_LT(Db(peak.GetResponse(40.4)), top);
}

TEST(FilterTypes, StaticGainAndRaisedCosine) {
  TFilter_StaticGain gain;
  gain.FGain = -3.0;
  gain.Calculate();
  EXPECT_NEAR(Db(gain.GetResponse(123.0)), -3.0, 1e-12);
  // A static gain is a real constant, so it adds no delay.
  EXPECT_EQ(gain.GetGroupDelay(123.0), 0.0);

  TFilter_RaisedCosine bump;
  bump.Calculate();
  // With fc = 100 Hz and 1/3 octave, the band runs from 100·2^(−1/3) ≈ 79.37 Hz to 100·2^(1/3) ≈
  // 125.99 Hz. So 79.3 and 126.1 fall just outside at exact unity, and 79.5 falls just inside.
  EXPECT_EQ(bump.GetResponse(79.3), TComplex(1.0, 0.0));
  EXPECT_EQ(bump.GetResponse(126.1), TComplex(1.0, 0.0));
  EXPECT_GT(std::abs(bump.GetResponse(79.5)), 1.0);
  EXPECT_NEAR(Db(bump.GetResponse(100.0)), 6.0, 1e-12);
  // The response is real, so it has zero phase and zero group delay.
  EXPECT_EQ(bump.GetResponse(100.0).imag(), 0.0);
  EXPECT_EQ(bump.GetGroupDelay(100.0), 0.0);
}

TEST(FilterTypes, Descriptions) {
  for (const char separator : {'.', ','}) {
    test::TDecimalSeparatorScope scope(separator);
    const auto local = [&](std::string text) {
      // Replaces each '#' in the expected text with the current separator, so one literal serves
      // both locales.
      for (std::size_t at = text.find('#'); at != std::string::npos; at = text.find('#')) text[at] = separator;
      return text;
    };
    EXPECT_EQ(CreateFilter(ftLowpass)->GetDescription(), local("Butterworth, n=2, fc=50#00 Hz"));
    auto sos = Make<TFilter_Crossover>(ftHighpass);
    sos->FSubType = caUserSOS;
    EXPECT_EQ(sos->GetDescription(), local("User SOS, n=2, fc=20#00 Hz, Q=0#707"));
    // An unknown subtype gives an empty name and drops Q from the description.
    sos->FSubType = 9;
    EXPECT_EQ(sos->GetDescription(), local(", n=2, fc=20#00 Hz"));
    EXPECT_EQ(CreateFilter(ftAllpass)->GetDescription(), local("n=1, t=0#001 s"));
    auto allpass = Make<TFilter_Allpass>(ftAllpass);
    allpass->FOrder = 2;
    // The allpass shows Q only at order 2, and with two decimals where the crossover shows three.
    EXPECT_EQ(allpass->GetDescription(), local("n=2, t=0#001 s, Q=0#71"));
    EXPECT_EQ(CreateFilter(ftLinkwitzTransform)->GetDescription(), local("f0=50#00 Q0=0#71 fp=20#00 Qp=0#71"));
    EXPECT_EQ(CreateFilter(ftParametricEQ)->GetDescription(), local("fc=30#00 Hz, Q=2#00, Gain=6#00 dB"));
    EXPECT_EQ(CreateFilter(ftPeakHighpass)->GetDescription(), local("Gpk=6#00 dB fpk=20#00 Hz"));
    EXPECT_EQ(CreateFilter(ftStaticGain)->GetDescription(), local("Gain=0#00 dB"));
    EXPECT_EQ(CreateFilter(ftRaisedCosine)->GetDescription(), local("fc=100#00 Hz, BW=0#33 oct, Gain=6#00 dB"));
  }
}

}  // namespace
}  // namespace bextor
