#pragma once
// The list of open projects in the main window: one line per project, showing its curve
// colour as a swatch, its name (elided when the column is narrow; the hint shows it whole with
// the file) and a check box that shows or hides its curve. Each line carries what it stands
// for, so that lines other than projects can join the list.
//
// Only a click on a line, a right click on a line or an arrow key moves the highlight; a
// click on a check box or on empty space leaves it where it is.

#include <QTreeWidget>

#include <cstdint>

namespace bextor {

class TProject;

class TProjectList : public QTreeWidget {
  Q_OBJECT
public:
  // What a line stands for.
  enum TLineKind : std::uint8_t { lkProject = 1, lkMeasurement = 2 };

  explicit TProjectList(QWidget* parent = nullptr);

  // A new line for `project` at the end of the list.
  QTreeWidgetItem* AddProjectLine(const TProject& project);
  // Shows the project's name, file, colour and visibility on its line, and its measurements.
  static void ShowProject(QTreeWidgetItem& line, const TProject& project);
  // One line under the project's line per measurement: its file name, level offset and whether
  // the file is missing, its colour as a dashed swatch, a check box for shown.
  static void ShowMeasurements(QTreeWidgetItem& line, const TProject& project);
  // The index in its project's measurements of a measurement's line; -1 for another line.
  static int MeasurementIndexOf(const QTreeWidgetItem* line);
  // The project a line belongs to (compare it with the open projects before using it), or none.
  static const TProject* ProjectOf(const QTreeWidgetItem* line);
  static TLineKind KindOf(const QTreeWidgetItem& line);
  // The project's own line, or none.
  QTreeWidgetItem* LineOf(const TProject* project) const;

protected:
  QItemSelectionModel::SelectionFlags selectionCommand(const QModelIndex& index,
                                                       const QEvent* event = nullptr) const override;
};

}  // namespace bextor
