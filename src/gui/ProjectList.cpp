/*
 * Fills a one-column tree with a top-level line per project and a child line per measurement. Each
 * line keeps its kind, a pointer to its project and, for a measurement, its index under user
 * roles; KindOf, ProjectOf, MeasurementIndexOf and LineOf read these back. ShowProject refreshes a
 * project's line, and ShowMeasurements brings its children in step with the project's
 * measurements, reusing lines. selectionCommand keeps the single highlight on the line last
 * pressed or stepped to.
 */
#include "ProjectList.h"

#include "gui/ColourPanel.h"
#include "project/Project.h"

#include <QDir>
#include <QEvent>
#include <QFileInfo>
#include <QHeaderView>
#include <QIcon>
#include <QPainter>
#include <QPixmap>

namespace bextor {

namespace {

// These roles lie above Qt::UserRole, so the line's own data never clashes with its text, check
// state or tool tip.
constexpr int kKindRole = Qt::UserRole;
constexpr int kProjectRole = Qt::UserRole + 1;
constexpr int kMeasurementRole = Qt::UserRole + 2;
constexpr int kSwatchSide = 12;  // pixels at scale 1

// A square of the curve colour with a thin dark edge, sharp at scale 1 and 2.
QIcon Swatch(std::int32_t bgr) {
  QIcon icon;
  // Pixmaps of 12 and 24 device pixels, each with its ratio, let the icon pick the sharp one per
  // screen; at scale 2 the pen of 0.5 logical pixels is one device pixel wide.
  for (const int scale : {1, 2}) {
    QPixmap pixmap(kSwatchSide * scale, kSwatchSide * scale);
    pixmap.setDevicePixelRatio(scale);
    pixmap.fill(ColourFromBgr(bgr));
    QPainter painter(&pixmap);
    painter.setPen(QPen(QColor(64, 64, 64), 1.0 / scale));
    // The inset of half a device pixel puts the edge on pixel centres: at scale 2 the square runs
    // from 0.25 to 11.75 logical pixels, that is from 0.5 to 23.5 device pixels.
    painter.drawRect(QRectF(0.5 / scale, 0.5 / scale, kSwatchSide - 1.0 / scale, kSwatchSide - 1.0 / scale));
    icon.addPixmap(pixmap);
  }
  return icon;
}

// A measurement's colour as a short dashed line, as the plot draws it.
QIcon DashedSwatch(std::int32_t bgr) {
  QIcon icon;
  for (const int scale : {1, 2}) {
    QPixmap pixmap(kSwatchSide * scale, kSwatchSide * scale);
    pixmap.setDevicePixelRatio(scale);
    // A transparent background leaves only the dashes visible over the row.
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setPen(QPen(ColourFromBgr(bgr), 2.0, Qt::DashLine, Qt::FlatCap));
    // The dashes run the full width at half height, 6 logical pixels down.
    painter.drawLine(QPointF(0, kSwatchSide / 2.0), QPointF(kSwatchSide, kSwatchSide / 2.0));
    icon.addPixmap(pixmap);
  }
  return icon;
}

QString MeasurementText(const TMeasurement& measurement) {
  QString text = QFileInfo(QString::fromStdString(measurement.Path)).fileName();
  // Example: an offset of 3 gives " (+3 dB)", one of -1.5 gives " (-1.5 dB)", because the minus
  // sign comes with the number; 'g' keeps at most 4 significant digits.
  if (measurement.LevelOffset != 0.0)
    text += QStringLiteral(" (%1%2 dB)").arg(measurement.LevelOffset > 0.0 ? QStringLiteral("+") : QString())
                .arg(measurement.LevelOffset, 0, 'g', 4);
  // A measurement without a curve gets this marker, and its tool tip shows the problem instead of
  // the path.
  if (!measurement.Curve) text += QStringLiteral(" – missing");
  return text;
}

}  // namespace

TProjectList::TProjectList(QWidget* parent) : QTreeWidget(parent) {
  setColumnCount(1);
  setHeaderHidden(true);
  setRootIsDecorated(false);
  setUniformRowHeights(true);
  setSelectionMode(QAbstractItemView::SingleSelection);
  setTextElideMode(Qt::ElideRight);
  setIconSize(QSize(kSwatchSide, kSwatchSide));
  setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);  // long names are elided instead
  header()->setStretchLastSection(true);
}

