/*
 * Turns a caller's drawing function into the bytes of a PNG, SVG or PDF file. DrawPicture picks
 * one of three writers by format. Each writer makes a paint device (an image, or an SVG generator
 * or PDF writer over an in-memory buffer) and runs the drawing through Paint. It then stores the
 * title, the conditions and the creating program in whatever text the format keeps. Format lookup
 * by name or by a path's extension ignores letter case. Every failure raises EBextorError.
 */
#include "PlotPicture.h"

#include "common/Errors.h"

#include <QBuffer>
#include <QImage>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QSvgGenerator>

#include <algorithm>
#include <cctype>

namespace bextor {
namespace {

QString ToQString(const std::string& text) { return QString::fromStdString(text); }

// The conditions as ConditionLines renders them (with an empty second argument), trimmed at both
// ends; PNG, SVG and the XMP packet share this text.
QString Description(const TPictureText& text) { return ToQString(ConditionLines(text.Conditions, "")).trimmed(); }

// The first condition named "program" names the creator; with none, the fixed "Bextor" does.
QString Creator(const TPictureText& text) {
  for (const TExportCondition& condition : text.Conditions)
    if (condition.Name == "program") return ToQString(condition.Value);
  return QStringLiteral("Bextor");
}

// The painter ends when it leaves scope, so the picture is complete once Paint returns; a device
// that refuses to begin raises an error naming the format.
void Paint(QPaintDevice& device, const std::function<void(QPainter&)>& draw, const char* what) {
  QPainter painter;
  if (!painter.begin(&device)) throw EBextorError(std::string("the ") + what + " picture could not be drawn");
  draw(painter);
}

QByteArray Png(QSize size, const TPictureText& text, const std::function<void(QPainter&)>& draw) {
  // RGB32 has no alpha channel, so nothing in the PNG is transparent.
  QImage image(size, QImage::Format_RGB32);
  // A null image means the pixel buffer could not be made, and this is reported as lack of memory.
  if (image.isNull())
    throw EBextorError("not enough memory for a picture of " + std::to_string(size.width()) + "x" +
                       std::to_string(size.height()) + " pixels");
  Paint(image, draw, "PNG");
  image.setText(QStringLiteral("Title"), ToQString(text.Title));
  image.setText(QStringLiteral("Software"), Creator(text));
  image.setText(QStringLiteral("Description"), Description(text));
  // Each condition is also stored under its own name, so a "program" condition appears both as
  // Software and as "program".
  for (const TExportCondition& condition : text.Conditions) image.setText(ToQString(condition.Name), ToQString(condition.Value));
  QBuffer buffer;
  buffer.open(QIODevice::WriteOnly);
  // The PNG is encoded into memory; an encoder failure raises rather than returning empty bytes.
  if (!image.save(&buffer, "PNG")) throw EBextorError("the PNG picture could not be encoded");
  return buffer.data();
}

QByteArray Svg(QSize size, const TPictureText& text, const std::function<void(QPainter&)>& draw) {
  QBuffer buffer;
  buffer.open(QIODevice::WriteOnly);
  {
    QSvgGenerator generator;
    generator.setOutputDevice(&buffer);
    generator.setSize(size);
    // The view box equals the size, so one SVG unit is one pixel and the drawing's coordinates
    // carry over unchanged.
    generator.setViewBox(QRect(QPoint(0, 0), size));
    // The generator writes both texts into the XML as they are: markup characters are escaped here.
    generator.setTitle(ToQString(text.Title).toHtmlEscaped());
    generator.setDescription(Description(text).toHtmlEscaped());
    Paint(generator, draw, "SVG");
  }
  return buffer.data();
}

QByteArray Pdf(QSize size, const TPictureText& text, const std::function<void(QPainter&)>& draw) {
  QBuffer buffer;
  buffer.open(QIODevice::WriteOnly);
  {
    QPdfWriter writer(&buffer);
    // One point per pixel: the page is as large as the picture and holds it without margins.
    writer.setResolution(72);
    // ExactMatch keeps the page at the picture's size instead of letting Qt snap it to a nearby
    // standard page size.
    writer.setPageSize(QPageSize(QSizeF(size), QPageSize::Point, QString(), QPageSize::ExactMatch));
    writer.setPageMargins(QMarginsF());
    writer.setTitle(ToQString(text.Title));
    writer.setCreator(Creator(text));
    // The document information here holds only title and creator; the description reaches the PDF
    // only through this XMP packet.
    writer.setDocumentXmpMetadata(PictureXmp(text));
    Paint(writer, draw, "PDF");
  }
  return buffer.data();
}

}  // namespace

// Lower-cases byte by byte (through unsigned char, as std::tolower requires), so "PNG" and "Png"
// both match; any other name, the empty one included, gives none.
std::optional<TPictureFormat> PictureFormatOfName(std::string_view name) {
  std::string lower(name);
  std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return std::tolower(c); });
  if (lower == "png") return TPictureFormat::Png;
  if (lower == "svg") return TPictureFormat::Svg;
  if (lower == "pdf") return TPictureFormat::Pdf;
  return std::nullopt;
}

