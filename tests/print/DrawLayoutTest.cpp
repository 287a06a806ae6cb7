// Pagination, page geometry, row placement and the texts the drawers compute, without painting.
#include <gtest/gtest.h>

#include <cmath>

#include "print/CDrawAccountBook1.h"
#include "print/CDrawAccountBook2.h"
#include "print/CDrawAccountBook4.h"
#include "print/CDrawAccountBook6.h"
#include "tests/support/TempInstall.h"

namespace koval::pressroom {
namespace {

using Placed = CDrawAccountBook1::PlacedRow;

// Builds rows in the job's text form, where a tab ends each cell and a semicolon each row: row 0
// has the cells "r0", "0" and an empty one. A count of 0 gives an empty text.
std::string Rows(int count) {
  std::string rows;
  for (int i = 0; i < count; ++i)
    rows += "r" + std::to_string(i) + "\t" + std::to_string(i) + "\t\t;";
  return rows;
}

// Gives each test a drawer on an 800 by 1100 page, with settings loaded for a two-column job. The
// drawer works on the fixture's own job, so a test can change job and have PrepareJob pick the
// change up. Members are built in the order written, which puts the install and the job in place
// before the drawer exists and the constructor loads its settings.
class DrawLayout : public ::testing::Test {
 protected:
  DrawLayout() : drawer(job) {
    job.Mode = 1;
    job.Heads = "品名\t数量\t";
    drawer.m_rcPage = {0, 0, 800, 1100};
    drawer.LoadSettings(0, "");
    // The layouts here are of the default's rows per form, as an operator keeps them.
    drawer.m_bRowsFollowPaper = false;
  }
  // Pagination takes the heads, rows per form and forms per page as they stand, so a test that
  // changes them does so before this call.
  void Prepare(int rows) {
    job.Rows = Rows(rows);
    drawer.PrepareJob();
  }
  // Reads the rowsPerForm that the latest LayoutPage left in m_page, so the page has to be laid
  // out first. Slots count from 1.
  std::vector<int> SlotsOf(int form, int formIndexOnPage) {
    std::vector<int> slots;
    for (const Placed& p : drawer.FormRows(form, formIndexOnPage, drawer.m_page.rowsPerForm))
      slots.push_back(p.slot);
    return slots;
  }

