// The bill window's print and preview through the printing engine, on the delivered purchase
// receipt: the bill as it reaches the paper (a PDF read back with pdftotext), the printed mark
// that only a print which reached the paper leaves, and the window without an engine.
#include <fstream>

#include "tests/client/bill/BillModelFixture.h"
#include "tests/print/ScopedEnvironment.h"
#include "tests/support/client/PrintEngine.h"
#include "tests/support/qt/PdfWords.h"

namespace koval::client {
namespace {

class BillPrintTest : public BillModelTest {
 protected:
  // A stored receipt of two rows from 南方公司, shown in a fresh window.
  std::unique_ptr<BillWindowModel> StoredReceipt() {
    auto m = Open();
    Enter(*m, {{"螺丝", "3", "2.5"}, {"螺母", "10", "0.75"}});
    Pick(*m, 0, "南方公司");
    EXPECT_TRUE(m->OnSave()) << ::testing::PrintToString(Texts());
    messages_.Clear();
    return m;
  }
  int PrintedMark() const { return Count("SELECT coalesce(max(l_UNAid), 0) FROM ta_14"); }
  std::string Layout() const {
    return (client_.folder() / "Pelmarix" / "SysParameter" /
            std::to_string(theApp.SessionHostInfo->ztId) / "14.sam")
        .string();
  }

