/*
 * Provides three commands: export the plot as PNG, SVG or PDF, copy it to the clipboard, and
 * export the active project's curve as CSV, FRD or ZMA. Each command runs under RunGuarded, so a
 * thrown EBextorError or EFileError reaches the user as a message. Pictures are painted by a new
 * TPlotHelper that copies the shown plot's type and view, leaving the on-screen plot alone. Both
 * exports ask for a path first and then for a size or point count in a dialog. They write only
 * when that dialog is accepted.
 */
#include "PlotExport.h"

#include "common/AtomicFile.h"
#include "common/Errors.h"
#include "gui/UserDialogs.h"
#include "gui/frame_plot.h"
#include "gui/PlotPaintBox.h"
#include "plot/CurveEvaluator.h"
#include "plot/CurveUnits.h"
#include "plot/MeasurementOverlay.h"
#include "project/Project.h"
#include "settings/Settings.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QFileInfo>
#include <QFormLayout>
#include <QMainWindow>
#include <QMenu>
#include <QPainter>
#include <QSpinBox>
#include <QToolBar>

#include <utility>

namespace bextor {
namespace {

// Bounds of the picture-size fields, in pixels per side.
constexpr int kMinPictureSide = 50, kMaxPictureSide = 8000;
// The curve point count offered by default and the largest allowed; the smallest is 2.
constexpr int kDefaultCurvePoints = 200, kMaxCurvePoints = 100000;

// Each save dialog is made once in the constructor and reused, so it keeps its folder and chosen
// filter between uses.
QFileDialog* SaveDialog(QWidget* parent, const char* name, const QString& title, const QString& folder,
                        const QStringList& filters) {
  auto* dialog = new QFileDialog(parent, title, folder);
  dialog->setObjectName(QLatin1String(name));
  dialog->setOption(QFileDialog::DontUseNativeDialog);
  dialog->setNameFilters(filters);
  dialog->setAcceptMode(QFileDialog::AcceptSave);
  dialog->setFileMode(QFileDialog::AnyFile);
  return dialog;
}

// The index of the file dialog's chosen type among its filters.
int ChosenFilter(const QFileDialog& dialog) { return std::max(0, static_cast<int>(dialog.nameFilters().indexOf(dialog.selectedNameFilter()))); }

// addRow appends, so fields added after NumbersDialog come below its OK and Cancel row.
QSpinBox* AddSpinBox(QFormLayout& form, const char* name, const QString& label, int low, int high, int value) {
  auto* box = new QSpinBox(form.parentWidget());
  box->setObjectName(QLatin1String(name));
  box->setRange(low, high);
  box->setValue(value);
  form.addRow(label, box);
  return box;
}

// A small window-modal dialog of number fields with OK and Cancel, freed when closed.
QDialog* NumbersDialog(QWidget* parent, const char* name, const QString& title) {
  auto* dialog = new QDialog(parent);
  dialog->setObjectName(QLatin1String(name));
  dialog->setWindowTitle(title);
  // Deleted once closed, so each command builds a new one every time.
  dialog->setAttribute(Qt::WA_DeleteOnClose);
  auto* form = new QFormLayout(dialog);
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, dialog);
  QObject::connect(buttons, &QDialogButtonBox::accepted, dialog, &QDialog::accept);
  QObject::connect(buttons, &QDialogButtonBox::rejected, dialog, &QDialog::reject);
  form->addRow(buttons);
  return dialog;
}

// Assumes the layout is the QFormLayout that NumbersDialog set; it fails for any other dialog.
QFormLayout& FormOf(QDialog& dialog) { return *static_cast<QFormLayout*>(dialog.layout()); }

int SpinValue(const QDialog& dialog, const char* name) {
  // Expects a spin box of that name, added by AddSpinBox, under the dialog.
  return dialog.findChild<QSpinBox*>(QLatin1String(name))->value();
}

}  // namespace

TPlotExport::TPlotExport(const TSettings& settings, const TProjectManager& projects, TUserDialogs& dialogs,
                         TframePlotWindow& plot, std::string version, QWidget* parent)
    : QObject(parent), FSettings(settings), FProjects(projects), FDialogs(dialogs), FPlot(plot),
      FVersion(std::move(version)), FParent(parent) {
  // Each action runs its member command under RunGuarded, so errors thrown inside become messages
  // instead of leaving the slot.
  const auto action = [this](const char* name, const QString& text, void (TPlotExport::*command)()) {
    auto* created = new QAction(text, this);
    created->setObjectName(QLatin1String(name));
    connect(created, &QAction::triggered, this, [this, command] { RunGuarded(FDialogs, FParent, [&] { (this->*command)(); }); });
    return created;
  };
  FExportPicture = action("actExportPicture", tr("Export picture…"), &TPlotExport::ExportPicture);
  FCopyPicture = action("actCopyPicture", tr("Copy picture"), &TPlotExport::CopyPicture);
  FExportCurve = action("actExportCurve", tr("Export curve…"), &TPlotExport::ExportCurve);
  // Both save dialogs start in the projects folder.
  const QString folder = QString::fromStdString(FSettings.FProjectsFolder);
  FPictureDialog = SaveDialog(parent, "dlgExportPicture", tr("Export picture"), folder,
                              {tr("PNG picture (*.png)"), tr("SVG picture (*.svg)"), tr("PDF document (*.pdf)")});
  FCurveDialog = SaveDialog(parent, "dlgExportCurve", tr("Export curve"), folder,
                            {tr("CSV values (*.csv)"), tr("FRD frequency response (*.frd)"), tr("ZMA impedance (*.zma)")});
}

