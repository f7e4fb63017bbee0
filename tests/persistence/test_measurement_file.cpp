// Reading measurement files as measurement and crossover tools write them.

#include "persistence/MeasurementFile.h"

#include "common/Errors.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <cmath>

namespace bextor {
namespace {

using test::WriteFile;

// One sample file: its text and file name, and what parsing must report.
struct TFixture {
  const char* Name;
  const char* FileName;
  std::string Text;
  TMeasurementKind Kind;
  std::size_t Points;
  TMeasuredPoint First;  // after sorting
  TMeasuredPoint Last;
  bool HasPhase;
};

TEST(MeasurementFile, ReadsWhatCommonToolsWrite) {
  using K = TMeasurementKind;
  // Each fixture mixes comment styles, separators, decimal marks and line ends as the named tool
  // writes them.
  const TFixture fixtures[] = {
      {"REW text export: * comments, blank separated", "woofer.frd",
       "* Measurement data measured by REW V5.20\n* Source: USB mic\n* Format: 1/48 octave smoothing\n*\n"
       "* Freq(Hz) SPL(dB) Phase(degrees)\n20.000 84.125 -120.50\n20.291 84.250 -119.25\n40.000 90.000 -60.0\n",
       K::Response, 3, {20.0, 84.125, -120.5}, {40.0, 90.0, -60.0}, true},
      {"ARTA/LIMP impedance: text header, tab separated", "bass.zma",
       "LIMP - impedance measurement\nFreq(Hz)\tZ(Ohm)\tPhase(deg)\n10\t6.5\t5.0\n50\t42.0\t-3.5\n1000\t9.25\t30\n",
       K::Impedance, 3, {10.0, 6.5, 5.0}, {1000.0, 9.25, 30.0}, true},
      {"semicolons with decimal commas and a quoted header", "tweeter.txt",
       "\"Frequency\";\"Level\";\"Phase\"\n1000,5;90,25;10,5\n2000;91;-20\n", K::Response, 2, {1000.5, 90.25, 10.5},
       {2000.0, 91.0, -20.0}, true},
      {"CRLF line ends, comma separated, no phase, byte-order mark", "mid.frd",
       "\xEF\xBB\xBF# exported\r\n100.5,80.0\r\n200,81.5\r\n", K::Response, 2, {100.5, 80.0, 0.0},
       {200.0, 81.5, 0.0}, false},
      {"blanks with decimal commas; a .txt impedance known by its header", "z.txt",
       "; Impedance sweep\n; f  ohm  deg\n20,5 7,25 1,5\n  40,0   8,0   -2,0  \n", K::Impedance, 2,
       {20.5, 7.25, 1.5}, {40.0, 8.0, -2.0}, true},
      {"unsorted rows and a duplicate frequency: sorted, the first kept", "sorted.frd",
       "300 3 30\n100 1 10\n200 2 20\n100 9 90\n", K::Response, 3, {100.0, 1.0, 10.0}, {300.0, 3.0, 30.0}, true},
      {"a row without phase drops the phase of the file", "mixed.frd", "100 1 10\n200 2\n", K::Response, 2,
       {100.0, 1.0, 0.0}, {200.0, 2.0, 0.0}, false},
      {"columns after the third are ignored; comma separated with blanks", "wide.csv",
       "Freq, dB, deg, coherence\n20.0, 85.5, -12.25, 0.99\n30, 86, -13, 0.98\n", K::Response, 2, {20.0, 85.5, -12.25},
       {30.0, 86.0, -13.0}, true},
  };
  // SCOPED_TRACE names the fixture in every failure inside this pass.
  for (const auto& fixture : fixtures) {
    SCOPED_TRACE(fixture.Name);
    const TMeasurementRead read = ParseMeasurement(fixture.Text, fixture.FileName);
    EXPECT_EQ(read.Kind, fixture.Kind);
    EXPECT_TRUE(read.Warning.empty()) << read.Warning;
    EXPECT_EQ(read.Curve.HasPhase, fixture.HasPhase);
    ASSERT_EQ(read.Curve.Points.size(), fixture.Points);
    // Only the first and last points are compared; with sorting this checks both the lowest and
    // highest frequency rows.
    for (const auto& [got, expected] : {std::pair(read.Curve.Points.front(), fixture.First),
                                        std::pair(read.Curve.Points.back(), fixture.Last)}) {
      EXPECT_EQ(got.Frequency, expected.Frequency);
      EXPECT_EQ(got.Value, expected.Value);
      EXPECT_EQ(got.Phase, expected.Phase);
    }
  }
}

TEST(MeasurementFile, TheKindComesFromTheCallerThenTheExtensionThenTheHeader) {
  const std::string impedance_header = "* Freq(Hz) Impedance Phase\n10 6 0\n20 7 0\n";
  // The .txt extension says nothing about the kind, so the header line that names impedance
  // decides; the check also shows extensions are matched regardless of letter case.
  EXPECT_EQ(ParseMeasurement(impedance_header, "a.TXT").Kind, TMeasurementKind::Impedance);
  // A .frd extension wins over the same impedance header.
  EXPECT_EQ(ParseMeasurement(impedance_header, "a.FRD").Kind, TMeasurementKind::Response);
  // A kind passed by the caller wins over both extension and header.
  EXPECT_EQ(ParseMeasurement(impedance_header, "a.txt", TMeasurementKind::Response).Kind, TMeasurementKind::Response);
  EXPECT_EQ(ParseMeasurement("10 6\n20 7\n", "a.ZMA").Kind, TMeasurementKind::Impedance);
  EXPECT_EQ(ParseMeasurement("10 6\n20 7\n", "a.txt").Kind, TMeasurementKind::Response);
  // Only the header before the data counts: a note after it does not turn a response into one.
  EXPECT_EQ(ParseMeasurement("10 6\n20 7\n* measured with an 8 ohm load\n", "a.txt").Kind,
            TMeasurementKind::Response);
}

TEST(MeasurementFile, MalformedRowsAmongGoodOnesAreSkippedAndNamed) {
  const TMeasurementRead one = ParseMeasurement("Freq dB\n20 85\n30 x\n40 87\n", "a.frd");
  EXPECT_EQ(one.Curve.Points.size(), 2u);
  // With one skipped row the warning reads "on line N"; with more it names only the first, as the
  // next case shows.
  EXPECT_EQ(one.Warning, "a.frd: 1 malformed row skipped, on line 3");
  // Three rows are malformed by frequency: negative, zero and NaN.
  const TMeasurementRead three = ParseMeasurement("20 85\n-30 86\n0 1\n40 87\nnan 5\n", "a.frd");
  EXPECT_EQ(three.Curve.Points.size(), 2u);
  EXPECT_EQ(three.Warning, "a.frd: 3 malformed rows skipped, the first on line 2");
}

TEST(MeasurementFile, BadInputIsRefusedWithAClearMessage) {
  std::string binary;
  // Every seventh byte is zero and the others are at or above 128, so no line parses as numbers.
  for (int i = 0; i < 3000; ++i) binary += static_cast<char>(i % 7 == 0 ? 0 : 128 + (i * 37) % 128);
  std::string too_many;
  // One row over the limit, with distinct frequencies 1, 2, 3 and so on.
  for (std::size_t i = 1; i <= kMaxMeasurementPoints + 1; ++i) too_many += std::to_string(i) + " 1\n";
  const struct {
    const char* Name;
    std::string Text;
    std::string Message;
  } cases[] = {
      {"empty", "", "m.frd: no frequency data"},
      {"only comments", "* nothing\n# here\n", "m.frd: no frequency data"},
      {"binary garbage", binary, "m.frd: no frequency data"},
      {"one line", "100 85 10\n", "m.frd: no frequency data"},
      {"one frequency twice", "100 85\n100 86\n", "m.frd: no frequency data"},
      {"NaN and infinity", "nan 85\n100 inf\n200 85 -nan\n", "m.frd: no frequency data (line 1 is malformed)"},
      {"zero and negative frequencies", "* header\n0 85\n-100 85\n", "m.frd: no frequency data (line 2 is malformed)"},
      {"1e308", "1e308 85\n100 1e308\n", "m.frd: no frequency data (line 1 is malformed)"},
      {"beyond double", "1e400 85\n100 85\n", "m.frd: no frequency data (line 1 is malformed)"},
      {"a text magnitude", "Freq dB\n100 loud\n200 louder\n", "m.frd: no frequency data (line 2 is malformed)"},
      {"a 10 MB line", "100 85\n" + std::string(10'000'000, '1') + "\n",
       "m.frd: line 2 is longer than 4096 characters; this is no measurement file"},
      {"more than 100,000 rows", too_many, "m.frd: more than 100000 frequency rows, the most a measurement may have"},
  };
  // A case passes only if ParseMeasurement throws EFileError with exactly that message; other
  // exceptions escape and fail the test.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    try {
      ParseMeasurement(c.Text, "m.frd");
      ADD_FAILURE() << "accepted";
    } catch (const EFileError& error) {
      EXPECT_EQ(error.what(), c.Message);
    }
  }
}

