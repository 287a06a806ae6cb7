/*
 * Checks the two colour controls of the print dialogs against exact colours and positions. The
 * combo box is tested in three steps: its colour table, the layout computed for one item, and the
 * pixels its delegate paints from them. The static text is tested by the brush and painter state
 * it sets up, then by a grab of its host window.
 */
#include <gtest/gtest.h>

#include <QPainter>
#include <QStyleOptionViewItem>
#include <QWidget>

#include "print/CColorComboBox.h"
#include "print/CColorStatic.h"

namespace koval::pressroom {
namespace {

// The lowest byte is red and the third is blue, the reverse of QRgb: 0x400080 becomes red 128,
// green 0, blue 64.
QRgb Rgb(uint32_t colourRef) {
  return qRgb(colourRef & 0xFF, (colourRef >> 8) & 0xFF, (colourRef >> 16) & 0xFF);
}

TEST(ColourComboBox, TheTableOfFifteen) {
  const std::pair<int, uint32_t> samples[] = {{0, 0x000000}, {1, 0x400080},  {3, 0x008080},
                                              {9, 0x0000FF}, {12, 0xFF0000}, {14, 0xFFFF00}};
  for (auto [index, colour] : samples) {
    EXPECT_EQ(CColorComboBox::kColourTable[index].colourRef, colour);
    EXPECT_EQ(CColorComboBox::IndexOfColour(colour), index);
  }
  EXPECT_STREQ(CColorComboBox::kColourTable[10].name, "浅绿色");
  EXPECT_EQ(CColorComboBox::IndexOfColour(0xFFFFFF), -1);  // white has no item
}

TEST(ColourComboBox, ItemLayoutHalvesTheRightEdge) {
  const auto olive = CColorComboBox::LayoutItem(3, {0, 0, 200, 20});
  EXPECT_EQ(olive.swatch, (Rect{1, 1, 99, 19}));
  EXPECT_EQ(olive.fill, 0x008080u);
  EXPECT_EQ(olive.frame, 0x400080u);
  EXPECT_EQ(olive.textAt, (Point{102, 2}));
  EXPECT_EQ(olive.name, "橄榄");
  // The swatch ends at half the right edge less 1, not at the middle of the item: 210 / 2 - 1 =
  // 104, though the item's middle is 110. Only when left is 0 do the two agree, as with 99 above.
  const auto shifted = CColorComboBox::LayoutItem(0, {10, 20, 210, 40});
  EXPECT_EQ(shifted.swatch, (Rect{11, 21, 104, 39}));
  EXPECT_EQ(shifted.name, "黑色");
  // 15 is one past the last index, and yields an empty name.
  EXPECT_TRUE(CColorComboBox::LayoutItem(15, {0, 0, 200, 20}).name.empty());
}

TEST(ColourComboBox, ItemsAreSwatchesDrawnAlikeWhenSelected) {
  CColorComboBox combo;
  // The items carry no text, so whatever is painted comes from the row number alone.
  for (int i = 0; i < CColorComboBox::kColourCount; ++i) combo.addItem(QString());
  auto paint = [&](int row, QStyle::State state) {
    QImage image(200, 20, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    QStyleOptionViewItem option;
    option.rect = QRect(0, 0, 200, 20);
    option.state = state;
    combo.itemDelegate()->paint(&painter, option, combo.model()->index(row, 0));
    return image;
  };
  const QImage plain = paint(3, QStyle::State_Enabled);
  // With the swatch from 1,1 to 99,19, the first pixel lies in its fill, the second on its frame's
  // corner, and the third right of it on untouched white.
  EXPECT_EQ(plain.pixel(50, 10), Rgb(0x008080));
  EXPECT_EQ(plain.pixel(1, 1), Rgb(0x400080));
  EXPECT_EQ(plain.pixel(150, 19), qRgb(255, 255, 255));
  EXPECT_EQ(paint(3, QStyle::State_Enabled | QStyle::State_Selected | QStyle::State_HasFocus),
            plain);
  EXPECT_EQ(paint(9, QStyle::State_Enabled).pixel(50, 10), Rgb(0x0000FF));
}

TEST(ColourStatic, ColoursWithoutRemakingItsBrush) {
  QWidget host;
  CColorStatic sample(&host);
  EXPECT_EQ(sample.m_crText, 0u);
  EXPECT_EQ(sample.m_crBk, 0xC0C0C0u);
  EXPECT_EQ(&sample.SetBkColor(0xFFFFFF).SetTextColor(0x0000FF), &sample);
  QImage image(10, 10, QImage::Format_RGB32);
  QPainter painter(&image);
  const QBrush& brush = sample.CtlColor(painter);
  // The brush keeps the initial grey, 0xC0 = 192, although the background was set to white; only
  // the painter's background and pen follow the setters.
  EXPECT_EQ(brush.color(), QColor(192, 192, 192));
  EXPECT_EQ(painter.background().color(), QColor(255, 255, 255));
  EXPECT_EQ(painter.pen().color(), QColor(255, 0, 0));
}

TEST(ColourStatic, PaintsItsTextInItsColourOnTheHostsBackground) {
  QWidget host;
  host.resize(200, 40);
  QPalette palette = host.palette();
  palette.setColor(QPalette::Window, QColor(212, 208, 220));
  host.setPalette(palette);
  host.setAutoFillBackground(true);
  CColorStatic hint(&host);
  hint.setGeometry(0, 0, 200, 40);
  QFont font = hint.font();
  font.setPixelSize(30);
  hint.setFont(font);
  hint.setText(QStringLiteral("提示:■■■"));
  hint.SetTextColor(0x0000FF);
  const QImage image = host.grab().toImage();
  // The solid blocks in the text give large areas of plain red, and the loose limits let smoothed
  // edges pass.
  int red = 0, host_coloured = 0;
  for (int x = 0; x < 200; ++x)
    for (int y = 0; y < 40; ++y) {
      const QColor c = image.pixelColor(x, y);
      if (c.red() > 200 && c.green() < 60 && c.blue() < 60) ++red;
      if (c == QColor(212, 208, 220)) ++host_coloured;
    }
  EXPECT_GT(red, 50);
  // More than half of the 8000 pixels must show the host's colour, so the label may not fill its
  // own background.
  EXPECT_GT(host_coloured, 200 * 40 / 2);
}

}  // namespace
}  // namespace koval::pressroom
