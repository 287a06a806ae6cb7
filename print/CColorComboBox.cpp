/*
 * Draws a colour list from one fixed table, so the open list and the closed box look alike.
 * ColourItemDelegate passes each list row to DrawItem, and paintEvent passes it the current index
 * with the edit field's rectangle. DrawItem gets its geometry, colours and shortened name from
 * LayoutItem, which needs no painter, and then paints them.
 */
#include "print/CColorComboBox.h"

#include <QPainter>

#include <QStylePainter>
#include <QStyledItemDelegate>
#include "print/DeviceContext.h"

#include "platform/text/Gbk.h"

namespace koval::pressroom {
namespace {

class ColourItemDelegate : public QStyledItemDelegate {
 public:
  explicit ColourItemDelegate(CColorComboBox* combo) : QStyledItemDelegate(combo), combo_(combo) {}
  void paint(QPainter* painter, const QStyleOptionViewItem& option,
             const QModelIndex& index) const override {
    // The base paint is not called, which keeps selection and focus marks out of the row.
    combo_->DrawItem(*painter, index.row(), option.rect);
  }

 private:
  const CColorComboBox* combo_;
};

}  // namespace

// Order matters: the row number is the index here, and entry 1 also frames every swatch.
const NamedColour CColorComboBox::kColourTable[kColourCount] = {
    {"黑色", 0x000000},   {"深红色", 0x400080}, {"绿色", 0x008000},   {"橄榄色", 0x008080},
    {"藏青色", 0x800000}, {"紫色", 0x800080},   {"深青色", 0x808040}, {"灰色", 0x808080},
    {"银色", 0xC0C0C0},   {"红色", 0x0000FF},   {"浅绿色", 0x40FF00}, {"黄色", 0x00FFFF},
    {"蓝色", 0xFF0000},   {"紫红色", 0xFF00FF}, {"浅青色", 0xFFFF00},
};

CColorComboBox::ItemDrawing CColorComboBox::LayoutItem(int index, const Rect& item) {
  ItemDrawing drawing;
  // An index outside the table, such as -1 for no selection, leaves the name empty, which DrawItem
  // takes as nothing to draw.
  if (index < 0 || index >= kColourCount) return drawing;
  // The half is taken of the right edge itself, not of the width.
  drawing.swatch = {item.left + 1, item.top + 1, item.right / 2 - 1, item.bottom - 1};
  drawing.fill = kColourTable[index].colourRef;
  drawing.frame = kColourTable[1].colourRef;
  // For an item from 20 to 120 the swatch spans 21 to 59 and the text starts at 72.
  drawing.textAt = {item.left + (item.right - item.left) / 2 + 2, item.top + 2};
  const std::string gbk = text::Utf8ToGbk(kColourTable[index].name);
  // Four GBK bytes are two Chinese characters: 深红色 becomes 深红.
  drawing.name = text::GbkToUtf8(text::GbkTruncate(gbk, 4));
  return drawing;
}

int CColorComboBox::IndexOfColour(uint32_t colourRef) {
  for (int i = 0; i < kColourCount; ++i)
    if (kColourTable[i].colourRef == colourRef) return i;
  return -1;
}

CColorComboBox::CColorComboBox(QWidget* parent) : QComboBox(parent) {
  // The combo is the delegate's parent and so deletes it; setItemDelegate takes no ownership.
  setItemDelegate(new ColourItemDelegate(this));
}

void CColorComboBox::DrawItem(QPainter& painter, int index, const QRect& rect) const {
  const ItemDrawing drawing =
      LayoutItem(index, {rect.left(), rect.top(), rect.right() + 1, rect.bottom() + 1});
  if (drawing.name.empty()) return;
  painter.save();
  const Rect& s = drawing.swatch;
  const QRect swatch(s.left, s.top, s.Width(), s.Height());
  painter.fillRect(swatch, DeviceContext::ToQColor(drawing.fill));
  painter.setPen(DeviceContext::ToQColor(drawing.frame));
  painter.setBrush(Qt::NoBrush);
  // A one-pixel outline reaches one past the rectangle's size, so it is shrunk to stay on the
  // swatch.
  painter.drawRect(swatch.adjusted(0, 0, -1, -1));
  painter.setPen(palette().color(QPalette::Text));
  const QFontMetrics metrics(font());
  // drawText takes the baseline, so the ascent is added to the top.
  painter.drawText(QPoint(drawing.textAt.x, drawing.textAt.y + metrics.ascent()),
                   QString::fromStdString(drawing.name));
  painter.restore();
}

void CColorComboBox::paintEvent(QPaintEvent*) {
  QStylePainter painter(this);
  QStyleOptionComboBox option;
  initStyleOption(&option);
  option.currentText.clear();
  painter.drawComplexControl(QStyle::CC_ComboBox, option);
  const QRect field =
      style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, this);
  DrawItem(painter, currentIndex(), field);
}

}  // namespace koval::pressroom
