// The bill window against the real servers: opening, entering, saving, loading, paging, the
// refusals of the save, exporting, column widths and printing.
#include <QApplication>
#include <QDialog>
#include <QLabel>
#include <QTimer>
#include <QPushButton>
#include <filesystem>
#include <fstream>

#include "client/shell/CFlatDatetime1.h"
#include "client/shell/CMyStatic.h"
#include "platform/text/Gbk.h"
#include "tests/client/bill/BillWindowFixture.h"
#include "tests/support/TempFolder.h"
#include "tests/support/TempInstall.h"

namespace koval::client {
namespace {

TEST_F(BillWindowTest, OpeningBuildsTheGridAndTheHeadFromTheDefinitions) {
  auto dlg = Open();
  EXPECT_EQ(dlg->m_strBillName, "测试单");
  EXPECT_EQ(dlg->m_Grid->Cols(), 8);
  EXPECT_EQ(dlg->m_Grid->Rows(), 2);
  EXPECT_EQ(Cell(*dlg, 0, 1), "序号");
  EXPECT_EQ(Cell(*dlg, 0, kAmount), "金额");
  EXPECT_EQ(Cell(*dlg, 1, 2), "合    计");  // the first field has no total
  ASSERT_EQ(dlg->m_headFields.size(), 4u);
  ASSERT_TRUE(dlg->m_slots[0].combo);
  EXPECT_EQ(dlg->m_slots[0].combo->count(), 2);
  ASSERT_TRUE(dlg->m_slots[1].edit);
  EXPECT_FALSE(dlg->m_slots[1].lookup);  // a free-text edit has no '..' button
  EXPECT_EQ(dlg->m_slots[0].label->text().toStdString(), "单位:");
  EXPECT_FALSE(dlg->m_slots[2].label->isVisible());
  EXPECT_EQ(dlg->m_nSecondRowFields, 0);
  EXPECT_EQ(dlg->m_formulas.formulas[3], "[4]=[2]*[3]");
  // Locked until a bill is new or loaded.
  EXPECT_FALSE(dlg->m_slots[0].combo->isEnabled());
  EXPECT_EQ(messages_.Count(), 0u);
}

TEST_F(BillWindowTest, ANewBillIsEnteredComputedSavedAndLoadedBack) {
  auto dlg = Open();
  Enter(*dlg, {{"箱", "3", "1250.5"}, {"个", "2", "10"}});
  EXPECT_EQ(theApp.EditState, 1);
  EXPECT_EQ(dlg->NumberText(), "0001");
  EXPECT_EQ(dlg->m_editRecorder->text().toStdString(), "王五");
  EXPECT_EQ(Cell(*dlg, 1, 1), "1");
  EXPECT_EQ(Cell(*dlg, 2, 1), "2");
  EXPECT_EQ(Cell(*dlg, 1, kPrice), "1,250.50");
  EXPECT_EQ(Cell(*dlg, 1, kAmount), "3,751.50");
  EXPECT_EQ(Cell(*dlg, 2, kAmount), "20.00");
  EXPECT_EQ(Cell(*dlg, 3, kQuantity), "5.00");
  EXPECT_EQ(Cell(*dlg, 3, kAmount), "3,771.50");
  Type(*dlg, 1, kCount, "4");
  Type(*dlg, 1, kNote, "it's fine");
  dlg->m_slots[0].combo->setCurrentIndex(dlg->m_slots[0].combo->findText("个"));
  dlg->m_slots[1].edit->setText("急件");

  messages_.Clear();
  EXPECT_TRUE(dlg->OnSave());
  EXPECT_EQ(Texts(), (std::vector<std::string>{"真的保存这张单据吗?", "保存成功!"}));
  EXPECT_EQ(theApp.EditState, 0);
  EXPECT_EQ(dlg->m_bNewBill, 0);
  EXPECT_EQ(LogLines("执行保存 0001 号测试单操作"), 1);

  db::Recordset head = client_.QueryAccountSet(
      "SELECT l_billid, l_recordmen, ll_" + std::to_string(head_) + ", ll_" +
      std::to_string(head_ + 1) + " FROM ta_" + std::to_string(bill_));
  ASSERT_FALSE(head.IsEOF());
  EXPECT_EQ(head.Fields(0).AsInt(), 1);
  EXPECT_EQ(head.Fields(1).AsText(), "王五");
  EXPECT_EQ(head.Fields(2).AsInt(), 1);
  EXPECT_EQ(head.Fields(3).AsText(), "急件");
  db::Recordset body = client_.QueryAccountSet(
      "SELECT " + Column(fields_[0]) + ", " + Column(fields_[1]) + ", " + Column(fields_[3]) +
      ", " + Column(fields_[4]) + ", " + Column(fields_[5]) + " FROM ta_" +
      std::to_string(bill_ + 1) + " ORDER BY l_id");
  ASSERT_FALSE(body.IsEOF());
  EXPECT_EQ(body.Fields(0).AsInt(), 2);
  EXPECT_DOUBLE_EQ(body.Fields(1).AsDouble(), 3);
  EXPECT_DOUBLE_EQ(body.Fields(2).AsDouble(), 3751.5);
  EXPECT_EQ(body.Fields(3).AsInt(), 4);
  EXPECT_EQ(body.Fields(4).AsText(), "it's fine");
  body.MoveNext();
  ASSERT_FALSE(body.IsEOF());
  EXPECT_EQ(body.Fields(0).AsInt(), 1);

  // Another window of the same type shows the stored bill as it was entered.
  auto again = Open();
  again->LoadBill(1);
  EXPECT_EQ(again->NumberText(), "0001");
  EXPECT_EQ(again->m_Grid->Rows(), 4);
  EXPECT_EQ(Cell(*again, 1, kUnit), "箱");
  EXPECT_EQ(Cell(*again, 1, kPrice), "1,250.50");
  EXPECT_EQ(Cell(*again, 1, kAmount), "3,751.50");
  EXPECT_EQ(Cell(*again, 3, kAmount), "3,771.50");
  EXPECT_EQ(Cell(*again, 3, kCount), "4");
  EXPECT_EQ(again->m_lookupIds.IdAt(kUnit, 1), 2);
  EXPECT_EQ(again->m_slots[0].combo->currentText().toStdString(), "个");
  EXPECT_EQ(again->m_slots[1].edit->text().toStdString(), "急件");
  EXPECT_EQ(again->m_arrHeadID[0], 1);
  EXPECT_EQ(again->m_editRecorder->text().toStdString(), "王五");
  EXPECT_TRUE(again->m_slots[0].combo->isEnabled());

  // Saved again unchanged, the stored bill is overwritten after the question.
  messages_.Clear();
  EXPECT_TRUE(again->OnSave());
  EXPECT_EQ(Texts(), (std::vector<std::string>{"此号单已存在真的覆盖吗?", "保存成功!"}));
  EXPECT_EQ(client_.QueryAccountSet("SELECT count(*) FROM ta_" + std::to_string(bill_ + 1))
                .Fields(0)
                .AsInt(),
            2);
}

TEST_F(BillWindowTest, TheSaveRefusesWhatCannotBeStored) {
  auto dlg = Open();
  // No bill on screen.
  EXPECT_FALSE(dlg->OnSave());
  EXPECT_TRUE(Told("请新建单据!"));

  // A required column left empty.
  dlg->OnNew();
  Choose(*dlg, 1, kUnit, "箱");
  messages_.Clear();
  EXPECT_FALSE(dlg->OnSave());
  EXPECT_EQ(Texts(), (std::vector<std::string>{"数量不允许为空,不能保存!"}));

  // A settled month.
  Type(*dlg, 1, kQuantity, "1");
  const QDate date = dlg->m_dtBillDate;
  client_.QueryAccountSet("INSERT INTO ta_MonthSettle (l_Year, l_Month, l_tag) VALUES ($1, $2, 1)",
                          {date.year(), date.month()});
  messages_.Clear();
  EXPECT_FALSE(dlg->OnSave());
  EXPECT_EQ(Texts(), (std::vector<std::string>{"该月已经结账,不能保存单据!"}));
  client_.QueryAccountSet("DELETE FROM ta_MonthSettle");

  // The operator answers No.
  messages_.SetAnswer(ui::MessageResult::No);
  messages_.Clear();
  EXPECT_FALSE(dlg->OnSave());
  EXPECT_EQ(theApp.EditState, 1);
  EXPECT_EQ(
      client_.QueryAccountSet("SELECT count(*) FROM ta_" + std::to_string(bill_)).Fields(0).AsInt(),
      0);

  // A typed value of the wrong form is refused and the cell keeps its text.
  messages_.Clear();
  Type(*dlg, 1, kCount, "12.5");
  EXPECT_EQ(Texts(), (std::vector<std::string>{"请输入整数!"}));
  EXPECT_EQ(Cell(*dlg, 1, kCount), "");
  messages_.Clear();
  Type(*dlg, 1, kPrice, "abc");
  EXPECT_EQ(Texts(), (std::vector<std::string>{"数据格式错误!"}));
}

TEST_F(BillWindowTest, ANewBillTakesTheNextFreeNumberWhenItsNumberWasTakenMeanwhile) {
  auto dlg = Open();
  Enter(*dlg, {{"个", "2", "2"}});
  EXPECT_EQ(dlg->NumberText(), "0001");
  // Another workstation saves bill 1 meanwhile.
  client_.QueryAccountSet("INSERT INTO ta_" + std::to_string(bill_) +
                          " (l_billid, l_date, l_recordmen) VALUES (1, now(), '赵六')");
  messages_.Clear();
  EXPECT_TRUE(dlg->OnSave());
  // No question: the number of a new bill is given by the server.
  EXPECT_EQ(Texts(), (std::vector<std::string>{"保存成功!"}));
  EXPECT_EQ(dlg->NumberText(), "0002");
  EXPECT_EQ(client_.QueryAccountSet("SELECT l_recordmen FROM ta_" + std::to_string(bill_) +
                                    " WHERE l_billid = 2")
                .Fields(0)
                .AsText(),
            "王五");
}

TEST_F(BillWindowTest, PagingStepsOverNumbersWithoutRows) {
  auto dlg = Open();
  for (const char* quantity : {"1", "2", "3"}) {
    Enter(*dlg, {{"箱", quantity, "1"}});
    ASSERT_TRUE(dlg->OnSave());
  }
  client_.QueryAccountSet("DELETE FROM ta_" + std::to_string(bill_ + 1) + " WHERE l_billid = 2");
  messages_.Clear();
  dlg->OnFirst();
  EXPECT_EQ(dlg->NumberText(), "0001");
  EXPECT_FALSE(dlg->m_btnFirst->isEnabled());
  dlg->OnNext();
  EXPECT_EQ(dlg->NumberText(), "0003");
  EXPECT_EQ(Cell(*dlg, 1, kQuantity), "3.00");
  EXPECT_FALSE(dlg->m_btnNext->isEnabled());
  EXPECT_FALSE(dlg->m_btnLast->isEnabled());
  dlg->OnPrevious();
  EXPECT_EQ(dlg->NumberText(), "0001");
  EXPECT_FALSE(dlg->m_btnPrevious->isEnabled());
  dlg->OnLast();
  EXPECT_EQ(dlg->NumberText(), "0003");
  dlg->m_editSearch->setText("9");
  dlg->OnSearch();
  EXPECT_EQ(Texts(), (std::vector<std::string>{"无此单据!"}));
  EXPECT_EQ(dlg->NumberText(), "0003");
  dlg->m_editSearch->setText("1");
  dlg->OnSearch();
  EXPECT_EQ(dlg->NumberText(), "0001");
  // Not while a bill is being entered.
  dlg->OnNew();
  messages_.Clear();
  dlg->OnSearch();
  EXPECT_EQ(Texts(), (std::vector<std::string>{"您正在增加单据,不能查询!"}));
}

TEST_F(BillWindowTest, ANewBillAsksAboutPendingWork) {
  auto dlg = Open();
  Enter(*dlg, {{"箱", "1", "1"}});
  messages_.SetAnswer(ui::MessageResult::Cancel);
  messages_.Clear();
  dlg->OnNew();
  EXPECT_EQ(Texts(), (std::vector<std::string>{"您正在增加单据,是否保存?"}));
  EXPECT_EQ(Cell(*dlg, 1, kUnit), "箱");
  messages_.SetAnswer(ui::MessageResult::No);
  dlg->OnNew();
  EXPECT_EQ(Cell(*dlg, 1, kUnit), "");
  EXPECT_EQ(dlg->m_Grid->Rows(), 3);
}

TEST_F(BillWindowTest, RoutedCommandsReachTheirHandlers) {
  auto dlg = Open();
  EXPECT_TRUE(dlg->HandleCommand(32825));  // 新建
  EXPECT_EQ(dlg->NumberText(), "0001");
  EXPECT_TRUE(dlg->HandleCommand(32834));  // 增加 of the context menu
  EXPECT_EQ(dlg->m_Grid->Rows(), 4);
  EXPECT_TRUE(dlg->HandleCommand(32918));  // 插入
  EXPECT_EQ(dlg->m_Grid->Rows(), 5);
  // The transfer commands belong to the transfer half of the window.
  EXPECT_FALSE(dlg->HandleCommand(32888));
  EXPECT_FALSE(dlg->HandleCommand(31141));
  EXPECT_EQ(dlg->ContextPopup(), 7);
}

TEST_F(BillWindowTest, ExportWritesTheBillAsASpreadsheetText) {
  auto dlg = Open();
  Enter(*dlg, {{"箱", "3", "2"}});
  dlg->m_slots[1].edit->setText("急件");
  test::TempFolder folder;
  const std::string path = (folder.path() / "bill.xls").string();
  messages_.Clear();
  dlg->ExportTo(path);
  EXPECT_EQ(Texts(), (std::vector<std::string>{"导出成功!"}));
  std::ifstream in(path, std::ios::binary);
  const std::string text = text::GbkToUtf8(std::string((std::istreambuf_iterator<char>(in)), {}));
  const std::string date = dlg->m_dtBillDate.toString("yyyy-MM-dd").toStdString();
  EXPECT_EQ(text, "测试单\r\n日期:" + date +
                      "      单号:0001      单位:      备注:急件\r\n\r\n\r\n"
                      "序号\t产品\t数量\t单价\t金额\t件数\t备注\r\n"
                      " 1 \t箱 \t3.00\t2.00\t6.00\t \t \r\n"
                      "\t合    计\t3.00\t\t6.00\t\t\r\n"
                      " 审核人: 录入人:王五\r\n");
  EXPECT_EQ(LogLines("执行导出 0001 号测试单操作"), 1);
  messages_.Clear();
  dlg->ExportTo((folder.path() / "no/such/bill.xls").string());
  EXPECT_EQ(Texts(), (std::vector<std::string>{"创建文件失败或文件正被使用!"}));
}

TEST_F(BillWindowTest, ColumnWidthsAreKeptPerAccountSetAndBillType) {
  {
    auto dlg = Open();
    dlg->m_Grid->SetColWidth(kQuantity, 123);
    dlg->SaveColumnWidths();
  }
  const std::filesystem::path file =
      LayoutFolder() /
      (std::to_string(theApp.SessionHostInfo->ztId) + "_" + std::to_string(bill_) + ".z");
  ASSERT_TRUE(std::filesystem::exists(file)) << file;
  std::ifstream in(file);
  const std::string widths((std::istreambuf_iterator<char>(in)), {});
  EXPECT_NE(widths.find(";600;1200;1845;900;1200;900;1500;"), std::string::npos) << widths;
  auto reopened = Open();
  EXPECT_EQ(reopened->m_Grid->ColWidth(kQuantity), 123);
}

TEST_F(BillWindowTest, PrintingWithoutThePrintingEngineTellsTheOperator) {
  auto dlg = Open();
  Enter(*dlg, {{"箱", "3", "2"}});
  ASSERT_TRUE(dlg->OnSave());
  messages_.Clear();
  dlg->OnPrint(0);
  EXPECT_EQ(Texts(), (std::vector<std::string>{"创建中间层组件失败"}));
  const std::filesystem::path settings = LayoutFolder() / (std::to_string(bill_) + ".sam");
  EXPECT_TRUE(std::filesystem::exists(settings));
  EXPECT_EQ(std::filesystem::file_size(settings), 0u);
  // An unsaved change is offered for saving first, and nothing is printed then.
  Type(*dlg, 1, kQuantity, "4");
  EXPECT_EQ(theApp.EditState, 3);
  messages_.SetAnswer(ui::MessageResult::Cancel);
  messages_.Clear();
  dlg->OnPreview();
  EXPECT_EQ(Texts(), (std::vector<std::string>{"您正在修改单据,是否保存?"}));
}

}  // namespace
}  // namespace koval::client

