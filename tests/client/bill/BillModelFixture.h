#pragma once
// A logged-in client on the delivered account set, with what an implementer and the operators
// would have entered before bills are written: a few products (with their codes), suppliers and
// warehouses, the amount formula and totals of the purchase receipt (bill type 14) as a designer
// sends them through Formsmith's writer, and two operators holding the receipt's module and its
// fine rights. Bill windows are made as the main view makes them, as models without a screen.
#include <gtest/gtest.h>

#include <QDate>
#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

#include "client/bill/BillSession.h"
#include "client/bill/BillWindowModel.h"
#include "client/shell/CTradedeskApp.h"
#include "common/serverframe/SystemSettings.h"
#include "platform/profile/PrivateProfile.h"
#include "platform/text/Trim.h"
#include "platform/ui/MessageHook.h"
#include "server/base/BillSetNumbers.h"
#include "tests/support/DesignerRows.h"
#include "tests/support/MessageIcons.h"
#include "tests/support/client/ClientInstall.h"

namespace koval::client {

class BillModelTest : public ::testing::Test {
 protected:
  // The delivered purchase receipt and department requisition, and the receipt's grid columns.
  static constexpr int32_t kReceipt = 14;
  static constexpr int32_t kRequisition = 16;
  static constexpr int kProduct = 2, kQuantity = 3, kSecond = 4, kPrice = 5, kAmount = 6;

  BillModelTest() : messages_(ui::MessageResult::Yes) {
    // The products, with the codes an operator types for them.
    for (const auto& [id, code, name] : kProducts) {
      client_.QueryAccountSet(
          "INSERT INTO ta_9 (l_id, l_firstid, l_fathertableid, l_number, l_20) "
          "VALUES ($1, 10000, 8, $1, $2)",
          {id, std::string(name)});
      client_.QueryAccountSet(
          "INSERT INTO ta_ID (l_id, l_tablenameid, l_type, l_name) VALUES ($1, 9, 2, $2)",
          {id, std::string(code)});
    }
    client_.QueryAccountSet(
        "INSERT INTO ta_70 (l_id, l_3011, l_IsDetail) VALUES (701, '东方公司', 1), (702, "
        "'南方公司', 1)");
    client_.QueryAccountSet(
        "INSERT INTO ta_72 (l_id, l_3013) VALUES (721, '一号库'), (722, '二号库')");
    // The receipt's module, and its fine rights.
    const std::string rights = "," + std::to_string(kReceipt) + "," + ReceiptRights();
    clerk_ = client_.AddOperator("王五", "", rights);
    // The auditor audits one bill or, from the month-end window, a batch (批量审核).
    auditor_ = client_.AddOperator("李四", "", rights + "5017,");
    bystander_ = client_.AddOperator("赵六", "", "");
    LogIn(clerk_);
    DesignReceiptFigures();
  }
  // 金额 = 数量 × 单价, amounts with separators; quantities and amounts totalled.
  void DesignReceiptFigures() const {
    std::vector<test::Field> body = ReceiptBody();
    ASSERT_EQ(body.size(), 5u);
    ASSERT_EQ(body[1].id, 72);
    ASSERT_EQ(body[4].id, 2017);
    body[1].total = "1";
    body[4].formula = "[5]=[2]*[4]";
    body[4].thousands = "1";
    body[4].total = "1";
    SendReceiptBody(body);
  }
  // The receipt's body as Formsmith's designer loads it.
  std::vector<test::Field> ReceiptBody() const {
    db::Connection c;
    client_.accountSet().Open(c);
    return test::DesignedFields(c, kReceipt + 1);
  }
  // The receipt's body sent through Formsmith's writer as the designer sends it.
  void SendReceiptBody(const std::vector<test::Field>& body) const {
    // The head is read on a connection let go before the writer runs, so the writer's call takes
    // the same server session instead of logging in a second one.
    const std::vector<test::HeadField> head = [&] {
      db::Connection c;
      client_.accountSet().Open(c);
      return test::DesignedHead(c, kReceipt);
    }();
    const auto told = test::ModifyBillAsDesigned(kReceipt, "采购入库单", head, body, 1);
    ASSERT_TRUE(told);
    ASSERT_EQ(*told, std::vector<std::string>{});
  }
  ~BillModelTest() override {
    theApp.EditState = 0;
    theApp.TwoHeaderRows = 0;
    theApp.CurrentModuleKind = 0;
    theApp.ModuleOrderFlag = 0;
  }

