#pragma once
// A logged-in client with a bill type of the test's own, made as the bill designer makes one:
// a head of a unit combo and a note, a body of a unit lookup, quantity, price, amount
// (quantity × price), a count and a note. The window is opened as the main view opens it.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QDate>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "client/bill/CBillDlg.h"
#include "client/shell/CFlatEdit.h"
#include "client/shell/CMycombobox.h"
#include "client/shell/CMyedit.h"
#include "client/shell/CTamselGrid.h"
#include "client/shell/CTradedeskApp.h"
#include "client/shell/SchemaUpgrade.h"
#include "platform/com/CreateObject.h"
#include "platform/text/Trim.h"
#include "platform/ui/MessageHook.h"
#include "server/base/ICreateTable.h"
#include "tests/support/client/ClientInstall.h"

namespace koval::client {

class BillWindowTest : public ::testing::Test {
 protected:
  // Grid columns of the body.
  static constexpr int kUnit = 2, kQuantity = 3, kPrice = 4, kAmount = 5, kCount = 6, kNote = 7;

  BillWindowTest() : messages_(ui::MessageResult::Yes) {
    clerk_ = client_.AddOperator("王五", "");
    auditor_ = client_.AddOperator("李四", "");
    LogIn(clerk_);
    theApp.EditState = 0;
    theApp.TwoHeaderRows = 0;
    theApp.ModuleOrderFlag = 0;
    theApp.CurrentModuleKind = 4;
    client_.QueryAccountSet("INSERT INTO ta_1 (l_id, l_1) VALUES (1, '个'), (2, '箱')");
    bill_ = NextId("ta_tablename");
    const int32_t field = NextId("ta_tablestruct");
    head_ = NextId("ta_billstruct");
    fields_ = {field, field + 1, field + 2, field + 3, field + 4, field + 5};
    auto creator = com::CreateInstance<ICreateTable>("Billcore.CreateTable");
    EXPECT_TRUE(creator);
    creator->CreateNewBill(
        "测试单",
        "1\t1\t单位\t组合框\t1\t1\t允许\t;"
        "1\t2\t备注\t编辑框\t\t\t允许\t;"
        "0\t3\t\t编辑框\t\t\t允许\t;"
        "0\t4\t\t编辑框\t\t\t允许\t;",
        4, 6,
        "产品\t整数型\t80\t居左\t0\t0\t1\t1\t\t0\t0\t允许\t改变\t否\t\t\t;"
        "数量\t浮点型\t60\t居右\t1\t1\t0\t0\t\t0\t0\t不允许为空\t改变\t否\t\t\t;"
        "单价\t浮点型\t60\t居右\t0\t1\t0\t0\t\t0\t0\t允许\t改变\t否\t\t\t;"
        "金额\t浮点型\t80\t居右\t1\t1\t0\t0\t[4]=[2]*[3]\t0\t0\t允许\t改变\t否\t\t\t;"
        "件数\t整数型\t60\t居右\t1\t0\t0\t0\t\t0\t0\t允许\t改变\t否\t\t\t;"
        "备注\t字符型\t100\t居左\t0\t0\t0\t0\t\t0\t0\t允许\t改变\t否\t\t\t;",
        "销售管理", "", "");
    // The columns every bill table carries beyond its generated ones come with the schema
    // upgrade, as at the next login.
    auto upgrade = CreateSchemaUpgrade();
    EXPECT_TRUE(upgrade);
    if (upgrade) EXPECT_EQ(upgrade->AddField(0), Variant::Int(1));
  }
  ~BillWindowTest() override {
    theApp.EditState = 0;
    theApp.TwoHeaderRows = 0;
    theApp.CurrentModuleKind = 0;
  }

  // The login, and the login date the main frame reads from the session.
  void LogIn(int user) {
    EXPECT_TRUE(client_.LogIn(user, ""));
    theApp.LoginDate = QDate::currentDate().toString("yyyy-MM-dd").toStdString();
  }
  // The account set's layout folder.
  std::filesystem::path LayoutFolder() const {
    return client_.folder() / "Pelmarix" / "SysParameter" /
           std::to_string(theApp.SessionHostInfo->ztId);
  }

  int32_t NextId(const std::string& table) {
    return client_.QueryAccountSet("SELECT coalesce(max(l_id), 0) + 1 FROM " + table)
        .Fields(0)
        .AsInt();
  }

  // The window as the main view makes and shows it.
  std::unique_ptr<CBillDlg> Open() {
    auto dlg = std::make_unique<CBillDlg>();
    ModuleRecord record;
    record.TableId = bill_;
    record.Kind = 4;
    record.Name = "测试单";
    for (auto moment : {CModuleWindow::Moment::EveryTime, CModuleWindow::Moment::BeforeCreation,
                        CModuleWindow::Moment::AfterCreation})
      dlg->ApplyModule(record, moment);
    dlg->resize(1000, 600);
    dlg->show();
    dlg->FirstShown();
    return dlg;
  }

  // Typing into a plain cell and leaving it.
  static void Type(CBillDlg& dlg, int row, int col, const std::string& text) {
    dlg.SetGridCell(row, col);
    dlg.m_cellEdit->setText(QString::fromStdString(text));
    dlg.OnCellEditKillFocus();
  }
  // Choosing an item of a lookup cell's list and leaving it.
  static void Choose(CBillDlg& dlg, int row, int col, const std::string& item) {
    dlg.SetGridCell(row, col);
    const int index = dlg.m_cellCombo->findText(QString::fromStdString(item));
    ASSERT_GE(index, 0) << item;
    dlg.m_cellCombo->setCurrentIndex(index);
    dlg.OnCellComboKillFocus();
  }
  // A new bill with one row per line: unit, quantity, price.
  void Enter(CBillDlg& dlg, const std::vector<std::vector<std::string>>& lines) {
    dlg.OnNew();
    for (size_t i = 0; i < lines.size(); ++i) {
      const int row = dlg.FirstDataRow() + static_cast<int>(i);
      if (i > 0) dlg.OnAdd();
      Choose(dlg, row, kUnit, lines[i][0]);
      Type(dlg, row, kQuantity, lines[i][1]);
      Type(dlg, row, kPrice, lines[i][2]);
    }
  }

  // A cell's text without the blanks that keep equal neighbours apart on odd rows.
  std::string Cell(const CBillDlg& dlg, int row, int col) const {
    return std::string(text::Trim(dlg.Cell(row, col)));
  }
  std::vector<std::string> Texts() const {
    std::vector<std::string> texts;
    for (const ui::Message& m : messages_.Messages()) texts.push_back(m.text);
    return texts;
  }
  bool Told(const std::string& text) const {
    for (const std::string& t : Texts())
      if (t == text) return true;
    return false;
  }
  std::string Column(int field) const { return "l_" + std::to_string(field); }
  int LogLines(const std::string& text) const {
    return client_.QueryAccountSet("SELECT count(*) FROM TA_Log WHERE l_Operate = $1", {text})
        .Fields(0)
        .AsInt();
  }

  test::ClientInstall client_;
  ui::MessageRecorder messages_;
  int clerk_ = 0, auditor_ = 0;
  int32_t bill_ = 0, head_ = 0;
  std::vector<int32_t> fields_;
};

}  // namespace koval::client