namespace koval::client {
namespace {

TEST_F(BillWindowTest, OddRowsArePaddedByAlignmentEvenRowsOnlyTrimmed) {
  auto dlg = Open();
  Enter(*dlg, {{"箱", "1", "10"}, {"个", "2", "10"}});
  dlg->StripeRow(1);
  dlg->StripeRow(2);
  EXPECT_EQ(dlg->Cell(1, kUnit), "箱 ");        // left
  EXPECT_EQ(dlg->Cell(1, 1), " 1 ");           // centre
  EXPECT_EQ(dlg->Cell(1, kQuantity), " 1.00");  // right
  EXPECT_EQ(dlg->Cell(2, kUnit), "个");
  EXPECT_EQ(dlg->Cell(2, kQuantity), "2.00");
  // Padded texts still compute and save as numbers.
  EXPECT_EQ(dlg->Cell(3, kAmount), "30.00");
  ASSERT_TRUE(dlg->OnSave());
  EXPECT_DOUBLE_EQ(client_.QueryAccountSet("SELECT sum(" + Column(fields_[1]) + ") FROM ta_" +
                                           std::to_string(bill_ + 1))
                       .Fields(0)
                       .AsDouble(),
                   3);
}

}  // namespace
}  // namespace koval::client

namespace koval::client {
namespace {

// Closes every modal dialog the printing engine opens, as an operator who cancels it.
class CancelEveryDialog {
 public:
  CancelEveryDialog() {
    timer_.setInterval(0);
    QObject::connect(&timer_, &QTimer::timeout, [] {
      if (auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget()))
        dialog->reject();
    });
    timer_.start();
  }

