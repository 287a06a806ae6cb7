// Every page drawer's page of a small purchase bill, printed to PDF through the print window as
// an operator's print run prints it, and read back from the paper: every text the drawer drew
// stands whole in its box, and what each layout is for is on the page.
#include <gtest/gtest.h>

#include <QPageLayout>
#include <QPrinter>
#include <functional>
#include <memory>

#include "print/CDrawAccountBook1.h"
#include "print/CDrawAccountBook2.h"
#include "print/CDrawAccountBook31.h"
#include "print/CDrawAccountBook4.h"
#include "print/CDrawAccountBook5.h"
#include "print/CDrawAccountBook6.h"
#include "print/CPrintWnd.h"
#include "print/NoteFile.h"
#include "tests/print/PdfText.h"
#include "tests/print/PrintFixture.h"

namespace koval::pressroom::test {
namespace {

struct PrintedPage {
  PaintLog drawn;
  std::vector<PdfWord> words;
  PaperMapping mapping;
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
    std::vector<PaintLog> pages;
    window.SetPrintRecorder(&pages);
    window.m_nFirstPage = window.m_nLastPage = 0;
    window.m_nCopies = 1;
    EXPECT_TRUE(window.PrintPages());
    PrintedPage printed;
    if (pages.size() != 1) {
      ADD_FAILURE() << "printed " << pages.size() << " pages";
      return printed;
    }
    printed.drawn = pages.front();
    printed.words = ReadPdfWords(PdfFile());
    const QRectF paper = window.m_printer->pageLayout().paintRect(QPageLayout::Point);
    const double zoom = window.m_nZoom / 100.0;
    printed.mapping = {paper.left(), paper.top(), zoom * 72 / window.m_measures.screenDpiX,
                       zoom * 72 / window.m_measures.screenDpiY};
    return printed;
  }

  void ExpectWholeInTheirBoxes(const PrintedPage& page, std::initializer_list<const char*> shown) {
    EXPECT_EQ(TextsOutOfTheirBoxes(page.drawn, page.words, 0, page.mapping),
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
  // The narrow columns print their numbers smaller rather than cut them.
  for (const DrawnText& text : page.drawn.texts)
    if (text.text == "-1,234.5678 ") EXPECT_LT(text.height, 12);
}

}  // namespace
}  // namespace koval::pressroom::test