  test::PdfPrintEngine engine_{client_.folder() / "receipt.pdf"};
  const std::filesystem::path& pdf_ = engine_.pdf();
};

TEST_F(BillPrintTest, AStoredReceiptIsPrintedWithItsHeadAndRowsAndMarkedPrinted) {
  auto m = StoredReceipt();
  test::WhenRangeDialog();
  m->OnPrint(0);
  EXPECT_EQ(Texts(), std::vector<std::string>{});

  const std::string page = test::PdfText(pdf_);
  for (const std::string& text :
       {m->bill.type.name, std::string("供应商:南方公司"), std::string("单号:0001"),
        std::string("当日单号:"), std::string("螺丝"), std::string("螺母"), std::string("10.00"),
        std::string("0.75"), std::string("13.00"), std::string("15.00"),
        std::string("录入人:王五")})
    EXPECT_NE(page.find(text), std::string::npos) << text << " not in\n" << page;
  // The receipt was given no serial of its date: the label stands alone.
  EXPECT_EQ(page.find("当日单号:000"), std::string::npos) << page;
  EXPECT_EQ(PrintedMark(), 1);
  EXPECT_EQ(m->bill.marks.printed, "此单据已打印");
  EXPECT_EQ(LogLines("执行打印 0001 号" + m->bill.type.name + "操作"), 1);
  // The engine keeps its page setups beside the layout file; the file itself stays empty.
  EXPECT_TRUE(std::filesystem::exists(Layout()));
  EXPECT_EQ(std::filesystem::file_size(Layout()), 0u);

  // Printed from a preview, the bill is marked too, and the preview is logged as one.
  client_.QueryAccountSet("UPDATE ta_14 SET l_UNAid = 0");
  m->bill.marks.printed.clear();
  test::WhenEngineDialog("CPrint3Dlg", [](QDialog& preview) {
    test::WhenRangeDialog();
    test::Click(preview, QStringLiteral("开始打印(&P)"));
    preview.reject();
  });
  m->OnPreview();
  EXPECT_EQ(PrintedMark(), 1);
  EXPECT_EQ(m->bill.marks.printed, "此单据已打印");
  EXPECT_EQ(LogLines("执行预览 0001 号" + m->bill.type.name + "操作"), 1);
}

// On paper as on screen, names stand at their column's left and figures at its right, whatever
// the column's definition says: under its centred heading a name starts left of the heading and
// a figure ends right of it.
TEST_F(BillPrintTest, NamesPrintLeftAndFiguresRightAsTheGridShowsThem) {
  auto m = StoredReceipt();
  test::WhenRangeDialog();
  m->OnPrint(0);
  const test::PdfWords printed = test::ReadPdfWords(pdf_, false);
  // The one word that starts with `text`.
  auto only = [&](const std::string& text) {
    std::vector<test::PdfWord> found;
    for (const test::PdfWord& word : printed.words)
      if (word.text.starts_with(text)) found.push_back(word);
    EXPECT_EQ(found.size(), 1u) << text;
    return found.empty() ? test::PdfWord{} : found.front();
  };
  const test::PdfWord productHead = only("产品"), quantityHead = only("数量");
  EXPECT_LT(only("螺丝").left, productHead.left);
  for (const char* figure : {"3.00", "10.00"})
    EXPECT_GT(only(figure).right, quantityHead.right) << figure;
}

// A module with double-head print texts hands them on: the group's caption stands over its
// columns on the page.
TEST_F(BillPrintTest, TheModulesDoubleHeadGroupsReachThePage) {
  StoredReceipt();
  auto m = std::make_unique<BillWindowModel>(app_);
  m->SetModule(kReceipt, "2-3,入库数量;", "2,3,", 0);
  ASSERT_TRUE(m->OnInitDialog());
  m->OnFirst();
  test::WhenRangeDialog();
  m->OnPrint(0);
  const std::string page = engine_.Text();
  const size_t group = page.find("入库数量"), heads = page.find("辅数量");
  ASSERT_NE(group, std::string::npos) << page;
  EXPECT_LT(group, heads) << page;
  EXPECT_EQ(PrintedMark(), 1);
}

TEST_F(BillPrintTest, APrintThatDidNotPrintTheStoredBillLeavesItUnmarked) {
  struct Case {
    const char* name;
    std::function<void(BillWindowModel&)> run;
    // What reached the paper; nothing when no page did.
    const char* printed;
    std::vector<std::string> told;
  };
  const std::vector<Case> cases{
      {"cancelled at the page range",
       [](BillWindowModel& m) {
         test::WhenRangeDialog(/*cancel=*/true);
         m.OnPrint(0);
       },
       nullptr,
       {}},
      {"preview left without printing",
       [](BillWindowModel& m) {
         test::WhenEngineDialog("CPrint3Dlg", [](QDialog& preview) { preview.reject(); });
         m.OnPreview();
       },
       nullptr,
       {}},
      {"no printer on the workstation",
       [](BillWindowModel& m) {
         pressroom::test::ScopedEnvironment noPdf("KOVAL_PDF_PRINTER", "");
         m.OnPrint(0);
       },
       nullptr,
       {"GetDevMode failed."}},
      // The bill on screen is printed as it stands, but it is not the stored bill.
      {"printed as changed on screen, not saved",
       [this](BillWindowModel& m) {
         Type(m, 1, kQuantity, "4");
         messages_.SetAnswer(ui::MessageResult::No);
         test::WhenRangeDialog();
         m.OnPrint(0);
         messages_.SetAnswer(ui::MessageResult::Yes);
       },
       "4.00",
       {"您正在修改单据,是否保存?"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::filesystem::remove(pdf_);
    auto m = StoredReceipt();
    c.run(*m);
    EXPECT_EQ(PrintedMark(), 0);
    EXPECT_EQ(m->bill.marks.printed, "");
    if (c.printed)
      EXPECT_NE(test::PdfText(pdf_).find(c.printed), std::string::npos);
    else
      EXPECT_FALSE(std::filesystem::exists(pdf_));
    EXPECT_EQ(Texts(), c.told);
    client_.QueryAccountSet("DELETE FROM ta_15");
    client_.QueryAccountSet("DELETE FROM ta_14");
    theApp.EditState = 0;
  }
}

// The delivered order has seven head fields: the four of its second head row go to the page as
// the multi-head print's second line.
TEST_F(BillPrintTest, AnOrderWithASecondHeadRowIsPrintedWithBothHeadLines) {
  constexpr int32_t kOrder = 22;
  std::string rights;
  for (db::Recordset ids = client_.QueryAccountSet(
           "SELECT l_SmallPurivewID FROM TA_SmallPurview WHERE l_PurivewID = $1", {kOrder});
       !ids.IsEOF(); ids.MoveNext())
    rights += std::to_string(ids.Fields(0).AsInt()) + ",";
  LogIn(client_.AddOperator("孙八", "", rights));
  auto m = Open(kOrder);
  ASSERT_NE(m->Head().SecondRowFields(), 0);
  m->OnNew();
  m->Head().Slots()[0].text = "DD-0042";
  m->Head().Slots()[2].text = "东区仓库";
  m->Head().Slots()[5].text = "赵先生";
  m->Head().Slots()[6].text = "13800001111";
  Type(*m, 1, 6, "6");  // 数量
  messages_.Clear();
  messages_.SetAnswer(ui::MessageResult::No);  // print it as it stands, unsaved
  test::WhenRangeDialog();
  m->OnPrint(0);
  EXPECT_EQ(Texts(), std::vector<std::string>{"您正在增加单据,是否保存?"});
  const std::string page = engine_.Text();
  for (const char* text : {"订单编号:DD-0042", "交货地点:东区仓库", "联系人:赵先生",
                           "联系电话:13800001111", "6.00", "录入人:孙八"})
    EXPECT_NE(page.find(text), std::string::npos) << text << " not in\n" << page;
  // A bill never stored is not marked; the pending addition stays pending.
  EXPECT_EQ(m->bill.marks.printed, "");
  EXPECT_EQ(theApp.EditState, 1);
}

TEST_F(BillPrintTest, WithoutTheEngineThePrintSaysSoAndDoesNothing) {
  auto m = StoredReceipt();
  test::UnregisterPrintEngine();
  EXPECT_FALSE(BillWindowModel::PrintAvailable());
  m->OnPrint(0);
  m->OnPreview();
  EXPECT_EQ(Texts(), (std::vector<std::string>{"创建中间层组件失败", "创建中间层组件失败"}));
  EXPECT_FALSE(std::filesystem::exists(Layout()));
  EXPECT_FALSE(std::filesystem::exists(pdf_));
  EXPECT_EQ(PrintedMark(), 0);
  EXPECT_EQ(LogLines("执行打印 0001 号" + m->bill.type.name + "操作"), 0);
}

}  // namespace
}  // namespace koval::client
