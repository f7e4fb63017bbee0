/*
 * Tests for the enclosure alignment tables: filling choice lists for closed, vented and bandpass
 * boxes, applying a chosen entry to size a TBox, and reporting what a driver or an applied
 * alignment lacks. Each Fill function writes the list and returns the index of the preselected
 * entry, and each Apply function takes an entry's text back, so the text links the two. Fill and
 * Apply read the driver's working values in Sim, which Working sets, while AlignmentDriverProblem
 * reads the values in Data.
 */
#include "enclosure/Alignments.h"

#include "drivers/Driver.h"
#include "enclosure/Box.h"
#include "settings/Settings.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace bextor {
namespace {

class Alignments : public ::testing::Test {
protected:
  // Sets the working values the alignment functions read, with Fs defaulting to 30 and Vas to 0.1.
  void Working(double Qts, double Vas = 0.1, double Fs = 30.0) {
    driver_.Sim.QtsT = Qts;
    driver_.Sim.VasT = Vas;
    driver_.Sim.FsT = Fs;
  }
  // Comes first because driver_ and box_ are both built from it.
  TEnvironment environment_;
  TDriverObject driver_{environment_};
  TBox box_{environment_};
  std::vector<std::string> list_;
};

// Qts 0.75 gets six closed targets starting at 0.800 with the first preselected. Qts 0.35 gets
// nine, with the 0.707 entry at index 2 preselected.
TEST_F(Alignments, ClosedListOffersTargetsAboveTheDriversQ) {
  Working(0.75);
  EXPECT_EQ(FillClosedAlignments(list_, driver_), 0);
  ASSERT_EQ(list_.size(), 6u);
  EXPECT_EQ(list_.front(), "0.800 Equal ripple response");
  Working(0.35);
  EXPECT_EQ(FillClosedAlignments(list_, driver_), 2);
  EXPECT_EQ(list_[2], "0.707 Max flat amplitude response");
  EXPECT_EQ(list_.size(), 9u);
}

// Qe combines Qts with Qar: 1/(1/0.35 + 1/100) ≈ 0.34878. For the 0.707 target, Vr =
// 0.1/((0.707/0.34878)² − 1) ≈ 0.1/3.109 ≈ 0.03215, and Fr is the working Fs.
TEST_F(Alignments, ClosedAlignmentSizesTheBox) {
  Working(0.35);
  box_.Qar = 100.0;
  ApplyClosedAlignment("0.707 Max flat amplitude response", driver_, box_);
  const double Qe = 1.0 / (1.0 / 0.35 + 1.0 / 100.0);
  EXPECT_NEAR(Qe, 0.34878, 1e-5);
  EXPECT_NEAR(box_.Vr, 0.03215, 1e-5);
  EXPECT_EQ(box_.Fr, 30.0);
  ApplyClosedAlignment("no such text", driver_, box_);  // falls back to 1.500
  EXPECT_NEAR(box_.Vr, 0.1 / ((1.5 / Qe) * (1.5 / Qe) - 1.0), 1e-12);
  // Qts 0.9 gives Qe ≈ 0.892, above the 0.500 target, so (0.5/Qe)² − 1 is negative and Vr keeps
  // its earlier value.
  Working(0.9);
  const double before = box_.Vr;
  ApplyClosedAlignment("0.500 Critically damped", driver_, box_);  // out of reach: unchanged
  EXPECT_EQ(box_.Vr, before);
}

// VentedAlignment turns a formula index, Qts and a Q into a volume ratio alpha and a tuning ratio
// h; the unknown index 7 gives alpha 1.
TEST_F(Alignments, VentedFormulasAndPreselection) {
  const struct {
    int formula;
    double alpha, h;
  } cases[] = {{0, 2.868, 1.318}, {2, 1.092, 0.970}, {3, 0.804, 0.714}, {4, 2.818, 1.104}, {1, 2.614, 1.0}};
  for (const auto& c : cases) {
    const TVentedAlignment a = VentedAlignment(c.formula, 0.3, 10.0);
    EXPECT_NEAR(a.alpha, c.alpha, 0.001) << c.formula;
    EXPECT_NEAR(a.h, c.h, 0.001) << c.formula;
  }
  EXPECT_EQ(VentedAlignment(7, 0.3, 10.0).alpha, 1.0);
  const struct {
    double Qts;
    int position;
  } preselect[] = {{0.1, 4}, {0.2, 1}, {0.35, 1}, {0.36, 0}, {0.4, 0}, {0.41, 2}};
  // The preselected index changes between 0.35 and 0.36 and again between 0.4 and 0.41, so these
  // pairs bracket the band edges.
  for (const auto& p : preselect) {
    Working(p.Qts);
    EXPECT_EQ(FillVentedAlignments(list_, driver_), p.position) << p.Qts;
  }
  EXPECT_EQ(list_[1], "BB4/SBB4 (Super-)boom-box");
  Working(0.3);
  box_.Qlr = 10.0;
  // EBS3 at Qts 0.3 gives alpha ≈ 1.092 and h ≈ 0.970, so Vr ≈ 0.1/1.092 ≈ 0.0916 and Fr ≈
  // 0.970·30 = 29.1.
  ApplyVentedAlignment("EBS3 extended bass shelf -3 dB", driver_, box_);
  EXPECT_NEAR(box_.Vr, 0.1 / 1.092, 1e-3);
  EXPECT_NEAR(box_.Fr, 0.970 * 30.0, 0.03);
}

// At Qts 0.3 all eight bandpass entries are offered. Applying the first sets Ff ≈ 2.395·30 ≈ 71.9,
// Vr ≈ 0.2111·Vas and Vf ≈ 0.1743·Vas.
TEST_F(Alignments, Bandpass) {
  Working(0.3);
  EXPECT_EQ(FillBandpassAlignments(list_, driver_), 0);
  EXPECT_EQ(list_.size(), 8u);
  box_.Qaf = box_.Qar = 100.0;
  ApplyBandpassAlignment(list_[0], driver_, box_);
  EXPECT_NEAR(box_.Ff, 2.395 * 30.0, 0.03);
  EXPECT_NEAR(box_.Vr, 0.2111 * 0.1, 1e-4);
  EXPECT_NEAR(box_.Vf, 0.1743 * 0.1, 1e-4);
  Working(0.8);  // offered only where b = 1/(2·S·10^(−G/40)) exceeds Qe ≈ 0.79
  FillBandpassAlignments(list_, driver_);
  EXPECT_EQ(list_, (std::vector<std::string>{"0.35 dB passband ripple, 0 dB passband gain",
                                             "1.25 dB passband ripple, 0 dB passband gain",
                                             "2.70 dB passband ripple, 0 dB passband gain",
                                             "1.25 dB passband ripple, -3 dB passband gain",
                                             "2.70 dB passband ripple, -3 dB passband gain"}));
}

// Zero, negative, NaN and infinite values all count as missing here. A missing Qts is made up only
// when both Qes and Qms are present, and with everything missing Fs is reported.
TEST_F(Alignments, WhatADriverLacksForAlignments) {
  constexpr double nan = std::numeric_limits<double>::quiet_NaN();
  const struct {
    double Fs, Qts, Qes, Qms, Vas;
    const char* problem;
  } cases[] = {
      {30.0, 0.35, 0.0, 0.0, 0.1, ""},
      {30.0, 0.0, 0.4, 4.0, 0.1, ""},  // Qes and Qms give the Q
      {0.0, 0.35, 0.0, 0.0, 0.1, "the driver has no Fs"},
      {nan, 0.35, 0.0, 0.0, 0.1, "the driver has no Fs"},
      {-30.0, 0.35, 0.0, 0.0, 0.1, "the driver has no Fs"},
      {30.0, 0.0, 0.0, 0.0, 0.1, "the driver has no Qts"},
      {30.0, 0.0, 0.4, 0.0, 0.1, "the driver has no Qts"},
      {30.0, INFINITY, 0.0, 0.0, 0.1, "the driver has no Qts"},
      {30.0, 0.35, 0.0, 0.0, 0.0, "the driver has no Vas"},
      {30.0, 0.35, 0.0, 0.0, -nan, "the driver has no Vas"},
      {0.0, 0.0, 0.0, 0.0, 0.0, "the driver has no Fs"},
  };
  for (const auto& c : cases) {
    // The same driver serves every case, so each field the check reads is rewritten each time.
    TDriverData& d = driver_.Data;
    d.Fs = c.Fs;
    d.Qts = c.Qts;
    d.Qes = c.Qes;
    d.Qms = c.Qms;
    d.Vas = c.Vas;
    EXPECT_EQ(AlignmentDriverProblem(driver_), c.problem) << c.Fs << " " << c.Qts << " " << c.Vas;
  }
}

// Each case applies the alignment for its box type to a fresh box; AlignmentResultProblem then
// gives a message naming the alignment and the unusable value, or an empty string.
TEST_F(Alignments, WhatAnAppliedAlignmentGave) {
  const struct {
    int box_type;
    double Qts, Vas;
    const char* alignment;
    const char* problem;
  } cases[] = {
      {btClosed, 0.35, 0.1, "0.707 Max flat amplitude response", ""},
      {btClosed, 0.9, 0.1, "0.500 Critically damped",
       "alignment '0.500 Critically damped' gives no usable rear volume"},  // out of reach
      {btVented, 0.3, 0.1, "QB3 Quasi-butterworth", ""},
      {btVented, 0.3, 0.0, "QB3 Quasi-butterworth", "alignment 'QB3 Quasi-butterworth' gives no usable rear volume"},
      {btVented, 0.0, 0.1, "EBS3 extended bass shelf -3 dB",  // ln 0: no finite ratio
       "alignment 'EBS3 extended bass shelf -3 dB' gives no usable rear volume"},
      {btBandpass4, 0.3, 0.1, "0.00 dB passband ripple, 0 dB passband gain", ""},
      {btBandpass4, 1.0, 0.1, "0.00 dB passband ripple, 0 dB passband gain",
       "alignment '0.00 dB passband ripple, 0 dB passband gain' gives no usable front volume"},
      {btPassiveRadiator, 0.3, 0.1, "any", ""},  // no alignments to check
  };
  for (const auto& c : cases) {
    Working(c.Qts, c.Vas);
    TBox box(environment_);
    box.BType = c.box_type;
    box.Qlr = 10.0;
    box.Qar = box.Qaf = 100.0;
    // A passive-radiator box gets no Apply call, so it is checked as built.
    if (c.box_type == btClosed) ApplyClosedAlignment(c.alignment, driver_, box);
    if (c.box_type == btVented) ApplyVentedAlignment(c.alignment, driver_, box);
    if (c.box_type == btBandpass4) ApplyBandpassAlignment(c.alignment, driver_, box);
    EXPECT_EQ(AlignmentResultProblem(c.alignment, box), c.problem) << c.alignment;
  }
  TBox box(environment_);
  box.BType = btBandpass4;
  box.Vf = box.Vr = 0.05;
  // A NaN front tuning is reported even though both volumes are usable.
  box.Ff = std::numeric_limits<double>::quiet_NaN();
  EXPECT_EQ(AlignmentResultProblem("x", box), "alignment 'x' gives no usable front tuning frequency");
}

}  // namespace
}  // namespace bextor