  // Two units of measure (11 箱, 12 个), and two items of the item tree (钢板, 铜管) for the types
  // whose rows name items rather than products.
  void AddUnitsAndItems() {
    client_.QueryAccountSet("INSERT INTO ta_1 (l_id, l_1) VALUES (11, '箱'), (12, '个')");
    client_.QueryAccountSet(
        "INSERT INTO ta_6 (l_id, l_Code, l_Grade, l_IsDetail) VALUES (50090100, '009001', 2, 1)");
    client_.QueryAccountSet(
        "INSERT INTO ta_7 (l_id, l_firstid, l_fathertableid, l_number, l_23, l_29) VALUES"
        " (50090101, 50090100, 6, 1, '钢板', 'Q235'), (50090102, 50090100, 6, 2, '铜管', 'φ20')");
  }
  void LogIn(int user) {
    ASSERT_TRUE(client_.LogIn(user, ""));
    theApp.LoginDate = QDate::currentDate().toString("yyyy-MM-dd").toStdString();
    theApp.EditState = 0;
    theApp.TwoHeaderRows = 0;
    theApp.ModuleOrderFlag = 0;
    theApp.CurrentModuleKind = 4;
  }

  // The fine rights of the receipt module, as a rights text.
  std::string ReceiptRights() const {
    std::string text;
    db::Recordset rights = client_.QueryAccountSet(
        "SELECT l_SmallPurivewID FROM TA_SmallPurview WHERE l_PurivewID = $1", {kReceipt});
    for (; !rights.IsEOF(); rights.MoveNext())
      text += std::to_string(rights.Fields(0).AsInt()) + ",";
    return text;
  }

  // The rights text of an operator holding these modules and every fine right of each.
  std::string ModuleRights(std::initializer_list<int32_t> modules) const {
    std::string text = ",";
    for (int32_t module : modules) {
      text += std::to_string(module) + ",";
      db::Recordset fine = client_.QueryAccountSet(
          "SELECT l_SmallPurivewID FROM TA_SmallPurview WHERE l_PurivewID = $1", {module});
      for (; !fine.IsEOF(); fine.MoveNext()) text += std::to_string(fine.Fields(0).AsInt()) + ",";
    }
    return text;
  }

  // The logged-in session held apart, as operator `user` holding the same rights: several
  // operators at work at once, each in a window of their own session.
  static LocalBillSession As(const std::string& user) {
    LocalBillSession session = LocalBillSession::FromApp();
    session.userName = user;
    return session;
  }

  // A bill window as the main view opens it.
  std::unique_ptr<BillWindowModel> Open(BillSession& session, int32_t table = kReceipt) {
    auto model = std::make_unique<BillWindowModel>(session);
    model->SetModule(table, "", "", 0);
    EXPECT_TRUE(model->OnInitDialog());
    model->DisableEditing();
    return model;
  }
  std::unique_ptr<BillWindowModel> Open(int32_t table = kReceipt) { return Open(app_, table); }

  // Typing into a plain cell and leaving it.
  static void Type(BillWindowModel& m, int row, int col, const std::string& text) {
    m.SetGridCell(row, col);
    ASSERT_EQ(m.CellEntry().editor.kind, CellEditor::Kind::Edit) << row << "," << col;
    m.CellEntry().editor.text = text;
    m.OnCellEditKillFocus();
  }
  // Choosing an item of a lookup cell's list, or typing its code, and leaving the cell.
  static void Choose(BillWindowModel& m, int row, int col, const std::string& item) {
    m.SetGridCell(row, col);
    ASSERT_EQ(m.CellEntry().editor.kind, CellEditor::Kind::Combo) << row << "," << col;
    m.CellEntry().editor.text = item;
    m.CellEntry().editor.selected = -1;
    for (size_t i = 0; i < m.CellEntry().editor.items.size(); ++i)
      if (m.CellEntry().editor.items[i].text == item)
        m.CellEntry().editor.selected = static_cast<int>(i);
    m.OnCellComboKillFocus();
  }
  // A new bill with one row per line: product (name or code), quantity, price; its warehouses
  // chosen (ChooseWarehouses).
  static void Enter(BillWindowModel& m, const std::vector<std::vector<std::string>>& lines) {
    m.OnNew();
    for (size_t i = 0; i < lines.size(); ++i) {
      const int row = m.FirstDataRow() + static_cast<int>(i);
      if (i > 0) m.OnAdd();
      Choose(m, row, kProduct, lines[i][0]);
      Type(m, row, kQuantity, lines[i][1]);
      Type(m, row, kPrice, lines[i][2]);
    }
    ChooseWarehouses(m);
  }
  // A bill whose rows move stock: the first warehouse chosen wherever its stock role reads one
  // (the head's, or each row's) and none is chosen yet.
  static void ChooseWarehouses(BillWindowModel& m) {
    const auto* stock = billset::billstorage::StockBillOf(m.bill.type.tableId);
    if (!stock) return;
    for (int32_t field : billset::billstorage::HeadWarehouses(*stock))
      for (size_t k = 0; k < m.Head().Fields().size(); ++k)
        if (m.Head().Fields()[k].fieldId == field && m.Head().Ids()[k] <= 0 &&
            !m.Head().Slots()[k].items.empty())
          Pick(m, static_cast<int>(k), m.Head().Slots()[k].items.front().text);
    if (!stock->warehouseInRow) return;
    for (int c = 2; c < m.Sheet().Cols(); ++c) {
      const BillColumn* column = m.ColumnOf(c);
      if (!column || column->fieldId != stock->warehouse) continue;
      for (int row = m.FirstDataRow(); row <= m.Sheet().Rows() - 2; ++row) {
        if (m.bill.lookupIds.IdAt(c, row) > 0) continue;
        m.SetGridCell(row, c);
        if (!m.CellEntry().editor.items.empty())
          Choose(m, row, c, m.CellEntry().editor.items.front().text);
      }
    }
  }
  // The head combo of a slot set to an item, as the operator picks it.
  static void Pick(BillWindowModel& m, int slot, const std::string& item) {
    HeadSlotState& s = m.Head().Slots()[slot];
    ASSERT_TRUE(s.SelectText(item)) << item;
    m.OnHeadComboKillFocus(slot);
  }

