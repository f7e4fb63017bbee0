/*
 * Draws candidate designs through a TPlotHelper built from the settings. SetSettings must come
 * first: painting skips when there is no helper, but Value uses it without checking. SetDesigns
 * records each project's own colour, so Select can overwrite Project->Color with grey for the
 * unchosen ones and restore it later. The colours are changed on the projects the designs hold.
 * Painting reorders the projects so that the chosen one is drawn last.
 */
#include "DesignPreview.h"

#include "enclosure/BoxTypes.h"
#include "gui/ColourPanel.h"
#include "plot/PlotHelper.h"
#include "project/Project.h"

#include <QPainter>

namespace bextor {
namespace {

// A medium grey, the same value in either byte order.
constexpr std::int32_t kOtherDesignGrey = 0x00A0A0A0;  // 0x00BBGGRR

}  // namespace

TDesignPreviewBox::TDesignPreviewBox(QWidget* parent) : QFrame(parent) {
  setFrameStyle(QFrame::Panel | QFrame::Sunken);
}

TDesignPreviewBox::~TDesignPreviewBox() = default;

void TDesignPreviewBox::SetSettings(const TSettings& settings) {
  FPlot = std::make_unique<TPlotHelper>(settings);
  FPlot->SetPlotType(kPreviewPlotType);
}

void TDesignPreviewBox::SetDesigns(std::vector<TPreviewDesign> designs, int selected, TColouring colouring) {
  FDesigns = std::move(designs);
  if (FPlot) FPlot->SetupPlotType();  // the settings' ranges may have changed since
  FOwnColours.clear();
  for (const TPreviewDesign& design : FDesigns) FOwnColours.push_back(design.Project->Color);
  FColouring = colouring;
  Select(selected);
}

void TDesignPreviewBox::Select(int selected) {
  // An out-of-range index, such as 5 with three designs, becomes -1: no design is chosen, and
  // under GreyOthers every design is grey.
  FSelected = selected >= 0 && selected < static_cast<int>(FDesigns.size()) ? selected : -1;
  for (std::size_t i = 0; i < FDesigns.size(); ++i) {
    const bool grey = FColouring == TColouring::GreyOthers && static_cast<int>(i) != FSelected;
    FDesigns[i].Project->Color = grey ? kOtherDesignGrey : FOwnColours[i];
  }
  update();
}

double TDesignPreviewBox::Value(int index, double f) {
  // The helper is pointed at the design only for this one lookup and unbound afterwards; at()
  // throws for a bad index.
  FPlot->SetProject(FDesigns.at(static_cast<std::size_t>(index)).Project.get());
  const double value = FPlot->GetValue(f);
  FPlot->SetProject(nullptr);
  return value;
}

void TDesignPreviewBox::paintEvent(QPaintEvent* event) {
  QFrame::paintEvent(event);
  if (!FPlot) return;
  // The chosen design last, so that it is drawn over the others.
  std::vector<TProject*> projects;
  for (int i = 0; i < static_cast<int>(FDesigns.size()); ++i)
    if (i != FSelected) projects.push_back(FDesigns[static_cast<std::size_t>(i)].Project.get());
  const TProject* chosen = FSelected >= 0 ? FDesigns[static_cast<std::size_t>(FSelected)].Project.get() : nullptr;
  if (FSelected >= 0) projects.push_back(FDesigns[static_cast<std::size_t>(FSelected)].Project.get());
  QPainter painter(this);
  const QRect inside = contentsRect();
  painter.translate(inside.topLeft());
  // After the translation the origin sits at the inside corner of the frame, and the clip keeps
  // the curves off the frame.
  painter.setClipRect(QRect(QPoint(0, 0), inside.size()));
  FPlot->Render(painter, inside.size(), projects, chosen, true);
  if (FColouring == TColouring::OwnColours) DrawLegend(painter, inside.size());
}

// Each design's box type in its colour, at the lower right where the curves are flat.
void TDesignPreviewBox::DrawLegend(QPainter& painter, QSize size) const {
  const QFontMetrics metrics = painter.fontMetrics();
  // Leaves room for one line per design plus one more above the bottom; three designs at 15 pixels
  // start at y = height − 60, the baseline of the first name.
  int y = size.height() - metrics.height() * (static_cast<int>(FDesigns.size()) + 1);
  for (const TPreviewDesign& design : FDesigns) {
    const QString name = QString::fromUtf8(BoxTypeName(design.Project->Box.BType));
    painter.setPen(ColourFromBgr(design.Project->Color));
    // Each name is right-aligned 6 pixels in from the right edge.
    painter.drawText(size.width() - metrics.horizontalAdvance(name) - 6, y, name);
    y += metrics.height();
  }
}

}  // namespace bextor
