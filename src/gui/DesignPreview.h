#pragma once
// The new-project wizard's preview plot: the transfer magnitude of a few candidate designs,
// drawn by the plot's own painter over the settings' frequency range, the chosen one 2
// pixels wide and on top. On the alignment page the others are grey; on the box-type page
// each keeps its box type's colour and a legend names the types.

#include "plot/DesignPreview.h"

#include <QFrame>

#include <memory>
#include <vector>

namespace bextor {

class TPlotHelper;

class TDesignPreviewBox : public QFrame {
  Q_OBJECT
public:
  explicit TDesignPreviewBox(QWidget* parent = nullptr);
  ~TDesignPreviewBox() override;

  // Must be called once before designs are shown: the ranges and colours come from there.
  void SetSettings(const TSettings& settings);

  enum class TColouring { GreyOthers, OwnColours };
  // Shows `designs`, `selected` (an index, or -1 for none) drawn wide.
  void SetDesigns(std::vector<TPreviewDesign> designs, int selected, TColouring colouring);
  void Select(int selected);

  const std::vector<TPreviewDesign>& Designs() const { return FDesigns; }
  int Selected() const { return FSelected; }
  // The value design `index` draws at f Hz, in dB.
  double Value(int index, double f);

  QSize sizeHint() const override { return {300, 180}; }

protected:
  void paintEvent(QPaintEvent* event) override;

private:
  void DrawLegend(QPainter& painter, QSize size) const;

  std::unique_ptr<TPlotHelper> FPlot;
  std::vector<TPreviewDesign> FDesigns;
  std::vector<std::int32_t> FOwnColours;
  int FSelected = -1;
  TColouring FColouring = TColouring::OwnColours;
};

}  // namespace bextor
