// Every page drawer's page of a small purchase bill, printed to PDF through the print window as
// an operator's print run prints it, and read back from the paper: every text the drawer drew
// stands whole in its box, and what each layout is for is on the page.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QPageLayout>
#include <QPrinter>
#include <functional>
#include <memory>
#include <set>

#include "print/CDrawAccountBook1.h"
#include "print/CDrawAccountBook2.h"
#include "print/CDrawAccountBook31.h"
#include "print/CDrawAccountBook4.h"
#include "print/CDrawAccountBook5.h"
#include "print/CDrawAccountBook6.h"
#include "print/CPrint3Dlg.h"
#include "print/CPrintWnd.h"
#include "print/JobText.h"
#include "print/NoteFile.h"
#include "print/SetupFiles.h"
#include "tests/print/PdfText.h"
#include "tests/print/PrintFixture.h"
#include "tests/support/qt/MessageBoxes.h"
#include "tests/support/qt/UserInput.h"

namespace koval::pressroom::test {
namespace {

namespace input = koval::test;

// The smallest text a page prints.
constexpr double kSmallestPoints = 7;

struct PrintedPage {
  PaintLog drawn;
  std::vector<PdfWord> words;
  PaperMapping mapping;
  QSizeF sheet;  // points
};

class PrintedPages : public PrintFixture {
 protected:
  PrintedPages() {
    FillPurchaseBill(job);
    const std::filesystem::path notes = NoteFile::PathFor(install.folder(), 1, job.Title);
    std::filesystem::create_directories(notes.parent_path());
    EXPECT_TRUE(NoteFile::Write(
        notes, {{"货物验收后请签字确认", "居左", "显示"}, {"不印的注释", "居中", "不显示"}}));
  }

  // Prints the drawer's first page as a print run of the print window does.
  PrintedPage Print(CDraw& drawer, const std::function<void(CDraw&)>& adjust = {}) {
    std::vector<PrintedPage> pages = PrintAll(drawer, adjust, 1);
    if (pages.size() != 1) {
      ADD_FAILURE() << "printed " << pages.size() << " pages";
      return {};
    }
    return pages.front();
  }

  // Prints every page of the job (or the first `count`), each with the words of its sheet.
  std::vector<PrintedPage> PrintAll(CDraw& drawer, const std::function<void(CDraw&)>& adjust = {},
                                    int count = -1) {
    QWidget host;
    CPrintWnd window(job);
    window.m_pDraw = &drawer;
    window.m_strSettingsPath = SettingsPath();
    window.Create(QRect(0, 0, 800, 600), &host, CPrintWnd::kControlId);
    EXPECT_TRUE(window.Initialize());
    drawer.m_page.capitalsRow = 1;
    drawer.m_page.capitalsColumn = 4;
    drawer.m_page.pageNumber = 1;
    if (adjust) adjust(drawer);
    window.UpdateLayout();
    std::vector<PaintLog> logs;
    window.SetPrintRecorder(&logs);
    window.m_nFirstPage = 0;
    window.m_nLastPage = count < 0 ? drawer.m_nPages - 1 : count - 1;
    window.m_nCopies = 1;
    EXPECT_TRUE(window.PrintPages());
    const std::vector<PdfWord> words = ReadPdfWords(PdfFile());
    const QRectF paper = window.m_printer->pageLayout().paintRect(QPageLayout::Point);
    const QRectF sheet = window.m_printer->pageLayout().fullRect(QPageLayout::Point);
    const double zoom = window.m_nZoom / 100.0;
    std::vector<PrintedPage> printed(logs.size());
    for (size_t i = 0; i < logs.size(); ++i) {
      printed[i].drawn = logs[i];
      for (const PdfWord& word : words)
        if (word.page == static_cast<int>(i)) printed[i].words.push_back(word);
      printed[i].mapping = {paper.left(), paper.top(), zoom * 72 / window.m_measures.screenDpiX,
                            zoom * 72 / window.m_measures.screenDpiY};
      printed[i].sheet = sheet.size();
    }
    return printed;
  }

