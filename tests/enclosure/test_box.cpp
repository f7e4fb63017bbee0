/*
 * Tests for TBox construction, copying and vent tuning. A new box takes temperature, pressure and
 * humidity from its environment and derives air density and sound velocity from them. Assign
 * copies every field, nested vents and radiator included, into storage the copy owns, and throws
 * EAssignError for a record of another kind. UpdateVents fills in only the vents the box type
 * uses, which the tests detect through the port-area marks DesignedBox sets.
 */
#include "enclosure/Box.h"

#include "common/Errors.h"
#include "settings/Settings.h"
#include "common/AirProperties.h"

#include <gtest/gtest.h>

namespace bextor {
namespace {

// The box's air values must equal AirDensity and SoundVelocity applied to the environment's
// values.
TEST(Box, ANewBoxTakesTheAirOfTheEnvironment) {
  TEnvironment environment;
  environment.Temperature = 300.0;
  environment.AirPressure = 98000.0;
  environment.Humidy = 0.6;
  const TBox box(environment);
  EXPECT_EQ(box.BType, btClosed);
  EXPECT_EQ(box.T, 300.0);
  EXPECT_EQ(box.p, 98000.0);
  EXPECT_EQ(box.phi, 0.6);
  EXPECT_EQ(box.Nd, 0);
  EXPECT_FALSE(box.Isobarik);
  EXPECT_EQ(box.RearVent.dia1, 0.102);
  EXPECT_EQ(box.PassiveRadiator.Vas, 0.0);
  EXPECT_EQ(box.GetAirDensity(), AirDensity(300.0, 98000.0, 0.6));
  EXPECT_EQ(box.GetSoundVelocity(), SoundVelocity(98000.0, box.GetAirDensity()));
}

TEST(Box, AssignCopiesEverythingIntoIndependentObjects) {
  TBox source{TEnvironment()};
  source.BType = btABC;
  source.Vc = 0.01;
  source.Qiclcr = 7.0;
  source.CurrQtc = 0.707;
  source.CurrFsc = 55.0;
  source.theta = 0.5;
  source.Isobarik = true;
  source.RearVent.len = 0.3;
  source.IntraVent.Num = 4;
  source.PassiveRadiator.Sd = 0.03;
  TBox copy{TEnvironment()};
  copy.Assign(source);
  EXPECT_EQ(copy.BType, btABC);
  EXPECT_EQ(copy.Vc, 0.01);
  EXPECT_EQ(copy.Qiclcr, 7.0);
  EXPECT_EQ(copy.CurrQtc, 0.707);
  EXPECT_EQ(copy.CurrFsc, 55.0);
  EXPECT_EQ(copy.theta, 0.5);
  EXPECT_TRUE(copy.Isobarik);
  EXPECT_EQ(copy.RearVent.len, 0.3);
  EXPECT_EQ(copy.IntraVent.Num, 4);
  EXPECT_EQ(copy.PassiveRadiator.Sd, 0.03);

  // Writes to the copy must not reach the source, so nested records are not shared.
  copy.Vr = 1.0;
  copy.FrontVent.dia1 = 0.2;
  copy.PassiveRadiator.Me = 0.1;
  EXPECT_EQ(source.Vr, 0.0);
  EXPECT_EQ(source.FrontVent.dia1, 0.102);
  EXPECT_EQ(source.PassiveRadiator.Me, 0.0);
}

// A vent assigns from a vent, but a vent from a radiator, a radiator from a vent and a box from a
// vent each throw EAssignError.
TEST(Box, OwnedRecordsAssignOnlyFromTheirOwnKind) {
  TBox box{TEnvironment()};
  TVent vent;
  vent.len = 0.4;
  box.FrontVent.Assign(vent);
  EXPECT_EQ(box.FrontVent.len, 0.4);
  EXPECT_THROW(box.RearVent.Assign(box.PassiveRadiator), EAssignError);
  EXPECT_THROW(box.PassiveRadiator.Assign(vent), EAssignError);
  EXPECT_THROW(box.Assign(vent), EAssignError);
}

// A box whose chambers all have volumes and tunings, whose intra port has a length, and
// whose port areas hold a mark that only UpdateVents overwrites.
TBox DesignedBox(int box_type) {
  TBox box{TEnvironment()};
  box.BType = box_type;
  box.Vf = 0.03;
  box.Ff = 60.0;
  box.Vr = 0.05;
  box.Fr = 30.0;
  box.IntraVent.len = 0.05;
  // Any port area UpdateVents writes replaces this −1, so a −1 left afterwards shows the vent was
  // not tuned.
  box.Sdfport = box.Sdrport = box.Sdiport = -1.0;
  return box;
}

// A front or rear vent tuned to its chamber: its length follows the tuning, and the box's
// port area is all its ports' cross-section.
void ExpectTuned(const TVent& vent, double volume, double tuning, double port_area) {
  EXPECT_EQ(vent.Vb, volume);
  EXPECT_EQ(vent.Fb, tuning);
  EXPECT_GT(vent.len, 0.0);
  EXPECT_GT(vent.carea, 0.0);
  EXPECT_EQ(port_area, vent.Num * vent.carea);
}

// Type 9 is none of the listed types and tunes no vent; ABC boxes tune all three.
TEST(Box, UpdateVentsTunesTheVentsEachBoxTypeUses) {
  const struct {
    int box_type;
    bool front, rear, intra;
  } cases[] = {{btClosed, false, false, false},   {btVented, false, true, false},
               {btBandpass4, true, false, false}, {btBandpass6, true, true, false},
               {btPassiveRadiator, false, false, false}, {btABC, true, true, true},
               {9, false, false, false}};
  const TVent untouched;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.box_type);
    TBox box = DesignedBox(c.box_type);
    // Set on the front vent only, to show that UpdateVents keeps each vent's own shape.
    box.FrontVent.Shape = 2;  // each vent keeps its own shape
    UpdateVents(box);
    EXPECT_EQ(box.FrontVent.Shape, 2);
    if (c.front) ExpectTuned(box.FrontVent, box.Vf, box.Ff, box.Sdfport);
    else EXPECT_TRUE(box.FrontVent.carea == 0.0 && box.FrontVent.Vb == 0.0 && box.Sdfport == -1.0);
    if (c.rear) ExpectTuned(box.RearVent, box.Vr, box.Fr, box.Sdrport);
    else EXPECT_TRUE(box.RearVent.carea == 0.0 && box.RearVent.Vb == 0.0 && box.Sdrport == -1.0);
    if (c.intra) {
      // The intra port keeps its length; its tuning is taken against a nominal 1 m³.
      EXPECT_EQ(box.IntraVent.len, 0.05);
      EXPECT_EQ(box.IntraVent.Vb, 1.0);
      EXPECT_GT(box.IntraVent.Fb, 0.0);
      EXPECT_EQ(box.Sdiport, box.IntraVent.Num * box.IntraVent.carea);
    } else {
      // An unused intra vent must still match a default TVent.
      EXPECT_TRUE(box.IntraVent.carea == untouched.carea && box.IntraVent.Vb == untouched.Vb && box.Sdiport == -1.0);
    }
  }
}

}  // namespace
}  // namespace bextor
