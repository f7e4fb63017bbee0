#include "ProjectList.h"

#include "gui/ColourPanel.h"
#include "project/Project.h"

#include <QDir>
#include <QEvent>
#include <QEvent>
#include <QHeaderView>
#include <QIcon>
#include <QPainter>
#include <QPixmap>

namespace bextor {

namespace {

constexpr int kKindRole = Qt::UserRole;
constexpr int kProjectRole = Qt::UserRole + 1;
constexpr int kSwatchSide = 12;  // pixels at scale 1

// A square of the curve colour with a thin dark edge, sharp at scale 1 and 2.
QIcon Swatch(std::int32_t bgr) {
  QIcon icon;
  for (const int scale : {1, 2}) {
    QPixmap pixmap(kSwatchSide * scale, kSwatchSide * scale);
    pixmap.setDevicePixelRatio(scale);
    pixmap.fill(ColourFromBgr(bgr));
    QPainter painter(&pixmap);
    painter.setPen(QPen(QColor(64, 64, 64), 1.0 / scale));
    painter.drawRect(QRectF(0.5 / scale, 0.5 / scale, kSwatchSide - 1.0 / scale, kSwatchSide - 1.0 / scale));
    icon.addPixmap(pixmap);
  }
  return icon;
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
  line->setData(0, kProjectRole, QVariant::fromValue(&project));
  line->setFlags(line->flags() | Qt::ItemIsUserCheckable);
  ShowProject(*line, project);
  return line;
}

void TProjectList::ShowProject(QTreeWidgetItem& line, const TProject& project) {
  const QString name = QString::fromStdString(project.GetName());
  const QString file = project.FileName.empty() ? QStringLiteral("Not saved yet")
                                                : QDir::toNativeSeparators(QString::fromStdString(project.FileName));
  line.setText(0, name);
  line.setToolTip(0, name + QLatin1Char('\n') + file);
  line.setIcon(0, Swatch(project.Color));
  line.setCheckState(0, project.Visible ? Qt::Checked : Qt::Unchecked);
}

const TProject* TProjectList::ProjectOf(const QTreeWidgetItem* line) {
  if (!line) return nullptr;
  return line->data(0, kProjectRole).value<const TProject*>();
}

TProjectList::TLineKind TProjectList::KindOf(const QTreeWidgetItem& line) {
  return static_cast<TLineKind>(line.data(0, kKindRole).toInt());
}

QTreeWidgetItem* TProjectList::LineOf(const TProject* project) const {
  for (int i = 0; i < topLevelItemCount(); ++i) {
    QTreeWidgetItem* line = topLevelItem(i);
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
  if (!index.isValid() || released) return QItemSelectionModel::NoUpdate;
  return QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows;
}

}  // namespace bextor
