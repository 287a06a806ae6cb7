#pragma once
// What the cell-report tests share: an account set of the test's own with a workstation logged in
// to it as operator kClerk, the Gridbook object created by its ProgID, a host window standing for
// the client's view, and the customised documents of the account set read and written directly.
#include <gtest/gtest.h>

#include <QDateEdit>
#include <QLineEdit>
#include <QWidget>

#include "addins/gridbook/CGridbookApp.h"
#include "addins/gridbook/CellReportDlg.h"
#include "addins/gridbook/IShowCellDll.h"
#include "common/serverframe/SystemSettings.h"
#include "platform/com/CreateObject.h"
#include "platform/db/Param.h"
#include "platform/ui/MessageHook.h"
#include "tests/support/AccountSet.h"
#include "tests/support/Catalogue.h"
#include "tests/support/TempFolder.h"
#include "tests/support/Workstation.h"

namespace koval::gridbook {

class GridbookFixture : public ::testing::Test {
 protected:
  static constexpr int32_t kTable = 300;
  static constexpr int32_t kClerk = 5;
  static constexpr int32_t kOther = 6;

  GridbookFixture() {
    static_cast<CellReportState&>(theApp) = CellReportState{};
    host_.resize(1000, 700);
    host_.show();
    // kClerk (张三) is made by its login.
    accountSet_.Exec("insert into TA_EnterEmployee (l_ID, l_Number, l_Name) values ($1, 2, '李四')",
                     {kOther});
  }
  ~GridbookFixture() override {
    if (object_) object_->DestroyWindow();
  }

  // What the client does when the operator opens a cell-report module.
  void OpenModule(const std::string& title = "客户报表") {
    ASSERT_TRUE(object_);
    const Variant handle = object_->ShowDlg(static_cast<int32_t>(host_.winId()));
    ASSERT_TRUE(handle.isInt());
    ASSERT_TRUE(theApp.Window);
    object_->ShowCellMainDlg(title);
    object_->AlterAppFlag(0);
    object_->TurnCellBill(kTable);
  }
  // A command as the client sends it, with the operator's id before it; whether the call
  // completed.
  bool Command(int32_t code, int32_t employee = kClerk) {
    object_->EmployeeID(employee);
    object_->UseCellFun(code);
    return !object_.Failed();
  }
  // The client's "new document".
  bool NewDocument() {
    object_->AlterAppFlag(kAppFlagNewDocument);
    return Command(4);
  }
  CellReportDlg& Window() { return *theApp.Window; }
  std::string Number() { return Window().NumberEdit->text().toStdString(); }
  QString Shown(int row, int col) { return Window().Cell->CellText(0, row, col); }

  static cellcontrol::CellBook Book(const std::string& firstCell) {
    cellcontrol::CellBook book;
    book.GetSheet(0).SetText(0, 0, firstCell);
    return book;
  }
  void StoreModel(const std::string& firstCell, int32_t table = kTable) {
    StoreModelBytes(Book(firstCell).Serialize(), table);
  }
  void StoreModelBytes(const std::string& bytes, int32_t table = kTable) {
    accountSet_.Exec(
        "insert into TA_CustomizeModel (l_BillName, l_tableID, l_BillContent) values ('模板', $1, "
        "$2)",
        {table, db::Param::Bytes(bytes)});
  }
  void StoreDocument(int32_t number, const std::string& date, int32_t author,
                     const std::string& firstCell, int32_t table = kTable) {
    StoreDocumentBytes(number, date, author, Book(firstCell).Serialize(), table);
  }
  void StoreDocumentBytes(int32_t number, const std::string& date, int32_t author,
                          const std::string& bytes, int32_t table = kTable) {
    accountSet_.Exec(
        "insert into TA_CustomizeBill (l_date, l_tableid, l_number, l_EmployeeID, "
        "l_tablecontent) values ($1, $2, $3, $4, $5)",
        {date, table, number, author, db::Param::Bytes(bytes)});
  }
  // The stored content of document `number`; nullopt when there is none.
  std::optional<cellcontrol::CellBook> StoredBook(int32_t number, int32_t table = kTable) {
    db::Connection c;
    accountSet_.Open(c);
    db::Recordset rs = c.Execute(
        "select l_tablecontent from TA_CustomizeBill where l_tableid = $1 and l_number = $2",
        {table, number});
    if (rs.IsEOF()) return std::nullopt;
    return cellcontrol::CellBook::Parse(rs.Fields(0).AsBytes());
  }
  // "number|date|author|first cell" of each stored document of the table.
  std::vector<std::string> Documents(int32_t table = kTable) {
    db::Connection c;
    accountSet_.Open(c);
    std::vector<std::string> lines;
    db::Recordset rs = c.Execute(
        "select l_number, l_date, l_EmployeeID, l_tablecontent from TA_CustomizeBill "
        "where l_tableid = $1 order by l_number",
        {table});
    for (; !rs.IsEOF(); rs.MoveNext()) {
      auto book = cellcontrol::CellBook::Parse(rs.Fields(3).AsBytes());
      lines.push_back(rs.Fields(0).AsText() + "|" + rs.Fields(1).AsText() + "|" +
                      rs.Fields(2).AsText() + "|" +
                      (book ? book->GetSheet(0).Text(0, 0) : std::string("not a document")));
    }
    return lines;
  }
  std::vector<std::string> Texts() const {
    std::vector<std::string> texts;
    for (const ui::Message& m : messages_.Messages()) texts.push_back(m.text);
    return texts;
  }
  std::filesystem::path TempDocument() const {
    return workstation_.install().folder() / "Pelmarix" / "临时文件.vrd";
  }

  // While one lives, the workstation's SysSet.DAT names a wrong database password, so every
  // call of the customised-bill service fails as when the server refuses the login.
  class ServerOutage {
   public:
    explicit ServerOutage(const GridbookFixture& fixture)
        : folder_(fixture.workstation_.install().folder().string()),
          saved_(test::FileBytes(server::SystemSettingsPath(folder_))) {
      std::optional<server::SystemSettings> settings = server::ReadSystemSettings(folder_);
      EXPECT_TRUE(settings);
      settings->password += "-refused";
      EXPECT_TRUE(server::WriteSystemSettings(folder_, *settings));
    }
    ~ServerOutage() {
      std::ofstream out(server::SystemSettingsPath(folder_), std::ios::binary | std::ios::trunc);
      out << saved_;
    }

   private:
    std::string folder_;
    std::string saved_;
  };

  test::AccountSet accountSet_;
  test::Workstation workstation_{
      test::Workstation::Login{.ztId = accountSet_.ztId(), .userId = kClerk, .userName = "张三"},
      {"Billcore", "Gatehouse", "Gridbook"}};
  ui::MessageRecorder messages_{ui::MessageResult::Yes};
  QWidget host_;
  com::Ref<IShowCellDll> object_ = com::CreateInstance<IShowCellDll>("Gridbook.ShowCellDll");
};

}  // namespace koval::gridbook
