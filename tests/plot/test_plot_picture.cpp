// Pictures of the plot carry the conditions they were computed under: PNG text chunks, the
// SVG's title and description, the PDF's document information and metadata.

#include "plot/PlotPicture.h"

#include <QBuffer>
#include <QImageReader>
#include <QPainter>
#include <QXmlStreamReader>

#include <gtest/gtest.h>

namespace bextor {
namespace {

// The title's en dash lies outside Latin-1. The "&", "<" and ">" in the project name must survive
// XML escaping in the SVG and the PDF metadata.
const TPictureText kText{"Bextor – SPL",
                         {{"program", "Bextor 1.2.3"}, {"project", "Sub & <Top>"}, {"air temperature", "293.15 K"}}};
// The description expected in every format: one "name: value" line per condition, in the order of
// kText.
const QString kDescription = QStringLiteral("program: Bextor 1.2.3\nproject: Sub & <Top>\nair temperature: 293.15 K");

QByteArray Draw(TPictureFormat format) {
  // Only the left half, 60 of 120 pixels, is painted red, so a pixel read back there shows the
  // drawing itself was stored.
  return DrawPicture(format, QSize(120, 80), kText, [](QPainter& painter) { painter.fillRect(0, 0, 60, 80, Qt::red); });
}

// A string of the PDF's document information as Qt writes it: in parentheses, UTF-16 after a
// byte-order mark, with "\", "(" and ")" escaped.
QString PdfString(const QByteArray& pdf, const char* key) {
  // For key "Title" this searches for "/Title (", the opening of the string's value.
  const QByteArray start = "/" + QByteArray(key) + " (";
  qsizetype at = pdf.indexOf(start);
  // The "(none)" text makes a failed comparison show that the key was missing rather than empty.
  if (at < 0) return QStringLiteral("(none)");
  QByteArray bytes;
  // The loop stops at the first unescaped ')'. For an escaped byte it skips the backslash and
  // takes the next byte as it is, even if that byte is ')'.
  for (at += start.size(); at < pdf.size() && pdf[at] != ')'; ++at) {
    if (pdf[at] == '\\') ++at;
    bytes += pdf[at];
  }
  // Without the FE FF byte-order mark the bytes are read as Latin-1.
  if (!bytes.startsWith("\xFE\xFF")) return QString::fromLatin1(bytes);
  QString text;
  // After the two mark bytes, each pair forms one big-endian UTF-16 unit. An odd last byte is
  // dropped.
  for (qsizetype i = 2; i + 1 < bytes.size(); i += 2)
    text += QChar(static_cast<char16_t>((static_cast<unsigned char>(bytes[i]) << 8) | static_cast<unsigned char>(bytes[i + 1])));
  return text;
}

// The text of the SVG's element `name`, read as XML.
QString SvgText(const QByteArray& svg, const QString& name) {
  // Only the first element named `name` counts. Its text is returned with XML entities already
  // resolved.
  QXmlStreamReader reader(svg);
  while (!reader.atEnd())
    if (reader.readNext() == QXmlStreamReader::StartElement && reader.name() == name) return reader.readElementText();
  // A parse error is returned as text, so the failing expectation shows the reason.
  if (reader.hasError()) return QStringLiteral("(malformed: ") + reader.errorString() + QLatin1Char(')');
  return QStringLiteral("(none)");
}

TEST(PlotPicture, APngKeepsTheTitleDescriptionAndEachConditionAsTextChunks) {
  QByteArray png = Draw(TPictureFormat::Png);
  QBuffer buffer(&png);
  QImageReader reader(&buffer, "PNG");
  const QImage image = reader.read();
  ASSERT_FALSE(image.isNull());
  EXPECT_EQ(image.size(), QSize(120, 80));
  // (10, 10) lies inside the red left half.
  EXPECT_EQ(image.pixelColor(10, 10), QColor(Qt::red));
  EXPECT_EQ(image.text(QStringLiteral("Title")), QStringLiteral("Bextor – SPL"));
  // The program condition becomes the "Software" chunk. The others, as the next lines check, each
  // get a chunk under their own name.
  EXPECT_EQ(image.text(QStringLiteral("Software")), QStringLiteral("Bextor 1.2.3"));
  EXPECT_EQ(image.text(QStringLiteral("Description")), kDescription);
  EXPECT_EQ(image.text(QStringLiteral("project")), QStringLiteral("Sub & <Top>"));
  EXPECT_EQ(image.text(QStringLiteral("air temperature")), QStringLiteral("293.15 K"));
}

TEST(PlotPicture, AnSvgKeepsTheTitleAndTheConditionsAsItsDescription) {
  const QByteArray svg = Draw(TPictureFormat::Svg);
  EXPECT_EQ(SvgText(svg, QStringLiteral("title")), QStringLiteral("Bextor – SPL"));
  EXPECT_EQ(SvgText(svg, QStringLiteral("desc")), kDescription);
  // The SVG's coordinate box has the picture's pixel size.
  EXPECT_TRUE(svg.contains("viewBox=\"0 0 120 80\""));
}

TEST(PlotPicture, APdfKeepsTheTitleAndCreatorInItsInformationAndTheConditionsInItsMetadata) {
  const QByteArray pdf = Draw(TPictureFormat::Pdf);
  ASSERT_TRUE(pdf.startsWith("%PDF-"));
  EXPECT_EQ(PdfString(pdf, "Title"), QStringLiteral("Bextor – SPL"));
  EXPECT_EQ(PdfString(pdf, "Creator"), QStringLiteral("Bextor 1.2.3"));
  // The XMP block must appear byte for byte in the PDF, and it must hold the description
  // HTML-escaped.
  EXPECT_TRUE(pdf.contains(PictureXmp(kText)));
  EXPECT_TRUE(PictureXmp(kText).contains(kDescription.toHtmlEscaped().toUtf8()));
  // The page's box in points equals the picture's 120×80.
  EXPECT_TRUE(pdf.contains("/MediaBox [0 0 120.000000 80.000000]"));
}

TEST(PlotPicture, TheFormatComesFromTheExtensionInAnyLetterCase) {
  EXPECT_EQ(PictureFormatOfPath("a/b.PDF"), TPictureFormat::Pdf);
  EXPECT_EQ(PictureFormatOfPath("b.svg"), TPictureFormat::Svg);
  EXPECT_EQ(PictureFormatOfPath("b.png"), TPictureFormat::Png);
  // Only PDF, SVG and PNG are known formats.
  EXPECT_EQ(PictureFormatOfPath("b.jpg"), std::nullopt);
  // The extension must belong to the file name. ".png" on a folder does not count.
  EXPECT_EQ(PictureFormatOfPath("a.png/b"), std::nullopt);
}

}  // namespace
}  // namespace bextor
