/*
 * Tests TDriverObject, the driver record. A new record is reset, with its air density and sound
 * speed taken from the TEnvironment passed in. The parameter table maps each position to exactly
 * one double or integer field of TDriverData. SetVCConnection switches between parallel and series
 * wiring by rescaling Re and BL. Assign copies another driver's data into a record that keeps its
 * own project records, and it prepares the simulation.
 */
#include "drivers/Driver.h"

#include "project/ProjectRecords.h"
#include "common/Errors.h"
#include "drivers/DriverParameters.h"
#include "enclosure/Box.h"
#include "settings/Settings.h"
#include "settings/Units.h"
#include "common/AirProperties.h"
#include "support/DriverFixtures.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace bextor {
namespace {

TEST(DriverRecord, ANewDriverIsReset) {
  // The clock is pinned to one value, so both date fields can be compared exactly.
  test::TFixedNowScope now(46000.25);
  TEnvironment environment;
  const TDriverObject driver(environment);
  EXPECT_EQ(driver.Data.numVC, 1);
  EXPECT_EQ(driver.Data.VCCon, 1);
  // Position 23 is numVC's and 47 and 48 are c's and roo's, as the table test below shows, so the
  // reset marks those three and leaves every other status 'N'.
  EXPECT_EQ(std::string(driver.Data.ParState.begin(), driver.Data.ParState.end()),
            std::string(23, 'N') + "E" + std::string(23, 'N') + "CC");
  EXPECT_NEAR(driver.Data.roo, 1.2009522, 1e-7);
  EXPECT_NEAR(driver.Data.c, 343.68412, 1e-5);
  EXPECT_EQ(driver.Data.DateAdded, 46000.25);
  EXPECT_EQ(driver.Data.DateModified, 46000.25);
  EXPECT_EQ(driver.Data.Fs, 0.0);
  EXPECT_EQ(driver.Sim.SimNd, 1);
  EXPECT_EQ(driver.FileName(), "");

  environment.Temperature = 310.0;
  environment.AirPressure = 95000.0;
  environment.Humidy = 0.8;
  const TDriverObject warm(environment);
  // Exact equality: the reset calls the same functions, and the sound speed uses the density it
  // just computed.
  EXPECT_EQ(warm.Data.roo, AirDensity(310.0, 95000.0, 0.8));
  EXPECT_EQ(warm.Data.c, SoundVelocity(95000.0, warm.Data.roo));
}

TEST(DriverRecord, ParameterTableCoversEveryPositionOnce) {
  std::set<std::string_view> names;
  TDriverData data;
  for (int pos = 0; pos < kDriverParameterCount; ++pos) {
    const TDriverParameter& parameter = DriverParameter(pos);
    EXPECT_EQ(parameter.Pos, pos);
    EXPECT_TRUE(names.insert(parameter.Name).second) << parameter.Name;
    // Every row has exactly one of Field and IntField, which decides whether SetParameterValue
    // writes a double or an integer.
    EXPECT_NE(parameter.Field == nullptr, parameter.IntField == nullptr) << parameter.Name;
    // Writing pos + 0.25 tags each field with the position of the row that wrote it, so two rows
    // sharing a field would show up below.
    SetParameterValue(data, parameter, pos + 0.25);
  }
  // Each row reaches its own field.
  EXPECT_EQ(data.Znom, 0.25);
  EXPECT_EQ(data.Fs, 1.25);
  EXPECT_EQ(data.Gloss, 37.25);
  EXPECT_EQ(data.Thick, 38.25);
  EXPECT_EQ(data.DVol, 45.25);
  EXPECT_EQ(data.c, 47.25);
  EXPECT_EQ(data.roo, 48.25);
  EXPECT_EQ(data.numVC, 23);  // integers are rounded
  EXPECT_EQ(data.VCCon, 46);
  EXPECT_EQ(DriverParameter(ppVas).Name, "Vas");
  EXPECT_EQ(DriverParameter(ppalfaVC).Kind, qkTempCoefficient);
  // Kind 0 is the kind without a unit; the editor test expects no unit label for it.
  EXPECT_EQ(DriverParameter(ppQts).Kind, 0);
}

TEST(DriverRecord, VoiceCoilConnection) {
  TDriverObject driver{TEnvironment()};
  driver.Data.numVC = 2;
  driver.Data.Re = 3.2;
  driver.Data.BL = 10.0;
  driver.SetVCConnection(2);
  // Going to series with two coils multiplies Re by 4 (3.2 to 12.8) and BL by 2 (10 to 20).
  EXPECT_DOUBLE_EQ(driver.Data.Re, 12.8);
  EXPECT_DOUBLE_EQ(driver.Data.BL, 20.0);
  EXPECT_EQ(driver.Data.VCCon, 2);
  driver.SetVCConnection(2);  // already series
  EXPECT_DOUBLE_EQ(driver.Data.Re, 12.8);
  driver.SetVCConnection(3);
  // Only 1 and 2 are accepted; 3 leaves the connection as it was.
  EXPECT_EQ(driver.Data.VCCon, 2);
  driver.SetVCConnection(1);
  EXPECT_DOUBLE_EQ(driver.Data.Re, 3.2);
  EXPECT_DOUBLE_EQ(driver.Data.BL, 10.0);
  EXPECT_EQ(driver.Data.VCCon, 1);
  EXPECT_EQ(driver.Data.ParState[ppRe], 'N');  // statuses are not touched

  const struct {
    int numVC;
    double Re, BL;
  } unchanged[] = {{1, 3.2, 10.0}, {2, 0.0, 10.0}, {2, 3.2, 0.0}, {3, -1.0, 10.0}};
  for (const auto& c : unchanged) {
    TDriverObject other{TEnvironment()};
    other.Data.numVC = c.numVC;
    other.Data.Re = c.Re;
    other.Data.BL = c.BL;
    other.SetVCConnection(2);
    EXPECT_EQ(other.Data.Re, c.Re);
    EXPECT_EQ(other.Data.BL, c.BL);
    EXPECT_EQ(other.Data.VCCon, 1);
  }
}

TEST(DriverRecord, AssignMakesAnIndependentPreparedCopy) {
  TSignalSource source_signal, copy_signal;
  TSimulatorOptions source_options, copy_options;
  TDriverObject source = test::ConsistentDriver();
  // Each record points at its own project's signal and options; Assign keeps those pointers.
  source.SetProjectRecords(&source_signal, &source_options);
  source.Data.Brand = "Acme";
  source.Data.Comment = "two\r\nlines";
  source.Data.ParErrors[3] = 0.5;
  source.Data.ParState[ppFs] = 'E';
  source.SetFileName("/drivers/acme.bdr");
  source.Sim.SimNd = 2;

  TDriverObject copy{TEnvironment()};
  copy.SetProjectRecords(&copy_signal, &copy_options);
  copy.Assign(source);
  EXPECT_EQ(copy.FileName(), "/drivers/acme.bdr");
  EXPECT_EQ(copy.Data.Brand, "Acme");
  EXPECT_EQ(copy.Data.Comment, "two\r\nlines");
  EXPECT_EQ(copy.Data.ParErrors[3], 0.5);
  EXPECT_EQ(copy.Data.ParState[ppFs], 'E');
  EXPECT_EQ(copy.Sim.SimNd, 2);
  EXPECT_EQ(copy.Signal(), &copy_signal);  // the copy keeps its own project's records
  EXPECT_EQ(copy.Options(), &copy_options);
  EXPECT_TRUE(copy.Sim.CanSimulate);  // prepared on assignment
  // 0.2 is the fixture's Vas doubled for SimNd 2 (see the model test), so the preparation used the
  // copied mounting.
  EXPECT_DOUBLE_EQ(copy.Sim.VasT, 0.2);

  copy.Data.Brand = "Other";
  copy.Data.Fs = 40.0;
  EXPECT_EQ(source.Data.Brand, "Acme");
  // The source still holds its own values, so Assign copied the data rather than sharing it.
  EXPECT_EQ(source.Data.Fs, 30.0);

  TDriverObject unnamed{TEnvironment()};
  copy.Assign(unnamed);
  // An empty file name is copied as well, overwriting the earlier one.
  EXPECT_EQ(copy.FileName(), "");
}

TEST(DriverRecord, AssignFromAnotherKindIsAnError) {
  TDriverObject driver{TEnvironment()};
  const TBox box{TEnvironment()};
  // A box is another kind of record, and assigning it to a driver throws EAssignError.
  EXPECT_THROW(driver.Assign(box), EAssignError);
}

}  // namespace
}  // namespace bextor