  static std::string Cell(const BillWindowModel& m, int row, int col) {
    return std::string(text::Trim(m.Cell(row, col)));
  }
  std::vector<std::string> Texts() const {
    std::vector<std::string> texts;
    for (const ui::Message& message : messages_.Messages()) texts.push_back(message.text);
    return texts;
  }
  // The messages with their icons ("信息: 审核成功!").
  std::vector<std::string> Read() const { return test::WithIcons(messages_.Messages()); }
  // An order of bill type `orderTable` entered and saved in the order window; its number.
  int32_t SaveOrder(int32_t orderTable, const std::vector<std::vector<std::string>>& lines) {
    theApp.CurrentModuleKind = 11;
    auto m = Open(orderTable);
    Enter(*m, lines);
    m->EnableEditing();
    Pick(*m, 0, "东方公司");
    Pick(*m, 1, "一号库");
    EXPECT_TRUE(m->OnSave()) << ::testing::PrintToString(Texts());
    theApp.CurrentModuleKind = 4;
    theApp.EditState = 0;
    return text::LeadingInt(m->bill.controls.number);
  }
  bool Told(const std::string& text) const {
    for (const std::string& t : Texts())
      if (t == text) return true;
    return false;
  }
  int Count(const std::string& sql, const db::Params& params = {}) const {
    return client_.QueryAccountSet(sql, params).Fields(0).AsInt();
  }
  int LogLines(const std::string& text) const {
    return Count("SELECT count(*) FROM TA_Log WHERE l_Operate = $1", {text});
  }
  // The workstation loses its way to the database server: every call after this finds no server
  // where its settings send it (nothing listens there), until Reconnect puts them back.
  void DropConnections() {
    settings_ = server::ReadSystemSettings(client_.folder().string()).value();
    server::SystemSettings lost = settings_;
    lost.service = "127.0.0.1,1";
    server::WriteSystemSettings(client_.folder().string(), lost);
  }
  void Reconnect() const { server::WriteSystemSettings(client_.folder().string(), settings_); }

  // Typing a code into the first column's combo and choosing what the mnemonic search lists.
  static void TypeCode(BillWindowModel& m, int row, const std::string& code) {
    m.SetGridCell(row, kProduct);
    ASSERT_EQ(m.CellEntry().editor.kind, CellEditor::Kind::Combo);
    m.CellEntry().editor.text = code;
    m.OnCellComboEditChange();
    ASSERT_TRUE(m.CellEntry().editor.dropDown) << code;
    m.CellEntry().editor.selected = 0;
    m.CellEntry().editor.text = m.CellEntry().editor.items[0].text;
    m.OnCellComboKillFocus();
  }

  struct Product {
    int32_t id;
    const char* code;
    const char* name;
  };
  static constexpr Product kProducts[] = {
      {9001, "A01", "螺丝"}, {9002, "A02", "螺母"}, {9003, "B01", "垫片"}};

  test::ClientInstall client_;
  ui::MessageRecorder messages_;
  AppBillSession app_;
  int clerk_ = 0, auditor_ = 0, bystander_ = 0;
  server::SystemSettings settings_;
};

}  // namespace koval::client
