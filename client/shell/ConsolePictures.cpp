/*
 * Draws a numbered, coloured tile for each picture number at run time, so no image files are
 * needed.
 */
#include "client/shell/ConsolePictures.h"

#include <QPainter>
#include <QPixmap>

namespace koval::client {

QIcon ConsolePicture(int32_t number) {
  // The fallback comes before the subtraction, so place stays within 0 to 38. Number 517 gives
  // place 38, hue 38 * 360 / 39 = 350 and the label 39.
  if (number < kDefaultConsolePicture || number > kLastConsolePicture)
    number = kDefaultConsolePicture;
  const int place = number - kDefaultConsolePicture;
  QPixmap picture(48, 48);
  picture.fill(Qt::transparent);
  QPainter painter(&picture);
  painter.setRenderHint(QPainter::Antialiasing);
  // The default picture is grey; the others take their own colour round the colour wheel.
  const QColor colour =
      place == 0 ? QColor(150, 150, 160) : QColor::fromHsv((place * 360 / 39) % 360, 150, 220);
  painter.setPen(QPen(colour.darker(150), 2));
  painter.setBrush(colour);
  painter.drawRoundedRect(QRectF(4, 4, 40, 40), 8, 8);
  painter.setPen(Qt::white);
  QFont font = painter.font();
  font.setPixelSize(18);
  font.setBold(true);
  painter.setFont(font);
  painter.drawText(QRect(4, 4, 40, 40), Qt::AlignCenter, QString::number(place + 1));
  return QIcon(picture);
}

}  // namespace koval::client
