#pragma once
// The title the client's windows show over themselves: the name in large italic regular script,
// centred in a white band across the top.
#include <QFont>
#include <QString>

class QPainter;

namespace koval::client {

// Regular script (楷体, or the nearest the system has), 30 pixels, demi-bold, italic.
QFont TitleFont();
// The band `bandHeight` pixels high over a window `width` wide, with `title` centred in its top.
void PaintTitleBand(QPainter& painter, int width, int bandHeight, const QString& title);

}  // namespace koval::client
