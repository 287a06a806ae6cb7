// The bill window's grouped print: the texts it makes of small grids (the item printed once per
// group, the two columns after it joined, the alignment list without the second field, the head
// items), its refusals, and a delivered purchase receipt printed to PDF and read back.
#include <filesystem>
#include <fstream>

#include "client/bill/BillGroupedPrint.h"
#include "tests/client/bill/BillModelFixture.h"
#include "tests/support/DesignerRows.h"
#include "tests/support/client/PrintEngine.h"

namespace koval::client {
namespace {

BillSheet Grid(const std::vector<std::vector<std::string>>& rows) {
  BillSheet grid;
  grid.Reset(static_cast<int>(rows.size()), static_cast<int>(rows.at(0).size()));
  for (size_t r = 0; r < rows.size(); ++r)
    for (size_t c = 0; c < rows[r].size(); ++c)
      grid.SetText(static_cast<int>(r), static_cast<int>(c), rows[r][c]);
  return grid;
}

TEST(GroupedPrintTextsTest, TheBodyIsGroupedByItemAndJoinsTheTwoColumnsAfterIt) {
  struct Case {
    const char* name;
    std::vector<std::vector<std::string>> grid;
    bool twoHeaderRows;
    std::vector<int> aligns;
    std::string heads, rows, alignments;
    int itemCol = 2;
  };
  const std::vector<std::vector<std::string>> header{{"", "序号", "品名", "数量", "单位", "金额"}};
  auto with = [](std::vector<std::vector<std::string>> top,
                 const std::vector<std::vector<std::string>>& rest) {
    top.insert(top.end(), rest.begin(), rest.end());
    return top;
  };
  const std::vector<std::vector<std::string>> body{
      {">", "1", "螺丝", "3", "个", "7.50"}, {"", "2", "螺丝", "4", "个", "10.00"},
      {"", "3", "螺丝", "5", "盒", "12.50"}, {"", "4", "螺母", "10", "个", "7.50"},
      {"", "5", "螺丝", "1", "个", "2.50"},  {"", "合 计", "", "23", "", "40.00"}};
  const std::string groupedRows =
      "1\t螺丝\t3*个\t7.50\t\t;"
      "2\t\t4*个\t10.00\t\t;"
      "3\t\t5*盒\t12.50\t\t;"
      "4\t螺母\t10*个\t7.50\t\t;"
      "5\t螺丝\t1*个\t2.50\t\t;"
      // The total row leaves the joined column empty.
      "合 计\t\t\t40.00\t\t;";
  const std::vector<Case> cases{
      {"one item thrice in a row, then another, then the first again",
       with(header, body),
       false,
       {1, 7, 4, 7},
       "序号\t品名\t数量*单位\t金额\t",
       groupedRows,
       "4,1,4,7"},
      {"two header rows: the first is not printed",
       with({{"", "", "", "", "", "合计组"}}, with(header, body)),
       true,
       {1, 7, 4, 7},
       "序号\t品名\t数量*单位\t金额\t",
       groupedRows,
       "4,1,4,7"},
      // Only four characters of the first caption are kept. The window's stripes pad every other
      // row with blanks: they do not part one item's rows, and cells print as they stand.
      {"striped rows of one item, a long caption",
       {{"", "序号", "品名", "辅助数量单位", "单位", "金额"},
        {"", " 1 ", "垫片 ", " 2", "片 ", " 1.00"},
        {"", "2", "垫片", "2", "片", "1.00"},
        {"", " 3 ", "垫片 ", " 2", "片 ", " 1.00"},
        {"", "合 计", "", "", "", "3.00"}},
       false,
       {1, 7, 4, 7},
       "序号\t品名\t辅助数量*单位\t金额\t",
       " 1 \t垫片 \t 2*片 \t 1.00\t\t;2\t\t2*片\t1.00\t\t; 3 \t\t 2*片 \t 1.00\t\t;"
       "合 计\t\t\t3.00\t\t;",
       "4,1,4,7"},
      {"a single data column",
       {{"", "序号", "品名"}, {"", "1", "螺丝"}, {"", "2", "螺丝"}, {"", "合 计", ""}},
       false,
       {4},
       "序号\t品名\t",
       "1\t螺丝\t\t;2\t\t\t;合 计\t\t\t;",
       "4,4"},
      {"the item after a warehouse: the two columns after the item join",
       {{"", "序号", "仓库", "品名", "数量", "单位", "金额"},
        {"", "1", "一号库", "螺丝", "3", "个", "7.50"},
        {"", "2", "一号库", "螺丝", "4", "个", "10.00"},
        {"", "合 计", "", "", "7", "", "17.50"}},
       false,
       {1, 1, 7, 4, 7},
       "序号\t仓库\t品名\t数量*单位\t金额\t",
       "1\t一号库\t螺丝\t3*个\t7.50\t\t;2\t一号库\t\t4*个\t10.00\t\t;合 计\t\t\t\t17.50\t\t;",
       "4,1,1,4,7",
       3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const BillPrintTexts texts =
        MakeGroupedPrintTexts(Grid(c.grid), c.twoHeaderRows, c.aligns, BillHeadTexts{}, c.itemCol);
    EXPECT_EQ(texts.columnHeads, c.heads);
    EXPECT_EQ(texts.bodyRows, c.rows);
    EXPECT_EQ(texts.alignments, c.alignments);
  }
}

TEST(GroupedPrintTextsTest, TheHeadItemsAreTheFirstFourFieldsDateNumberAuditorAndEnteredBy) {
  BillHeadTexts head;
  head.slotTexts = {{true, false, "供应商:", "南方公司"},
                    {true, true, "经手人:", "张三"},
                    {true, true, "备注:", "急"},
                    {false, true, "仓库:", "一号库"},
                    {true, true, "部门:", "采购部"},
                    {},
                    {},
                    {}};
  head.date = "2026-12-13";
  head.number = "0007";
  head.auditor = "李四";
  head.recorder = "王五";
  // A second head row and a daily number belong to the ordinary print only.
  head.secondRow = true;
  const BillPrintTexts texts =
      MakeGroupedPrintTexts(Grid({{"", "序号", "品名"}}), false, {1}, head);
  EXPECT_EQ(texts.topNote,
            "      供应商:南方公司       经手人:张三      日期:2026-12-13      单号:0007");
  EXPECT_EQ(texts.bottomNote, " 备注:急 审核人:李四 录入人:王五");
  EXPECT_EQ(texts.headerLabels, "供应商:\t;经手人:\t;日期:\t;单号:\t;备注:\t;审核人:\t;录入人:\t;");
  EXPECT_EQ(texts.headerValues, "南方公司\t;张三\t;2026-12-13\t;0007\t;急\t;李四\t;王五\t;");
  EXPECT_EQ(texts.secondRowNote, "");

  // An edit as the first field has no blanks before it.
  head.slotTexts[0].isEdit = true;
  EXPECT_EQ(
      MakeGroupedPrintTexts(Grid({{"", "序号"}}), false, {}, head).topNote.rfind("供应商:", 0), 0u);
}

class BillGroupedPrintTest : public BillModelTest {
 protected:
  // A stored receipt from 南方公司 whose first two rows are of one item, shown in a fresh window.
  std::unique_ptr<BillWindowModel> StoredReceipt() {
    auto m = Open();
    Enter(*m, {{"螺丝", "3", "2.5"}, {"螺丝", "4", "2.5"}, {"螺母", "10", "0.75"}});
    Type(*m, m->FirstDataRow(), kSecond, "2");
    Pick(*m, 0, "南方公司");
    EXPECT_TRUE(m->OnSave()) << ::testing::PrintToString(Texts());
    messages_.Clear();
    return m;
  }
  static std::vector<std::vector<std::string>> Rows(const BillWindowModel& m) {
    std::vector<std::vector<std::string>> rows;
    for (int r = 0; r < m.Sheet().Rows(); ++r) rows.push_back(m.Sheet().Row(r));
    return rows;
  }
  static size_t Occurrences(const std::string& text, const std::string& part) {
    size_t n = 0;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
    return n;
  }

  // The printed mark of the stored receipts, and the settings file their print jobs name.
  int PrintedMark() const { return Count("SELECT coalesce(max(l_UNAid), 0) FROM ta_14"); }
  std::string Layout() const {
    return client_.folder().string() + "/Pelmarix/SysParameter/" +
           std::to_string(theApp.SessionHostInfo->ztId) + "/14.sam";
  }

  test::PdfPrintEngine engine_{client_.folder() / "grouped.pdf"};
  const std::filesystem::path& pdf_ = engine_.pdf();
};

TEST_F(BillGroupedPrintTest, AStoredReceiptPrintsGroupedWithItsHeadItemsAndStaysUnmarked) {
  auto m = StoredReceipt();
  BillGroupedPrint grouped(*m);
  // Asked for a preview without the preview command's request, it prints.
  test::WhenRangeDialog();
  grouped.Print(1);
  EXPECT_EQ(Texts(), std::vector<std::string>{});

  const std::string page = test::PdfText(pdf_);
  for (const std::string& text :
       {m->bill.type.name, std::string("供应商:南方公司"), std::string("单号:0001"),
        "日期:" + QDate::currentDate().toString("yyyy-MM-dd").toStdString(), std::string("审核人:"),
        std::string("录入人:王五"), std::string("4.00*"), std::string("10.00*"),
        std::string("螺母"), std::string("25.00"), std::string("数量*辅数量"),
        std::string("3.00*2.00")})
    EXPECT_NE(page.find(text), std::string::npos) << text << " not in\n" << page;
  EXPECT_EQ(Occurrences(page, "螺丝"), 1u) << page;
  EXPECT_EQ(page.find("当日单号"), std::string::npos) << page;
  EXPECT_EQ(PrintedMark(), 0);
  EXPECT_EQ(m->bill.marks.printed, "");
  EXPECT_EQ(LogLines("执行打印 0001 号" + m->bill.type.name + "操作"), 1);
  EXPECT_EQ(std::filesystem::file_size(Layout()), 0u);

  // With the request the engine previews; the request is used up by that run.
  std::filesystem::remove(pdf_);
  bool previewed = false;
  test::WhenEngineDialog("CPrint3Dlg", [&](QDialog& preview) {
    previewed = true;
    preview.reject();
  });
  grouped.RequestPreview();
  grouped.Print(1);
  EXPECT_TRUE(previewed);
  EXPECT_FALSE(grouped.PreviewRequested());
  EXPECT_FALSE(std::filesystem::exists(pdf_));
  EXPECT_EQ(LogLines("执行预览 0001 号" + m->bill.type.name + "操作"), 1);
  EXPECT_EQ(PrintedMark(), 0);
}

// The receipt redesigned in Formsmith with the product after the quantity: the rows group by the
// product wherever it stands, and the two columns after it print joined.
TEST_F(BillGroupedPrintTest, TheRowsGroupByTheProductWhereverADesignerPutsIt) {
  std::vector<test::Field> body = ReceiptBody();
  ASSERT_EQ(body.size(), 5u);
  // 产品 数量 辅数量 单价 金额 → 件数 品名 副数 进价 货款
  std::vector<test::Field> moved{body[1], body[0], body[2], body[3], body[4]};
  const char* names[] = {"件数", "品名", "副数", "进价", "货款"};
  for (size_t i = 0; i < moved.size(); ++i) moved[i].name = names[i];
  moved[4].formula = "[5]=[1]*[4]";
  SendReceiptBody(moved);

  auto m = Open();
  m->OnNew();
  const char* lines[][3] = {{"螺丝", "3", "2.5"}, {"螺丝", "4", "2.5"}, {"螺母", "10", "0.75"}};
  for (int i = 0; i < 3; ++i) {
    const int row = m->FirstDataRow() + i;
    if (i > 0) m->OnAdd();
    Choose(*m, row, 3, lines[i][0]);
    Type(*m, row, 2, lines[i][1]);
    Type(*m, row, 5, lines[i][2]);
  }
  Type(*m, m->FirstDataRow(), 4, "2");
  ChooseWarehouses(*m);
  Pick(*m, 0, "南方公司");
  ASSERT_TRUE(m->OnSave()) << ::testing::PrintToString(Texts());
  messages_.Clear();

  test::WhenRangeDialog();
  BillGroupedPrint(*m).Print(0);
  EXPECT_EQ(Texts(), std::vector<std::string>{});
  const std::string page = test::PdfText(pdf_);
  for (const std::string& text : {std::string("副数*进价"), std::string("2.00*2.50"),
                                  std::string("螺母"), std::string("10.00")})
    EXPECT_NE(page.find(text), std::string::npos) << text << " not in\n" << page;
  EXPECT_EQ(Occurrences(page, "螺丝"), 1u) << page;
}

TEST_F(BillGroupedPrintTest, ARefusedPrintSaysWhyAndPrintsNothing) {
  struct Case {
    const char* name;
    std::function<void(BillWindowModel&)> arrange;
    std::string told;
  };
  const std::vector<Case> cases{
      {"only the header and the total row", [](BillWindowModel& m) { m.Sheet().SetRows(2); },
       "没有打印数据!"},
      {"the settings file cannot be made",
       [this](BillWindowModel&) { std::filesystem::create_directories(Layout()); },
       Layout() + "\nopen file failed."},
      {"no printing engine", [](BillWindowModel&) { test::UnregisterPrintEngine(); },
       "创建中间层组件失败"},
      {"no print right", [this](BillWindowModel&) { LogIn(bystander_); },
       "您没有操作此功能的权限!"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto m = StoredReceipt();
    c.arrange(*m);
    const std::vector<std::vector<std::string>> before = Rows(*m);
    BillGroupedPrint grouped(*m);
    grouped.RequestPreview();
    grouped.Print(1);
    EXPECT_EQ(Texts(), std::vector<std::string>{c.told});
    EXPECT_FALSE(grouped.PreviewRequested());
    EXPECT_FALSE(std::filesystem::exists(pdf_));
    EXPECT_EQ(Count("SELECT count(*) FROM TA_Log WHERE l_Operate ~ '^执行(打印|预览) '"), 0);
    EXPECT_EQ(PrintedMark(), 0);
    EXPECT_EQ(Rows(*m), before);

    messages_.Clear();
    std::filesystem::remove_all(Layout());
    test::RegisterPrintEngine();
    LogIn(clerk_);
    client_.QueryAccountSet("DELETE FROM ta_15");
    client_.QueryAccountSet("DELETE FROM ta_14");
  }
}

}  // namespace
}  // namespace koval::client
