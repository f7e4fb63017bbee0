// bextor-cli plot: the plot window's picture of some projects, as PNG, SVG or PDF.

#include "cli/CliSupport.h"
#include "common/Errors.h"
#include "common/NumberFormat.h"
#include "plot/CurveNotice.h"
#include "plot/PlotHelper.h"
#include "plot/PlotPicture.h"

#include <QPainter>

#include <iostream>

namespace bextor::cli {
namespace {

// Every project named is a positional argument; the last one is treated as the active one.
struct TPlotOptions {
  std::vector<std::string> Projects;
  std::string Type;
  std::string Size = "1000x600";
  std::string Format;
  std::string Output;
  std::vector<std::string> Measurements;
};

// Digits only: "640x400", never " 640x400", "640x400px" or "+640x400".
int PixelCount(std::string_view digits) {
  // Anything other than 1 to 5 digits gives 0, which then fails ParseSize's lower bound of 50.
  // Capping at 5 digits keeps the number well inside int.
  if (digits.empty() || digits.size() > 5 || digits.find_first_not_of("0123456789") != std::string_view::npos) return 0;
  return static_cast<int>(ParseInteger(digits).value_or(0));
}

QSize ParseSize(const std::string& text) {
  // The text is split at the first 'x'. For example, "1000x600x2" leaves "600x2" as the height,
  // which PixelCount turns into 0, so the size is refused.
  const auto x = text.find('x');
  if (x != std::string::npos) {
    const int width = PixelCount(std::string_view(text).substr(0, x));
    const int height = PixelCount(std::string_view(text).substr(x + 1));
    // Both the width and the height must lie in 50..8000.
    if (width >= 50 && height >= 50 && width <= 8000 && height <= 8000) return {width, height};
  }
  throw EUsageError("--size: '" + text + "' is not WIDTHxHEIGHT (50..8000 pixels each)");
}

// The option, else the output file's extension.
TPictureFormat ChosenPictureFormat(const TPlotOptions& options) {
  // --format takes precedence over the file's extension.
  if (!options.Format.empty()) return PictureFormatOfName(options.Format).value_or(TPictureFormat::Png);
  // For example, -o out.svg with no --format gives SVG.
  if (const auto format = PictureFormatOfPath(options.Output)) return *format;
  throw EUsageError("-o: the file must end in .png, .svg or .pdf, or --format must say which");
}

// The projects that have a curve of the plot type; the others are named on stderr, left
// out and get a notice line in the picture. None at all is an error: an empty picture is no
// result.
std::vector<TProject*> DrawableProjects(TContext& context, const TPlotOptions& options, int type,
                                        std::vector<std::string>& notices) {
  // One evaluator is set to the plot type once and then rebound to each project in turn.
  std::vector<TProject*> projects;
  TCurveEvaluator curve;
  curve.SetPlotType(type, context.Settings, ChosenCurveUnits(context.Settings, type));
  for (const auto& path : options.Projects) {
    TProject& project = OpenProject(context, path);
    // Driver data is asked about only when the box type suits the plot type, so each project gets
    // one reason at most.
    std::string problem = PlotTypeProblem(type, project.Box.BType);
    if (problem.empty()) {
      curve.Bind(&project);
      if (const auto missing = curve.DriverDataProblem(); !missing.empty()) problem = "plot type " + options.Type + ": " + missing;
    }
    if (problem.empty()) {
      projects.push_back(&project);
    } else {
      std::cerr << "warning: " << path << ": " << problem << "; not drawn\n";
      // The skipped project's notice line is added to the picture.
      notices.push_back(CurveNotice(context.Settings, type, project));
    }
  }
  if (projects.empty()) throw EBextorError("plot type " + options.Type + ": none of the projects can be drawn");
  return projects;
}

QByteArray PlotPicture(TContext& context, int type, TPictureFormat format, QSize size,
                       const std::vector<TProject*>& projects, std::vector<std::string> notices) {
  // The last project named is the active one, when it is drawn at all.
  TProject* last_named = context.Manager.Projects(context.Manager.Count() - 1);
  // active stays null when the last project named was not drawn, so then no project is active.
  const TProject* active = !projects.empty() && projects.back() == last_named ? last_named : nullptr;
  TPlotHelper plot(context.Settings);
  plot.SetPlotType(type);
  plot.SetNotices(std::move(notices));
  // The conditions text describes the active project, or else the last one drawn.
  const TProject& described = active ? *active : *projects.back();
  const TPictureText text{std::string("Bextor – ") + PlotTypeInfo(type).Caption,
                          ExportConditions(described, type, plot.UnitCaption(), ProgramVersion(context.Settings), Now())};
  // The plot is captured by reference and is used only during this DrawPicture call.
  return DrawPicture(format, size, text, [&](QPainter& painter) { plot.Render(painter, size, projects, active, true); });
}

void RunPlot(TContext& context, const TPlotOptions& options) {
  // Type, size, format and output are checked before any project file is opened.
  const int type = IntegerOption(options.Type, "--type", 1, kPlotTypeCount);
  const QSize size = ParseSize(options.Size);
  const TPictureFormat format = ChosenPictureFormat(options);
  std::vector<std::string> inputs = options.Projects;
  // The measurement files join the projects as inputs for the output check.
  inputs.insert(inputs.end(), options.Measurements.begin(), options.Measurements.end());
  CheckOutput(options.Output, inputs);
  std::vector<std::string> notices;
  const auto projects = DrawableProjects(context, options, type, notices);
  // Measurement files of the command line belong to the last project drawn.
  for (auto& measurement : ReadMeasurementOptions(options.Measurements, type))
    projects.back()->Measurements.push_back(std::move(measurement));
  const QByteArray picture = PlotPicture(context, type, format, size, projects, std::move(notices));
  // The picture's bytes are passed as a view, without another copy.
  WriteOutput(options.Output, std::string_view(picture.constData(), static_cast<std::size_t>(picture.size())));
}

}  // namespace

void AddPlotCommand(CLI::App& app, TContext& context) {
  // The callback's shared_ptr keeps the parsed options alive.
  auto options = std::make_shared<TPlotOptions>();
  auto* command = app.add_subcommand("plot", "Draw the plot of one or more projects into a PNG, SVG or PDF file");
  command->add_option("projects", options->Projects, "Project files (.bpr); the last one is active")->required();
  command->add_option("--type", options->Type, "Plot type 1..21")->required();
  command->add_option("--size", options->Size, "Picture size WIDTHxHEIGHT (default 1000x600)");
  command->add_option("--format", options->Format, "png, svg or pdf (default: from the output file's extension)")
      ->check(CLI::IsMember({"png", "svg", "pdf"}));
  command->add_option("-o", options->Output, "Output file (.png, .svg or .pdf; - for standard output)")->required();
  command->add_option("--measurement", options->Measurements,
                      "Measured curve (.frd response, .zma impedance, .txt: impedance when its header names ohm or "
                      "impedance), repeatable; drawn dashed with the last project (measurements stored in the "
                      "projects are drawn too)")
      ->allow_extra_args(false);
  command->callback([&context, options] { RunPlot(context, *options); });
}

}  // namespace bextor::cli