// ---- What is exported

void TPlotExport::PaintPlot(QPainter& painter, QSize size) const {
  const TPlotHelper& shown = FPlot.PlotHelper();
  // A separate helper with the shown plot's type and view renders at the requested size without
  // resizing or changing the one on screen.
  TPlotHelper plot(FSettings);
  plot.SetPlotType(shown.PlotType());
  plot.SetView(shown.View());
  std::vector<TProject*> drawn;
  for (int i = 0; i < FProjects.Count(); ++i)
    if (TProject* project = FProjects.Projects(i); project->Visible && PlotTypeProblem(shown.PlotType(), project->Box.BType).empty())
      drawn.push_back(project);
  plot.Render(painter, size, drawn, FProjects.ActiveProject(), true);
}

TPictureText TPlotExport::PictureText() const {
  const TPlotHelper& shown = FPlot.PlotHelper();
  const std::string caption = PlotTypeInfo(shown.PlotType()).Caption;
  // With an active project the conditions describe it; without one, only the program, the plot and
  // the unit are listed.
  if (const TProject* active = FProjects.ActiveProject())
    return {"Bextor – " + caption, ExportConditions(*active, shown.PlotType(), shown.UnitCaption(), FVersion, Now())};
  return {"Bextor – " + caption, {{"program", "Bextor " + FVersion}, {"plot", caption}, {"unit", shown.UnitCaption()}}};
}

QImage TPlotExport::PlotImage(QSize size) const {
  QImage image(size, QImage::Format_RGB32);
  // A QImage too large to allocate comes out null, and this turns that into a message.
  if (image.isNull()) throw EBextorError("not enough memory for a picture of this size");
  QPainter painter(&image);
  PaintPlot(painter, size);
  return image;
}

QByteArray TPlotExport::PlotPicture(TPictureFormat format, QSize size) const {
  return DrawPicture(format, size, PictureText(), [&](QPainter& painter) { PaintPlot(painter, size); });
}

std::string TPlotExport::CurveText(TCurveFormat format, int points) const {
  const TProject* project = FProjects.ActiveProject();
  if (!project) throw EBextorError("Export curve: no project is active");
  const TPlotHelper& shown = FPlot.PlotHelper();
  const int type = shown.PlotType();
  const std::string name = project->GetName();
  // Three checks, each throwing a message naming the format or project: the format must suit the
  // plot type, then the plot type must suit the box type, then the driver data must allow the
  // curve.
  if (const auto problem = CurveFormatProblem(format, type); !problem.empty())
    throw EBextorError("Export curve as " + CurveFormatName(format) + ": " + problem);
  if (const auto problem = PlotTypeProblem(type, project->Box.BType); !problem.empty())
    throw EBextorError(name + ": " + problem);
  TCurveEvaluator curve;
  curve.SetPlotType(type, FSettings, ChosenCurveUnits(FSettings, type));
  curve.Bind(project);
  if (const auto problem = curve.DriverDataProblem(); !problem.empty()) throw EBextorError(name + ": " + problem);
  // CSV has a column for each measurement shown with the curve; FRD and ZMA hold one curve.
  std::vector<TMeasurement> measured;
  // Only measurements that are shown, have a curve and apply to this plot type become extra
  // columns.
  if (format == TCurveFormat::Csv)
    for (const TMeasurement& measurement : project->Measurements)
      if (measurement.Shown && measurement.Curve && MeasurementApplies(measurement.Kind, type)) measured.push_back(measurement);
  // The curve spans the shown x range, so the export matches the visible axis.
  const TCurveRequest request{format, shown.XMin(), shown.XMax(), points};
  return CurveFileText(curve, request, ExportConditions(*project, type, curve.UnitCaption(), FVersion, Now()), measured,
                       name);
}

// ---- The commands

