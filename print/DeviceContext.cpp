/*
 * Draws text, lines and shapes given in logical units through a QPainter, and measures text
 * without one. SetMapping puts the scale into the painter, and the drawing calls pass logical
 * coordinates on. A drawing call first writes to the log, if one is set, then draws between save
 * and restore, so that no pen, font or clip reaches the next call. Wrapped drawing and
 * WrappedLineCount share ToQFont and LineBreaks, which keeps counted and drawn lines in agreement.
 */
#include "print/DeviceContext.h"

#include <QColor>
#include <QFont>
#include <QFontMetrics>
#include <QPainter>
#include <QPen>
#include <algorithm>
#include <cmath>
#include <functional>
#include <vector>

#include "print/FontFaces.h"
#include "print/LineBreaks.h"

namespace koval::pressroom {
namespace {

QPen ToQPen(const Pen& pen) {
  QPen qpen(DeviceContext::ToQColor(pen.colour));
  qpen.setWidth(std::max(0, pen.width));
  qpen.setStyle(pen.style == PenStyle::Dot ? Qt::DotLine : Qt::SolidLine);
  return qpen;
}

// Right wins over centre, and bottom over vertical centre, when both bits are set. Format 0x25
// (single line, vertical centre, centre) gives AlignHCenter, AlignVCenter and TextSingleLine.
int QtTextFlags(int32_t format) {
  int flags = Qt::AlignLeft;
  if (format & TextFormat::kRight)
    flags = Qt::AlignRight;
  else if (format & TextFormat::kCenter)
    flags = Qt::AlignHCenter;
  // Vertical placement only holds for one-line text, as on the platform the records come from.
  if (format & TextFormat::kSingleLine) {
    flags |= Qt::TextSingleLine;
    if (format & TextFormat::kBottom)
      flags |= Qt::AlignBottom;
    else if (format & TextFormat::kVCenter)
      flags |= Qt::AlignVCenter;
    else
      flags |= Qt::AlignTop;
  } else {
    flags |= Qt::AlignTop;
  }
  if (format & TextFormat::kNoClip) flags |= Qt::TextDontClip;
  return flags;
}

bool WrapsWords(int32_t format) {
  return (format & TextFormat::kWordBreak) && !(format & TextFormat::kSingleLine);
}

// The function returned holds a reference, so the metrics must live as long as it is used.
std::function<double(const QString&)> Measure(const QFontMetricsF& metrics) {
  return [&metrics](const QString& text) { return metrics.horizontalAdvance(text); };
}

// This QRect constructor counts both corners as inside: left 10 and right 110 need a last column
// of 109 for a width of 100.
QRect ToQRect(const Rect& r) {
  return QRect(QPoint(r.left, r.top), QPoint(r.right - 1, r.bottom - 1));
}

// The metrics of the fonts measured last: a layout measures every text of a job in a handful of
// fonts, and making a font for each text would cost more than measuring it.
const QFontMetricsF& MetricsOf(const LogFont& font) {
  struct Kept {
    LogFont font;
    QFontMetricsF metrics;
  };
  static constexpr size_t kKept = 16;
  // Never destroyed: the metrics must not outlive the application's fonts at exit. Drawing runs
  // on the user-interface thread only.
  static auto* kept = new std::vector<Kept>;
  for (const Kept& k : *kept)
    if (k.font == font) return k.metrics;
  // The entry added first goes, whether or not it was used since. Erasing and adding move the
  // entries, so a returned reference holds only until the next call with a font that is not kept
  // yet.
  if (kept->size() == kKept) kept->erase(kept->begin());
  kept->push_back({font, QFontMetricsF(DeviceContext::ToQFont(font))});
  return kept->back().metrics;
}

}  // namespace

DeviceContext::DeviceContext(QPainter& painter) : painter_(painter) {}

QColor DeviceContext::ToQColor(uint32_t colourRef) {
  // Red is the lowest byte: 0x00FF8000 gives red 0, green 128 and blue 255.
  return QColor(colourRef & 0xFF, (colourRef >> 8) & 0xFF, (colourRef >> 16) & 0xFF);
}

void DeviceContext::SetMapping(int windowExtentX, int windowExtentY, int viewportExtentX,
                               int viewportExtentY) {
  // Starts from no scale, so a second call replaces the first instead of multiplying with it. A
  // zero window extent cannot be divided by and leaves one logical unit per device unit.
  painter_.resetTransform();
  if (windowExtentX == 0 || windowExtentY == 0) return;
  painter_.scale(static_cast<double>(viewportExtentX) / windowExtentX,
                 static_cast<double>(viewportExtentY) / windowExtentY);
}

QFont DeviceContext::ToQFont(const LogFont& font) {
  QFont qfont(FontFaces::Resolved(font));
  qfont.setHintingPreference(QFont::PreferNoHinting);
  // The sign of the height is dropped and 0 becomes 1, because Qt takes only positive pixel sizes.
  // These pixels are logical units, which the painter scales.
  qfont.setPixelSize(std::max(1, std::abs(font.height)));
  // Weight 0 is drawn as 400; the clamp keeps to Qt's range of 1 to 1000.
  qfont.setWeight(
      static_cast<QFont::Weight>(std::clamp(font.weight == 0 ? 400 : font.weight, 1, 1000)));
  qfont.setItalic(font.italic != 0);
  qfont.setUnderline(font.underline != 0);
  qfont.setStrikeOut(font.strikeOut != 0);
  return qfont;
}

LogFont DeviceContext::DefaultFont() {
  LogFont font;
  font.height = -16;
  font.weight = 400;
  font.charSet = 134;
  font.SetFaceName("宋体");
  return font;
}

void DeviceContext::DrawText(std::string_view text, const Rect& box, int32_t format,
                             const LogFont& font, uint32_t colour) {
  if (text.empty()) return;
  if (log_) log_->texts.push_back({std::string(text), box, format, std::abs(font.height), colour});
  const QFont qfont = ToQFont(font);
  const QString shown = QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
  const QRect rect = ToQRect(box);
  painter_.save();
  painter_.setFont(qfont);
  painter_.setPen(ToQColor(colour));
  painter_.setBackgroundMode(Qt::TransparentMode);
  if (!WrapsWords(format)) {
    painter_.drawText(rect, QtTextFlags(format), shown);
    painter_.restore();
    return;
  }
  // The lines are broken here, never by Qt: its word wrap breaks numbers after their point
  // ("3." over "33333333") and words that do not fit anywhere.
  if (!(format & TextFormat::kNoClip)) painter_.setClipRect(rect, Qt::IntersectClip);
  const QFontMetricsF metrics(qfont);
  // Rounded up to whole units as in LineHeight, so the drawn height is the line count times that
  // value: 18.4 puts lines at 0, 19 and 38 from the top of the box.
  const double lineHeight =
      std::ceil((format & TextFormat::kExternalLeading) ? metrics.lineSpacing() : metrics.height());
  // Each line gets its own rectangle, so only the horizontal alignment is kept; clipping is left
  // to the clip set on the whole box.
  const int flags = (QtTextFlags(format) & Qt::AlignHorizontal_Mask) | Qt::AlignTop |
                    Qt::TextSingleLine | Qt::TextDontClip;
  double top = rect.top();
  for (const QString& line : LineBreaks::Wrap(shown, box.Width(), Measure(metrics))) {
    painter_.drawText(QRectF(rect.left(), top, rect.width(), lineHeight), flags, line);
    top += lineHeight;
  }
  painter_.restore();
}

int DeviceContext::TextWidth(std::string_view text, const LogFont& font) {
  const QFontMetricsF& metrics = MetricsOf(font);
  return static_cast<int>(std::ceil(metrics.horizontalAdvance(
      QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())))));
}

