#pragma once
// Pictures of the plot as files: PNG, SVG or PDF, each carrying the conditions the curves
// were computed under where its format keeps such text (PNG text chunks, the SVG's title and
// description, the PDF's document information and metadata). Qt Gui only, so the program's
// window and bextor-cli write the same files.

#include "plot/CurveExport.h"

#include <QByteArray>
#include <QSize>

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

class QPainter;

namespace bextor {

enum class TPictureFormat { Png, Svg, Pdf };

// The format a file name's extension (".png", ".svg", ".pdf", any letter case) stands for.
std::optional<TPictureFormat> PictureFormatOfPath(std::string_view path);
// "png", "svg" or "pdf", none for another name.
std::optional<TPictureFormat> PictureFormatOfName(std::string_view name);

struct TPictureText {
  std::string Title;  // "Bextor – SPL"
  std::vector<TExportCondition> Conditions;
};

// The picture of `size` pixels (a PDF page of as many points) that `draw` paints, with `text`
// in it. Raises EBextorError when the picture cannot be made (no memory for the image, a
// painter that does not start).
QByteArray DrawPicture(TPictureFormat format, QSize size, const TPictureText& text,
                       const std::function<void(QPainter&)>& draw);

// The XMP packet of a PDF: title, description (the conditions, one per line) and the
// creating program.
QByteArray PictureXmp(const TPictureText& text);

}  // namespace bextor