TEST(MeasurementFile, ANegativeImpedanceIsMalformed) {
  // Kind is impedance by the .zma extension, and there a negative value makes the row malformed.
  const TMeasurementRead read = ParseMeasurement("10 6\n20 -7\n30 8\n", "z.zma");
  EXPECT_EQ(read.Curve.Points.size(), 2u);
  EXPECT_EQ(read.Warning, "z.zma: 1 malformed row skipped, on line 2");
}

TEST(MeasurementFile, FilesThatCannotBeReadNameThePath) {
  test::TTempFolder folder;
  for (const auto& [path, message] : {std::pair(folder.File("gone.frd"), folder.File("gone.frd") + ": file not found"),
                                      std::pair(folder.Path(), folder.Path() + ": is a directory")}) {
    try {
      ReadMeasurementFile(path);
      ADD_FAILURE() << path << " was read";
    } catch (const EFileError& error) {
      EXPECT_EQ(error.what(), message);
    }
  }
  WriteFile(folder.File("ok.zma"), "10 6 1\n100 40 -2\n");
  std::vector<std::string> warnings;
  // Kind comes from the .zma extension and the color passed in is stored unchanged.
  const TMeasurement measurement = MeasurementFromFile(folder.File("ok.zma"), 0x123456, warnings);
  EXPECT_EQ(measurement.Kind, TMeasurementKind::Impedance);
  EXPECT_EQ(measurement.Color, 0x123456);
  // Curve is read through a pointer below, which this assertion guards.
  ASSERT_FALSE(measurement.Missing());
  EXPECT_EQ(measurement.Curve->Points.size(), 2u);
  EXPECT_TRUE(warnings.empty());
}