 private:
  QTimer timer_;
};

TEST_F(BillWindowTest, ThePrintingEngineGetsTheBillAndTheWindowLogsThePreview) {
  ASSERT_EQ(com::RegisterServerLibrary(test::TempInstall::LibraryPath("Pressroom")), 0);
  auto dlg = Open();
  Enter(*dlg, {{"箱", "3", "2"}});
  ASSERT_TRUE(dlg->OnSave());
  messages_.Clear();
  {
    CancelEveryDialog cancel;
    dlg->OnPreview();
    dlg->OnPrint(0);
  }
  // Whatever is told comes from the engine itself (no printer here, for instance).
  for (const ui::Message& m : messages_.Messages())
    EXPECT_NE(m.caption.find("打印"), std::string::npos) << m.caption << " " << m.text;
  EXPECT_EQ(LogLines("执行预览 0001 号测试单操作"), 1);
  EXPECT_EQ(LogLines("执行打印 0001 号测试单操作"), 1);
  // Nothing reached a printer: the bill is not marked as printed.
  EXPECT_TRUE(dlg->m_staticPrinted->isHidden());
  EXPECT_EQ(client_.QueryAccountSet("SELECT coalesce(l_UNAid, 0) FROM ta_" +
                                    std::to_string(bill_))
                .Fields(0)
                .AsInt(),
            0);
}

}  // namespace
}  // namespace koval::client
