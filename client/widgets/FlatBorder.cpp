/*
 * Works out the coloured rings of a flat field and draws them. FlatField paints its base first,
 * asks one of the ring functions for a list that fits its state, and has PaintFlatRings lay it
 * over the result. A list may name the same ring twice, and the later entry shows, so the order of
 * the entries matters.
 */
#include "client/widgets/FlatBorder.h"

namespace koval::client {
namespace {

// The first ring in the state's colours, the next in the face colour (the highlight when the
// field is disabled): the band every flat field starts with.
std::vector<FlatRing> InnerRings(FlatState state, bool enabled, const FlatColours& c) {
  const bool hover = state == FlatState::Hover;
  const QColor& second = enabled ? c.face : c.highlight;
  return {FlatRing{0, hover ? c.shadow : c.face, hover ? c.highlight : c.face},
          FlatRing{1, second, second}};
}

}  // namespace

FlatColours FlatColours::Of(const QWidget& widget) {
  const QPalette& p = widget.palette();
  return FlatColours{p.color(QPalette::Light), p.color(QPalette::Dark), p.color(QPalette::Button)};
}

std::vector<FlatRing> FlatEditRings(FlatState state, bool enabled, const FlatColours& c) {
  std::vector<FlatRing> rings = InnerRings(state, enabled, c);
  // A disabled field gets no sunken frame, even under the mouse.
  if (!enabled || state != FlatState::Hover) return rings;
  rings.push_back({1, c.face, c.face});
  rings.push_back({2, c.shadow, c.highlight});
  return rings;
}

std::vector<FlatRing> FlatDatetimeRings(FlatState state, bool enabled, const FlatColours& c) {
  std::vector<FlatRing> rings = InnerRings(state, enabled, c);
  // Fills rings 2 to 4 with the face colour in every state; the hover entries below then draw over
  // 3 and 4.
  for (int ring = 2; ring <= 4; ++ring) rings.push_back({ring, c.face, c.face});
  if (!enabled || state != FlatState::Hover) return rings;
  rings.push_back({3, c.face, c.face});
  rings.push_back({4, c.shadow, c.highlight});
  return rings;
}

void PaintFlatRings(QPainter& painter, const QRect& outer, int outermost,
                    const std::vector<FlatRing>& rings) {
  painter.save();
  painter.setBrush(Qt::NoBrush);
  for (const FlatRing& r : rings) {
    // With outermost 4, ring 4 lies on the edge of `outer` and ring 0 four pixels inside. A ring
    // above outermost would fall outside the rectangle.
    const int inset = outermost - r.ring;
    const QRect box = outer.adjusted(inset, inset, -inset, -inset);
    if (box.width() < 1 || box.height() < 1) continue;
    painter.setPen(r.topLeft);
    painter.drawLine(box.topLeft(), box.topRight());
    painter.drawLine(box.topLeft(), box.bottomLeft());
    // Drawn second, so the top right and bottom left corner pixels take this colour.
    painter.setPen(r.bottomRight);
    painter.drawLine(box.bottomLeft(), box.bottomRight());
    painter.drawLine(box.topRight(), box.bottomRight());
  }
  painter.restore();
}

}  // namespace koval::client
