// Every page drawer's page of a small purchase bill, printed to PDF through the print window as
// an operator's print run prints it, and read back from the paper: every text the drawer drew
// stands whole in its box, and what each layout is for is on the page.
#include <gtest/gtest.h>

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
#include "print/CPrintWnd.h"
#include "print/JobText.h"
#include "print/NoteFile.h"
#include "print/SetupFiles.h"
#include "tests/print/PdfText.h"
#include "tests/print/PrintFixture.h"

namespace koval::pressroom::test {
namespace {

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
  ExpectWholeInTheirBoxes(page, {"采购入库单", "产品", "圆钢 Φ12 ", "60,000.00 ", "合计 ",
                                 job.TopNote.c_str(), "货物验收后请签字确认", "第 1 页"});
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
  ExpectWholeInTheirBoxes(page, {"采购入库单", job.MulHeadText.c_str(), "角钢 ", "12,600.00 "});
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
  ExpectWholeInTheirBoxes(page, {"采购入库单", "圆钢 Φ12 ", job.MulHeadText.c_str()});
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
  for (const char* text : {"品名", "单位", "数量", "单价", "金额", "1250×2500×1.5", "1,234,567.89",
                           "15,241,578,750.19"})
    EXPECT_EQ(OnTheSheets(pages, text), text[0] == '1' ? 6 : 1) << text;
  // The codes tell the rows apart: a sheet the other columns spill onto repeats them.
  EXPECT_EQ(OnTheSheets(pages, "编码"), static_cast<int>(pages.size()));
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
        EXPECT_LE(word.bottom, tableTop + 0.5) << item;
      }
    EXPECT_EQ(found, 1) << item;
  }
  ExpectEveryTextWholeAndReadable(pages);
}

}  // namespace
}  // namespace koval::pressroom::test
