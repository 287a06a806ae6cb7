#pragma once
// A drop-down list of the fifteen named colours of the font and colour page: item i stands for
// entry i of the colour table and is drawn as a swatch with its name. The host fills the list
// with fifteen empty items and maps the chosen index back through the same table.
#include <QComboBox>
#include <cstdint>
#include <string>

#include "print/Geometry.h"

namespace koval::pressroom {

struct NamedColour {
  const char* name;
  uint32_t colourRef;  // 0x00BBGGRR
};

class CColorComboBox : public QComboBox {
  Q_OBJECT

 public:
  static constexpr int kColourCount = 15;
  static const NamedColour kColourTable[kColourCount];

  // What DrawItem paints for item index in the item rectangle.
  struct ItemDrawing {
    Rect swatch;
    uint32_t fill = 0;
    uint32_t frame = 0;
    Point textAt;
    std::string name;  // cut to its first four GBK bytes
  };
  static ItemDrawing LayoutItem(int index, const Rect& item);
  // The table index of a colour; -1 for one that is not in the table.
  static int IndexOfColour(uint32_t colourRef);

  explicit CColorComboBox(QWidget* parent = nullptr);

  // Selected and focused items look like any other.
  void DrawItem(QPainter& painter, int index, const QRect& rect) const;

 protected:
  void paintEvent(QPaintEvent* event) override;
};

}  // namespace koval::pressroom
