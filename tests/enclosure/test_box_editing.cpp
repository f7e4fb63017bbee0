/*
 * Tests for interactive box editing: which frame pages each box type shows, how caption clicks
 * choose the chamber values a mouse drag changes, which edit fields a drag marks, how a drag step
 * scales those values, and small vent helpers. Drag state lives in TDragTargets flags that
 * ToggleDragTarget changes and that DragTargetEdits and DragStep read together with the box type
 * and mouse button. In these tests the left button works on the rear chamber and the radiator
 * mass, and the right button works on the front chamber.
 */
#include "enclosure/BoxEditing.h"

#include "enclosure/Box.h"
#include "enclosure/BoxTypes.h"
#include "settings/Settings.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace bextor {
namespace {

using enum TDragCaption;
using enum TDragButton;

// The drag flags as "VfVrFfFrPRMass" digits, so that a whole state compares at once.
std::string Flags(const TDragTargets& t) {
  // For example, Vf and Vr on with the rest off gives "11000".
  std::string flags;
  for (bool flag : {t.Vf, t.Vr, t.Ff, t.Fr, t.PRMass}) flags += flag ? '1' : '0';
  return flags;
}

bool IsRear(TDragCaption caption) { return caption == Vr || caption == Fr; }

// Every dragged value starts non-zero, so each factor shows in the result.
TBox MakeBox(int box_type) {
  TBox box{TEnvironment()};
  box.BType = box_type;
  box.Vr = 0.05;
  box.Fr = 40.0;
  box.Vf = 0.02;
  box.Ff = 80.0;
  box.PassiveRadiator.Me = 0.01;
  return box;
}

// Only passive-radiator boxes show the radiator page, and only vented, bandpass and ABC boxes show
// the vents page. NoProject is never shown, and ChooseFramePage turns a hidden page into Driver.
TEST(BoxEditing, EachBoxTypeOffersItsPagesAndFallsBackToTheDriverPage) {
  using enum TFramePage;
  const struct {
    int type;
    bool radiator_page, vents_page;
  } cases[] = {
      {btClosed, false, false},  {btVented, false, true},           {btBandpass4, false, true},
      {btBandpass6, false, true}, {btPassiveRadiator, true, false}, {btABC, false, true},
  };
  for (const auto& c : cases) {
    const TBoxTypeInfo& type = BoxTypeInfo(c.type);
    for (TFramePage page : {Driver, PassiveRadiator, Box, Vents, Signal, Filters, Advanced, Project, NoProject}) {
      SCOPED_TRACE(testing::Message() << "type " << c.type << ", page " << static_cast<int>(page));
      const bool shown = page == PassiveRadiator ? c.radiator_page
                         : page == Vents         ? c.vents_page
                                                 : page != NoProject;
      EXPECT_EQ(PageShown(page, type), shown);
      EXPECT_EQ(ChooseFramePage(page, type), shown ? page : Driver);
    }
  }
}

// Volume and tuning of one chamber form a pair that a click never leaves fully off. Clicking the
// only target still on turns its partner on instead.
TEST(BoxEditing, ACaptionClickTogglesItsTargetOrTurnsItsPartnerOn) {
  const struct {
    TDragCaption caption;
    bool TDragTargets::*own;
    bool TDragTargets::*partner;
  } captions[] = {
      {Vr, &TDragTargets::Vr, &TDragTargets::Fr},
      {Fr, &TDragTargets::Fr, &TDragTargets::Vr},
      {Vf, &TDragTargets::Vf, &TDragTargets::Ff},
      {Ff, &TDragTargets::Ff, &TDragTargets::Vf},
  };
  const struct {
    bool own, partner, own_after, partner_after;
  } rules[] = {
      {true, true, false, true},   // both on: the click turns its own target off
      {false, true, true, true},   // own off: the click turns it on again
      {true, false, true, true},   // partner off: the click turns the partner on, not its own off
  };
  for (const auto& c : captions) {
    for (const auto& r : rules) {
      SCOPED_TRACE(testing::Message() << "caption " << static_cast<int>(c.caption) << ", own " << r.own
                                      << ", partner " << r.partner);
      TDragTargets targets;
      // Member pointers let one table of rules cover all four captions.
      targets.*c.own = r.own;
      targets.*c.partner = r.partner;
      TDragTargets expected = targets;
      expected.*c.own = r.own_after;
      expected.*c.partner = r.partner_after;
      // btABC drags both chambers, so no caption is ignored and every click reports a change.
      EXPECT_TRUE(ToggleDragTarget(targets, c.caption, btABC));
      EXPECT_EQ(Flags(targets), Flags(expected));
    }
  }
}

// Closed, vented and passive-radiator boxes ignore front captions, and bandpass4 ignores rear
// ones. An ignored click returns false and leaves every flag unchanged.
TEST(BoxEditing, CaptionsOfAChamberTheTypeDoesNotDragIgnoreClicks) {
  const struct {
    int type;
    bool rear_ignored, front_ignored;
  } cases[] = {
      {btClosed, false, true},    {btVented, false, true},          {btBandpass4, true, false},
      {btBandpass6, false, false}, {btPassiveRadiator, false, true}, {btABC, false, false},
  };
  for (const auto& c : cases) {
    for (TDragCaption caption : {Vr, Fr, Vf, Ff}) {
      SCOPED_TRACE(testing::Message() << "type " << c.type << ", caption " << static_cast<int>(caption));
      // Each pair with one target off, so that every counted click changes something.
      TDragTargets targets{.Vf = true, .Vr = true, .Ff = false, .Fr = false, .PRMass = true};
      const std::string before = Flags(targets);
      const bool ignored = IsRear(caption) ? c.rear_ignored : c.front_ignored;
      EXPECT_EQ(ToggleDragTarget(targets, caption, c.type), !ignored);
      EXPECT_EQ(Flags(targets) == before, ignored);
    }
  }
}

// Each sequence number encodes six clicks at two bits each, 4⁶ = 4096 sequences per box type.
// After every click, each pair must keep at least one target on.
TEST(BoxEditing, NoSequenceOfClicksLeavesAPairWithoutATarget) {
  constexpr TDragCaption kCaptions[] = {Vr, Fr, Vf, Ff};
  constexpr int kClicks = 6;
  for (int type = 0; type < kBoxTypeCount; ++type) {
    for (int sequence = 0; sequence < (1 << (2 * kClicks)); ++sequence) {
      TDragTargets targets;
      bool pairs_kept = true;
      for (int click = 0; click < kClicks; ++click) {
        // Two bits per click pick the caption, so sequence 6 clicks Vf, then Fr, then Vr four
        // times.
        ToggleDragTarget(targets, kCaptions[(sequence >> (2 * click)) & 3], type);
        pairs_kept = pairs_kept && (targets.Vr || targets.Fr) && (targets.Vf || targets.Ff);
      }
      ASSERT_TRUE(pairs_kept) << "type " << type << ", click sequence " << sequence;
    }
  }
}

// Left lists rear edits and right lists front edits, only for flags that are on. In the cases
// shown, closed and passive-radiator boxes mark ReVolume and edPRDeltaMass whatever the flags, and
// bandpass4 never marks ReTune.
TEST(BoxEditing, ADragColoursTheEditsItsButtonChanges) {
  using Edits = std::vector<std::string_view>;
  const Edits kRearFixed = {"ReVolume", "edPRDeltaMass"};
  const struct {
    int type;
    bool volume, tuning;  // the pair's flags, rear and front alike
    Edits left, right;
  } cases[] = {
      {btClosed, true, true, kRearFixed, {}},
      {btClosed, false, true, kRearFixed, {}},
      {btVented, true, true, {"ReVolume", "ReTune"}, {}},
      {btVented, true, false, {"ReVolume"}, {}},
      {btVented, false, true, {"ReTune"}, {}},
      {btBandpass4, true, true, {"ReVolume"}, {"FeVolume", "FeTune"}},
      {btBandpass4, false, true, {}, {"FeTune"}},
      {btBandpass6, true, true, {"ReVolume", "ReTune"}, {"FeVolume", "FeTune"}},
      {btBandpass6, true, false, {"ReVolume"}, {"FeVolume"}},
      {btBandpass6, false, true, {"ReTune"}, {"FeTune"}},
      {btPassiveRadiator, true, true, kRearFixed, {}},
      {btPassiveRadiator, true, false, kRearFixed, {}},
      {btABC, true, true, {"ReVolume", "ReTune"}, {"FeVolume", "FeTune"}},
      {btABC, false, true, {"ReTune"}, {"FeTune"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "type " << c.type << ", volume " << c.volume << ", tuning " << c.tuning);
    const TDragTargets targets{.Vf = c.volume, .Vr = c.volume, .Ff = c.tuning, .Fr = c.tuning, .PRMass = true};
    EXPECT_EQ(DragTargetEdits(targets, Left, c.type), c.left);
    EXPECT_EQ(DragTargetEdits(targets, Right, c.type), c.right);
  }
}

// Only the sign of a move counts: dx < 0 scales volume by 1.1 and dx > 0 by 0.9, while dy < 0
// scales tuning by 1.05 and dy > 0 by 0.95. Closed, bandpass4 and passive-radiator boxes leave Fr
// alone, and every flag left unset in a case's targets stays on, as the kAll cases show.
TEST(BoxEditing, ADragStepScalesTheTargetsOfItsButtonByTheSignOfTheMove) {
  const TDragTargets kAll;
  const struct {
    int type;
    TDragButton button;
    int dx, dy;
    TDragTargets targets;
    double vr, fr, vf, ff, me;  // the factor each value is multiplied by
  } cases[] = {
      {btVented, Left, -1, 0, kAll, 1.1, 1, 1, 1, 1},
      {btVented, Left, 1, 0, kAll, 0.9, 1, 1, 1, 1},
      {btVented, Left, 0, -1, kAll, 1, 1.05, 1, 1, 1},
      {btVented, Left, 0, 1, kAll, 1, 0.95, 1, 1, 1},
      {btVented, Left, -40, 7, kAll, 1.1, 0.95, 1, 1, 1},
      {btVented, Left, 0, 0, kAll, 1, 1, 1, 1, 1},
      {btVented, Left, -1, -1, {.Vr = false}, 1, 1.05, 1, 1, 1},
      {btVented, Left, -1, -1, {.Fr = false}, 1.1, 1, 1, 1, 1},
      {btVented, Right, -1, -1, kAll, 1, 1, 1, 1, 1},
      {btClosed, Left, -1, -1, kAll, 1.1, 1, 1, 1, 1},
      {btClosed, Right, -1, -1, kAll, 1, 1, 1, 1, 1},
      {btBandpass4, Left, 1, -1, kAll, 0.9, 1, 1, 1, 1},
      {btBandpass4, Right, -1, -1, kAll, 1, 1, 1.1, 1.05, 1},
      {btBandpass4, Right, 1, 1, kAll, 1, 1, 0.9, 0.95, 1},
      {btBandpass6, Left, 1, -1, kAll, 0.9, 1.05, 1, 1, 1},
      {btBandpass6, Right, -1, 1, kAll, 1, 1, 1.1, 0.95, 1},
      {btBandpass6, Right, -1, 1, {.Ff = false}, 1, 1, 1.1, 1, 1},
      {btBandpass6, Right, -1, 1, {.Vf = false}, 1, 1, 1, 0.95, 1},
      {btPassiveRadiator, Left, 0, 1, kAll, 1, 1, 1, 1, 1.05},  // down adds mass
      {btPassiveRadiator, Left, 0, -1, kAll, 1, 1, 1, 1, 0.95},
      {btPassiveRadiator, Left, -1, -1, kAll, 1.1, 1, 1, 1, 0.95},
      {btPassiveRadiator, Left, -1, -1, {.PRMass = false}, 1.1, 1, 1, 1, 1},
      {btPassiveRadiator, Right, -1, -1, kAll, 1, 1, 1, 1, 1},
      {btABC, Left, -1, -1, kAll, 1.1, 1.05, 1, 1, 1},
      {btABC, Right, 1, -1, kAll, 1, 1, 0.9, 1.05, 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "type " << c.type << (c.button == Left ? " left" : " right") << " by ("
                                    << c.dx << ", " << c.dy << "), targets " << Flags(c.targets));
    TBox box = MakeBox(c.type);
    const TBox start = MakeBox(c.type);
    // A step reports a change exactly when some factor differs from 1.
    const bool changes = c.vr != 1 || c.fr != 1 || c.vf != 1 || c.ff != 1 || c.me != 1;
    EXPECT_EQ(DragStep(box, c.targets, c.button, c.dx, c.dy), changes);
    // Exact equality holds because a step is one multiplication by its factor.
    EXPECT_EQ(box.Vr, start.Vr * c.vr);
    EXPECT_EQ(box.Fr, start.Fr * c.fr);
    EXPECT_EQ(box.Vf, start.Vf * c.vf);
    EXPECT_EQ(box.Ff, start.Ff * c.ff);
    EXPECT_EQ(box.PassiveRadiator.Me, start.PassiveRadiator.Me * c.me);
  }
}

// Three left steps give 0.05·1.1³ whatever the distance moved, one factor per step.
TEST(BoxEditing, EachDragStepMultipliesOnce) {
  TBox box = MakeBox(btVented);
  const TDragTargets all;
  for (int dx : {-1, -7, -300}) EXPECT_TRUE(DragStep(box, all, Left, dx, 0));
  EXPECT_EQ(box.Vr, 0.05 * 1.1 * 1.1 * 1.1);
  EXPECT_EQ(box.Fr, 40.0);
}

// With no target set nothing moves. A box whose values are all 0 stays at 0, since scaling zero
// gives zero, and both report no change.
TEST(BoxEditing, ADragStepWithoutATargetOrFromZeroChangesNothing) {
  const TDragTargets none{.Vf = false, .Vr = false, .Ff = false, .Fr = false, .PRMass = false};
  for (int type = 0; type < kBoxTypeCount; ++type) {
    SCOPED_TRACE(type);
    TBox box = MakeBox(type);
    TBox zero{TEnvironment()};
    zero.BType = type;
    for (TDragButton button : {Left, Right}) {
      EXPECT_FALSE(DragStep(box, none, button, -1, -1));
      EXPECT_FALSE(DragStep(zero, TDragTargets(), button, -1, -1));
      EXPECT_FALSE(DragStep(zero, TDragTargets(), button, 1, 1));
    }
    const TBox start = MakeBox(type);
    EXPECT_EQ(box.Vr, start.Vr);
    EXPECT_EQ(box.Fr, start.Fr);
    EXPECT_EQ(box.Vf, start.Vf);
    EXPECT_EQ(box.Ff, start.Ff);
    EXPECT_EQ(box.PassiveRadiator.Me, start.PassiveRadiator.Me);
    for (double value : {zero.Vr, zero.Fr, zero.Vf, zero.Ff, zero.PassiveRadiator.Me}) EXPECT_EQ(value, 0.0);
  }
}

// 2000 steps at 1.1 or 0.9 would go far past 1e9 or below 1e-9, yet every value must stay finite
// within [1e-9, 1e9]. A further step at that edge must report no change.
TEST(BoxEditing, ALongDragStopsAtTheEdgeOfTheDraggableRange) {
  for (int type = 0; type < kBoxTypeCount; ++type) {
    for (int sign : {-1, 1}) {
      for (TDragButton button : {Left, Right}) {
        SCOPED_TRACE(testing::Message() << "type " << type << ", sign " << sign << (button == Left ? " left" : " right"));
        TBox box = MakeBox(type);
        const TDragTargets all;
        for (int step = 0; step < 2000; ++step) DragStep(box, all, button, sign, sign);
        EXPECT_FALSE(DragStep(box, all, button, sign, sign));  // nowhere further to go
        for (double value : {box.Vr, box.Fr, box.Vf, box.Ff, box.PassiveRadiator.Me}) {
          EXPECT_TRUE(std::isfinite(value));
          EXPECT_GE(value, 1e-9);
          EXPECT_LE(value, 1e9);
        }
      }
    }
  }
}

// Going from shape 1 to 2 copies dia1 into dia2 and returns the new shape; going back leaves both
// diameters as they are.
TEST(BoxEditing, AShapeClickMakesARoundVentSquareWithItsOwnDiameter) {
  TVent vent;
  vent.Shape = 1;
  vent.dia1 = 0.05;
  vent.dia2 = 0.102;
  EXPECT_EQ(ToggleVentShape(vent), 2);
  EXPECT_EQ(vent.Shape, 2);
  EXPECT_EQ(vent.dia2, 0.05);
  vent.dia1 = 0.07;
  EXPECT_EQ(ToggleVentShape(vent), 1);
  EXPECT_EQ(vent.Shape, 1);
  EXPECT_EQ(vent.dia1, 0.07);
  EXPECT_EQ(vent.dia2, 0.05);
}

// EndCorrectionIndex matches a k within a small tolerance, so 0.6135 still maps to the first
// entry. It gives no index for a k between entries, for 0 or for NaN.
TEST(BoxEditing, EndCorrectionsAreFoundWithinATolerance) {
  const auto corrections = EndCorrections();
  ASSERT_EQ(corrections.size(), 3u);
  EXPECT_EQ(corrections[0].Name, "Two free ends");
  EXPECT_EQ(corrections[1].Name, "One flanged end");
  EXPECT_EQ(corrections[2].Name, "Two flanged ends");
  const struct {
    double k;
    std::optional<int> index;
  } cases[] = {
      {0.613, 0}, {0.6135, 0}, {0.732, 1}, {0.7315, 1}, {0.850, 2}, {0.7, std::nullopt},
      {0.0, std::nullopt}, {std::numeric_limits<double>::quiet_NaN(), std::nullopt},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.k);
    EXPECT_EQ(EndCorrectionIndex(c.k), c.index);
  }
  // Each entry's own k must map back to its position, which the pointer difference gives.
  for (const auto& correction : corrections) EXPECT_EQ(EndCorrectionIndex(correction.k), &correction - &corrections[0]);
}

// A k outside the table is shown with three decimals and the current decimal separator, which the
// scope object sets for one iteration.
TEST(BoxEditing, AnOtherEndCorrectionShowsItsKWithTheDecimalSeparator) {
  for (const auto& [separator, text] : {std::pair{'.', "k = 0.700"}, std::pair{',', "k = 0,700"}}) {
    test::TDecimalSeparatorScope scope(separator);
    EXPECT_EQ(OtherEndCorrectionText(0.7), text);
  }
}

}  // namespace
}  // namespace bextor
