// Dragging column edges and band lines in the preview, and the right button's view switch.
#include <QMouseEvent>
#include <QPainter>

#include "print/CPrintWnd.h"

namespace koval::pressroom {
namespace {

// Mouse events give viewport pixels, while the drawer's hit test and drag work in logical units at
// the current zoom, so press, hover and release convert their positions here first.
Point LogicalPoint(const QPoint& device, int zoom) {
  return PreviewGeometry::ToLogical({device.x(), device.y()}, zoom);
}

}  // namespace

void CPrintWnd::mousePressEvent(QMouseEvent* event) {
  if (event->button() == Qt::RightButton) {
    ToggleWholePage();
    return;
  }
  if (event->button() != Qt::LeftButton || m_bWholePage || m_bNeedInit || !m_pDraw) return;
  const QPoint at = event->position().toPoint();
  // The line hit here is kept until the button is released, so the drag goes to this line even if
  // the pointer ends over another.
  m_hit = m_pDraw->HitTest(LogicalPoint(at, m_nZoom), m_rcDrawn.left, m_rcDrawn.top);
  m_lastPoint = at;
  if (m_hit.kind == 0) {
    viewport()->setCursor(Qt::SizeHorCursor);
    m_nDragStartX = at.x();
  } else if (m_hit.kind == 1) {
    viewport()->setCursor(Qt::SizeVerCursor);
    m_nDragStartY = at.y();
  } else {
    return;
  }
  viewport()->update();
}

void CPrintWnd::mouseMoveEvent(QMouseEvent* event) {
  const QPoint at = event->position().toPoint();
  // During a drag the drawer stays untouched: the pointer's place is only stored, and the repaint
  // moves the tracking line there.
  if (Dragging()) {
    m_lastPoint = at;
    m_bMoved = true;
    viewport()->update();
    return;
  }
  m_lastPoint = at;
  if (m_bWholePage || m_bNeedInit || !m_pDraw || m_pDraw->m_colX[0] == 0) return;
  const HitResult hit = m_pDraw->HitTest(LogicalPoint(at, m_nZoom), m_rcDrawn.left, m_rcDrawn.top);
  viewport()->setCursor(hit.kind == 0   ? Qt::SizeHorCursor
                        : hit.kind == 1 ? Qt::SizeVerCursor
                                        : Qt::ArrowCursor);
}

void CPrintWnd::mouseReleaseEvent(QMouseEvent* event) {
  // A drag starts only after mousePressEvent has found a drawer, so the drawer is not checked
  // again below.
  if (event->button() != Qt::LeftButton || !Dragging()) return;
  const Point logical = LogicalPoint(event->position().toPoint(), m_nZoom);
  m_pDraw->ApplyDrag(m_hit.kind, m_hit.index, logical.x, logical.y, m_rcDrawn.left, m_rcDrawn.top);
  // Both starts go back to -1, not 0, because Dragging() takes 0 as a drag begun at the window's
  // edge.
  m_nDragStartX = m_nDragStartY = -1;
  m_bMoved = false;
  viewport()->setCursor(Qt::ArrowCursor);
  viewport()->update();
}

void CPrintWnd::DrawTrackingLine(QPainter& painter) const {
  if (!Dragging()) return;
  painter.setPen(QPen(Qt::gray, 1, Qt::DotLine));
  const QRect client = viewport()->rect();
  if (m_nDragStartX >= 0)
    painter.drawLine(m_lastPoint.x(), client.top(), m_lastPoint.x(), client.bottom());
  else
    painter.drawLine(client.left(), m_lastPoint.y(), client.right(), m_lastPoint.y());
}

}  // namespace koval::pressroom
