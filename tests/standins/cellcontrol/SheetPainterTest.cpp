#include "standins/cellcontrol/SheetPainter.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>
#include <QPdfWriter>

#include "tests/support/TempFolder.h"

namespace koval::cellcontrol {
namespace {

TEST(SheetPainterTest, PagesCoverTheUsedRangeInWholeColumnsAndRows) {
  struct Case {
    const char* why;
    int lastRow, lastCol;  // the cell that ends the used range
    std::map<int, int> widths;
    std::vector<PageRange> pages;
  } cases[] = {
      {"fits one page", 3, 2, {}, {{0, 4, 0, 3}}},
      // 72-pixel columns, 300 wide pages: four columns each.
      {"columns across pages", 0, 9, {}, {{0, 1, 0, 4}, {0, 1, 4, 8}, {0, 1, 8, 10}}},
      // 22-pixel rows, 100 high pages: four rows each; column bands first, top to bottom.
      {"both ways", 5, 4, {}, {{0, 4, 0, 4}, {4, 6, 0, 4}, {0, 4, 4, 5}, {4, 6, 4, 5}}},
      {"a column wider than a page", 0, 2, {{1, 500}}, {{0, 1, 0, 1}, {0, 1, 1, 2}, {0, 1, 2, 3}}},
      {"hidden columns take no room", 0, 5, {{1, 0}, {2, 0}, {3, 0}}, {{0, 1, 0, 6}}},
  };
  for (const Case& c : cases) {
    Sheet sheet("S", 100, 20);
    sheet.SetText(c.lastRow, c.lastCol, "x");
    for (auto [col, width] : c.widths) sheet.SetColWidth(col, width);
    EXPECT_EQ(SheetPainter(sheet, QFont()).Paginate(300, 100), c.pages) << c.why;
  }
  Sheet empty("S", 100, 20);
  EXPECT_EQ(SheetPainter(empty, QFont()).Paginate(300, 100),
            (std::vector<PageRange>{{0, 1, 0, 1}}));
  // A merge extends the used range as far as it reaches.
  empty.AddMerge({0, 0, 3, 6});
  EXPECT_EQ(SheetPainter(empty, QFont()).UsedRows(), 3);
  EXPECT_EQ(SheetPainter(empty, QFont()).UsedCols(), 6);
}

TEST(SheetPainterTest, APageShowsBackgroundsBordersAndTextsWhereTheCellsAre) {
  Sheet sheet("S", 10, 10);
  CellFormat filled;
  filled.background = 0x00ff00;
  sheet.SetFormat(1, 1, filled);  // x 72-143, y 22-43
  CellFormat boxed;
  boxed.borders = kAllBorders;
  sheet.SetFormat(3, 0, boxed);  // x 0-71, y 66-87
  sheet.AddMerge({5, 0, 1, 3});  // x 0-215, y 110-131
  CellFormat red;
  red.background = 0xff0000;
  sheet.SetFormat(5, 0, red);
  sheet.SetText(0, 3, "████");
  QImage image(400, 200, QImage::Format_RGB32);
  image.fill(Qt::white);
  {
    QPainter painter(&image);
    SheetPainter(sheet, QFont()).PaintPage(painter, {0, 6, 0, 4});
  }
  EXPECT_EQ(image.pixelColor(100, 30), QColor(0, 255, 0));
  EXPECT_EQ(image.pixelColor(20, 30), QColor(Qt::white));
  EXPECT_EQ(image.pixelColor(0, 75), QColor(Qt::black));
  EXPECT_EQ(image.pixelColor(30, 66), QColor(Qt::black));
  EXPECT_EQ(image.pixelColor(30, 75), QColor(Qt::white));
  // The merge is one red block across its three columns, and nothing beyond the page.
  EXPECT_EQ(image.pixelColor(200, 120), QColor(255, 0, 0));
  EXPECT_EQ(image.pixelColor(300, 120), QColor(Qt::white));
  // Some dark ink in the text's cell.
  bool inked = false;
  for (int x = 216; x < 288 && !inked; ++x)
    for (int y = 0; y < 22 && !inked; ++y) inked = image.pixelColor(x, y).lightness() < 128;
  EXPECT_TRUE(inked);
}

TEST(SheetPainterTest, PrintingWritesOnePdfPagePerPage) {
  Sheet sheet("S", 200, 40);
  sheet.SetText(199, 39, "end");
  test::TempFolder folder;
  const QString file = QString::fromStdString((folder / "sheet.pdf").string());
  int printed = 0;
  size_t expected = 0;
  {
    QPdfWriter pdf(file);
    pdf.setResolution(96);
    SheetPainter painter(sheet, QFont());
    expected = painter.Paginate(pdf.width(), pdf.height()).size();
    printed = painter.Print(pdf);
  }
  EXPECT_GT(expected, 1u);
  EXPECT_EQ(printed, static_cast<int>(expected));
  const std::string bytes = test::FileBytes(folder / "sheet.pdf");
  EXPECT_EQ(bytes.substr(0, 5), "%PDF-");
  EXPECT_NE(bytes.find("/Count " + std::to_string(expected)), std::string::npos);
}

}  // namespace
}  // namespace koval::cellcontrol
