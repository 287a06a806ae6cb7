#pragma once
// The flat border of the client's edit and date fields: one-pixel rings around the text, a flat
// band in the face colour, and a sunken frame while the mouse is over the field.
#include <QColor>
#include <QEnterEvent>
#include <QEvent>
#include <QPainter>
#include <QRect>
#include <QWidget>
#include <vector>

namespace koval::client {

struct FlatColours {
  QColor highlight{218, 218, 233};
  QColor shadow{187, 187, 215};
  QColor face{159, 159, 200};

  // The system's colours, taken when the application's palette changes.
  static FlatColours Of(const QWidget& widget);
};

// One ring: `ring` 0 is the text's own rectangle, each next one a pixel further out. Its top
// and left side take the first colour, its bottom and right side the second.
struct FlatRing {
  int ring;
  QColor topLeft;
  QColor bottomRight;
  bool operator==(const FlatRing&) const = default;
};

enum class FlatState { Hover = 1, Normal = 2 };

// The rings in the order they are drawn, a later ring over an earlier one.
std::vector<FlatRing> FlatEditRings(FlatState state, bool enabled, const FlatColours& colours);
std::vector<FlatRing> FlatDatetimeRings(FlatState state, bool enabled, const FlatColours& colours);

// Draws the rings inside `outer`, whose own edge is ring `outermost`.
void PaintFlatRings(QPainter& painter, const QRect& outer, int outermost,
                    const std::vector<FlatRing>& rings);

using FlatRings = std::vector<FlatRing> (*)(FlatState, bool, const FlatColours&);

// A field of kind Base (an edit, a date field) drawn flat: its own frame gives way to the rings,
// the outermost of which is its edge; hovering sinks it.
template <class Base, int Outermost, FlatRings Rings>
class FlatField : public Base {
 public:
  using Base::Base;

  const FlatColours& colours() const { return colours_; }
  FlatState flatState() const { return state_; }
  static constexpr int kOutermostRing = Outermost;

 protected:
  void paintEvent(QPaintEvent* event) override {
    Base::paintEvent(event);
    QPainter painter(this);
    PaintFlatRings(painter, this->rect(), Outermost, Rings(state_, this->isEnabled(), colours_));
  }
  void enterEvent(QEnterEvent* event) override {
    state_ = FlatState::Hover;
    this->update();
    Base::enterEvent(event);
  }
  void leaveEvent(QEvent* event) override {
    state_ = FlatState::Normal;
    this->update();
    Base::leaveEvent(event);
  }
  void changeEvent(QEvent* event) override {
    Base::changeEvent(event);
    if (event->type() == QEvent::ApplicationPaletteChange) colours_ = FlatColours::Of(*this);
  }

 private:
  FlatColours colours_;
  FlatState state_ = FlatState::Normal;
};

}  // namespace koval::client
