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
  int Type = 0;
  std::string Size = "1000x600";
  std::string Format;
  std::string Output;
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
    if (width >= 50 && height >= 50 && width <= 20000 && height <= 20000) return {width, height};
  }
  throw EUsageError("--size: '" + text + "' is not WIDTHxHEIGHT (50..20000 pixels each)");
}

// "png" or "svg": the option, else the output file's extension.
std::string PictureFormat(const TPlotOptions& options) {
  if (!options.Format.empty()) return options.Format;
  const QString output = QString::fromStdString(options.Output);
  if (output.endsWith(QStringLiteral(".svg"), Qt::CaseInsensitive)) return "svg";
  if (output.endsWith(QStringLiteral(".png"), Qt::CaseInsensitive)) return "png";
  throw EUsageError("-o: the file must end in .png or .svg, or --format must say which");
}

// The projects the plot type applies to; the others are named on stderr and left out.
std::vector<TProject*> DrawableProjects(TContext& context, const TPlotOptions& options) {
  std::vector<TProject*> projects;
  for (const auto& path : options.Projects) {
    TProject& project = OpenProject(context, path);
    if (const auto problem = PlotTypeProblem(options.Type, project.Box.BType); !problem.empty()) {
      std::cerr << "warning: " << path << ": " << problem << "; not drawn\n";
      continue;
    }
    projects.push_back(&project);
  }
  return projects;
}

QByteArray DrawPicture(TContext& context, const TPlotOptions& options, const std::string& format, QSize size,
                       const std::vector<TProject*>& projects) {
  // The last project named is the active one, when it is drawn at all.
  TProject* last_named = context.Manager.Projects(context.Manager.Count() - 1);
  const TProject* active = !projects.empty() && projects.back() == last_named ? last_named : nullptr;
  TPlotHelper plot(context.Settings);
  plot.SetPlotType(options.Type);
  QBuffer buffer;
  buffer.open(QIODevice::WriteOnly);
  if (format == "svg") {
    QSvgGenerator generator;
    generator.setOutputDevice(&buffer);
    generator.setSize(size);
    generator.setViewBox(QRect(QPoint(0, 0), size));
    generator.setTitle(QString::fromUtf8(PlotTypeInfo(options.Type).Caption));
    QPainter painter;
    if (!painter.begin(&generator)) throw EBextorError("the SVG picture could not be drawn");
    plot.Render(painter, size, projects, active, true);
  } else {
    QImage image(size, QImage::Format_RGB32);
    if (image.isNull()) throw EBextorError("--size " + options.Size + ": not enough memory for the picture");
    QPainter painter;
    if (!painter.begin(&image)) throw EBextorError("the picture could not be drawn");
    plot.Render(painter, size, projects, active, true);
    painter.end();
    if (!image.save(&buffer, "PNG")) throw EBextorError("the PNG picture could not be encoded");
  }
  return buffer.data();
}

void RunPlot(TContext& context, const TPlotOptions& options) {
  if (options.Type < 1 || options.Type > kPlotTypeCount)
    throw EUsageError("--type: " + std::to_string(options.Type) + " is not a plot type (1..21)");
  const QSize size = ParseSize(options.Size);
  const std::string format = PictureFormat(options);
  CheckOutput(options.Output, options.Projects);
  const auto projects = DrawableProjects(context, options);
  const QByteArray picture = DrawPicture(context, options, format, size, projects);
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
  command->callback([&context, options] { RunPlot(context, *options); });
}

}  // namespace bextor::cli