  // Every text a page drew, with its size in points, that is smaller than seven points.
  static std::vector<std::string> SmallTexts(const PrintedPage& page) {
    std::vector<std::string> small;
    for (const DrawnText& text : page.drawn.texts)
      if (text.height * page.mapping.scaleY < kSmallestPoints - 0.01)
        small.push_back(text.text + " at " + std::to_string(text.height * page.mapping.scaleY) +
                        " pt");
    return small;
  }

  // Every text of every page stands whole in its box on the paper, none below seven points.
  static void ExpectEveryTextWholeAndReadable(const std::vector<PrintedPage>& pages) {
    for (size_t i = 0; i < pages.size(); ++i) {
      EXPECT_EQ(TextsOutOfTheirBoxes(pages[i].drawn, pages[i].words, static_cast<int>(i),
                                     pages[i].mapping),
                std::vector<std::string>{})
          << "page " << i;
      EXPECT_EQ(SmallTexts(pages[i]), std::vector<std::string>{}) << "page " << i;
    }
  }

  // The words of the pages that read `text` and lie whole on their sheet.
  static int OnTheSheets(const std::vector<PrintedPage>& pages, const std::string& text) {
    int found = 0;
    for (const PrintedPage& page : pages)
      for (const PdfWord& word : page.words)
        if (word.text == text && word.left >= 0 && word.top >= 0 &&
            word.right <= page.sheet.width() && word.bottom <= page.sheet.height())
          ++found;
    return found;
  }

