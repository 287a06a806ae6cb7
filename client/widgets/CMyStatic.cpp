/*
 * Keeps the label's colour and cursor in step with the mouse. Enter, leave and move events all go
 * through SetOver, which compares with linkColour_ and touches the palette only on a change.
 */
#include "client/widgets/CMyStatic.h"

#include <QMouseEvent>

namespace koval::client {

const QColor CMyStatic::kNormal(0, 0, 255);
const QColor CMyStatic::kOver(255, 0, 0);

CMyStatic::CMyStatic(QWidget* parent) : CMyStatic(QString(), parent) {}

CMyStatic::CMyStatic(const QString& text, QWidget* parent) : QLabel(text, parent) {
  // Without tracking, Qt sends move events only while a button is held.
  setMouseTracking(true);
  setCursor(Qt::ArrowCursor);
  QPalette colours = palette();
  colours.setColor(QPalette::WindowText, linkColour_);
  setPalette(colours);
}

void CMyStatic::mouseMoveEvent(QMouseEvent* event) {
  // While a button is held, moves keep arriving from outside the label, so the position has to be
  // tested.
  SetOver(rect().contains(event->position().toPoint()));
  QLabel::mouseMoveEvent(event);
}

void CMyStatic::enterEvent(QEnterEvent* event) {
  SetOver(true);
  QLabel::enterEvent(event);
}

void CMyStatic::leaveEvent(QEvent* event) {
  SetOver(false);
  QLabel::leaveEvent(event);
}

void CMyStatic::SetOver(bool over) {
  const QColor wanted = over ? kOver : kNormal;
  if (linkColour_ == wanted) return;
  linkColour_ = wanted;
  setCursor(over ? Qt::PointingHandCursor : Qt::ArrowCursor);
  QPalette colours = palette();
  colours.setColor(QPalette::WindowText, linkColour_);
  setPalette(colours);
}

}  // namespace koval::client