QTreeWidgetItem* TProjectList::AddProjectLine(const TProject& project) {
  auto* line = new QTreeWidgetItem(this);
  line->setData(0, kKindRole, lkProject);
  // The pointer is not owned and is stored as given, so ProjectOf can hand back one whose project
  // has since closed.
  line->setData(0, kProjectRole, QVariant::fromValue(&project));
  // The box only becomes user-checkable here; ShowProject sets its state from the project's
  // visibility.
  line->setFlags(line->flags() | Qt::ItemIsUserCheckable);
  ShowProject(*line, project);
  return line;
}

void TProjectList::ShowProject(QTreeWidgetItem& line, const TProject& project) {
  const QString name = QString::fromStdString(project.GetName());
  // An unsaved project shows "Not saved yet" in place of a file.
  const QString file = project.FileName.empty() ? QStringLiteral("Not saved yet")
                                                : QDir::toNativeSeparators(QString::fromStdString(project.FileName));
  line.setText(0, name);
  line.setToolTip(0, name + QLatin1Char('\n') + file);
  line.setIcon(0, Swatch(project.Color));
  line.setCheckState(0, project.Visible ? Qt::Checked : Qt::Unchecked);
  ShowMeasurements(line, project);
}

void TProjectList::ShowMeasurements(QTreeWidgetItem& line, const TProject& project) {
  // Lines are kept and refilled, so that a check box clicked on one stays valid while its
  // change is being handled; only a removed measurement takes its line away.
  const int count = static_cast<int>(project.Measurements.size());
  while (line.childCount() > count) delete line.takeChild(line.childCount() - 1);
  while (line.childCount() < count) {
    auto* child = new QTreeWidgetItem(&line);
    child->setData(0, kKindRole, lkMeasurement);
    child->setFlags(child->flags() | Qt::ItemIsUserCheckable);
  }
  for (int i = 0; i < count; ++i) {
    const TMeasurement& measurement = project.Measurements[static_cast<std::size_t>(i)];
    QTreeWidgetItem* child = line.child(i);
    // Project and index are rewritten on every refill because, after a removal, a kept line may
    // now stand for another measurement.
    child->setData(0, kProjectRole, QVariant::fromValue(&project));
    child->setData(0, kMeasurementRole, i);
    child->setText(0, MeasurementText(measurement));
    const QString path = QDir::toNativeSeparators(QString::fromStdString(measurement.Path));
    child->setToolTip(0, measurement.Curve ? path : QString::fromStdString(measurement.Problem));
    child->setIcon(0, DashedSwatch(measurement.Color));
    child->setCheckState(0, measurement.Shown ? Qt::Checked : Qt::Unchecked);
  }
  // The root is not decorated, so there is no expander to click; expanding on every refill keeps
  // the measurements in view.
  line.setExpanded(true);
}

int TProjectList::MeasurementIndexOf(const QTreeWidgetItem* line) {
  if (!line || KindOf(*line) != lkMeasurement) return -1;
  // Any line that is not a measurement line, and a null line, gives -1.
  return line->data(0, kMeasurementRole).toInt();
}

const TProject* TProjectList::ProjectOf(const QTreeWidgetItem* line) {
  if (!line) return nullptr;
  return line->data(0, kProjectRole).value<const TProject*>();
}

TProjectList::TLineKind TProjectList::KindOf(const QTreeWidgetItem& line) {
  // A line that has no kind reads 0, which matches neither lkProject nor lkMeasurement.
  return static_cast<TLineKind>(line.data(0, kKindRole).toInt());
}

QTreeWidgetItem* TProjectList::LineOf(const TProject* project) const {
  for (int i = 0; i < topLevelItemCount(); ++i) {
    QTreeWidgetItem* line = topLevelItem(i);
    // Only top-level lines are searched, since measurement lines also carry their project's
    // pointer.
    if (KindOf(*line) == lkProject && ProjectOf(line) == project) return line;
  }
  return nullptr;
}

QItemSelectionModel::SelectionFlags TProjectList::selectionCommand(const QModelIndex& index,
                                                                   const QEvent* event) const {
  // The highlight is the active project: it moves to the line pressed, dragged over or
  // stepped to, and stays otherwise (never cleared by a click on empty space or taken away
  // by Ctrl+click).
  const bool released = event && event->type() == QEvent::MouseButtonRelease;
  // Example: a press on empty space has an invalid index and a mouse release changes nothing, so
  // the highlight stays where it was.
  if (!index.isValid() || released) return QItemSelectionModel::NoUpdate;
  // ClearAndSelect is returned whatever the modifier keys, so Ctrl+click selects the line instead
  // of clearing it.
  return QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows;
}

}  // namespace bextor
