#include "plot/DesignPreview.h"

#include "enclosure/BoxTypes.h"
#include "plot/CurveEvaluator.h"
#include "plot/CurveUnits.h"
#include "project/Project.h"
#include "settings/Settings.h"
#include "support/DriverFixtures.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <cmath>

namespace bextor {
namespace {

class DesignPreviewTest : public ::testing::Test {
protected:
  TDriverObject WizardDriver() {
    TDriverObject driver = test::ConsistentDriver();
    PrepareWizardDriver(driver, settings_.Environment);
    return driver;
  }
  void SetType(TCurveEvaluator& curve, int plot_type = kPreviewPlotType) {
    curve.SetPlotType(plot_type, settings_, ChosenCurveUnits(settings_, plot_type));
  }
  test::TTempFolder folder_;
  TSettings settings_{folder_.Path(), folder_.Path()};
  TProjectManager manager_{settings_};
};

// What the preview draws must be what Create makes: every offered alignment of each type
// gives the same curve, value for value, as the project FinishNewProject adds.
TEST_F(DesignPreviewTest, EachPreviewedDesignIsTheProjectCreateAdds) {
  const TDriverObject driver = WizardDriver();
  for (int type : {btClosed, btVented, btBandpass4}) {
    TNewProjectChoices choices;
    choices.BoxType = type;
    choices.DriverCount = "2";
    const TAlignmentChoices offered = AlignmentChoices(type, driver);
    const std::vector<TPreviewDesign> designs = PreviewDesigns(manager_, settings_, driver, choices, offered.Entries);
    ASSERT_EQ(designs.size(), offered.Entries.size());
    EXPECT_EQ(manager_.Count(), 0);  // previews are never added
    for (const TPreviewDesign& design : designs) {
      SCOPED_TRACE(design.Alignment);
      choices.Alignment = design.Alignment;
      const TProject* created = FinishNewProject(manager_, driver, choices);
      EXPECT_EQ(design.Project->Box.Vr, created->Box.Vr);
      EXPECT_EQ(design.Project->Box.Fr, created->Box.Fr);
      EXPECT_EQ(design.Project->Color, created->Color);
      TCurveEvaluator previewed, made;
      SetType(previewed);
      SetType(made);
      previewed.Bind(design.Project.get());
      made.Bind(created);
      for (double f = 5.0; f < 20000.0; f *= 1.37) ASSERT_EQ(previewed.Value(f), made.Value(f)) << f << " Hz";
      manager_.RemoveProject(created);
    }
  }
}

// A closed box of Qtc 0.707 is close to a 2nd-order Butterworth high-pass, whose f3 is the
// box's resonance Fs·√(1 + Vas/Vb); the box's leakage and the source resistance lower its
// Q a little, which moves f3 up by a few percent. At f3 the curve is 3 dB below its
// pass band. The vented QB3 reaches down further than the closed box.
TEST_F(DesignPreviewTest, TheCutoffOfAButterworthClosedBoxIsItsResonance) {
  const TDriverObject driver = WizardDriver();
  TNewProjectChoices choices;
  choices.BoxType = btClosed;
  const auto closed = PreviewDesigns(manager_, settings_, driver, choices, {"0.707 Max flat amplitude response"});
  ASSERT_TRUE(closed[0].F3);
  const double fc = driver.Sim.FsT * std::sqrt(1.0 + driver.Sim.VasT / closed[0].Project->Box.Vr);
  EXPECT_GT(*closed[0].F3, fc);
  EXPECT_LT(*closed[0].F3, 1.1 * fc);
  TCurveEvaluator curve;
  SetType(curve);
  curve.Bind(closed[0].Project.get());
  EXPECT_NEAR(curve.Value(*closed[0].F3), curve.Value(1000.0) - 3.0, 0.02);
  EXPECT_EQ(PreviewEntryText(closed[0]).rfind("0.707 Max flat amplitude response   f3 = ", 0), 0u);
  EXPECT_EQ(PreviewEntryText(closed[0]).substr(PreviewEntryText(closed[0]).size() - 3), " Hz");

  choices.BoxType = btVented;
  const auto vented = PreviewDesigns(manager_, settings_, driver, choices, {"QB3 Quasi-butterworth"});
  ASSERT_TRUE(vented[0].F3);
  EXPECT_LT(*vented[0].F3, *closed[0].F3);
}

TEST_F(DesignPreviewTest, ACurveWithoutARollOffHasNoCutoff) {
  TProject project(nullptr, settings_.Environment);
  project.Driver.Assign(WizardDriver());
  TCurveEvaluator filters;
  SetType(filters, 17);  // the filters' magnitude: 0 dB without filters
  filters.Bind(&project);
  EXPECT_FALSE(LowerCutoff(filters, 10.0, 1000.0));
  TCurveEvaluator unbound;
  SetType(unbound);
  EXPECT_FALSE(LowerCutoff(unbound, 10.0, 1000.0));
  EXPECT_FALSE(LowerCutoff(filters, 1000.0, 10.0));  // an inverted range
  TPreviewDesign none{"<None available>", nullptr, std::nullopt};
  EXPECT_EQ(PreviewEntryText(none), "<None available>");
}

}  // namespace
}  // namespace bextor
