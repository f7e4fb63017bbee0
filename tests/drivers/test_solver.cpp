/*
 * Tests for the driver parameter solver and for the consistency checks over a driver's data. Each
 * solver test fills a TDriverObject either through Enter, which also sets the parameter's state
 * letter, or by writing fields directly. It then calls CalculateUnknowns with an environment and
 * reads back values, letters and the returned pass count. The consistency tests call
 * CheckConsistency and then read ParErrors, FailedConsistencyGroups or FailedRelations from the
 * same driver. The last test checks that what the solver derives passes those checks.
 */
#include "drivers/ParameterSolver.h"

#include "common/Errors.h"
#include "drivers/ConsistencyCheck.h"
#include "drivers/DriverParameters.h"
#include "settings/Settings.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <numbers>
#include <string>
#include <utility>
#include <vector>

namespace bextor {
namespace {

class Solver : public ::testing::Test {
protected:
  // Enters a value as the user does: the value and the letter 'E'.
  void Enter(int pos, double value) {
    SetParameterValue(driver_.Data, DriverParameter(pos), value);
    // Only a positive value counts as entered; zero or a negative value marks the parameter 'N',
    // which is how Enter(ppDd, 0.0) later withdraws an entry.
    driver_.Data.ParState[static_cast<std::size_t>(pos)] = value > 0.0 ? 'E' : 'N';
  }
  double Value(int pos) const { return GetParameterValue(driver_.Data, DriverParameter(pos)); }
  char Letter(int pos) const { return driver_.Data.ParState[static_cast<std::size_t>(pos)]; }

