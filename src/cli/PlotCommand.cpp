// bextor-cli plot: the plot window's picture of some projects, as PNG or SVG.

#include "cli/CliSupport.h"
#include "common/Errors.h"
#include "common/NumberFormat.h"
#include "plot/PlotHelper.h"

#include <QBuffer>
#include <QImage>
#include <QPainter>
#include <QSvgGenerator>

#include <iostream>

namespace bextor::cli {
namespace {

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
  if (digits.empty() || digits.size() > 5 || digits.find_first_not_of("0123456789") != std::string_view::npos) return 0;
  return static_cast<int>(ParseInteger(digits).value_or(0));
}

QSize ParseSize(const std::string& text) {
  const auto x = text.find('x');
  if (x != std::string::npos) {
    const int width = PixelCount(std::string_view(text).substr(0, x));
    const int height = PixelCount(std::string_view(text).substr(x + 1));
    if (width >= 50 && height >= 50 && width <= 8000 && height <= 8000) return {width, height};
  }
  throw EUsageError("--size: '" + text + "' is not WIDTHxHEIGHT (50..8000 pixels each)");
}

// "png" or "svg": the option, else the output file's extension.
std::string PictureFormat(const TPlotOptions& options) {
  if (!options.Format.empty()) return options.Format;
  const QString output = QString::fromStdString(options.Output);
  if (output.endsWith(QStringLiteral(".svg"), Qt::CaseInsensitive)) return "svg";
  if (output.endsWith(QStringLiteral(".png"), Qt::CaseInsensitive)) return "png";
  throw EUsageError("-o: the file must end in .png or .svg, or --format must say which");
}

// The projects that have a curve of the plot type; the others are named on stderr and left
// out. None at all is an error: an empty picture is no result.
std::vector<TProject*> DrawableProjects(TContext& context, const TPlotOptions& options, int type) {
  std::vector<TProject*> projects;
  TCurveEvaluator curve;
  curve.SetPlotType(type, context.Settings, ChosenCurveUnits(context.Settings, type));
  for (const auto& path : options.Projects) {
    TProject& project = OpenProject(context, path);
    std::string problem = PlotTypeProblem(type, project.Box.BType);
    if (problem.empty()) {
      curve.Bind(&project);
      if (const auto missing = curve.DriverDataProblem(); !missing.empty()) problem = "plot type " + options.Type + ": " + missing;
    }
    if (problem.empty()) {
      projects.push_back(&project);
    } else {
      std::cerr << "warning: " << path << ": " << problem << "; not drawn\n";
    }
  }
  if (projects.empty()) throw EBextorError("plot type " + options.Type + ": none of the projects can be drawn");
  return projects;
}

QByteArray DrawPicture(TContext& context, int type, const std::string& format, QSize size,
                       const std::vector<TProject*>& projects) {
  // The last project named is the active one, when it is drawn at all.
  TProject* last_named = context.Manager.Projects(context.Manager.Count() - 1);
  const TProject* active = !projects.empty() && projects.back() == last_named ? last_named : nullptr;
  TPlotHelper plot(context.Settings);
  plot.SetPlotType(type);
  QBuffer buffer;
  buffer.open(QIODevice::WriteOnly);
  if (format == "svg") {
    QSvgGenerator generator;
    generator.setOutputDevice(&buffer);
    generator.setSize(size);
    generator.setViewBox(QRect(QPoint(0, 0), size));
    generator.setTitle(QString::fromUtf8(PlotTypeInfo(type).Caption));
    QPainter painter;
    if (!painter.begin(&generator)) throw EBextorError("the SVG picture could not be drawn");
    plot.Render(painter, size, projects, active, true);
  } else {
    QImage image(size, QImage::Format_RGB32);
    if (image.isNull()) throw EBextorError("not enough memory for a picture of " + std::to_string(size.width()) + "x" + std::to_string(size.height()) + " pixels");
    QPainter painter;
    if (!painter.begin(&image)) throw EBextorError("the picture could not be drawn");
    plot.Render(painter, size, projects, active, true);
    painter.end();
    if (!image.save(&buffer, "PNG")) throw EBextorError("the PNG picture could not be encoded");
  }
  return buffer.data();
}

void RunPlot(TContext& context, const TPlotOptions& options) {
  const int type = IntegerOption(options.Type, "--type", 1, kPlotTypeCount);
  const QSize size = ParseSize(options.Size);
  const std::string format = PictureFormat(options);
  std::vector<std::string> inputs = options.Projects;
  inputs.insert(inputs.end(), options.Measurements.begin(), options.Measurements.end());
  CheckOutput(options.Output, inputs);
  const auto projects = DrawableProjects(context, options, type);
  // Measurement files of the command line belong to the last project drawn.
  for (auto& measurement : ReadMeasurementOptions(options.Measurements, type))
    projects.back()->Measurements.push_back(std::move(measurement));
  const QByteArray picture = DrawPicture(context, type, format, size, projects);
  WriteOutput(options.Output, std::string_view(picture.constData(), static_cast<std::size_t>(picture.size())));
}

}  // namespace

void AddPlotCommand(CLI::App& app, TContext& context) {
  auto options = std::make_shared<TPlotOptions>();
  auto* command = app.add_subcommand("plot", "Draw the plot of one or more projects into a PNG or SVG file");
  command->add_option("projects", options->Projects, "Project files (.bpr); the last one is active")->required();
  command->add_option("--type", options->Type, "Plot type 1..21")->required();
  command->add_option("--size", options->Size, "Picture size WIDTHxHEIGHT (default 1000x600)");
  command->add_option("--format", options->Format, "png or svg (default: from the output file's extension)")
      ->check(CLI::IsMember({"png", "svg"}));
  command->add_option("-o", options->Output, "Output file (.png or .svg; - for standard output)")->required();
  command->add_option("--measurement", options->Measurements,
                      "Measured curve (.frd response, .zma impedance, .txt: impedance when its header names ohm or "
                      "impedance), repeatable; drawn dashed with the last project (measurements stored in the "
                      "projects are drawn too)")
      ->allow_extra_args(false);
  command->callback([&context, options] { RunPlot(context, *options); });
}

}  // namespace bextor::cli
