#pragma once
// A cell's format as Qt draws it: its font, alignment and colours, on the screen and on paper.
#include <QColor>
#include <QFont>
#include <QRect>
#include <optional>
#include <string>

#include "standins/cellcontrol/CellBook.h"

class QPainter;

namespace koval::cellcontrol {

// The format's font: the base font where the format names no face or size.
QFont FontOf(const CellFormat& format, const QFont& base);
// General alignment puts a number right and any other text left.
Qt::Alignment AlignmentOf(const CellFormat& format, const std::string& text);
QColor TextColourOf(const CellFormat& format);
std::optional<QColor> BackgroundOf(const CellFormat& format);
// The format's border lines along the rectangle's edges.
void DrawBorders(QPainter& painter, const QRect& rect, uint8_t borders);

}  // namespace koval::cellcontrol
