// What exported curves say about their conditions, and that the comment lines leave the
// data lines as they are.

#include "plot/CurveExport.h"

#include "plot/CurveEvaluator.h"
#include "plot/CurveUnits.h"
#include "project/Project.h"
#include "settings/Settings.h"
#include "support/DriverFixtures.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <numbers>
#include <set>
#include <sstream>

namespace bextor {
namespace {

// Splits text into its lines without the newline characters. A trailing newline adds no empty last
// line, so a file of N newline-ended lines gives exactly N entries.
std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream stream(text);
  for (std::string line; std::getline(stream, line);) lines.push_back(line);
  return lines;
}

// Gives the closed-box design known values for every condition the export names. folder_ must stay
// declared before settings_, because members are built in declaration order and settings_ reads
// folder_.Path().
class CurveExport : public ::testing::Test {
protected:
  CurveExport() {
    project_->Name = "Sub";
    project_->Signal.P = 2.0;
    project_->Signal.U = 4.0;
    project_->Signal.Rg = 0.25;
    project_->Box.d = 2.0;
    // π/6 radians appears in the conditions as 30 deg.
    project_->Box.theta = std::numbers::pi / 6.0;
    project_->Box.T = 300.0;
    project_->Box.p = 100000.0;
    // A humidity of 0.5 appears as 50 %.
    project_->Box.phi = 0.5;
    project_->Options.VCInd = true;
    project_->Options.TLPorts = true;
  }
  // The evaluator bound to the project for plot type `type`.
  TCurveEvaluator& Curve(int type) {
    // The same evaluator is reset and rebound on each call, so the reference stays valid only
    // until the next call to Curve.
    curve_.SetPlotType(type, settings_, ChosenCurveUnits(settings_, type));
    curve_.Bind(project_.get());
    return curve_;
  }
  test::TTempFolder folder_;
  TSettings settings_{folder_.Path(), folder_.Path()};
  std::unique_ptr<TProject> project_ = test::Design(btClosed);
  TCurveEvaluator curve_;
};

TEST_F(CurveExport, TheConditionsNameProgramProjectPlotSignalPlaceAirOptionsAndDate) {
  // The date argument 45000.5 appears below as 2023-03-15 12:00:00, with its half day as noon.
  const auto conditions = ExportConditions(*project_, 2, "dB", "1.2.3", 45000.5);
  EXPECT_EQ(ConditionLines(conditions, "# "),
            "# program: Bextor 1.2.3\n"
            "# project: Sub\n"
            "# box type: closed\n"
            "# plot: SPL\n"
            "# unit: dB\n"
            "# input power: 2 W\n"
            "# input voltage: 4 V\n"
            "# series resistance: 0.25 ohm\n"
            "# distance: 2 m\n"
            "# angle: 30 deg\n"
            "# air temperature: 300 K\n"
            "# air pressure: 100000 Pa\n"
            "# air humidity: 50 %\n"
            "# options: voice-coil inductance, ports as transmission lines\n"
            "# date: 2023-03-15 12:00:00\n");
  // With every option off, the options entry (index 13, after humidity) reads "none" instead of an
  // empty list.
  project_->Options = {};
  EXPECT_EQ(ExportConditions(*project_, 2, "dB", "1.2.3", 45000.5)[13].Value, "none");
}

TEST_F(CurveExport, EachFormatPutsTheConditionsAboveTheSameColumnAndDataLines) {
  // The conditions are built once for type 6 in ohm and reused for every format. This shows the
  // header text does not depend on the file's own plot type.
  const auto conditions = ExportConditions(*project_, 6, "ohm", "1.2.3", 45000.5);
  const struct {
    TCurveFormat Format;
    int Type;
    std::string Comment, Columns;
  } kCases[] = {
      {TCurveFormat::Csv, 2, "# ", "frequency_hz,value"},
      {TCurveFormat::Frd, 1, "* ", "* freq dB phase_deg"},
      {TCurveFormat::Zma, 6, "* ", "* freq ohm phase_deg"},
  };
  for (const auto& [format, type, comment, columns] : kCases) {
    SCOPED_TRACE(CurveFormatName(format));
    // Seven points from 20 to 2000 Hz plus the column line give the 8 lines checked below.
    const TCurveRequest request{format, 20.0, 2000.0, 7};
    const auto bare = Lines(CurveFileText(Curve(type), request, {}, {}, "Sub"));
    const auto with_header = Lines(CurveFileText(Curve(type), request, conditions, {}, "Sub"));
    // The header must add exactly one line per condition and nothing else.
    ASSERT_EQ(with_header.size(), bare.size() + conditions.size());
    for (std::size_t i = 0; i < conditions.size(); ++i)
      EXPECT_EQ(with_header[i], comment + conditions[i].Name + ": " + conditions[i].Value);
    // The lines after the header must equal the bare file, so the comment lines change no data
    // line.
    EXPECT_EQ(std::vector(with_header.begin() + static_cast<std::ptrdiff_t>(conditions.size()), with_header.end()), bare);
    EXPECT_EQ(bare.front(), columns);
    EXPECT_EQ(bare.size(), 8u);
    // The first three characters "20," or "20 " show that the start frequency is written without a
    // decimal part.
    EXPECT_EQ(bare[1].substr(0, 3), "20" + std::string(format == TCurveFormat::Csv ? "," : " "));
    // The last data line lies at the request's end frequency, so both ends of the range are
    // sampled.
    EXPECT_EQ(bare.back().substr(0, 5), "2000" + std::string(format == TCurveFormat::Csv ? "," : " "));
  }
}

TEST(CurveFormats, FrdTakesMagnitudesZmaTheImpedanceCsvEveryType) {
  EXPECT_EQ(CurveFormatOfName("ZMA"), TCurveFormat::Zma);
  // A name that is not a known format gives no format.
  EXPECT_EQ(CurveFormatOfName("txt"), std::nullopt);
  for (int type = 1; type <= kPlotTypeCount; ++type) {
    SCOPED_TRACE(type);
    // An empty problem string means the format accepts the type.
    EXPECT_EQ(CurveFormatProblem(TCurveFormat::Csv, type), "");
    // ZMA accepts only the impedance type 6.
    EXPECT_EQ(CurveFormatProblem(TCurveFormat::Zma, type).empty(), type == 6);
    const std::set<int> magnitudes = {1, 2, 11, 12, 13, 16, 17};
    EXPECT_EQ(CurveFormatProblem(TCurveFormat::Frd, type).empty(), magnitudes.contains(type));
  }
}

}  // namespace
}  // namespace bextor
