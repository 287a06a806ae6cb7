/*
 * Paints a window's title in black on a white band, building the font anew at each call.
 */
#include "client/widgets/TitleBand.h"

#include <QPainter>
#include <QRect>

namespace koval::client {

QFont TitleFont() {
  QFont font(QStringLiteral("楷体_GB2312"));
  // Qt takes the first of these families the system has.
  font.setFamilies({QStringLiteral("楷体_GB2312"), QStringLiteral("KaiTi"),
                    QStringLiteral("AR PL UKai CN"), QStringLiteral("Noto Serif CJK SC")});
  font.setPixelSize(30);
  font.setWeight(QFont::DemiBold);
  font.setItalic(true);
  return font;
}

void PaintTitleBand(QPainter& painter, int width, int bandHeight, const QString& title) {
  painter.fillRect(QRect(0, 0, width, bandHeight), Qt::white);
  painter.setFont(TitleFont());
  painter.setPen(Qt::black);
  // The title's box stays 30 pixels high from y 5, whatever bandHeight is.
  painter.drawText(QRect(0, 5, width, 30), Qt::AlignCenter | Qt::TextSingleLine, title);
}

}  // namespace koval::client
