/*
 * Paints a label's text in a settable colour: paintEvent has CtlColor load the stored colours into
 * the painter, then draws the text itself.
 */
#include "print/CColorStatic.h"

#include <QPainter>

#include "print/DeviceContext.h"

namespace koval::pressroom {

// m_crBk is declared before m_brBk, so its default is already set when the brush is made from it.
CColorStatic::CColorStatic(QWidget* parent)
    : QLabel(parent), m_brBk(DeviceContext::ToQColor(m_crBk)) {}

CColorStatic& CColorStatic::SetBkColor(uint32_t colourRef) {
  m_crBk = colourRef;
  return *this;
}

CColorStatic& CColorStatic::SetTextColor(uint32_t colourRef) {
  m_crText = colourRef;
  return *this;
}

const QBrush& CColorStatic::CtlColor(QPainter& painter) const {
  painter.setBackground(DeviceContext::ToQColor(m_crBk));
  painter.setPen(DeviceContext::ToQColor(m_crText));
  return m_brBk;
}

void CColorStatic::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  CtlColor(painter);
  // The host's background shows behind the text.
  painter.setBackgroundMode(Qt::TransparentMode);
  // Drawn directly, without QLabel's own painting, so only plain text within the contents
  // rectangle appears.
  painter.drawText(contentsRect(), static_cast<int>(alignment()), text());
}

}  // namespace koval::pressroom
