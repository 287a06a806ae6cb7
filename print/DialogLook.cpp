/*
 * Sets a window's font and background, which Qt passes on to child widgets that set none of their
 * own.
 */
#include "print/DialogLook.h"

#include <QFont>
#include <QPalette>
#include <QWidget>

namespace koval::pressroom {

void SetPressroomLook(QWidget& window) {
  QFont font(QStringLiteral("宋体"));
  font.setPointSize(9);
  window.setFont(font);
  QPalette palette = window.palette();
  palette.setColor(QPalette::Window, QColor(212, 208, 220));
  window.setPalette(palette);
  window.setAutoFillBackground(true);
}

}  // namespace koval::pressroom
