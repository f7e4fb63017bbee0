/*
 * Checks, for each of the six enclosure types, the descriptor BoxTypeInfo returns: its name,
 * picture key, rear-tuning caption and part flags, plus the frame predicates that follow from
 * those flags. Then, by index, it checks the names used by the wizard and in messages, and the
 * empty descriptor an out-of-range type gets. The second test walks types 0 up to kBoxTypeCount
 * and indexes its name arrays by type. So it relies on the types being numbered in the order of
 * those arrays.
 */
#include "enclosure/BoxTypes.h"

#include <gtest/gtest.h>

#include <string>

namespace bextor {
namespace {

TEST(BoxTypes, EachTypeHasItsChambersVentsAndFrameLook) {
  const struct {
    int type;
    std::string name, picture, caption;
    bool front_chamber, front_vent, rear_vent, intra_vent, radiator, angle, qtc;
  } cases[] = {
      {btClosed, "closed", "BMP1", "Fsc:", false, false, false, false, false, true, true},
      {btVented, "vented", "BMP2", "Tuning freq.:", false, false, true, false, false, true, false},
      {btBandpass4, "4th order bandpass", "BMP3", "Frc:", true, true, false, false, false, false, false},
      {btBandpass6, "6th order bandpass", "BMP4", "Tuning freq.:", true, true, true, false, false, false, false},
      {btPassiveRadiator, "passive radiator", "BMP5", "Fh:", false, false, false, false, true, true, false},
      {btABC, "ABC", "BMP6", "Tuning freq.:", true, true, true, true, false, false, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // ASSERT ends this row before BoxTypeInfo is read, so a type the library does not know cannot
    // reach the flag checks below.
    ASSERT_TRUE(IsBoxType(c.type));
    const TBoxTypeInfo& info = BoxTypeInfo(c.type);
    EXPECT_EQ(info.Name, c.name);
    EXPECT_EQ(BoxTypeName(c.type), c.name);
    EXPECT_EQ(info.Picture, c.picture);
    EXPECT_EQ(info.RearTuningCaption, c.caption);
    EXPECT_EQ(info.FrontChamber, c.front_chamber);
    EXPECT_EQ(info.FrontVent, c.front_vent);
    EXPECT_EQ(info.RearVent, c.rear_vent);
    EXPECT_EQ(info.IntraVent, c.intra_vent);
    EXPECT_EQ(info.PassiveRadiator, c.radiator);
    EXPECT_EQ(info.ListeningAngle, c.angle);
    EXPECT_EQ(info.ShowsQtc, c.qtc);
    // Only the closed box reports its front as zero; every other row expects false here.
    EXPECT_EQ(info.FrontShownAsZero, c.type == btClosed);
    // What the frame offers follows from the parts.
    EXPECT_EQ(info.ShowsVentsPage(), c.type != btClosed && c.type != btPassiveRadiator);
    EXPECT_EQ(info.ShowsRadiatorPage(), c.type == btPassiveRadiator);
    // By the table, this set is exactly the types whose RearVent flag is set (vented, 6th-order
    // bandpass, ABC), and the rear-port loss offer below follows the same set.
    EXPECT_EQ(info.RearTuningIsInput(), c.type == btVented || c.type == btBandpass6 || c.type == btABC);
    EXPECT_EQ(info.OffersRearPortLoss(), info.RearTuningIsInput());
    // Chamber leak is offered for exactly the types with FrontChamber set: both bandpasses and
    // ABC.
    EXPECT_EQ(info.OffersChamberLeak(), c.type == btBandpass4 || c.type == btBandpass6 || c.type == btABC);
  }
}

TEST(BoxTypes, NamesForTheWizardAndForMessages) {
  const char* wizard[] = {"Closed", "Vented", "4th order bandpass", "6th order bandpass", "Passive Radiator", "ABC"};
  const char* messages[] = {"closed box", "vented box", "4th-order bandpass box", "6th-order bandpass box",
                            "passive radiator box", "ABC box"};
  for (int type = 0; type < kBoxTypeCount; ++type) {
    EXPECT_STREQ(BoxTypeInfo(type).WizardName, wizard[type]);
    EXPECT_STREQ(BoxTypeDescription(type), messages[type]);
  }
}

TEST(BoxTypes, AnUnknownTypeHasNothing) {
  // -1 lies below the known range, and 6 and 255 lie above it, since the second test covers types
  // 0 up to kBoxTypeCount with six names.
  for (int type : {-1, 6, 255}) {
    SCOPED_TRACE(type);
    EXPECT_FALSE(IsBoxType(type));
    const TBoxTypeInfo& info = BoxTypeInfo(type);
    // An unknown type gets a descriptor with an empty name and all flags false instead of an
    // error, so any int can be looked up.
    EXPECT_STREQ(info.Name, "");
    EXPECT_STREQ(BoxTypeDescription(type), "");
    EXPECT_FALSE(info.FrontChamber || info.FrontVent || info.RearVent || info.IntraVent || info.PassiveRadiator ||
                 info.ListeningAngle || info.ShowsQtc || info.ShowsVentsPage());
  }
}

}  // namespace
}  // namespace bextor