// The extension is whatever follows the last dot, provided that dot comes after the last slash or
// backslash: "a/b.PDF" gives Pdf, "dir.v2/plot" and "name." give none.
std::optional<TPictureFormat> PictureFormatOfPath(std::string_view path) {
  const auto dot = path.rfind('.');
  const auto slash = path.find_last_of("/\\");
  if (dot == std::string_view::npos || (slash != std::string_view::npos && dot < slash)) return std::nullopt;
  return PictureFormatOfName(path.substr(dot + 1));
}

// Any value that matches no case also leaves the switch and gives a PNG.
QByteArray DrawPicture(TPictureFormat format, QSize size, const TPictureText& text,
                       const std::function<void(QPainter&)>& draw) {
  switch (format) {
    case TPictureFormat::Svg: return Svg(size, text, draw);
    case TPictureFormat::Pdf: return Pdf(size, text, draw);
    case TPictureFormat::Png: break;
  }
  return Png(size, text, draw);
}

QByteArray PictureXmp(const TPictureText& text) {
  // Every inserted text is escaped and encoded as UTF-8, so markup characters in the title,
  // conditions or program name stay text inside the XML.
  const auto escaped = [](const QString& plain) { return plain.toHtmlEscaped().toUtf8(); };
  return QByteArrayLiteral("<?xpacket begin=\"\xEF\xBB\xBF\" id=\"W5M0MpCehiHzreSzNTczkc9d\"?>\n"
                           "<x:xmpmeta xmlns:x=\"adobe:ns:meta/\">\n"
                           "<rdf:RDF xmlns:rdf=\"http://www.w3.org/1999/02/22-rdf-syntax-ns#\">\n"
                           "<rdf:Description rdf:about=\"\" xmlns:dc=\"http://purl.org/dc/elements/1.1/\" "
                           "xmlns:xmp=\"http://ns.adobe.com/xap/1.0/\">\n"
                           "<dc:title><rdf:Alt><rdf:li xml:lang=\"x-default\">") +
         escaped(ToQString(text.Title)) +
         QByteArrayLiteral("</rdf:li></rdf:Alt></dc:title>\n"
                           "<dc:description><rdf:Alt><rdf:li xml:lang=\"x-default\">") +
         escaped(Description(text)) +
         QByteArrayLiteral("</rdf:li></rdf:Alt></dc:description>\n<xmp:CreatorTool>") + escaped(Creator(text)) +
         QByteArrayLiteral("</xmp:CreatorTool>\n</rdf:Description>\n</rdf:RDF>\n</x:xmpmeta>\n"
                           "<?xpacket end=\"w\"?>");
}

}  // namespace bextor