  void ExpectWholeInTheirBoxes(const PrintedPage& page, std::initializer_list<const char*> shown) {
    EXPECT_EQ(TextsOutOfTheirBoxes(page.drawn, page.words,
                                   page.words.empty() ? 0 : page.words[0].page, page.mapping),
              std::vector<std::string>{});
    for (const char* text : shown) EXPECT_TRUE(HasText(page.drawn, text)) << text;
  }
};

TEST_F(PrintedPages, TheDefaultLayout) {
  CDrawAccountBook1 drawer(job);
  const PrintedPage page = Print(drawer);
  // The top note's items on one line, as the paper holds them.
  ExpectWholeInTheirBoxes(page, {"采购入库单", "产品", "圆钢 Φ12 ", "60,000.00 ", "合计 ",
                                 "供应商:东方钢铁    仓库:一号库    日期:2024-05-06    单号:0012",
                                 "货物验收后请签字确认", "第 1 页"});
  EXPECT_FALSE(HasText(page.drawn, "不印的注释"));
  EXPECT_NE(CDrawAccountBook1::AmountInCapitals(72600).find("柒"), std::string::npos);
}

TEST_F(PrintedPages, TheSalesInvoice) {
  job.Heads = "行\t品名\t规格\t单位\t数量\t单价\t金额\t税率\t";
  job.Rows = "1\t螺丝\tM4\t个\t10\t1.5\t15.00\t0\t\t;合计\t\t\t\t10\t\t15.00\t\t\t;";
  job.SetAlignments("4,1,1,4,2,2,2,2");
  job.SetHeaderItems("单号:\t;付款方式:\t;运输方式:\t;运费承担:\t;录入人:\t;",
                     "0012\t;现金\t;汽运\t;买方\t;张三\t;");
  CDrawAccountBook2 drawer(job);
  const PrintedPage page = Print(drawer, [](CDraw& d) {
    d.m_page.rowsPerForm = d.m_nRowsPerForm = 16;
    d.m_page.capitalsColumn = 6;
    d.Paginate();
  });
  ExpectWholeInTheirBoxes(page, {"采购入库单", "NO. 0012", "螺丝 ", "现金", "汽运"});
}

TEST_F(PrintedPages, TheOverlayLayout) {
  job.TaoDa = 1;
  job.ShowText = "东方钢铁;一号库;2024-05-06";
  CDrawAccountBook31 drawer(job);
  const PrintedPage page = Print(drawer);
  ExpectWholeInTheirBoxes(page, {"东方钢铁", "一号库", "2024-05-06"});
  EXPECT_FALSE(HasText(page.drawn, "采购入库单"));
}

TEST_F(PrintedPages, TheMultiHeadLayout) {
  job.MulHeadText = " 项目:厂房改造 联系人:李四";
  CDrawAccountBook4 drawer(job);
  const PrintedPage page = Print(drawer);
  ExpectWholeInTheirBoxes(page, {"采购入库单", "项目:厂房改造 联系人:李四", "角钢 ", "12,600.00 "});
}

TEST_F(PrintedPages, TheDeliveryNote) {
  job.DaWei = 1;
  job.DaWeiText = "货到付款";
  CDrawAccountBook5 drawer(job);
  const PrintedPage page = Print(drawer, [](CDraw& d) { d.m_page.capitalsRow = 0; });
  ExpectWholeInTheirBoxes(page, {"采购入库单", "备    注", "货到付款", "角钢 "});
}

TEST_F(PrintedPages, TheMaterialIssue) {
  job.MulHeadText = " 领料部门:一车间";
  job.RanQi1 = 1;
  job.RanQi2 = 1;
  CDrawAccountBook6 drawer(job);
  const PrintedPage page = Print(drawer);
  ExpectWholeInTheirBoxes(page, {"采购入库单", "圆钢 Φ12 ", "领料部门:一车间"});
}

TEST_F(PrintedPages, ANumberWiderThanItsColumnKeepsItsDecimals) {
  job.Mode = 1;
  job.Heads = "品名\t单价\t单价\t金额\t";
  job.Rows = "圆钢\t3.33333333\t3.33333333\t-1,234.5678\t\t;";
  job.SetAlignments("1,2,2,2,");
  CDrawAccountBook1 drawer(job);
  const PrintedPage page = Print(drawer, [](CDraw& d) {
    const int widths[] = {120, 72, 56, 44};
    for (int c = 0; c < 4; ++c) d.m_page.columnWidths[c] = widths[c];
  });
  ExpectWholeInTheirBoxes(page, {"3.33333333 ", "-1,234.5678 "});
  // The narrow columns take the room their numbers need: they print at the body's size.
  for (const DrawnText& text : page.drawn.texts)
    if (text.text == "-1,234.5678 " || text.text == "3.33333333 ") EXPECT_EQ(text.height, 12);
}

// At 150 % the bill is wider than the paper: the columns that do not fit print on a further
// page, whole and at their size, and none is lost (单价 and 金额 were). Each further page repeats
// the product column, so its amounts can be matched to their products.
TEST_F(PrintedPages, AtAZoomWiderThanThePaperTheColumnsLeftOverPrintOnAFurtherPage) {
  WriteSetup(1, 150, 12);
  CDrawAccountBook1 drawer(job);
  const std::vector<PrintedPage> pages = PrintAll(drawer);
  ASSERT_GE(pages.size(), 2u);
  for (const char* text :
       {"数量", "辅数量", "单价", "金额", "60,000.00", "12,600.00", "4,200.00", "72,600.00"})
    EXPECT_EQ(OnTheSheets(pages, text), 1) << text;
  for (const char* key : {"产品", "圆钢", "角钢", "合计"})
    EXPECT_EQ(OnTheSheets(pages, key), static_cast<int>(pages.size())) << key;
  ExpectEveryTextWholeAndReadable(pages);
  for (size_t i = 0; i < pages.size(); ++i) {
    // Every page carries the bill's title and its page number of all.
    EXPECT_TRUE(HasText(pages[i].drawn, "采购入库单")) << i;
    EXPECT_TRUE(HasText(pages[i].drawn, "第 " + std::to_string(i + 1) + " 页")) << i;
  }
}

// A list of long names and large amounts in columns 80 units wide: no text prints below seven
// points, each column takes the room its texts need, and the heading row is of one size.
TEST_F(PrintedPages, NarrowColumnsTakeTheRoomTheirTextsNeedAndTheHeadingsAreOfOneSize) {
  job.Mode = 1;
  job.Title = "产品资料";
  job.Heads = "编码\t品名\t规格型号及其说明\t单位\t数量\t单价\t金额\t";
  job.Rows.clear();
  for (int k = 0; k < 6; ++k)
    job.Rows += "00200100" + std::to_string(k) + "\t原料50号10" + std::to_string(k) +
                " 冷轧钢板一级品宽幅\t1250×2500×1.5\t张\t1,234,567.89\t12,345.67\t"
                "15,241,578,750.19\t\t;";
  job.SetAlignments("1,1,1,4,2,2,2,");
  CDrawAccountBook1 drawer(job);
  const std::vector<PrintedPage> pages = PrintAll(drawer, [](CDraw& d) {
    for (int c = 0; c < 7; ++c) d.m_page.columnWidths[c] = 80;
  });
  ASSERT_GE(pages.size(), 1u);
  for (const char* text :
       {"单位", "数量", "单价", "金额", "1250×2500×1.5", "1,234,567.89", "15,241,578,750.19"})
    EXPECT_EQ(OnTheSheets(pages, text), text[0] == '1' ? 6 : 1) << text;
  // The codes and the names tell the rows apart: a sheet the other columns spill onto repeats
  // them.
  for (const char* key : {"编码", "品名"})
    EXPECT_EQ(OnTheSheets(pages, key), static_cast<int>(pages.size())) << key;
  ExpectEveryTextWholeAndReadable(pages);
  std::set<int> headings;
  for (size_t i = 0; i < pages.size(); ++i) {
    for (const DrawnText& text : pages[i].drawn.texts)
      for (const std::string& head : ClosedPieces(job.Heads, "\t"))
        if (text.text == head) headings.insert(text.height);
  }
  EXPECT_EQ(headings.size(), 1u);
}

// In a bill-query print a date marked [审] prints at the size of the dates beside it.
TEST_F(PrintedPages, AnAuditedDatePrintsAtTheSizeOfTheOtherDates) {
  job.Mode = 1;
  job.Title = "销售明细查询";
  job.Heads = "日期\t单号\t客户\t金额\t";
  job.Rows =
      "2024-03-01 [审]\t0001\t东方钢铁\t100.00\t\t;"
      "2024-03-02\t0002\t东方钢铁\t200.00\t\t;"
      "2024-03-03 [审]\t0003\t东方钢铁\t300.00\t\t;";
  job.SetAlignments("4,4,1,2,");
  CDrawAccountBook1 drawer(job);
  const PrintedPage page = Print(drawer, [](CDraw& d) {
    for (int c = 0; c < 4; ++c) d.m_page.columnWidths[c] = 80;
  });
  std::set<int> dates;
  for (const DrawnText& text : page.drawn.texts)
    if (text.text.starts_with("2024-03-")) dates.insert(text.height);
  EXPECT_EQ(dates, std::set<int>{12});
  ExpectWholeInTheirBoxes(page, {"2024-03-01 [审] ", "2024-03-02 "});
}

// At half size every row is still as tall as its text: no figure prints cut ("98 765 00").
TEST_F(PrintedPages, AtHalfSizeEveryRowHoldsItsText) {
  WriteSetup(1, 50, 12);
  job.Rows =
      "圆钢 Φ12\t98,765.00\t\t4,800.00\t60,000.00\t\t;"
      "角钢\t3\t1\t4,200.00\t12,600.00\t\t;"
      "合计\t98,768.00\t1\t\t72,600.00\t\t;";
  CDrawAccountBook1 drawer(job);
  const std::vector<PrintedPage> pages = PrintAll(drawer);
  ASSERT_EQ(pages.size(), 1u);
  EXPECT_EQ(OnTheSheets(pages, "98,765.00"), 1);
  EXPECT_EQ(OnTheSheets(pages, "72,600.00"), 1);
  ExpectEveryTextWholeAndReadable(pages);
  // The rows are laid out as tall as the text needs.
  for (const DrawnText& text : pages[0].drawn.texts) {
    if (text.text != "98,765.00 " && text.text != "角钢 ") continue;
    LogFont face = drawer.m_fontBody.font;
    face.height = -text.height;
    EXPECT_GE(text.box.Height(), DeviceContext::LineHeight(face)) << text.text;
  }
}

// The title stands over the middle of the table, however few columns a sheet has.
TEST_F(PrintedPages, TheTitleIsCentredOverAOneColumnTable) {
  job.Mode = 1;
  job.Title = "销售明细查询表";
  job.Heads = "品名\t";
  job.Rows = "圆钢\t\t;角钢\t\t;";
  job.SetAlignments("1,");
  CDrawAccountBook1 drawer(job);
  const std::vector<PrintedPage> pages =
      PrintAll(drawer, [](CDraw& d) { d.m_page.columnWidths[0] = 120; });
  ASSERT_EQ(pages.size(), 1u);
  ExpectEveryTextWholeAndReadable(pages);
  const PrintedPage& page = pages[0];
  std::vector<PdfWord> title;
  for (const PdfWord& word : page.words)
    if (word.text == "销售明细查询表") title.push_back(word);
  ASSERT_EQ(title.size(), 1u);
  const double tableMiddle =
      page.mapping.originX + (drawer.m_colX[0] + drawer.m_colX[1]) / 2.0 * page.mapping.scaleX;
  EXPECT_NEAR((title[0].left + title[0].right) / 2, tableMiddle, 1.5);
}

// A long query with no page setup stored fills its sheets with rows: 240 lines on A4 (the
// stand-in printer's paper) take few sheets, none of them mostly blank.
TEST_F(PrintedPages, TheRowsOfALongListFillTheirSheets) {
  FillJob(240);
  job.Title = "销售明细查询";
  CDrawAccountBook1 drawer(job);
  const std::vector<PrintedPage> pages = PrintAll(drawer);
  ASSERT_GE(pages.size(), 1u);
  EXPECT_LE(pages.size(), 8u);
  for (int r : {0, 119, 239}) EXPECT_EQ(OnTheSheets(pages, "r" + std::to_string(r)), 1) << r;
  ExpectEveryTextWholeAndReadable(pages);
  // Every sheet but the last has its rows down to the foot of the paper.
  for (size_t i = 0; i + 1 < pages.size(); ++i) {
    double lowest = 0;
    for (const PdfWord& word : pages[i].words)
      if (word.text.starts_with("r")) lowest = std::max(lowest, word.bottom);
    EXPECT_GT(lowest, pages[i].sheet.height() * 0.8) << i;
  }
}

// The least room, in points, between a header item and the table's frame: text that sits on the
// rule reads as touching it.
constexpr double kHeadGap = 1.0;

// On A6 paper every header item of the row above the table prints whole, above the table.
TEST_F(PrintedPages, OnSmallPaperEveryHeaderItemPrintsWholeAboveTheTable) {
  DevModeRecord a6;
  a6.SetDeviceName("Koval PDF");
  a6.SetPaperSize(70);
  a6.SetOrientation(1);
  a6.SetFields(DevModeRecord::kPaperSizeField | DevModeRecord::kOrientationField);
  ASSERT_TRUE(WriteFileBytes(PrinterSettingsPath(SettingsPath()), a6.Bytes()));
  FillJob(3);
  job.Title = "销售明细查询";
  job.SetHeaderItems("单号:\t;客户名称:\t;仓库名称:\t;业务员:\t;当日单号:\t;",
                     "0001\t;东方钢铁集团\t;一号成品库\t;张三丰\t;20240506001\t;");
  CDrawAccountBook1 drawer(job);
  const std::vector<PrintedPage> pages = PrintAll(drawer, [](CDraw& d) {
    d.m_noteOffsets.headerPositionsOn = 1;
    d.m_noteOffsets.first = {2, 3, 4, 5, 6};
  });
  ASSERT_GE(pages.size(), 1u);
  const PrintedPage& page = pages[0];
  const double tableTop = page.mapping.originY + drawer.m_forms[0][1] * page.mapping.scaleY;
  for (const char* item : {"单号:0001", "客户名称:东方钢铁集团", "仓库名称:一号成品库",
                           "业务员:张三丰", "当日单号:20240506001"}) {
    int found = 0;
    for (const PdfWord& word : page.words)
      if (word.text == item) {
        ++found;
        EXPECT_LE(word.bottom, tableTop - kHeadGap) << item;
      }
    EXPECT_EQ(found, 1) << item;
  }
  ExpectEveryTextWholeAndReadable(pages);
}

// A paper by its name and the stand-in printer's code, and a zoom to print it at.
struct Paper {
  const char* name;
  int16_t code;
  int zoom = 100;
};

// The paper of the stand-in printer: its paper code (9 A4, 11 A5, 70 A6), portrait.
void ChoosePaper(const std::string& settingsPath, int16_t code) {
  DevModeRecord paper;
  paper.SetDeviceName("Koval PDF");
  paper.SetPaperSize(code);
  paper.SetOrientation(1);
  paper.SetFields(DevModeRecord::kPaperSizeField | DevModeRecord::kOrientationField);
  ASSERT_TRUE(WriteFileBytes(PrinterSettingsPath(settingsPath), paper.Bytes()));
}

// The top of the table's frame on the sheet, in points: the highest line drawn across it.
double TableTop(const PrintedPage& page) {
  double top = page.sheet.height();
  for (const DrawnLine& line : page.drawn.lines)
    if (line.from.y == line.to.y && std::abs(line.to.x - line.from.x) > 40)
      top = std::min(top, page.mapping.originY + line.from.y * page.mapping.scaleY);
  return top;
}

// What of each header item is wrong on each sheet: missing, cut, off the paper or not clear above
// the table's frame.
std::vector<std::string> HeaderItemsAmiss(const std::vector<PrintedPage>& pages,
                                          const std::vector<std::string>& items) {
  std::vector<std::string> amiss;
  for (size_t i = 0; i < pages.size(); ++i) {
    const double tableTop = TableTop(pages[i]);
    for (const std::string& item : items) {
      const std::string where = item + " on sheet " + std::to_string(i + 1);
      std::vector<PdfWord> found;
      for (const PdfWord& word : pages[i].words)
        if (word.text == item) found.push_back(word);
      if (found.size() != 1) {
        amiss.push_back(where + ": found " + std::to_string(found.size()) + " times");
        continue;
      }
      const PdfWord& word = found[0];
      if (word.left < 0 || word.top < 0 || word.right > pages[i].sheet.width())
        amiss.push_back(where + ": off the paper");
      if (word.bottom > tableTop - kHeadGap)
        amiss.push_back(where + ": ends at " + std::to_string(word.bottom) +
                        " pt, the table begins at " + std::to_string(tableTop));
    }
  }
  return amiss;
}

// A sales bill as the bill window sends it: its rows numbered, its head items in the top note.
void FillSalesBill(PrintJob& bill) {
  FillPurchaseBill(bill);
  bill.Title = "销售发货单";
  bill.Heads = "序号\t产品\t数量\t辅数量\t单价\t金额\t仓库\t";
  bill.Rows =
      "1\t圆钢 Φ12\t12.5\t\t4,800.00\t60,000.00\t一号成品库\t\t;"
      "2\t角钢\t3\t1\t4,200.00\t12,600.00\t一号成品库\t\t;"
      "合计\t\t15.5\t1\t\t72,600.00\t\t\t;";
  bill.SetAlignments("4,1,2,2,2,2,1,");
  bill.TopNote =
      "购货单位:东方钢铁集团有限公司      日期:2026-12-16      单号:0001      "
      "当日单号:20261216001";
  bill.SetHeaderItems("购货单位:\t;日期:\t;单号:\t;当日单号:\t;",
                      "东方钢铁集团有限公司\t;2026-12-16\t;0001\t;20261216001\t;");
}

// On A4, A5 and A6 and at 50, 70, 100 and 200 %, every header item of a bill prints whole above
// the table on every sheet (the band above the table grows with its text, the items wrapping
// between them), and every sheet the columns spill onto repeats 序号 and 产品.
TEST_F(PrintedPages, EveryHeaderItemAndTheKeyColumnsOnEverySheetOfEveryPaperAndZoom) {
  FillSalesBill(job);
  const std::vector<std::string> items = {"购货单位:东方钢铁集团有限公司", "日期:2026-12-16",
                                          "单号:0001", "当日单号:20261216001"};
  for (const Paper paper : {Paper{"A4", 9}, Paper{"A5", 11}, Paper{"A6", 70}})
    for (const int zoom : {50, 70, 100, 200}) {
      SCOPED_TRACE(std::string(paper.name) + " at " + std::to_string(zoom) + " %");
      ChoosePaper(SettingsPath(), paper.code);
      // A form of the bill's rows.
      WriteSetup(1, zoom, 3);
      CDrawAccountBook1 drawer(job);
      // Without the capitals row, as a setup starts.
      const std::vector<PrintedPage> pages =
          PrintAll(drawer, [](CDraw& d) { d.m_page.capitalsRow = 0; });
      ASSERT_GE(pages.size(), 1u);
      EXPECT_EQ(HeaderItemsAmiss(pages, items), std::vector<std::string>{});
      for (const char* key : {"序号", "产品"})
        EXPECT_EQ(OnTheSheets(pages, key), static_cast<int>(pages.size())) << key;
      // Where the zoom had to come down to hold a row, the rows go on over further sheets: each
      // is on every sheet its columns spill onto.
      if (paper.code == 70 && zoom == 200) {
        EXPECT_GE(OnTheSheets(pages, "圆钢"), 1);
        EXPECT_EQ(OnTheSheets(pages, "圆钢"), OnTheSheets(pages, "角钢"));
      } else {
        for (const char* key : {"圆钢", "角钢"})
          EXPECT_EQ(OnTheSheets(pages, key), static_cast<int>(pages.size())) << key;
      }
      // Each other cell once, on the sheet its column went to.
      for (const auto& [text, times] :
           {std::pair{"60,000.00", 1}, std::pair{"72,600.00", 1}, std::pair{"一号成品库", 2}})
        EXPECT_EQ(OnTheSheets(pages, text), times) << text;
      ExpectEveryTextWholeAndReadable(pages);
    }
}

// On A6 at 200 % the bands above the table (the title's 110 units among them) leave a form no
// row: the preview lowers the zoom to the largest that holds one and says so, and a zoom one
// step above it is lowered again.
TEST_F(PrintedPages, AZoomThatLeavesNoRowOnThePaperIsLoweredToTheLargestThatHoldsOne) {
  FillSalesBill(job);
  ChoosePaper(SettingsPath(), 70);
  input::MessageBoxes boxes;
  RunPreview([&](CPrint3Dlg& dialog) {
    QComboBox& zoom = *qobject_cast<QComboBox*>(dialog.Control(CPrint3Dlg::kZoom));
    // The keyboard steps the closed box: End takes its last entry.
    input::ChooseInCombo(zoom, QStringLiteral("100%"));
    input::Press(Qt::Key_End);
    ASSERT_TRUE(input::AwaitPostedCalls());
    const int lowered = dialog.m_pDraw->m_page.zoomPercent;
    EXPECT_LT(lowered, 200);
    EXPECT_GE(lowered, 50);
    EXPECT_EQ(dialog.m_pPrintWnd->m_nZoom, lowered);
    EXPECT_EQ(zoom.currentText().toStdString(), std::to_string(lowered) + "%");
    SaveScreen(dialog, "print-preview-a6-zoom-lowered");
    input::Press(Qt::Key_Down);
    ASSERT_TRUE(input::AwaitPostedCalls());
    EXPECT_EQ(dialog.m_pDraw->m_page.zoomPercent, lowered);
    EXPECT_EQ(boxes.Texts(),
              (std::vector<std::string>{
                  "缩放比例200%时此纸张放不下一行数据,已改为" + std::to_string(lowered) + "%。",
                  "缩放比例" + std::to_string(lowered + 10) +
                      "%时此纸张放不下一行数据,已改为" + std::to_string(lowered) + "%。"}));
  });
}

// The lines drawn across a sheet below its foot, in points from its top.
std::vector<double> RulesBelowTheSheet(const PrintedPage& page) {
  std::vector<double> below;
  for (const DrawnLine& line : page.drawn.lines) {
    const double y = page.mapping.originY + line.from.y * page.mapping.scaleY;
    if (line.from.y == line.to.y && y > page.sheet.height()) below.push_back(y);
  }
  return below;
}

// A short bill at large zooms on A5 and A6, its rows as the paper takes them or as a stored setup
// chose them (12): the form shrinks to what a sheet holds and the bill goes on over further
// sheets, so every head item, the headings, each line, the totals and the note under the table
// print on paper.
TEST_F(PrintedPages, AShortBillAtALargeZoomOnSmallPaperPrintsWholeOverItsSheets) {
  FillSalesBill(job);
  const std::vector<std::string> items = {"购货单位:东方钢铁集团有限公司", "日期:2026-12-16",
                                          "单号:0001", "当日单号:20261216001"};
  for (const Paper paper : {Paper{"A5", 11, 200}, Paper{"A6", 70, 150}})
    for (const bool stored : {false, true}) {
      SCOPED_TRACE(std::string(paper.name) + " at " + std::to_string(paper.zoom) + " %" +
                   (stored ? " with a stored setup" : " as it comes"));
      ChoosePaper(SettingsPath(), paper.code);
      std::filesystem::remove(SetupFile("sty"));
      if (stored) WriteSetup(1, paper.zoom, 12);
      CDrawAccountBook1 drawer(job);
      const std::vector<PrintedPage> pages = PrintAll(drawer, [&paper](CDraw& d) {
        d.m_page.capitalsRow = 0;
        d.m_page.zoomPercent = paper.zoom;
      });
      ASSERT_GE(pages.size(), 1u);
      EXPECT_EQ(HeaderItemsAmiss(pages, items), std::vector<std::string>{});
      for (const char* text : {"序号", "产品", "圆钢", "角钢", "合计"})
        EXPECT_GE(OnTheSheets(pages, text), 1) << text;
      for (const char* text : {"60,000.00", "12,600.00", "72,600.00", "审核人:王五", "录入人:张三"})
        EXPECT_GE(OnTheSheets(pages, text), 1) << text;
      for (size_t i = 0; i < pages.size(); ++i)
        EXPECT_EQ(RulesBelowTheSheet(pages[i]), std::vector<double>{}) << "sheet " << i + 1;
      ExpectEveryTextWholeAndReadable(pages);
    }
}

// A bill query's sheets on A4: the sheets its columns spill onto repeat the bill's number and
// the product, however far right the product stands.
TEST_F(PrintedPages, TheSheetsABillQuerySpillsOntoRepeatItsNumberAndProduct) {
  job.Mode = 1;
  job.Title = "销售明细查询";
  job.Heads =
      "制单日期\t单据号\t客户名称\t部门\t业务员\t产品\t规格型号\t数量\t单价\t金额\t"
      "仓库\t备注\t";
  job.Rows.clear();
  for (int k = 1; k <= 3; ++k)
    job.Rows += "2026-11-0" + std::to_string(k) + "\tXS2026110" + std::to_string(k) +
                "\t东方钢铁集团有限公司\t华东销售一部\t张三丰\t热轧圆钢" + std::to_string(k) +
                "\t1250×2500×1.5\t1,234.50\t4,800.00\t5,925,600.00\t一号成品库\t"
                "月底前送到东门仓库\t\t;";
  job.SetAlignments("4,1,1,1,1,1,1,2,2,2,1,1,");
  ChoosePaper(SettingsPath(), 9);
  CDrawAccountBook1 drawer(job);
  const std::vector<PrintedPage> pages = PrintAll(drawer);
  ASSERT_GE(pages.size(), 2u);
  for (const char* key : {"单据号", "产品", "XS20261101", "热轧圆钢1", "热轧圆钢3"})
    EXPECT_EQ(OnTheSheets(pages, key), static_cast<int>(pages.size())) << key;
  EXPECT_EQ(OnTheSheets(pages, "备注"), 1);
  ExpectEveryTextWholeAndReadable(pages);
}

}  // namespace
}  // namespace koval::pressroom::test
