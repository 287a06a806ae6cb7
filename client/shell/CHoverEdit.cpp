#include "client/shell/CHoverEdit.h"

#include <QPainter>

namespace koval::client {

CHoverEdit::CHoverEdit(QWidget* parent) : QLineEdit(parent) {
  // The frame is the field's own drawing, over the text's margin.
  setFrame(false);
  setTextMargins(2, 2, 2, 2);
  setAttribute(Qt::WA_Hover);
}

void CHoverEdit::HoverEntered() {
  update();
}

void CHoverEdit::HoverLeft() {
  update();
}

void CHoverEdit::enterEvent(QEnterEvent* event) {
  QLineEdit::enterEvent(event);
  hovered_ = true;
  HoverEntered();
}

void CHoverEdit::leaveEvent(QEvent* event) {
  QLineEdit::leaveEvent(event);
  hovered_ = false;
  HoverLeft();
}

void CHoverEdit::paintEvent(QPaintEvent* event) {
  QLineEdit::paintEvent(event);
  QPainter painter(this);
  const QRect edge = rect().adjusted(0, 0, -1, -1);
  if (FrameNow() == Frame::Box) {
    painter.setPen(palette().color(QPalette::WindowText));
    painter.drawRect(edge);
    return;
  }
  // A flat sunken edge: dark on the top and left, light on the bottom and right.
  painter.setPen(palette().color(QPalette::Dark));
  painter.drawLine(edge.topLeft(), edge.topRight());
  painter.drawLine(edge.topLeft(), edge.bottomLeft());
  painter.setPen(palette().color(QPalette::Light));
  painter.drawLine(edge.bottomLeft(), edge.bottomRight());
  painter.drawLine(edge.topRight(), edge.bottomRight());
}

}  // namespace koval::client