  // Declared before driver_ because members are built in declaration order and driver_ takes
  // environment_ in its constructor.
  TEnvironment environment_;
  TDriverObject driver_{environment_};
};

// Six entered values need three passes. Qts is 1/(1/4 + 1/0.4) = 1/2.75 ≈ 0.363636 and EBP is
// 30/0.4 = 75. Every derived value must carry 'C', while parameters no relation reaches stay 0
// with 'N'.
TEST_F(Solver, TheWorkedExampleCompletesInThreePasses) {
  Enter(ppFs, 30.0);
  Enter(ppQes, 0.4);
  Enter(ppQms, 4.0);
  Enter(ppVas, 0.1);
  Enter(ppRe, 6.0);
  Enter(ppSd, 0.05);
  EXPECT_EQ(CalculateUnknowns(driver_, environment_), 3);
  const struct {
    int pos;
    double value, tolerance;
  } expected[] = {
      {ppQts, 0.363636, 1e-6},   {ppEBP, 75.0, 1e-12},        {ppCms, 2.81978e-4, 1e-9},
      {ppMms, 0.0998119, 1e-7},  {ppBL, 16.7992, 1e-4},       {ppRms, 4.70353, 1e-5},
      {ppno, 0.00656425, 1e-8},  {ppSPL, 90.3263, 1e-4},      {ppUSPL, 91.5805, 1e-4},
      {ppDd, 0.252313, 1e-6},    {ppRme, 47.0353, 1e-4},      {ppgamma, 168.308, 1e-3},
      {ppMpow, 6.85823, 1e-5},   {ppZnom, 8.0, 0.0},  // 0.75·6 = 4.5 rounds to 4
  };
  for (const auto& e : expected) {
    SCOPED_TRACE(DriverParameter(e.pos).Name);
    EXPECT_NEAR(Value(e.pos), e.value, e.tolerance);
    EXPECT_EQ(Letter(e.pos), 'C');
  }
  for (int pos : {ppPe, ppXmax, ppVd, ppSPLmax, ppSPLmaxLF, ppGloss, ppMcost, ppDVol, ppMagnet, ppDepth}) {
    EXPECT_EQ(Value(pos), 0.0) << DriverParameter(pos).Name;
    EXPECT_EQ(Letter(pos), 'N') << DriverParameter(pos).Name;
  }
  // An entered value keeps its 'E' after the run.
  EXPECT_EQ(Letter(ppFs), 'E');
  // Everything the solver derived from a consistent set passes the checks.
  EXPECT_TRUE(CheckConsistency(driver_));
  // Every relative error CheckConsistency leaves in ParErrors stays below 1e-13, so the derived
  // set agrees with itself to rounding.
  for (double error : driver_.Data.ParErrors) EXPECT_LT(std::abs(error), 1e-13);
}

// Calculated values are recomputed on each run. Sd first follows Dd = 0.2 as π·0.2²/4 = π·0.01,
// then falls to 0 once Dd is withdrawn, still marked 'C'.
TEST_F(Solver, CalculatedValuesFollowTheEnteredOnes) {
  Enter(ppDd, 0.2);
  CalculateUnknowns(driver_, environment_);
  EXPECT_NEAR(Value(ppSd), std::numbers::pi * 0.01, 1e-15);
  EXPECT_EQ(Letter(ppSd), 'C');
  Enter(ppDd, 0.0);
  CalculateUnknowns(driver_, environment_);
  EXPECT_EQ(Value(ppSd), 0.0);
  EXPECT_EQ(Letter(ppSd), 'C');  // a calculated value that no relation can give shows as 0

  // Relation 16 and its kin mark their results as calculated too, so they follow changes.
  TDriverObject other{environment_};
  other.Data.Fs = 30.0;
  other.Data.Mms = 0.05;
  other.Data.Rme = 20.0;
  CalculateUnknowns(other, environment_);
  EXPECT_EQ(other.Data.ParState[ppQes], 'C');
  // Qes must be rederived from the new Rme: 2π·30·0.05/40 ≈ 0.2356.
  other.Data.Rme = 40.0;
  CalculateUnknowns(other, environment_);
  EXPECT_NEAR(other.Data.Qes, 2.0 * std::numbers::pi * 30.0 * 0.05 / 40.0, 1e-15);
}

// Coil height follows gap height and Xmax in two ways. It is 0.006 + 2·0.004 = 0.014 for the
// entered driver and 0.012 − 2·0.004 = 0.004 for the driver whose fields are set directly.
TEST_F(Solver, CoilAndGap) {
  Enter(ppHg, 0.006);
  Enter(ppXmax, 0.004);
  CalculateUnknowns(driver_, environment_);
  EXPECT_NEAR(Value(ppHc), 0.014, 1e-15);
  TDriverObject under{environment_};
  under.Data.Hg = 0.012;
  under.Data.Xmax = 0.004;
  CalculateUnknowns(under, environment_);
  EXPECT_NEAR(under.Data.Hc, 0.004, 1e-15);
}

// Re = 0.5 gives no nominal impedance, so Znom is 0 yet marked 'C', and the other relations still
// produce SPL and USPL.
TEST_F(Solver, SmallResistanceGivesNominalZeroAndTheOtherValuesStillCome) {
  Enter(ppRe, 0.5);
  Enter(ppFs, 30.0);
  Enter(ppQes, 0.4);
  Enter(ppVas, 0.1);
  CalculateUnknowns(driver_, environment_);
  EXPECT_EQ(Value(ppZnom), 0.0);
  EXPECT_EQ(Letter(ppZnom), 'C');
  EXPECT_NEAR(Value(ppSPL), 90.33, 0.005);
  EXPECT_NEAR(Value(ppUSPL), 102.37, 0.005);
}

// A fresh driver per case keeps one case's results from feeding the next.
TEST_F(Solver, NominalImpedanceRoundsTiesToEven) {
  const struct {
    double Re, Znom;
  } cases[] = {{3.2, 4.0}, {5.6, 8.0}, {6.4, 10.0}, {6.0, 8.0}, {2.0, 4.0}, {0.6, 0.0}};
  for (const auto& c : cases) {
    TDriverObject driver{environment_};
    driver.Data.Re = c.Re;
    CalculateUnknowns(driver, environment_);
    EXPECT_EQ(driver.Data.Znom, c.Znom) << c.Re;
  }
}

// Each setup drives one relation to an exactly zero result, and the run must still stop in fewer
// than ten passes.
TEST_F(Solver, ExactZeroResultsEndThePasses) {
  const auto finishes = [&](auto setup) {
    TDriverObject driver{environment_};
    setup(driver.Data);
    const int passes = CalculateUnknowns(driver, environment_);
    EXPECT_LT(passes, 10);
  };
  finishes([](TDriverData& d) { d.Hg = d.Hc = 0.01; });                         // relation 40
  finishes([](TDriverData& d) { d.Rme = d.Mcost = 30.0; d.Hc = 0.01; d.Hg = 0.02; });  // relation 42
  finishes([](TDriverData& d) { d.Hc = 0.008; d.Xmax = 0.004; });              // relation 45
  finishes([](TDriverData& d) { d.Pe = 1.0; d.SPLmax = 3.0; d.SPL = 0.0; d.no = 0.0; d.SPLmaxLF = 0.0; });
}

// With Qts equal to Qms, no finite Qes satisfies 1/Qts = 1/Qms + 1/Qes. The solver throws
// EMathError naming Qes and leaves Qes at 0.
TEST_F(Solver, ArithmeticFaultsStopTheRunNamingTheParameter) {
  Enter(ppQts, 0.5);
  Enter(ppQms, 0.5);
  Enter(ppFs, 30.0);
  try {
    CalculateUnknowns(driver_, environment_);
    FAIL();
  } catch (const EMathError& error) {
    EXPECT_NE(std::string(error.what()).find("Qes"), std::string::npos) << error.what();
  }
  EXPECT_EQ(Value(ppQes), 0.0);

  TDriverObject body{environment_};
  body.Data.Dd = 0.2;
  body.Data.Depth = 0.1;
  body.Data.MagDepth = 0.05;
  body.Data.Vcd = 0.05;
  body.Data.DVol = 1e-6;  // too small for that body: a negative square
  EXPECT_THROW(CalculateUnknowns(body, environment_), EMathError);
}

TEST_F(Solver, AirIsFilledFromTheEnvironmentWhenMissing) {
  driver_.Data.roo = driver_.Data.c = 0.0;
  // Changed after driver_ was built; it still counts because CalculateUnknowns is handed
  // environment_ on each call.
  environment_.Temperature = 310.0;
  CalculateUnknowns(driver_, environment_);
  EXPECT_GT(driver_.Data.roo, 1.1);
  EXPECT_LT(driver_.Data.roo, 1.16);
  EXPECT_EQ(Letter(ppRoo), 'C');
  EXPECT_GT(driver_.Data.c, 350.0);
}

// 0.38 disagrees with 1/(1/4 + 1/0.4) = 1/2.75, so ParErrors[4] holds the fraction (0.38 −
// 1/2.75)/0.38, not a percent. With Hc = Hg and Xmax = 0.004, slot 18 is off by exactly 1.0.
TEST(Consistency, ExamplesAndLabels) {
  TEnvironment environment;
  TDriverObject driver{environment};
  EXPECT_TRUE(CheckConsistency(driver));  // nothing known: nothing fails
  driver.Data.Qts = 0.38;
  driver.Data.Qms = 4.0;
  driver.Data.Qes = 0.4;
  EXPECT_FALSE(CheckConsistency(driver));
  EXPECT_EQ(FailedConsistencyGroups(driver), std::vector<std::string>{"Qts, Qms, Qes"});
  EXPECT_NEAR(driver.Data.ParErrors[4], (0.38 - 1.0 / 2.75) / 0.38, 1e-15);

  TDriverObject coil{environment};
  coil.Data.Hc = coil.Data.Hg = 0.01;
  coil.Data.Xmax = 0.004;
  EXPECT_FALSE(CheckConsistency(coil));
  EXPECT_DOUBLE_EQ(coil.Data.ParErrors[18], 1.0);
  EXPECT_EQ(FailedConsistencyGroups(coil), std::vector<std::string>{"Xmax, Hc, Hg"});

  TDriverObject efficiency{environment};  // no SPL: no relation with SPL is evaluated
  efficiency.Data.no = 0.01;
  efficiency.Data.Pe = 100.0;
  efficiency.Data.SPLmax = 100.0;
  EXPECT_TRUE(CheckConsistency(efficiency));
  EXPECT_EQ(ConsistencyLabels[21], "SPLmaxLF, rho, Vd");
}

// How far off each failed relation is: relative to the parameter the relation checks, which
// is not always the first of its label.
TEST(Consistency, FailedRelationsSayHowFarOffTheCheckedParameterIs) {
  // The Qts that exactly fits Qms = 4 and Qes = 0.4.
  const double qts = 1.0 / (1.0 / 4.0 + 1.0 / 0.4);
  const struct {
    const char* name;
    std::function<void(TDriverData&)> enter;
    std::vector<std::pair<std::string, double>> expected;
  } cases[] = {
      {"consistent Q values", [&](TDriverData& d) { d.Qts = qts; d.Qms = 4.0; d.Qes = 0.4; }, {}},
      {"Qts typed as 0.38", [](TDriverData& d) { d.Qts = 0.38; d.Qms = 4.0; d.Qes = 0.4; },
       {{"Qts, Qms, Qes", (0.38 - qts) / 0.38 * 100.0}}},
      {"Mms twice what Fs and Cms give: half of it is off", [](TDriverData& d) {
         // Mms is twice 1/((2π·50)²·1e-3); measured against Mms, the expected half is off by (2 −
         // 1)/2 = 50 %.
         d.Fs = 50.0;
         d.Cms = 1e-3;
         d.Mms = 2.0 / (std::pow(2.0 * std::numbers::pi * 50.0, 2) * 1e-3);
       },
       {{"fs, Mms, Cms", 50.0}}},
      {"two failures in relation order", [](TDriverData& d) {
         // Sd = 0.02 against π·0.1²/4 ≈ 0.00785 is off by about 60.7 %, and it is listed before
         // the coil relation.
         d.Hc = d.Hg = 0.01;
         d.Xmax = 0.004;
         d.Sd = 0.02;
         d.Dd = 0.1;
       },
       {{"Sd, Dd", (0.02 - std::numbers::pi * 0.01 / 4.0) / 0.02 * 100.0}, {"Xmax, Hc, Hg", 100.0}}},
      {"beyond the arithmetic: failed, not finite", [](TDriverData& d) { d.EBP = 1.0; d.Fs = 1e308; d.Qes = 1e-308; },
       {{"EBP, fs, Qes", std::numeric_limits<double>::infinity()}}},
  };
  TEnvironment environment;
  // In the last case the fs and Qes values push the relation past double range, so the relation
  // fails with a non-finite ErrorPercent; such values are compared by finiteness, not nearness.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TDriverObject driver{environment};
    c.enter(driver.Data);
    // A case passes the check exactly when it expects no failed relations.
    EXPECT_EQ(CheckConsistency(driver), c.expected.empty());
    const std::vector<TFailedRelation> failed = FailedRelations(driver);
    ASSERT_EQ(failed.size(), c.expected.size());
    std::vector<std::string> labels;
    for (std::size_t i = 0; i < failed.size(); ++i) {
      EXPECT_EQ(failed[i].Label, c.expected[i].first);
      if (std::isfinite(c.expected[i].second)) EXPECT_NEAR(failed[i].ErrorPercent, c.expected[i].second, 1e-9);
      else EXPECT_FALSE(std::isfinite(failed[i].ErrorPercent));
      labels.push_back(failed[i].Label);
    }
    // FailedConsistencyGroups must give the same labels, in the same order, as FailedRelations.
    EXPECT_EQ(FailedConsistencyGroups(driver), labels);
  }
}

// Eight entered values let the solver reach Vd and the coil height, and the whole result must pass
// its own checks with no failed relation.
TEST(Consistency, SolverResultsPassTheirOwnChecks) {
  TEnvironment environment;
  TDriverObject driver{environment};
  driver.Data.SPLmaxLF = 105.0;
  driver.Data.Fs = 25.0;
  driver.Data.Mms = 0.12;
  driver.Data.BL = 15.0;
  driver.Data.Re = 3.6;
  driver.Data.Sd = 0.08;
  driver.Data.Hg = 0.008;
  driver.Data.Pe = 300.0;
  CalculateUnknowns(driver, environment);
  EXPECT_GT(driver.Data.Vd, 0.0);  // from relation 37, then Xmax from Vd and Hc from Xmax
  EXPECT_GT(driver.Data.Hc, 0.0);
  EXPECT_TRUE(CheckConsistency(driver)) << testing::PrintToString(FailedConsistencyGroups(driver));
  EXPECT_TRUE(FailedRelations(driver).empty());
}

}  // namespace
}  // namespace bextor
