/*
 * Checks the logic behind the new-project wizard, without its window. It covers the
 * efficiency-bandwidth product (Fs / Qes, e.g. 40 / 0.5 = 80), the box type it suggests, its gauge
 * colours and label, and which alignments each box type and driver may offer. The FinishNewProject
 * tests build a project through a manager and check its values, the fixed fallbacks when no
 * alignment fits, and what happens when showing a message fails. Drivers come either from
 * WizardDriverWith with only Fs, Qts and Vas, or from the fixture's consistent driver. Both are
 * prepared the way the wizard prepares them.
 */
#include "project/NewProject.h"

#include "project/Project.h"
#include "common/MessageSink.h"
#include "enclosure/Alignments.h"
#include "settings/Settings.h"
#include "support/DriverFixtures.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <stdexcept>

namespace bextor {
namespace {

TEST(NewProject, EfficiencyBandwidthProductSuggestsTheBox) {
  TDriverObject driver{TEnvironment()};
  driver.Data.Fs = 40.0;
  driver.Data.Qes = 0.5;
  // 40 / 0.5 = 80, which suggests a vented box. With Qes 1 the product is 40, which suggests a
  // closed box.
  EXPECT_DOUBLE_EQ(ComputeEBP(driver), 80.0);
  EXPECT_EQ(SuggestBoxType(ComputeEBP(driver)), btVented);
  driver.Data.Qes = 1.0;
  EXPECT_EQ(SuggestBoxType(ComputeEBP(driver)), btClosed);
  EXPECT_EQ(SuggestBoxType(55.0), btVented);
  driver.Data.Qes = 0.0;
  // Qes comes from 1/Qts - 1/Qms = 2.5 - 0.25 = 2.25, so EBP = 40 × 2.25 = 90.
  driver.Data.Qts = 0.4;  // Qms missing: 4
  EXPECT_NEAR(ComputeEBP(driver), 40.0 * (1.0 / 0.4 - 0.25), 1e-12);
  // With no usable Q, or with 1/Qts - 1/Qms = 0 as at Qts 4, the product is 0.
  driver.Data.Qts = 0.0;  // no usable Q
  EXPECT_EQ(ComputeEBP(driver), 0.0);
  driver.Data.Qts = 4.0;  // 1/Qts = 1/Qm
  EXPECT_EQ(ComputeEBP(driver), 0.0);
  // Without Fs the product is 0 as well.
  driver.Data.Fs = 0.0;
  EXPECT_EQ(ComputeEBP(driver), 0.0);
}

TEST(NewProject, EbpGaugeRowsFillTheBarFromTheBottom) {
  // Rows come top first. Uncoloured rows are 0, black.
  constexpr std::uint32_t black = 0;
  const struct {
    double ebp;
    int height;
    int coloured;  // rows of the bar, counted from the bottom
  } cases[] = {
      {80.0, 55, 41},   // up to 40 rows above the bottom: 80/110 of 55
      {80.0, 110, 81},
      {55.0, 110, 56},
      {110.0, 50, 50},  // full
      {500.0, 50, 50},  // above 110: still full
      {0.5, 110, 1},    // the bottom row alone
  };
  for (const auto& c : cases) {
    // The returned vector holds one colour per row of the bar, so its length must be exactly the
    // height.
    const std::vector<std::uint32_t> rows = EbpGaugeRows(c.ebp, c.height);
    ASSERT_EQ(rows.size(), static_cast<std::size_t>(c.height)) << c.ebp;
    // Rows from this index down to the last are coloured.
    const auto first_coloured = static_cast<std::size_t>(c.height - c.coloured);
    for (std::size_t row = 0; row < first_coloured; ++row) EXPECT_EQ(rows[row], black) << c.ebp << " row " << row;
    EXPECT_EQ(rows.back(), 0x0000AFu) << c.ebp;  // blue 175, no green at the bottom
    for (std::size_t row = first_coloured; row < rows.size(); ++row) {
      const auto above_bottom = static_cast<double>(rows.size() - 1 - row);
      // Blue stays 0xAF. Green is the row's height above the bottom, k × 255 / height rounded to
      // nearest, in the second byte.
      EXPECT_EQ(rows[row], 0x0000AFu | static_cast<std::uint32_t>(std::nearbyint(above_bottom * 255.0 / c.height)) << 8)
          << c.ebp << " row " << row;
    }
  }
  // The bar's top at 80 in 55 rows: green 40·255/55 = 185.45 → 185; a full gauge's top row
  // 49·255/50 = 249.9 → 250; halves round to the even neighbour (3·255/10 = 76.5 → 76).
  EXPECT_EQ(EbpGaugeRows(80.0, 55)[14], 0x00B9AFu);
  EXPECT_EQ(EbpGaugeRows(500.0, 50).front(), 0x00FAAFu);
  EXPECT_EQ(EbpGaugeRows(110.0, 10)[6], 0x004CAFu);
  // No positive, finite EBP, or a height of 0, gives no rows at all.
  for (double none : {0.0, -5.0, std::numeric_limits<double>::quiet_NaN(), std::numeric_limits<double>::infinity()})
    EXPECT_TRUE(EbpGaugeRows(none, 55).empty()) << none;
  EXPECT_TRUE(EbpGaugeRows(80.0, 0).empty());
}

TEST(NewProject, EbpLabel) {
  // One decimal: 79.96 rounds to 80.0. Zero, negative and NaN read "N/A".
  EXPECT_EQ(EbpLabelText(80.0), "EBP = 80.0");
  EXPECT_EQ(EbpLabelText(79.96), "EBP = 80.0");
  EXPECT_EQ(EbpLabelText(0.0), "EBP = N/A");
  EXPECT_EQ(EbpLabelText(-1.0), "EBP = N/A");
  EXPECT_EQ(EbpLabelText(std::numeric_limits<double>::quiet_NaN()), "EBP = N/A");
  test::TDecimalSeparatorScope comma(',');
  // Under a comma locale the decimal separator follows it.
  EXPECT_EQ(EbpLabelText(123.45), "EBP = 123,5");
}

// A driver with only the three values the alignments start from, prepared as the wizard does.
TDriverObject WizardDriverWith(double Fs, double Qts, double Vas) {
  TDriverObject driver{TEnvironment()};
  driver.Data.Fs = Fs;
  driver.Data.Qts = Qts;
  driver.Data.Vas = Vas;
  // Prepared with a default environment, like the wizard's driver.
  PrepareWizardDriver(driver, TEnvironment());
  return driver;
}

TEST(NewProject, AlignmentsOfferedOnlyWhereEveryValueIsUsable) {
  const std::string lacks = "This driver lacks Fs, Qts or Vas";
  const std::string none = kNoAlignment;
  const struct {
    int box_type;
    double Fs, Qts, Vas;
    // The case's expected list: with one entry it is the whole list, with more only its first and
    // last are compared.
    std::vector<std::string> entries;  // one entry: the list; more: its first and last
    std::size_t count;
    int preselected;
    std::string reason;
  } cases[] = {
      {btClosed, 30.0, 0.35, 0.1, {"0.500 Critically damped", "1.500 Equal ripple response"}, 9, 2, ""},
      {btClosed, 30.0, 1.45, 0.1, {"1.500 Equal ripple response"}, 1, 0, ""},
      {btClosed, 30.0, 1.62, 0.1, {none}, 1, 0, "No closed-box alignment suits Qts = 1.62"},
      {btBandpass4, 30.0, 1.4, 0.1, {none}, 1, 0, "No 4th-order bandpass alignment suits Qts = 1.40"},
      {btVented, 30.0, 0.3, 0.1, {"QB3 Quasi-butterworth", "EBS6 extended bass shelf -6 dB"}, 5, 1, ""},
      // Qts 5: the proposed C4 tunes to 0 Hz, so it goes and the first entry is preselected.
      {btVented, 30.0, 5.0, 0.1, {"QB3 Quasi-butterworth", "EBS6 extended bass shelf -6 dB"}, 4, 0, ""},
      {btVented, 30.0, 5.0, 1e6, {"QB3 Quasi-butterworth", "EBS6 extended bass shelf -6 dB"}, 4, 0, ""},
      {btVented, 0.0, 0.3, 0.1, {none}, 1, 0, lacks},
      {btClosed, 30.0, 0.0, 0.1, {none}, 1, 0, lacks},
      {btBandpass4, 30.0, 0.3, 0.0, {none}, 1, 0, lacks},
      {btClosed, 0.0, 0.0, 0.0, {none}, 1, 0, lacks},
      {btBandpass6, 30.0, 0.3, 0.1, {none}, 1, 0, "Current version of Bextor can't calculate alignments for chosen box-type"},
      {btPassiveRadiator, 30.0, 0.3, 0.1, {none}, 1, 0, "Current version of Bextor can't calculate alignments for chosen box-type"},
      {btABC, 0.0, 0.0, 0.0, {none}, 1, 0, "Current version of Bextor can't calculate alignments for chosen box-type"},
  };
  // The closed-box cases show the entries depend on Qts: at 0.35 nine closed-box choices are
  // offered, at 1.45 one, at 1.62 none.
  for (const auto& c : cases) {
    const TDriverObject driver = WizardDriverWith(c.Fs, c.Qts, c.Vas);
    const TAlignmentChoices choices = AlignmentChoices(c.box_type, driver);
    const std::string where = std::to_string(c.box_type) + " Qts " + std::to_string(c.Qts) + " Vas " + std::to_string(c.Vas);
    ASSERT_EQ(choices.Entries.size(), c.count) << where;
    EXPECT_EQ(choices.Entries.front(), c.entries.front()) << where;
    EXPECT_EQ(choices.Entries.back(), c.entries.back()) << where;
    EXPECT_EQ(choices.Preselected, c.preselected) << where;
    EXPECT_EQ(choices.Reason, c.reason) << where;
    // Every entry offered must give a box the result check accepts.
    for (const std::string& entry : choices.Entries) {
      if (entry == none) continue;
      const TBox box = AlignedBox(c.box_type, entry, driver);
      EXPECT_EQ(AlignmentResultProblem(entry, box), "") << where;
    }
    std::vector<std::string> list;
    // FillAlignments fills the same list and returns the index to preselect.
    EXPECT_EQ(FillAlignments(c.box_type, driver, list), c.preselected) << where;
    EXPECT_EQ(list, choices.Entries) << where;
  }
}

TEST(NewProject, NoAlignmentReasonWritesTheQtsWithTheLocalesSeparator) {
  test::TDecimalSeparatorScope comma(',');
  // The reason writes Qts with two decimals and the locale's separator.
  EXPECT_EQ(AlignmentChoices(btClosed, WizardDriverWith(30.0, 1.62, 0.1)).Reason,
            "No closed-box alignment suits Qts = 1,62");
}

class FinishNewProjectTest : public ::testing::Test {
protected:
  TDriverObject WizardDriver() {
    // The fixture's consistent driver, prepared with the settings' environment rather than a
    // default one.
    TDriverObject driver = test::ConsistentDriver();
    PrepareWizardDriver(driver, settings_.Environment);
    return driver;
  }
  test::TTempFolder folder_;
  TSettings settings_{folder_.Path(), folder_.Path()};
  TProjectManager manager_{settings_};
  // A fixed clock makes the project's creation date exactly 46000.5.
  test::TFixedNowScope now_{46000.5};
};

TEST_F(FinishNewProjectTest, AVentedDesignFromItsAlignment) {
  const TDriverObject driver = WizardDriver();
  EXPECT_NEAR(driver.Sim.FsT, 30.0, 1e-9);
  TNewProjectChoices choices;
  choices.BoxType = btVented;
  // The driver count arrives as text, as typed in the wizard. "2" gives Nd 2.
  choices.DriverCount = "2";
  choices.Name = "Sub 1";
  choices.Description = "two\r\nlines";
  choices.Creator = "Ada";
  std::vector<std::string> list;
  EXPECT_EQ(FillAlignments(btVented, driver, list), 0);  // QtsT ≈ 0.37 with the 0.1 Ω: QB3
  // A different alignment from the preselected QB3 is chosen, as a user could.
  choices.Alignment = "BB4/SBB4 (Super-)boom-box";
  TProject* project = FinishNewProject(manager_, driver, choices);
  EXPECT_EQ(manager_.ActiveProject(), project);
  EXPECT_TRUE(project->Modified());
  EXPECT_EQ(project->GetName(), "Sub 1");
  EXPECT_EQ(project->ProjectInfo.Creator, "Ada");
  EXPECT_EQ(project->ProjectInfo.CreateDate, 46000.5);
  // The colour set for a new vented project.
  EXPECT_EQ(project->Color, 0x14AF14);
  const TBox& box = project->Box;
  EXPECT_EQ(box.Nd, 2);
  EXPECT_EQ(project->Signal.P, 1.0);
  EXPECT_EQ(project->Signal.Rg, 0.1);
  EXPECT_EQ(box.d, 1.0);
  EXPECT_EQ(box.alfaVC, 0.0039);
  EXPECT_EQ(box.Qlr, 10.0);
  EXPECT_EQ(box.Qpr, 100.0);
  EXPECT_EQ(box.Qiclfr, 100.0);
  EXPECT_EQ(box.T, settings_.Environment.Temperature);
  // The alignment sizes the box for both drivers together.
  const TVentedAlignment alignment = VentedAlignment(1, project->Driver.Sim.QtsT, 10.0);
  // The two drivers' Vas together is 0.2, and the rear volume is that divided by the alignment's
  // alpha.
  EXPECT_NEAR(project->Driver.Sim.VasT, 0.2, 1e-12);
  EXPECT_NEAR(box.Vr, 0.2 / alignment.alpha, 1e-12);
  EXPECT_NEAR(box.Fr, 30.0, 1e-9);
}

TEST_F(FinishNewProjectTest, TypesWithoutAlignmentsTakeFixedValues) {
  const TDriverObject driver = WizardDriver();
  std::vector<std::string> list;
  // A type without alignments offers only "<None available>", preselected at index 0.
  EXPECT_EQ(FillAlignments(btABC, driver, list), 0);
  EXPECT_EQ(list, std::vector<std::string>{"<None available>"});
  TNewProjectChoices choices;
  choices.BoxType = btABC;
  choices.Alignment = list[0];
  const TProject* abc = FinishNewProject(manager_, driver, choices);
  EXPECT_EQ(abc->Box.Vf, 0.02);
  EXPECT_EQ(abc->Box.Vr, 0.03);
  EXPECT_EQ(abc->Box.Ff, 25.0);
  EXPECT_EQ(abc->Box.Fr, 35.0);
  EXPECT_EQ(abc->Box.IntraVent.len, 0.05);
  EXPECT_EQ(abc->Color, 0x00CF00);
  // The same choices are reused and only the box type changes. The passive radiator takes its Vas
  // from the choices.
  choices.BoxType = btPassiveRadiator;
  choices.PassiveRadiator.Vas = 0.03;
  choices.Isobarik = true;
  const TProject* pr = FinishNewProject(manager_, driver, choices);
  EXPECT_EQ(pr->Box.Vr, 0.05);
  EXPECT_EQ(pr->Box.Npr, 1);
  EXPECT_EQ(pr->Box.PassiveRadiator.Vas, 0.03);
  EXPECT_TRUE(pr->Box.Isobarik);
  EXPECT_EQ(pr->Color, 0x00CFCF);
  choices.RadiatorCount = 3;
  EXPECT_EQ(FinishNewProject(manager_, driver, choices)->Box.Npr, 3);
  choices.RadiatorCount = 0;  // a box without radiators could not be simulated
  EXPECT_EQ(FinishNewProject(manager_, driver, choices)->Box.Npr, 1);
}

TEST_F(FinishNewProjectTest, WithoutAUsableAlignmentTheBoxStartsFromFixedValues) {
  constexpr double nan = std::numeric_limits<double>::quiet_NaN();
  const struct {
    int box_type;
    double Fs, Qts, Vas;
    const char* alignment;
    double Vf, Vr, Ff, Fr;
  } cases[] = {
      {btClosed, 30.0, 1.62, 0.1, kNoAlignment, 0.0, 0.05, 0.0, 30.0},
      {btClosed, 30.0, 0.35, 0.1, "no such alignment", 0.0, 0.05, 0.0, 30.0},
      {btClosed, nan, 0.35, 0.1, kNoAlignment, 0.0, 0.05, 0.0, 35.0},
      {btClosed, 30.0, 0.35, 0.1, "", 0.0, 0.05, 0.0, 30.0},
      {btVented, 0.0, 0.0, 0.0, kNoAlignment, 0.0, 0.05, 0.0, 35.0},
      {btVented, -30.0, 0.3, 0.1, "QB3 Quasi-butterworth", 0.0, 0.05, 0.0, 35.0},
      {btVented, 30.0, 5.0, 0.1, "C4/SC4 (Sub-)Chebyshev", 0.0, 0.05, 0.0, 30.0},  // tunes to 0 Hz
      {btVented, 30.0, 0.3, 0.0, "QB3 Quasi-butterworth", 0.0, 0.05, 0.0, 30.0},
      {btBandpass4, 30.0, 1.4, 0.1, kNoAlignment, 0.02, 0.03, 25.0, 0.0},
      {btBandpass4, 30.0, 1.2, 0.1, "0.00 dB passband ripple, 0 dB passband gain", 0.02, 0.03, 25.0, 0.0},
      {btBandpass4, 30.0, 1.0, 0.1, "0.00 dB passband ripple, 0 dB passband gain", 0.02, 0.03, 25.0, 0.0},
  };
  for (const auto& c : cases) {
    TNewProjectChoices choices;
    choices.BoxType = c.box_type;
    choices.Alignment = c.alignment;
    const TBox& box = FinishNewProject(manager_, WizardDriverWith(c.Fs, c.Qts, c.Vas), choices)->Box;
    const std::string where = std::to_string(c.box_type) + " " + c.alignment;
    EXPECT_EQ(box.Vf, c.Vf) << where;
    EXPECT_EQ(box.Vr, c.Vr) << where;
    EXPECT_EQ(box.Ff, c.Ff) << where;
    EXPECT_EQ(box.Fr, c.Fr) << where;
  }
  // An alignment the driver can use sizes the box.
  TNewProjectChoices choices;
  // BoxType keeps its default here. The result is compared with the btClosed alignment.
  choices.Alignment = "0.900 Equal ripple response";
  const TProject* project = FinishNewProject(manager_, WizardDriverWith(30.0, 0.3, 0.1), choices);
  EXPECT_EQ(project->Box.Vr, AlignedBox(btClosed, choices.Alignment, project->Driver).Vr);
  // The sized box must differ from the 0.05 fallback, or the comparison above proves nothing.
  EXPECT_NE(project->Box.Vr, 0.05);
}

// A message box whose showing fails (out of memory, say): the step that shows it throws.
class TFailingSink : public TMessageSink {
public:
  TFailingSink() { SetMessageSink(this); }
  ~TFailingSink() override { SetMessageSink(nullptr); }
  // Every message shown throws.
  void ShowMessage(const std::string&) override { throw std::runtime_error("no message box"); }
};

TEST_F(FinishNewProjectTest, AFailingStepLeavesNoHalfBuiltProject) {
  // One project exists beforehand, so the count and the active project show whether the failing
  // step left anything behind.
  TProject* before = manager_.AddProject();
  TFailingSink sink;
  int changes = 0;
  manager_.OnChange = [&] { ++changes; };
  TNewProjectChoices choices;
  choices.DriverCount = "two";  // shows a message, which fails
  EXPECT_THROW(FinishNewProject(manager_, WizardDriver(), choices), std::runtime_error);
  // Still only the earlier project, still active, and no change was announced.
  EXPECT_EQ(manager_.Count(), 1);
  EXPECT_EQ(manager_.ActiveProject(), before);
  EXPECT_EQ(changes, 0);
}

TEST_F(FinishNewProjectTest, ANewProjectIsInTheListWhenTheManagerHearsOfIt) {
  int count_when_told = 0;
  // The handler records the count at the moment it is told. The new project must already be in the
  // list then.
  manager_.OnChange = [&] { count_when_told = manager_.Count(); };
  TNewProjectChoices choices;
  choices.Alignment = "0.707 Max flat amplitude response";
  const TProject* project = FinishNewProject(manager_, WizardDriver(), choices);
  EXPECT_EQ(count_when_told, 1);
  EXPECT_TRUE(manager_.Changed());
  // The new project's owner is this manager.
  EXPECT_EQ(project->Owner(), &manager_);
}

TEST_F(FinishNewProjectTest, ADriverCountThatIsNoWholeNumberIsReported) {
  // The recording sink keeps each message shown, in order.
  test::TRecordingSink sink;
  TNewProjectChoices choices;
  choices.DriverCount = "two";
  choices.Alignment = "0.707 Max flat amplitude response";
  const TProject* project = FinishNewProject(manager_, WizardDriver(), choices);
  EXPECT_EQ(sink.Messages, std::vector<std::string>{"Something went wrong when trying to start new design!"});
  // A driver count that is not a whole number falls back to one driver. The alignment still sizes
  // the box, and Fr equals the driver's FsT.
  EXPECT_EQ(project->Box.Nd, 1);
  EXPECT_GT(project->Box.Vr, 0.0);
  EXPECT_EQ(project->Box.Fr, project->Driver.Sim.FsT);
}

}  // namespace
}  // namespace bextor
