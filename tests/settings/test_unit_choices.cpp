/*
 * Tests the store that keeps one unit choice per field name in a binary file of fixed 264-byte
 * records. Each record holds a length-prefixed name, a quantity kind and a unit index. A
 * TUnitChoices object is bound to one file path, and the tests expect every call to see the file
 * as it stands at that moment. Lookups, SetUnitIndex, CycleUnit and ResetUnitsToMetric therefore
 * all act on one shared file. The fixture gives each test a fresh temporary folder and a sink that
 * records error messages. The cases cover the record layout, appending on lookup, overwriting in
 * place, cycling units with conversion, and how unreadable files and failed writes leave the file
 * as it was.
 */
#include "settings/UnitChoices.h"

#include "settings/Units.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <cstring>

namespace bextor {
namespace {

using test::ReadFile;
using test::WriteFile;

class UnitChoices : public ::testing::Test {
protected:
  // Each test gets its own empty folder, so the unit file does not exist until the first call that
  // writes it.
  test::TTempFolder folder_;
  // Collects the error messages posted while the fixture lives; tests that expect no errors check
  // that it stays empty.
  test::TRecordingSink sink_;
  TUnitChoices choices_{folder_.File("unitindex.dat")};
  // Reads back the raw bytes so that tests can compare them with records built by
  // EncodeUnitChoiceRecord.
  std::string File() const { return ReadFile(choices_.FilePath()); }
};

TEST_F(UnitChoices, RecordLayoutIsFixed) {
  const std::string record = EncodeUnitChoiceRecord("edVas", qkVolume, 1);
  // 264 = 1 length byte + 255 name bytes + 4 bytes of kind + 4 bytes of index.
  ASSERT_EQ(record.size(), 264u);
  EXPECT_EQ(record[0], 5);
  EXPECT_EQ(record.substr(1, 5), "edVas");
  EXPECT_EQ(record.substr(6, 250), std::string(250, '\0'));
  // Kind and index are 4-byte little-endian integers, as the second call shows: -2 becomes FE FF
  // FF FF and 0x01020304 becomes 04 03 02 01.
  EXPECT_EQ(record.substr(256, 8), std::string("\x02\0\0\0\x01\0\0\0", 8));
  EXPECT_EQ(EncodeUnitChoiceRecord("x", -2, 0x01020304).substr(256, 8),
            std::string("\xFE\xFF\xFF\xFF\x04\x03\x02\x01", 8));
  // A 300-character name is cut to 255 bytes, so the length byte is 0xFF.
  EXPECT_EQ(EncodeUnitChoiceRecord(std::string(300, 'n'), 1, 0).substr(0, 2), "\xFFn");
}

TEST_F(UnitChoices, LookupOfAMissingNameAppendsItWithIndexZero) {
  EXPECT_EQ(choices_.GetUnitIndex("edXmax"), 0);  // creates the file
  // A name that was never seen is stored with kind 0 and index 0, and the lookup returns that
  // index.
  EXPECT_EQ(File(), EncodeUnitChoiceRecord("edXmax", 0, 0));
  choices_.SetUnitIndex("edVas", 1, qkVolume);
  choices_.SetUnitIndex("edXmax", 2, qkLength);  // overwrites in place
  // Records keep the order in which they were first added; SetUnitIndex also replaces the kind
  // stored for edXmax.
  EXPECT_EQ(File(), EncodeUnitChoiceRecord("edXmax", qkLength, 2) + EncodeUnitChoiceRecord("edVas", qkVolume, 1));
  EXPECT_EQ(choices_.GetUnitIndex("edVas"), 1);
  EXPECT_EQ(choices_.GetUnitIndex("edvas"), 0);  // names are case-sensitive
  // Three records, because the lookup of "edvas" did not match "edVas" and was appended.
  EXPECT_EQ(File().size(), 3u * 264u);
}

TEST_F(UnitChoices, ReadsTheFirstRecordAndIgnoresBytesAfterTheName) {
  std::string first = EncodeUnitChoiceRecord("edFs", qkFrequency, 1);
  // Bytes 10 to 109 lie in the padding after the 4-byte name, so the reader must compare only the
  // length-prefixed name.
  std::memset(first.data() + 10, 'z', 100);  // junk after the name
  // Two records share the name edFs and are followed by a 7-byte partial tail.
  WriteFile(choices_.FilePath(), first + EncodeUnitChoiceRecord("edFs", qkFrequency, 0) + "partial");
  // The first matching record wins, so the answer is 1 and not 0.
  EXPECT_EQ(choices_.GetUnitIndex("edFs"), 1);
  // A new record is appended aligned: the partial tail is dropped.
  EXPECT_EQ(choices_.GetUnitIndex("edRe"), 0);
  // The new record is written at offset 2 × 264 and covers the 7 stray bytes, giving 792 bytes and
  // no leftover tail.
  EXPECT_EQ(File().size(), 3u * 264u);
  EXPECT_EQ(choices_.GetUnitIndex("edRe"), 0);
  // A second lookup finds the record it just added and does not grow the file.
  EXPECT_EQ(File().size(), 3u * 264u);
}

TEST_F(UnitChoices, CyclingReexpressesTheShownValue) {
  choices_.SetUnitIndex("edXmax", 1, qkLength);
  // CycleUnit moves the stored index on by one, converts the shown text into the new unit, and
  // returns that unit's name and the converted text.
  auto cycled = choices_.CycleUnit("edXmax", qkLength, "10.0");
  EXPECT_EQ(cycled.UnitName, "cm");
  EXPECT_EQ(cycled.Text, "1.00");
  EXPECT_EQ(choices_.GetUnitIndex("edXmax"), 2);

  choices_.SetUnitIndex("edXmax", 5, qkLength);
  cycled = choices_.CycleUnit("edXmax", qkLength, "1.000");
  EXPECT_EQ(cycled.UnitName, "m");
  // From index 5 the cycle lands on metres, and 1.000 in unit 5 becomes 0.914.
  EXPECT_EQ(cycled.Text, "0.914");

  choices_.SetUnitIndex("edTemperature", 1, qkTemperature);
  cycled = choices_.CycleUnit("edTemperature", qkTemperature, "20.00");
  EXPECT_EQ(cycled.UnitName, "\u00B0F");
  EXPECT_EQ(cycled.Text, "68.00");
  // The input is the Fahrenheit text from the last step, so the conversion must apply the offset
  // and not only a scale: 68 °F is 293.15 K.
  cycled = choices_.CycleUnit("edTemperature", qkTemperature, cycled.Text);
  EXPECT_EQ(cycled.UnitName, "K");
  EXPECT_EQ(cycled.Text, "293.15");
  EXPECT_TRUE(sink_.Messages.empty());
}

TEST_F(UnitChoices, OneUnitKindsDamagedIndicesAndUnknownKinds) {
  auto cycled = choices_.CycleUnit("edRe", qkResistance, "8");
  EXPECT_EQ(cycled.UnitName, "ohm");
  // Resistance has just the one unit, so cycling keeps "ohm" and index 0 and only reformats "8" as
  // "8.000".
  EXPECT_EQ(cycled.Text, "8.000");
  EXPECT_EQ(choices_.GetUnitIndex("edRe"), 0);

  choices_.SetUnitIndex("edVas", 9, qkVolume);  // beyond the list: shown in m^3, restarts at 0
  EXPECT_EQ(choices_.UnitNameOf("edVas", qkVolume), "m^3");
  cycled = choices_.CycleUnit("edVas", qkVolume, "0.0500");
  EXPECT_EQ(cycled.UnitName, "m^3");
  // Index 9 lies past the volume list, so the value counts as already being in the base unit: the
  // text is unchanged and the index restarts at 0.
  EXPECT_EQ(cycled.Text, "0.0500");
  EXPECT_EQ(choices_.GetUnitIndex("edVas"), 0);

  cycled = choices_.CycleUnit("edPRQms", 0, "abc");  // no kind: no unit, and display 0
  EXPECT_EQ(cycled.UnitName, "");
  EXPECT_EQ(cycled.Text, "0.000");
  // Text that is not a number posts this one message and is shown as 0.
  EXPECT_EQ(sink_.Messages, std::vector<std::string>{"Can't convert floating point number"});
}

TEST_F(UnitChoices, TwoWindowsSharingANameSeeOneChoice) {
  // Built before the change, so its answer must come from the file rather than from anything read
  // earlier.
  TUnitChoices other_window(choices_.FilePath());
  choices_.CycleUnit("edTemperature", qkTemperature, "293.15");
  // Cycling from the default index 0 moved the shared choice to index 1, which for temperature is
  // °C.
  EXPECT_EQ(other_window.UnitNameOf("edTemperature", qkTemperature), "\u00B0C");
}

TEST_F(UnitChoices, ResetToMetricCopiesTheDefaultFile) {
  choices_.SetUnitIndex("edVas", 3, qkVolume);
  // Reset needs unitindex_default_metric.dat in the folder; without it the call returns false and
  // the user's file stays as it was.
  EXPECT_FALSE(ResetUnitsToMetric(folder_.Path()));  // no default file: nothing happens
  EXPECT_EQ(choices_.GetUnitIndex("edVas"), 3);

  const std::string defaults = EncodeUnitChoiceRecord("edVas", qkVolume, 1);
  WriteFile(folder_.File("unitindex_default_metric.dat"), defaults);
  EXPECT_TRUE(ResetUnitsToMetric(folder_.Path()));
  EXPECT_EQ(File(), defaults);
  // The file was replaced by the default, so edVas now shows index 1 of the volume list.
  EXPECT_EQ(choices_.UnitNameOf("edVas", qkVolume), "l");
}

TEST(UnitChoicesFile, AFileThatCannotBeReadIsLeftAloneAndShowsBaseUnits) {
  // Each kind from the test support makes the file unreadable in a different way; SCOPED_TRACE
  // names the kind that fails.
  for (const test::TUnreadableKind& kind : test::UnreadableKinds()) {
    SCOPED_TRACE(kind.Name);
    const test::TTempFolder folder;
    const TUnitChoices choices(folder.File("unitindex.dat"));
    kind.Make(choices.FilePath());
    WriteFile(folder.File("unitindex_default_metric.dat"), EncodeUnitChoiceRecord("edVas", qkVolume, 1));
    const std::string before = test::FileIdentity(choices.FilePath());
    const std::string error = choices.FilePath() + ": " + kind.Reason;

    // A read failure answers with index 0 and the base unit, and it keeps the error as "path:
    // reason" for ReadError.
    EXPECT_EQ(choices.GetUnitIndex("edVas"), 0);
    EXPECT_EQ(choices.UnitNameOf("edVas", qkVolume), "m^3");
    EXPECT_EQ(choices.ReadError(), error);
    // Every operation that would write reports the same read error instead of overwriting a file
    // it could not read.
    EXPECT_EQ(test::FileErrorOf([&] { choices.SetUnitIndex("edVas", 1, qkVolume); }), error);
    EXPECT_EQ(test::FileErrorOf([&] { choices.CycleUnit("edVas", qkVolume, "0.05"); }), error);
    EXPECT_EQ(test::FileErrorOf([&] { ResetUnitsToMetric(folder.Path()); }), error);
    // Neither the file's identity nor the folder's entries change, so no replacement or temporary
    // file is left behind.
    EXPECT_EQ(test::FileIdentity(choices.FilePath()), before);
    EXPECT_EQ(folder.Entries(), (std::vector<std::string>{"unitindex.dat", "unitindex_default_metric.dat"}));
  }
}

TEST(UnitChoicesFile, ResetToMetricKeepsTheUserFileWhenTheDefaultCannotBeRead) {
  for (const test::TUnreadableKind& kind : test::UnreadableKinds()) {
    SCOPED_TRACE(kind.Name);
    const test::TTempFolder folder;
    const TUnitChoices choices(folder.File("unitindex.dat"));
    choices.SetUnitIndex("edVas", 3, qkVolume);
    const std::string mine = ReadFile(choices.FilePath());
    const std::string default_file = folder.File("unitindex_default_metric.dat");
    kind.Make(default_file);
    // The error names the default file, not the user's file, and the user's file keeps its
    // contents and its index 3.
    EXPECT_EQ(test::FileErrorOf([&] { ResetUnitsToMetric(folder.Path()); }), default_file + ": " + kind.Reason);
    EXPECT_EQ(ReadFile(choices.FilePath()), mine);
    EXPECT_EQ(choices.GetUnitIndex("edVas"), 3);
  }
}

TEST_F(UnitChoices, AFailedWriteIsAnErrorAndChangesNothing) {
  choices_.SetUnitIndex("edVas", 1, qkVolume);
  WriteFile(folder_.File("unitindex_default_metric.dat"),
            EncodeUnitChoiceRecord("edVas", qkVolume, 0) + EncodeUnitChoiceRecord("edXmax", qkLength, 1));
  const std::string before = File();
  const std::string error = choices_.FilePath() + ": File too large";
  // The file already holds one record (264 bytes), so any write that needs a second record goes
  // past the 274-byte limit.
  const test::TFileSizeLimit limit(kUnitChoiceRecordSize + 10);  // one record fits, two do not

  // Appending edXmax would need 528 bytes.
  EXPECT_EQ(test::FileErrorOf([&] { choices_.SetUnitIndex("edXmax", 2, qkLength); }), error);
  EXPECT_EQ(test::FileErrorOf([&] { choices_.CycleUnit("edXmax", qkLength, "0.01"); }), error);
  // Copying the two-record default would also need 528 bytes.
  EXPECT_EQ(test::FileErrorOf([&] { ResetUnitsToMetric(folder_.Path()); }), error);
  // Looking up a new name appends only its default: the answer stands when that fails.
  EXPECT_EQ(choices_.GetUnitIndex("edXmax"), 0);
  EXPECT_EQ(File(), before);
  EXPECT_EQ(folder_.Entries(), (std::vector<std::string>{"unitindex.dat", "unitindex_default_metric.dat"}));
  // Overwriting the existing edVas record keeps the file at 264 bytes, so it stays within the
  // limit.
  EXPECT_EQ(test::FileErrorOf([&] { choices_.SetUnitIndex("edVas", 2, qkVolume); }), "no error");  // in place
  EXPECT_EQ(choices_.GetUnitIndex("edVas"), 2);
}

}  // namespace
}  // namespace bextor