// Exactly kMaxMeasurementPoints rows are accepted, one more is refused above.
TEST(MeasurementFile, AHundredThousandPointsAreRead) {
  std::string text = "* Freq(Hz) SPL(dB) Phase(degrees)\n";
  for (std::size_t i = 0; i < kMaxMeasurementPoints; ++i)
    text += std::to_string(10 + i) + ".5 " + std::to_string(i % 100) + " -" + std::to_string(i % 180) + "\n";
  const TMeasurementRead read = ParseMeasurement(text, "big.frd");
  EXPECT_EQ(read.Curve.Points.size(), kMaxMeasurementPoints);
  // The last row has i = kMaxMeasurementPoints - 1, giving 10 + kMaxMeasurementPoints - 1 + 0.5.
  EXPECT_EQ(read.Curve.Points.back().Frequency, 10.0 + kMaxMeasurementPoints - 1 + 0.5);
}

TEST(MeasuredCurve, InterpolatesOverTheLogarithmOfTheFrequencyInsideItsRangeOnly) {
  const TMeasuredCurve curve{{{100.0, 0.0, 170.0}, {1000.0, 10.0, -170.0}, {10000.0, 30.0, -90.0}}, true};
  // log10(mid) is 2.5, halfway between 2 and 3, so the value halfway from 0 to 10 is 5.
  const double mid = std::sqrt(10.0) * 100.0;  // halfway between 100 and 1000 over log f
  EXPECT_NEAR(*MeasuredValueAt(curve, mid), 5.0, 1e-12);
  EXPECT_EQ(*MeasuredValueAt(curve, 100.0), 0.0);
  EXPECT_EQ(*MeasuredValueAt(curve, 1000.0), 10.0);
  EXPECT_EQ(*MeasuredValueAt(curve, 10000.0), 30.0);
  // 3162.27766 is 10^3.5, halfway between 1000 and 10000 over log f, so the value halfway from 10
  // to 30 is 20.
  EXPECT_NEAR(*MeasuredValueAt(curve, 3162.2776601683795), 20.0, 1e-9);
  // Below the first point, above the last, zero, negative, NaN or infinite frequencies all give no
  // value and no phase.
  for (double outside : {99.999, 10000.001, 0.0, -5.0, std::nan(""), HUGE_VAL}) {
    EXPECT_FALSE(MeasuredValueAt(curve, outside)) << outside;
    EXPECT_FALSE(MeasuredPhaseAt(curve, outside)) << outside;
  }
  // 170° to -170° goes the short way through 180°.
  EXPECT_NEAR(*MeasuredPhaseAt(curve, mid), 180.0, 1e-9);
  // Halfway from -170 to -90 is -130.
  EXPECT_NEAR(*MeasuredPhaseAt(curve, 3162.2776601683795), -130.0, 1e-9);
  const TMeasuredCurve unwrapped{{{100.0, 0.0, -350.0}, {1000.0, 0.0, -370.0}}, true};
  // At an exact point -350 comes back as 10, so returned phases are shifted by whole turns of 360.
  EXPECT_NEAR(*MeasuredPhaseAt(unwrapped, 100.0), 10.0, 1e-9);
  // Halfway between -350 and -370 is -360, returned as 0.
  EXPECT_NEAR(*MeasuredPhaseAt(unwrapped, mid), 0.0, 1e-9);
  const TMeasuredCurve without_phase{{{100.0, 1.0, 0.0}, {1000.0, 2.0, 0.0}}, false};
  // A curve without phase gives no phase anywhere, while its values still interpolate.
  EXPECT_FALSE(MeasuredPhaseAt(without_phase, mid));
  EXPECT_TRUE(MeasuredValueAt(without_phase, mid));
}

}  // namespace
}  // namespace bextor