int DeviceContext::LineHeight(const LogFont& font, bool externalLeading) {
  const QFontMetricsF& metrics = MetricsOf(font);
  return static_cast<int>(std::ceil(externalLeading ? metrics.lineSpacing() : metrics.height()));
}

int DeviceContext::WrappedLineCount(std::string_view text, const LogFont& font, int width) {
  const QFontMetricsF& metrics = MetricsOf(font);
  const QString shown = QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
  return static_cast<int>(LineBreaks::Wrap(shown, width, Measure(metrics)).size());
}

int DeviceContext::WidestWord(std::string_view text, const LogFont& font) {
  const QFontMetricsF& metrics = MetricsOf(font);
  const QString shown = QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
  return static_cast<int>(std::ceil(LineBreaks::WidestPiece(shown, Measure(metrics))));
}

void DeviceContext::Line(Point from, Point to, const Pen& pen) {
  if (log_) log_->lines.push_back({from, to, pen});
  painter_.save();
  painter_.setPen(ToQPen(pen));
  painter_.drawLine(from.x, from.y, to.x, to.y);
  painter_.restore();
}

void DeviceContext::Frame(const Rect& box, const Pen& pen) {
  if (log_) log_->shapes.push_back({DrawnShape::Kind::Frame, box, pen.colour, pen.width});
  painter_.save();
  painter_.setPen(ToQPen(pen));
  painter_.setBrush(Qt::NoBrush);
  painter_.drawRect(box.left, box.top, box.Width(), box.Height());
  painter_.restore();
}

void DeviceContext::Ellipse(const Rect& box, uint32_t brushColour) {
  if (log_) log_->shapes.push_back({DrawnShape::Kind::Ellipse, box, brushColour, 1});
  painter_.save();
  // The outline is black and one device pixel wide at any scale; the log gets the brush colour and
  // a fixed width of 1.
  painter_.setPen(QPen(Qt::black, 0));
  painter_.setBrush(ToQColor(brushColour));
  painter_.drawEllipse(box.left, box.top, box.Width(), box.Height());
  painter_.restore();
}

}  // namespace koval::pressroom