  koval::test::TempInstall install{
      {.writeConnectData = false, .writeSystemSettings = false, .libraries = {}}};
  PrintJob job;
  CDrawAccountBook1 drawer;
};

// Columns wider together than the paper's room go onto further sheets, band by band: each sheet
// starts its first column at the left margin, the others' columns take no room on it, and the
// sheets of one row page follow each other. The layout answers that it fits the paper.
TEST_F(DrawLayout, ColumnsThatDoNotFitThePaperGoOntoFurtherSheets) {
  job.Heads = "甲\t乙\t丙\t丁\t戊\t";
  struct Case {
    int paperWidth;
    // Half-open ranges: end is the column after the last one of the band.
    std::vector<CDraw::ColumnBand> bands;
  };
  // Room: the paper less the margins of 60 and 20.
  for (const Case& c :
       {Case{800, {{0, 3}, {3, 5}}}, Case{1100, {{0, 5}}}, Case{500, {{0, 2}, {2, 4}, {4, 5}}}}) {
    drawer.m_rcPage = {0, 0, c.paperWidth, 1100};
    Prepare(30);
    // Set after Prepare and before FitsPage, which splits the columns into bands by these widths.
    for (int k = 0; k < 5; ++k) drawer.m_page.columnWidths[k] = 200;
    ASSERT_TRUE(drawer.FitsPage({0, 0, c.paperWidth, 1100})) << c.paperWidth;
    // Paper of 800 leaves room for 720: three columns take 600 and a fourth would need 800, so the
    // bands are 0 to 2 and 3 to 4. At 1100 the room is 1020 and all five fit in 1000; at 500 it is
    // 420, enough for two columns a sheet.
    EXPECT_EQ(drawer.m_bands, c.bands) << c.paperWidth;
    const int sheets = static_cast<int>(c.bands.size());
    // 30 rows at 12 a form make three row pages, each repeated once per band.
    EXPECT_EQ(drawer.m_nPages, 3 * sheets);
    for (int page = 0; page < drawer.m_nPages; ++page) {
      drawer.LayoutPage(0, 0, c.paperWidth, 1100, page);
      // The band changes fastest: with two sheets to a row page, page 3 is the second band of row
      // page 1.
      const CDraw::ColumnBand band = c.bands[static_cast<size_t>(page % sheets)];
      EXPECT_EQ(drawer.RowPage(page), page / sheets);
      EXPECT_EQ(drawer.m_nFirstCol, band.first);
      EXPECT_EQ(drawer.m_nEndCol, band.end);
      // m_colX is indexed by the table's column number, not by the place on the sheet, so on the
      // second sheet of the 800 paper it is column 3 that stands at 60.
      EXPECT_EQ(drawer.m_colX[band.first], 60);
      EXPECT_EQ(drawer.m_colX[band.end], 60 + 200 * (band.end - band.first));
      EXPECT_LE(drawer.m_colX[band.end], c.paperWidth - 20);
    }
  }
}

// Both divisions round up: 30 rows at 12 make 3 forms, and 3 forms at two a page make 2 pages. No
// rows make no forms and no pages.
TEST_F(DrawLayout, RowsFormsAndPages) {
  struct Case {
    int rows, rowsPerForm, formsPerPage, forms, pages;
  };
  const Case cases[] = {{30, 12, 1, 3, 3}, {30, 12, 2, 3, 2}, {24, 12, 1, 2, 2},
                        {0, 12, 1, 0, 0},  {1, 50, 5, 1, 1},  {51, 10, 5, 6, 2}};
  for (const Case& c : cases) {
    // The count is kept twice, and both must agree before paginating: LayoutPage rewrites the copy
    // in m_page for the page it lays out.
    drawer.m_nRowsPerForm = drawer.m_page.rowsPerForm = c.rowsPerForm;
    drawer.m_page.formsPerPage = c.formsPerPage;
    Prepare(c.rows);
    EXPECT_EQ(drawer.m_nRows, c.rows);
    EXPECT_EQ(drawer.m_nForms, c.forms) << c.rows << "/" << c.rowsPerForm;
    EXPECT_EQ(drawer.m_nPages, c.pages) << c.rows << "/" << c.rowsPerForm;
  }
}

// 30 rows at 12 a form leave 6 for the last page. Omitting empty rows cuts the form to those 6;
// otherwise it stays at 12. One row is added for the capitals line in mode 2, and for DaWei in
// mode 2 or when empty rows are omitted, giving 13 or 7. Other pages keep 12, except that Extra at
// 1 puts 16 on both pages looked at.
TEST_F(DrawLayout, TheLastPageHoldsWhatIsLeftOrOneRowMore) {
  struct Case {
    int mode, omit, capitals, delivery, extra, rows;
    // What rowsPerForm must be after laying out page 2, the last of three, and after page 0.
    int lastPageRows, otherPageRows;
  };
  const Case cases[] = {
      {1, 0, 0, 0, -1, 30, 12, 12}, {1, 1, 0, 0, -1, 30, 6, 12},  {2, 0, 1, 0, -1, 30, 13, 12},
      {2, 1, 1, 0, -1, 30, 7, 12},  {1, 0, 1, 0, -1, 30, 12, 12}, {1, 1, 0, 1, -1, 30, 7, 12},
      {1, 0, 0, 1, -1, 30, 12, 12}, {2, 0, 0, 1, -1, 30, 13, 12}, {1, 0, 0, 0, 1, 30, 16, 16},
  };
  for (const Case& c : cases) {
    job.Mode = c.mode;
    job.DaWei = c.delivery;
    job.Extra = c.extra;
    drawer.m_page.omitEmptyRows = c.omit;
    drawer.m_page.capitalsRow = c.capitals;
    Prepare(c.rows);
    // Laying the last page out again, or another page after it, starts from the chosen rows.
    for (int round = 0; round < 2; ++round) {
      drawer.LayoutPage(0, 0, 800, 1100, 2);
      EXPECT_EQ(drawer.m_page.rowsPerForm, c.lastPageRows) << c.mode << c.omit << c.capitals;
      drawer.LayoutPage(0, 0, 800, 1100, 0);
      EXPECT_EQ(drawer.m_page.rowsPerForm, c.otherPageRows);
    }
  }
}

// Each line is the one before plus a band. From the page top at 20: margin 60 gives 80, title 110
// gives 190, head 30 gives 220, twelve rows of 20 give 460, table foot 7 gives 467, footer 20
// gives 487 and bottom margin 40 gives 527. The next form starts its own top margin there.
// Sideways, 10 + 60 is the left edge and 810 - 20 the right.
TEST_F(DrawLayout, BandLinesOfEveryFormOnThePage) {
  drawer.m_page.formsPerPage = 2;
  drawer.m_page.footerBand = 20;
  drawer.m_page.tableFootBand = 7;
  Prepare(40);
  drawer.LayoutPage(10, 20, 810, 1120, 0);
  ASSERT_EQ(drawer.m_forms.size(), 2u);
  const CDraw::BandLines first{80, 190, 220, 460, 467, 487, 527};
  EXPECT_EQ(drawer.m_forms[0], first);
  EXPECT_EQ(drawer.m_forms[1][0], 527 + 60);
  EXPECT_EQ(drawer.m_xLeft, 70);
  EXPECT_EQ(drawer.m_xRight, 790);
  EXPECT_EQ(drawer.m_rcPage, (Rect{10, 20, 810, 1120}));
}

// Text on the row right above the table keeps a gap of 6 units from the table's top rule; a form
// with nothing written there keeps its table where it stood, and a preprinted form its rows where
// its boxes are.
TEST_F(DrawLayout, TextRightAboveTheTableStandsClearOfItsRule) {
  job.SetHeaderItems("单号:\t;", "0012\t;");
  struct Case {
    const char* what;
    bool twoRows;
    std::string topNote, secondRow;
    // When on, the indexes in first and second decide whether a row is written, and the note texts
    // no longer count.
    bool positions;
    NoteOffsetRecord::Places first, second;
    int gap;
    bool preprinted = false;
  };
  // An index of 9 is left over from some other set of items; it names nothing here, so its row
  // counts as empty.
  const NoteOffsetRecord::Places none{}, number{2, 0, 0, 0, 0}, stale{9, 0, 0, 0, 0};
  const Case cases[] = {
      {"no note", false, "", "", false, none, none, 0},
      {"a note", false, "客户: 东方公司", "", false, none, none, 6},
      {"blanks only", false, "     ", "", false, none, none, 0},
      {"a placed item", false, "", "", true, number, none, 6},
      {"no item placed", false, "客户: 东方公司", "", true, none, none, 0},
      {"an index naming no item", false, "", "", true, stale, none, 0},
      {"an empty second row under a note", true, "客户: 东方公司", "", false, none, none, 0},
      {"a written second row", true, "", "地址: 北京", false, none, none, 6},
      {"an item placed on the second row", true, "", "", true, none, number, 6},
      {"an item on the first row only", true, "", "", true, number, none, 0},
      {"a note on a preprinted form", false, "客户: 东方公司", "", false, none, none, 0, true},
  };
  for (const Case& c : cases) {
    CDrawAccountBook1 one(job);
    CDrawAccountBook4 two(job);
    // Drawer two has a second row of notes, and then only that row lies right above the table; a
    // first-row note needs no gap. The base reference runs the same steps on either drawer.
    CDrawAccountBook1& d = c.twoRows ? two : one;
    d.m_rcPage = {0, 0, 800, 1100};
    d.LoadSettings(0, "");
    d.m_bRowsFollowPaper = false;
    job.TopNote = c.topNote;
    job.MulHeadText = c.secondRow;
    job.TaoDa = c.preprinted ? 1 : 0;
    job.Rows = Rows(3);
    d.PrepareJob();
    d.m_noteOffsets.headerPositionsOn = c.positions;
    d.m_noteOffsets.first = c.first;
    d.m_noteOffsets.second = c.second;
    d.LayoutPage(0, 0, 800, 1100, 0);
    const CDraw::BandLines written = d.m_forms[0];
    // Laying the same form out again without notes gives the baseline, so the check is of the gap
    // alone and not of absolute positions.
    d.m_page.topNotes = 0;
    d.LayoutPage(0, 0, 800, 1100, 0);
    const CDraw::BandLines bare = d.m_forms[0];
    EXPECT_EQ(written[0], bare[0]) << c.what;
    for (size_t line = 1; line < written.size(); ++line)
      EXPECT_EQ(written[line], bare[line] + c.gap) << c.what << ", line " << line;
  }
}

// A positive left shift moves the table left: 60 - 25 = 35. Column 0 ends at 135, the hidden
// column 1 starts and ends there, and column 2 ends at 185.
TEST_F(DrawLayout, HiddenColumnsTakeNoRoomAndTheShiftMovesTheTable) {
  job.Heads = "a\tb\tc\t";
  Prepare(3);
  drawer.m_page.columnWidths[0] = 100;
  drawer.m_page.columnWidths[1] = 0;
  drawer.m_page.columnWidths[2] = 50;
  drawer.m_noteOffsets.leftShiftOn = 1;
  drawer.m_noteOffsets.leftShift = 25;
  drawer.LayoutPage(0, 0, 800, 1100, 0);
  EXPECT_EQ(drawer.m_colX[0], 35);
  EXPECT_EQ(drawer.m_colX[1], 135);
  EXPECT_EQ(drawer.m_colX[2], 135);
  EXPECT_EQ(drawer.m_colX[3], 185);
}

// In mode 2 the job's last row is the totals row, here the fifth. It leaves the run of ordinary
// rows for the last row slot of the form, above the capitals line if there is one.
TEST_F(DrawLayout, TheTotalsRowMovesToTheEndOfItsForm) {
  job.Mode = 2;
  drawer.m_page.capitalsRow = 1;
  Prepare(5);
  drawer.LayoutPage(0, 0, 800, 1100, 0);
  ASSERT_EQ(drawer.m_page.rowsPerForm, 13);
  // Four rows in slots 1 to 4, the totals row in slot 12 of 13; 13 takes the capitals line.
  EXPECT_EQ(SlotsOf(0, 0), (std::vector<int>{1, 2, 3, 4, 12}));
  // Without the capitals line the form is back to 12 rows, so slot 12 is now its very last.
  drawer.m_page.capitalsRow = 0;
  drawer.LayoutPage(0, 0, 800, 1100, 0);
  EXPECT_EQ(SlotsOf(0, 0), (std::vector<int>{1, 2, 3, 4, 12}));
  // FormRows reads this flag itself, so no new layout is needed; the totals row then simply
  // follows the others.
  drawer.m_page.totalsInLastRow = 0;
  EXPECT_EQ(SlotsOf(0, 0), (std::vector<int>{1, 2, 3, 4, 5}));
}

// Omitting empty rows gives the last page a rowsPerForm of 16, the rows left for both of its forms
// together. That is more than a form owns, so FormRows must still stop form 2 after its 12 rows,
// or it would repeat rows 36 to 39 of form 3.
TEST_F(DrawLayout, AFormTakesOnlyItsOwnRows) {
  drawer.m_page.formsPerPage = 2;
  drawer.m_page.omitEmptyRows = 1;
  Prepare(40);  // forms 0-3, pages 0-1; the last page has 16 rows left for two forms
  drawer.LayoutPage(0, 0, 800, 1100, 1);
  ASSERT_EQ(drawer.m_page.rowsPerForm, 16);
  const auto formTwo = drawer.FormRows(2, 0, 16);
  ASSERT_EQ(formTwo.size(), 12u);
  // A placed row is the job's row index, from 0, and then its slot, from 1.
  EXPECT_EQ(formTwo.front(), (Placed{24, 1}));
  EXPECT_EQ(formTwo.back(), (Placed{35, 12}));
  const auto formThree = drawer.FormRows(3, 1, 16);
  ASSERT_EQ(formThree.size(), 4u);
  EXPECT_EQ(formThree.front(), (Placed{36, 1}));
}

// The start page shifts only the number: page index 2 prints as 5 + 2 = 7, while the count stays
// at the 3 pages of the job.
TEST_F(DrawLayout, PageNumbersStartAtTheStartPage) {
  Prepare(30);
  drawer.m_nStartPage = 5;
  struct Case {
    int number, count;
    const char* first;
    const char* last;
  };
  for (const Case& c :
       {Case{1, 1, "第 5 页，共 3 页", "第 7 页，共 3 页"}, Case{1, 0, "第 5 页", "第 7 页"},
        Case{0, 1, "共 3 页", "共 3 页"}, Case{0, 0, "", ""}}) {
    drawer.m_page.pageNumber = c.number;
    drawer.m_page.pageCount = c.count;
    EXPECT_EQ(drawer.PageNumberText(0), c.first);
    EXPECT_EQ(drawer.PageNumberText(2), c.last);
  }
}

// Positions above the highest digit are left out, and from there down each is spelled with its
// unit, zeros included; yuan, jiao and fen are present even for 0. Rounding comes before the range
// check and the sign: 999999999999.996 rounds up to 1e12 and is refused, and -0.001 rounds to
// nothing and loses its minus.
TEST(AmountInCapitals, EveryPositionWithItsUnit) {
  const std::pair<double, const char*> cases[] = {
      {1234.5, "￥壹仟贰佰叁拾肆圆伍角零分"},
      {0, "￥零圆零角零分"},
      {0.05, "￥零圆零角伍分"},
      {0.99, "￥零圆玖角玖分"},
      {1000, "￥壹仟零佰零拾零圆零角零分"},
      // A return's total is spelled out as negative.
      {-12.3, "￥负壹拾贰圆叁角零分"},
      {-0.001, "￥零圆零角零分"},
      // Rounded to the fen, as the figures beside the words are.
      {0.009, "￥零圆零角壹分"},
      {1234.565, "￥壹仟贰佰叁拾肆圆伍角柒分"},
      {100000000, "￥壹億零仟零佰零拾零萬零仟零佰零拾零圆零角零分"},
      {999999999999.5, "￥玖仟玖佰玖拾玖億玖仟玖佰玖拾玖萬玖仟玖佰玖拾玖圆伍角零分"},
      // Beyond the highest unit, and what is no number, are refused in words.
      {999999999999.996, "（金额超出大写范围）"},
      {1e12, "（金额超出大写范围）"},
      {-1e15, "（金额超出大写范围）"},
      {std::nan(""), "（金额超出大写范围）"},
  };
  for (auto [value, text] : cases)
    EXPECT_EQ(CDrawAccountBook1::AmountInCapitals(value), text) << value;
  // The same words, but this drawer's form has no currency sign in front.
  EXPECT_EQ(CDrawAccountBook2::AmountInCapitals(1234.5), "壹仟贰佰叁拾肆圆伍角零分");
}

// Commas are accepted only as marks between full groups of three, so "12,34" is no amount. Blanks
// around the figures are ignored, and decimals are rounded to four places. An empty text yields no
// value, which differs from "0.00" yielding zero.
TEST(AmountInCapitals, CurrencyTextsAsTheUserTypesThem) {
  const std::pair<const char*, std::optional<double>> cases[] = {
      {"1234.5", 1234.5},
      {" 1,234.50 ", 1234.5},
      {"-3", -3.0},
      {"0.00", 0.0},
      {"", std::nullopt},
      {"abc", std::nullopt},
      {"1.2.3", std::nullopt},
      {"12.34567", 12.3457},
      {"12,34", std::nullopt},
      {"1,2345.6", std::nullopt},
      {"1234567890123.5", 1234567890123.5}};
  for (auto [text, amount] : cases) {
    std::optional<double> parsed = CDrawAccountBook1::ParseCurrency(text);
    // Has to stop the test on a mismatch, since the value is dereferenced next.
    ASSERT_EQ(parsed.has_value(), amount.has_value()) << text;
    if (amount) {
      EXPECT_DOUBLE_EQ(*parsed, *amount) << text;
    }
  }
  // Text that parses comes back as plain figures without grouping or trailing zeros; text that
  // does not is returned unchanged.
  EXPECT_EQ(CDrawAccountBook2::CurrencyText("1,234.50"), "1234.5");
  EXPECT_EQ(CDrawAccountBook2::CurrencyText("0.00"), "0");
  EXPECT_EQ(CDrawAccountBook2::CurrencyText("n/a"), "n/a");
}

// The amount is taken from the last row, the totals, so the line shows 1234.5 and not the 1000 of
// the row before it. The capitals column counts from 0.
TEST(CapitalsLine, FiguresOfTheLastRowsCapitalsColumn) {
  koval::test::TempInstall install{
      {.writeConnectData = false, .writeSystemSettings = false, .libraries = {}}};
  PrintJob job;
  job.Mode = 2;
  job.Heads = "品名\t金额\t";
  job.Rows = "甲\t1000\t\t;合计\t1234.5\t\t;";
  CDrawAccountBook1 drawer(job);
  drawer.LoadSettings(0, "");
  drawer.PrepareJob();
  drawer.m_page.capitalsColumn = 1;
  const std::string gap(19, ' ');
  EXPECT_EQ(drawer.CapitalsLineText(),
            "  大写金额 ： 人民币壹仟贰佰叁拾肆圆伍角零分" + gap + "小写金额 ： ￥1234.5 元");
  // Both captions and the gap between them remain, so only the amounts go blank.
  drawer.m_page.capitalsColumn = 5;  // no such cell: no amount to spell out
  EXPECT_EQ(drawer.CapitalsLineText(), "  大写金额 ： " + gap + "小写金额 ： ￥ 元");
}

TEST(MoneyTexts, DigitsAndThousands) {
  struct Case {
    const char* amount;
    // With head set, the result is the unit captions instead of an amount.
    bool head, zeroEmpty;
    // Captions are kept from the right, so 3 positions leave yuan, jiao and fen; beyond 8 there
    // are no more to give.
    int positions;
    const char* text;
  };
  const Case cases[] = {
      {"1234.5", false, false, 8, "123450"},
      {"C1234.5 ", false, true, 8, "￥123450"},
      {"0", false, true, 8, ""},
      {"C0", false, true, 8, ""},
      {"0", false, false, 8, "000"},
      {"-12.3", false, false, 8, "-1230"},
      // Cents as the database rounds them: 2.675 lies below its half in binary, and what rounds
      // to nothing carries no sign.
      {"2.675", false, false, 8, "268"},
      {"-0.125", false, false, 8, "-013"},
      {"-0.001", false, true, 8, ""},
      // An amount as the bill shows it, with its thousands marks, read whole.
      {"1,234.5", false, false, 8, "123450"},
      {"", true, false, 8, "十万千百十元角分"},
      {"", true, false, 3, "元角分"},
      {"", true, false, 12, "十万千百十元角分"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(CDraw::FormatMoneyDigits(c.amount, c.head, c.zeroEmpty, c.positions), c.text)
        << c.amount;
  // Two decimals are written even for whole amounts, and a missing leading zero is supplied; an
  // empty amount stays empty and does not turn into 0.00.
  const std::pair<const char*, const char*> thousands[] = {{"1234567.891", "1,234,567.89"},
                                                           {"-1234", "-1,234.00"},
                                                           {".5", "0.50"},
                                                           {"", ""},
                                                           {"999", "999.00"},
                                                           {"12.3", "12.30"}};
  for (auto [amount, text] : thousands) EXPECT_EQ(CDraw::FormatThousands(amount), text) << amount;
}

// The column edges lie at 60, 160, 160 and 210, and the band lines at 60, 170, 200, 440, 440, 460
// and 500. A hit needs a point in the strip along the page's top or left and only near the line:
// 212 still takes the edge at 210.
TEST_F(DrawLayout, HitTestFindsColumnEdgesMarginAndBandLines) {
  job.Heads = "a\tb\tc\t";
  Prepare(12);
  drawer.m_page.columnWidths[0] = 100;
  drawer.m_page.columnWidths[1] = 0;
  drawer.m_page.columnWidths[2] = 50;
  drawer.LayoutPage(0, 0, 800, 1100, 0);
  drawer.m_nEndCol = drawer.m_nColumns;
  struct Case {
    Point point;
    // First the kind, 0 for a column edge and 1 for a band line, then the column or line number.
    // Column -1 is the left margin, and a pair of -1 means nothing was hit.
    HitResult hit;
  };
  const Case cases[] = {
      {{212, 5}, {0, 2}},     // right edge of column 2
      {{160, 3}, {0, 0}},     // right edge of the hidden column 1 moves to column 0
      {{62, 8}, {0, -1}},     // the left margin
      {{160, 30}, {-1, -1}},  // below the strip along the top
      {{4, 59}, {1, 0}},      // line 0 of the first form
      {{4, 201}, {1, 2}},     // line 2
      {{4, 440}, {1, 4}},     // line 3 cannot be taken; line 4 lies on it while the foot band is 0
      {{4, 460}, {1, 5}},     // line 5
      {{40, 460}, {-1, -1}},  // beyond the strip along the left
  };
  for (const Case& c : cases)
    EXPECT_EQ(drawer.HitTest(c.point, 0, 0), c.hit) << c.point.x << "," << c.point.y;
}

TEST_F(DrawLayout, DraggingSetsWidthsMarginsAndBands) {
  job.Heads = "a\tb\t";
  Prepare(12);
  drawer.LayoutPage(0, 0, 800, 1100, 0);
  drawer.m_nEndCol = drawer.m_nColumns;
  drawer.ApplyDrag(0, 0, 160, 5, 0, 0);
  EXPECT_EQ(drawer.m_page.columnWidths[0], 100);
  drawer.ApplyDrag(0, 0, 62, 5, 0, 0);  // closer than 5 to its left edge hides it
  EXPECT_EQ(drawer.m_page.columnWidths[0], 0);
  drawer.ApplyDrag(0, -1, 80, 5, 0, 0);  // the hidden first column opens again
  EXPECT_EQ(drawer.m_page.columnWidths[0], 20);
  // The same call as before, but column 0 is visible now, so this time the margin moves.
  drawer.ApplyDrag(0, -1, 80, 5, 0, 0);
  EXPECT_EQ(drawer.m_page.marginLeft, 80);
  drawer.ApplyDrag(1, 0, 0, 70, 0, 0);
  EXPECT_EQ(drawer.m_page.marginTop, 70);
  drawer.ApplyDrag(1, 2, 0, 170 + 3, 0, 0);  // head band smaller than 5 closes
  EXPECT_EQ(drawer.m_page.headBand, 0);
  drawer.ApplyDrag(1, 1, 0, 170 + 20, 0, 0);  // with the head band closed, line 1 opens it
  EXPECT_EQ(drawer.m_page.headBand, 20);
  drawer.ApplyDrag(1, 1, 0, 60 + 90, 0, 0);
  EXPECT_EQ(drawer.m_page.titleBand, 90);
  drawer.ApplyDrag(1, 5, 0, 440 + 33, 0, 0);
  EXPECT_EQ(drawer.m_page.footerBand, 33);
  drawer.ApplyDrag(1, 6, 0, 460 + 3, 0, 0);  // a bottom margin under 5 is refused
  EXPECT_EQ(drawer.m_page.marginBottom, 40);
  const int topMargin = drawer.m_page.marginTop;
  drawer.ApplyDrag(1, 7, 0, 900, 0, 0);  // line 0 of a later form cannot move
  EXPECT_EQ(drawer.m_page.marginTop, topMargin);
}

// Column 1 is already hidden, so closing column 0 would leave no table to take hold of. The reset
// covers the row height too, and shares the room of 800 - 60 - 20 = 720 between two columns of
// 360.
TEST_F(DrawLayout, HidingTheLastVisibleColumnRestoresTheDefaults) {
  job.Heads = "a\tb\t";
  Prepare(12);
  drawer.m_page.columnWidths[1] = 0;
  drawer.m_page.rowHeight = 33;
  drawer.LayoutPage(0, 0, 800, 1100, 0);
  drawer.m_nEndCol = drawer.m_nColumns;
  drawer.ApplyDrag(0, 0, 62, 5, 0, 0);
  EXPECT_EQ(drawer.m_page.columnWidths[0], 360);
  EXPECT_EQ(drawer.m_page.columnWidths[1], 360);
  EXPECT_EQ(drawer.m_page.rowHeight, 20);
}

// A wider page gives wider columns, the same for each column of the job. A tab ends a column, so
// "c" without one is not counted. Mode 0 leaves the widths alone, yet the title and head bands are
// set in every case.
TEST(ScaledColumnWidths, OneWidthScaledFromThePage) {
  struct Case {
    int mode, pageWidth;
    const char* heads;
    std::array<int, 4> widths;
  };
  const Case cases[] = {{1, 793, "a\tb\tc\t", {50, 50, 50, 7}},
                        {1, 1526, "a\tb\t", {100, 100, 7, 7}},
                        {1, 793, "a\tb\tc", {50, 50, 7, 7}},
                        {0, 793, "a\tb\tc\t", {7, 7, 7, 7}}};
  for (const Case& c : cases) {
    PrintJob job;
    job.Mode = c.mode;
    job.Heads = c.heads;
    CDrawAccountBook4 drawer(job);
    drawer.m_rcPage = {0, 0, c.pageWidth, 1100};
    // 7 marks the widths that DefaultColumnWidths leaves untouched.
    drawer.m_page.columnWidths.fill(7);
    drawer.DefaultColumnWidths();
    EXPECT_EQ(drawer.m_page.titleBand, 110);
    EXPECT_EQ(drawer.m_page.headBand, 30);
    for (int k = 0; k < 4; ++k) EXPECT_EQ(drawer.m_page.columnWidths[k], c.widths[k]) << c.heads;
  }
}

// The three flags choose the parts. Columns follow one part: RanQi4 has its own only when it
// stands alone, and beside either of the others theirs are drawn. Copies of an item add up over
// the parts: the issue date is drawn once for RanQi3 and once for RanQi4, so both together give 2.
TEST(MaterialIssueParts, ColumnsAndItemsOfEachPart) {
  struct Case {
    int two, three, four;
    std::vector<int> columns;  // of 0..19
    int supervisorCopies, issueDateCopies, otherCopies;
  };
  // Writes out spans that include both ends, so {7, 13} gives seven columns.
  auto range = [](std::initializer_list<std::pair<int, int>> spans) {
    std::vector<int> columns;
    for (auto [from, to] : spans)
      for (int c = from; c <= to; ++c) columns.push_back(c);
    return columns;
  };
  const Case cases[] = {
      {1, 0, 0, range({{0, 6}, {16, 19}}), 0, 0, 1}, {0, 1, 0, range({{7, 13}, {17, 19}}), 0, 1, 0},
      {0, 0, 1, range({{7, 15}}), 1, 1, 0},          {0, 0, 0, {}, 0, 0, 0},
      {1, 0, 1, range({{0, 6}, {16, 19}}), 1, 1, 1}, {0, 1, 1, range({{7, 13}, {17, 19}}), 1, 2, 0},
  };
  for (const Case& c : cases) {
    PrintJob job;
    job.RanQi2 = c.two;
    job.RanQi3 = c.three;
    job.RanQi4 = c.four;
    CDrawAccountBook6 drawer(job);
    std::vector<int> columns;
    for (int col = 0; col < 20; ++col)
      if (drawer.DrawsColumn(col)) columns.push_back(col);
    EXPECT_EQ(columns, c.columns) << c.two << c.three << c.four;
    EXPECT_EQ(drawer.ItemCopies("主管:"), c.supervisorCopies);
    EXPECT_EQ(drawer.ItemCopies("出库日期:"), c.issueDateCopies);
    EXPECT_EQ(drawer.ItemCopies("单号:"), c.otherCopies);
  }
}

}  // namespace
}  // namespace koval::pressroom
