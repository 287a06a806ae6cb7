/*
 * Turns the stored values of a CellFormat into the fonts, flags and colours Qt draws with. The
 * functions keep no state: each works from its arguments, so a painting loop can call them cell by
 * cell. DrawBorders is the one that touches a painter, and it puts the pen back afterwards.
 */
#include "standins/cellcontrol/CellStyle.h"

#include <QPainter>

namespace koval::cellcontrol {
namespace {

// Red is in bits 16 to 23, so 0xFF8000 gives 255, 128, 0; higher bits are ignored.
QColor Rgb(uint32_t rgb) {
  return QColor((rgb >> 16) & 0xff, (rgb >> 8) & 0xff, rgb & 0xff);
}

// The whole text must parse: "1e3" passes, "12 kg" and an empty text do not.
bool LooksNumeric(const std::string& text) {
  bool ok = false;
  QString::fromStdString(text).trimmed().toDouble(&ok);
  return ok;
}

}  // namespace

QFont FontOf(const CellFormat& format, const QFont& base) {
  QFont font = base;
  if (!format.fontName.empty()) font.setFamily(QString::fromStdString(format.fontName));
  if (format.fontSize > 0) font.setPointSize(format.fontSize);
  // Set even when false, so a bold base font does not make plain cells bold.
  font.setBold(format.bold);
  font.setItalic(format.italic);
  font.setUnderline(format.underline);
  return font;
}

Qt::Alignment AlignmentOf(const CellFormat& format, const std::string& text) {
  Qt::Alignment vertical = format.valign == VAlign::Top      ? Qt::AlignTop
                           : format.valign == VAlign::Bottom ? Qt::AlignBottom
                                                             : Qt::AlignVCenter;
  switch (format.align) {
    case Align::Left:
      return Qt::AlignLeft | vertical;
    case Align::Center:
      return Qt::AlignHCenter | vertical;
    case Align::Right:
      return Qt::AlignRight | vertical;
    case Align::General:
      break;
  }
  return (LooksNumeric(text) ? Qt::AlignRight : Qt::AlignLeft) | vertical;
}

QColor TextColourOf(const CellFormat& format) {
  return Rgb(format.colour);
}

std::optional<QColor> BackgroundOf(const CellFormat& format) {
  // No value means no fill, which keeps it apart from black, stored as 0.
  if (!format.background) return std::nullopt;
  return Rgb(*format.background);
}

void DrawBorders(QPainter& painter, const QRect& rect, uint8_t borders) {
  if (!borders) return;
  painter.save();
  // Width 0 is Qt's cosmetic pen: one device pixel wide at any painter scale.
  painter.setPen(QPen(Qt::black, 0));
  if (borders & kBorderLeft) painter.drawLine(rect.topLeft(), rect.bottomLeft());
  if (borders & kBorderTop) painter.drawLine(rect.topLeft(), rect.topRight());
  if (borders & kBorderRight) painter.drawLine(rect.topRight(), rect.bottomRight());
  if (borders & kBorderBottom) painter.drawLine(rect.bottomLeft(), rect.bottomRight());
  painter.restore();
}

}  // namespace koval::cellcontrol