void TPlotExport::ExportPicture() {
  QString path = FDialogs.RunFileDialog(*FPictureDialog);
  if (path.isEmpty()) return;
  // A recognised extension decides the format; otherwise the chosen filter decides it, and that
  // format's extension is appended.
  auto format = PictureFormatOfPath(path.toStdString());
  if (!format) {
    constexpr TPictureFormat kByFilter[] = {TPictureFormat::Png, TPictureFormat::Svg, TPictureFormat::Pdf};
    // The filters map in order to PNG, SVG and PDF; an unmatched filter gives 0, so PNG.
    format = kByFilter[std::min(ChosenFilter(*FPictureDialog), 2)];
    path += format == TPictureFormat::Svg ? QStringLiteral(".svg") : format == TPictureFormat::Pdf ? QStringLiteral(".pdf") : QStringLiteral(".png");
  }
  // The size fields start at the plot's current size on screen.
  const QSize shown = FPlot.PaintBox()->size();
  QDialog* dialog = NumbersDialog(FParent, "dlgPictureSize", tr("Picture size"));
  AddSpinBox(FormOf(*dialog), "spnWidth", tr("Width (pixels):"), kMinPictureSide, kMaxPictureSide, shown.width());
  AddSpinBox(FormOf(*dialog), "spnHeight", tr("Height (pixels):"), kMinPictureSide, kMaxPictureSide, shown.height());
  // The path and format are copied into the callback, which runs only if the size dialog is
  // accepted.
  AskThen(dialog, [this, dialog, path, format = *format] {
    const QByteArray picture = PlotPicture(format, QSize(SpinValue(*dialog, "spnWidth"), SpinValue(*dialog, "spnHeight")));
    Write(path, std::string_view(picture.constData(), static_cast<std::size_t>(picture.size())));
  });
}

// Copies a raster image at exactly the on-screen size.
void TPlotExport::CopyPicture() { QApplication::clipboard()->setImage(PlotImage(FPlot.PaintBox()->size())); }

void TPlotExport::ExportCurve() {
  // Suggests the active project's name as the file name.
  if (const TProject* active = FProjects.ActiveProject())
    FCurveDialog->selectFile(QString::fromStdString(active->GetName()));
  QString path = FDialogs.RunFileDialog(*FCurveDialog);
  if (path.isEmpty()) return;
  auto format = CurveFormatOfName(QFileInfo(path).suffix().toStdString());
  if (!format) {
    constexpr TCurveFormat kByFilter[] = {TCurveFormat::Csv, TCurveFormat::Frd, TCurveFormat::Zma};
    // As with pictures, the filter decides when the suffix names no curve format, and the format's
    // name is appended after a dot.
    format = kByFilter[std::min(ChosenFilter(*FCurveDialog), 2)];
    path += QLatin1Char('.') + QString::fromStdString(CurveFormatName(*format));
  }
  CurveText(*format, 2);  // a curve that cannot be written is told before anything is asked
  QDialog* dialog = NumbersDialog(FParent, "dlgCurvePoints", tr("Curve points"));
  AddSpinBox(FormOf(*dialog), "spnPoints", tr("Points:"), 2, kMaxCurvePoints, kDefaultCurvePoints);
  AskThen(dialog, [this, dialog, path, format = *format] { Write(path, CurveText(format, SpinValue(*dialog, "spnPoints"))); });
}

void TPlotExport::AskThen(QDialog* dialog, std::function<void()> chosen) {
  // Any result other than Accepted, such as Cancel or closing the dialog, writes nothing.
  FDialogs.OpenModal(*dialog, [chosen = std::move(chosen)](int result) {
    if (result == QDialog::Accepted) chosen();
  });
}

void TPlotExport::Write(const QString& path, std::string_view bytes) const {
  const std::string file = QFileInfo(path).absoluteFilePath().toStdString();
  std::string error;
  // A failed write is reported as EFileError carrying the absolute path and the reason.
  if (!WriteFileAtomically(file, bytes, &error)) throw EFileError(file + ": " + error);
}

void AddPlotExportCommands(QMainWindow& window, const TPlotExport& commands) {
  AddFileCommands(window, {commands.ExportPictureAction(), commands.CopyPictureAction(), commands.ExportCurveAction()});
}

void AddFileCommands(QMainWindow& window, const QList<QAction*>& actions) {
  // With a File menu, the actions go before Exit when the menu holds it, or else at the menu's
  // end, followed by a separator. Without one, they go on the first toolbar found, after a
  // separator. With neither, they are not added.
  if (auto* file = window.findChild<QMenu*>(QStringLiteral("mnuFile"))) {
    QAction* exit = window.findChild<QAction*>(QStringLiteral("actExit"));
    QAction* before = exit && file->actions().contains(exit) ? exit : nullptr;
    file->insertActions(before, actions);
    file->insertSeparator(before);
    return;
  }
  if (auto* bar = window.findChild<QToolBar*>()) {
    bar->addSeparator();
    bar->addActions(actions);
  }
}

}  // namespace bextor
