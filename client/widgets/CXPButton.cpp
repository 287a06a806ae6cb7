/*
 * Paints a push button by hand instead of leaving it to the widget style. The enter and leave
 * handlers keep hover_ and ask for a repaint; paintEvent then gives a painter to DrawItem, which
 * combines hover_ with the focus, pressed and enabled states read at that moment. DrawItem works
 * from back to front (outline, gradient, hover frame, caption), so that order must stay.
 */
#include "client/widgets/CXPButton.h"

#include <QEnterEvent>
#include <QPainter>
#include <QPainterPath>
#include <QStyle>

namespace koval::client {
namespace {

// The hover frame's pens: left, right, top, bottom.
const QColor kLeftHover(250, 196, 88), kRightHover(251, 202, 106), kTopHover(252, 210, 121),
    kBottomHover(229, 151, 0);

}  // namespace

CXPButton::CXPButton(QWidget* parent) : QPushButton(parent) {
  setAttribute(Qt::WA_Hover);
}

CXPButton::CXPButton(const QString& text, QWidget* parent) : QPushButton(text, parent) {
  setAttribute(Qt::WA_Hover);
}

// Red and green share one value, and the larger divisor falls more slowly, which tints the dark
// end. At i = 63 a plain button gets 234, 234, 243 (bluish); one with hover and focus gets 240,
// 240, 234 (yellowish).
QColor CXPButton::GradientColour(int i, bool hover, bool focus) {
  int rg = 0, b = 0;
  if (hover && focus) {
    rg = 255 - i / 4;
    b = 255 - i / 3;
  } else if (hover) {
    rg = 255 - i / 4;
    b = 255 - i / 5;
  } else if (focus) {
    rg = 255 - i / 3;
    b = 255 - i / 4;
  } else {
    rg = 255 - i / 3;
    b = 255 - i / 5;
  }
  return QColor(rg, rg, b);
}

int CXPButton::GradientIndex(int y, int innerHeight) {
  if (innerHeight <= 0) return 63;
  // A button 24 pixels high has 20 inner rows, y = 2 to 21: row 2 gives 126 / 20 = 6, and row 21
  // gives 66, cut to 63 below.
  const int index = y * 63 / innerHeight;
  return index > 63 ? 63 : index;
}

void CXPButton::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  DrawItem(painter);
}

void CXPButton::enterEvent(QEnterEvent* event) {
  hover_ = true;
  update();
  QPushButton::enterEvent(event);
}

void CXPButton::leaveEvent(QEvent* event) {
  hover_ = false;
  update();
  QPushButton::leaveEvent(event);
}

void CXPButton::DrawItem(QPainter& painter) {
  const QRect item = rect();
  const bool focus = hasFocus();

  // The outline, filled with the dialog's own background.
  painter.setPen(QPen(Qt::black, 1));
  painter.setBrush(palette().window());
  painter.drawRoundedRect(QRectF(item).adjusted(0.5, 0.5, -0.5, -0.5), 5, 5);

  // QRect's right() and bottom() are the last pixel inside, so the + 1 makes these edges
  // exclusive: 80 pixels wide gives left 2, right 78, width 76.
  const int left = item.left() + kEdge, top = item.top() + kEdge;
  const int right = item.right() + 1 - kEdge, bottom = item.bottom() + 1 - kEdge;
  const int width = right - left, height = bottom - top;
  for (int y = top; y < height + kEdge; ++y)
    painter.fillRect(QRect(QPoint(left, y), QPoint(width + kEdge - 1, y)),
                     GradientColour(GradientIndex(y, height), hover_, focus));

  if (hover_) {
    auto line = [&](const QColor& colour, int penWidth, QPoint from, QPoint to) {
      painter.setPen(QPen(colour, penWidth));
      painter.drawLine(from, to);
    };
    line(kLeftHover, 3, QPoint(left + 1, bottom - 3), QPoint(left + 1, top + 2));
    line(kRightHover, 3, QPoint(right - 2, bottom - 3), QPoint(right - 2, top + 2));
    line(kTopHover, 2, QPoint(left + 2, top), QPoint(right - 2, top));
    line(kBottomHover, 2, QPoint(left + 2, bottom - 1), QPoint(right - 2, bottom - 1));
  }

  if (text().isEmpty()) return;
  QRect textRect(left, top, width, height);
  if (isDown()) textRect.translate(1, 1);
  const int flags = Qt::AlignCenter | Qt::TextShowMnemonic;
  if (!isEnabled()) {
    // Embossed, as a disabled caption is drawn.
    painter.setPen(palette().color(QPalette::Light));
    // The light copy must come first, so that the caption drawn below covers all but its shifted
    // edge.
    painter.drawText(textRect.translated(1, 1), flags, text());
    painter.setPen(palette().color(QPalette::Disabled, QPalette::ButtonText));
  } else {
    painter.setPen(palette().color(QPalette::ButtonText));
  }
  painter.drawText(textRect, flags, text());
}

}  // namespace koval::client
