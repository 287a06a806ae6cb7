#include "client/query/QueryWindow.h"

#include <QFont>
#include <QKeyEvent>

namespace koval::client {

void QueryWindow::PaintTitleBand(QPainter& painter, const std::string& title, int bandHeight) {
  painter.fillRect(0, 0, width(), bandHeight, Qt::white);
  QFont font(QStringLiteral("楷体_GB2312"));
  font.setPixelSize(30);
  font.setWeight(QFont::DemiBold);
  font.setItalic(true);
  painter.setFont(font);
  painter.setPen(Qt::black);
  painter.drawText(QRect(0, 5, width(), 30), Qt::AlignCenter, QString::fromStdString(title));
}

void QueryWindow::keyPressEvent(QKeyEvent* event) {
  if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
    focusNextChild();
    return;
  }
  if (event->key() == Qt::Key_Escape) return;
  CModuleWindow::keyPressEvent(event);
}

}  // namespace koval::client
