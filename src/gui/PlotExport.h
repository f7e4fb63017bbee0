#pragma once
// The plot window's export commands: "Export picture…" (PNG, SVG or PDF at a chosen size,
// the plot's own size at first), "Copy picture" (to the clipboard) and "Export curve…" (the
// active project's curve of the current plot type as CSV, FRD or ZMA over the plot's
// frequency range at a chosen point count). Every file names the conditions it was computed
// under. The pictures show what the plot shows: its plot type, its view and its projects.

#include "plot/CurveExport.h"
#include "plot/PlotPicture.h"

#include <QImage>
#include <QObject>
#include <QSize>

#include <string>

class QAction;
class QDialog;
class QFileDialog;
class QMainWindow;
class QPainter;
class QWidget;

namespace bextor {

class TframePlotWindow;
class TProjectManager;
class TSettings;
class TUserDialogs;

class TPlotExport : public QObject {
  Q_OBJECT
public:
  // `version` is the program's version number the files name.
  TPlotExport(const TSettings& settings, const TProjectManager& projects, TUserDialogs& dialogs,
              TframePlotWindow& plot, std::string version, QWidget* parent);

  QAction* ExportPictureAction() const { return FExportPicture; }
  QAction* CopyPictureAction() const { return FCopyPicture; }
  QAction* ExportCurveAction() const { return FExportCurve; }

  // The plot as it is shown, drawn anew at `size` pixels, and the same as a picture file.
  QImage PlotImage(QSize size) const;
  QByteArray PlotPicture(TPictureFormat format, QSize size) const;
  // The active project's curve file of the plot's type over the plot's frequency range.
  // EBextorError when there is no active project or the type has no such curve for it.
  std::string CurveText(TCurveFormat format, int points) const;

private:
  void ExportPicture();
  void CopyPicture();
  void ExportCurve();
  void PaintPlot(QPainter& painter, QSize size) const;
  TPictureText PictureText() const;
  // Asks for the numbers of `dialog` (built by the caller) and then runs `chosen`.
  void AskThen(QDialog* dialog, std::function<void()> chosen);
  void Write(const QString& path, std::string_view bytes) const;

  const TSettings& FSettings;
  const TProjectManager& FProjects;
  TUserDialogs& FDialogs;
  TframePlotWindow& FPlot;
  std::string FVersion;
  QWidget* FParent;
  QAction* FExportPicture;
  QAction* FCopyPicture;
  QAction* FExportCurve;
  QFileDialog* FPictureDialog;
  QFileDialog* FCurveDialog;
};

// Puts commands into the window's File menu (before its Exit command) when it has one, else
// onto its tool bar.
void AddFileCommands(QMainWindow& window, const QList<QAction*>& actions);
// The three export commands so.
void AddPlotExportCommands(QMainWindow& window, const TPlotExport& commands);

}  // namespace bextor
