// The code-table editor offscreen against the real servers: the delivered unit table and a table
// of the test's own with typed and help-code columns.
#include <QFileDialog>
#include <QGroupBox>
#include <filesystem>

#include "client/master/CBankDlg.h"
#include "client/shell/CMyedit.h"
#include "client/shell/CTamselGrid.h"
#include "client/shell/CTradedeskApp.h"
#include "client/shell/CommandIds.h"
#include "platform/com/CreateObject.h"
#include "platform/text/Gbk.h"
#include "server/base/ICreateTable.h"
#include "tests/client/master/MasterFixture.h"
#include "tests/support/TempFolder.h"
#include "tests/support/client/ModalDriver.h"

namespace koval::client::master {
namespace {

constexpr int32_t kUnits = 1;  // 计量单位: one text field, 单位名称

class CBankDlgTest : public MasterTest {
 protected:
  void SetUp() override {
    theApp.CurrentModuleKind = 1;
    Exec("insert into ta_1 (l_id, l_1) values (10000, '个'), (20000, '米'), (30000, '箱')");
    Exec("insert into ta_ID (l_id, l_tablenameid, l_type) values (10000, 1, 1), (20000, 1, 1),"
         " (30000, 1, 1)");
  }

  std::unique_ptr<CBankDlg> OpenUnits() { return Open<CBankDlg>(1, kUnits); }

  // The grid's data rows, cells 1 to the last joined by "|".
  static Lines Rows(const CBankDlg& window) {
    Lines rows;
    for (int r = 1; r < window.m_grid->Rows(); ++r) {
      std::string row;
      for (int c = 1; c < window.m_grid->Cols(); ++c)
        row += (c > 1 ? "|" : "") + window.m_grid->TextMatrix(r, c).toStdString();
      rows.push_back(row);
    }
    return rows;
  }

  // Types `text` into the cell as the operator does: the cell becomes current, the overlay edit
  // opens over it, the text goes in and the edit loses the focus.
  static void Type(CBankDlg& window, int row, int col, const std::string& text) {
    Click(*window.m_grid, row, col);
    ASSERT_FALSE(window.m_edit->isHidden()) << "no editor at " << row << "," << col;
    window.m_edit->setText(QString::fromStdString(text));
    window.OnEditKillFocus();
  }

  std::string Unit(int32_t id) {
    const Lines units = Query("select coalesce(l_1, 'null') from ta_1 where l_id = $1", {id});
    return units.empty() ? "gone" : units.front();
  }
};

TEST_F(CBankDlgTest, OpensWithTheHeadTheRowsAndTheModulesFineRights) {
  LogInWithAllRights({kUnits});
  auto window = OpenUnits();
  EXPECT_EQ(window->m_strTitle, "计量单位");
  EXPECT_EQ(window->m_grid->Cols(), 3);
  EXPECT_EQ(window->m_grid->TextMatrix(0, 1), "序号");
  EXPECT_EQ(window->m_grid->TextMatrix(0, 2), "单位名称");
  EXPECT_EQ(Rows(*window), (Lines{"1|个", "2|米", "3|箱"}));
  EXPECT_EQ(window->m_grid->RowData(2), 20000);
  EXPECT_EQ(window->m_grid->TextMatrix(1, 0), "★");
  EXPECT_EQ(window->m_nRightAdd, FineRightId(kUnits, "新增"));
  EXPECT_EQ(window->m_nRightModify, FineRightId(kUnits, "修改"));
  EXPECT_EQ(window->m_nRightPrint, FineRightId(kUnits, "打印"));
  EXPECT_EQ(window->m_nRightExport, FineRightId(kUnits, "导出"));
  EXPECT_NE(window->m_nRightAdd, 0);
  EXPECT_EQ(window->ContextPopup(), 2);
}

TEST_F(CBankDlgTest, ARowAddedHereIsEditedWithoutAQuestion) {
  LogInWithAllRights({kUnits});
  auto window = OpenUnits();
  ASSERT_TRUE(window->HandleCommand(command::kAddRecord));
  ASSERT_EQ(window->m_grid->Rows(), 5);
  const int32_t id = static_cast<int32_t>(window->m_grid->RowData(4));
  EXPECT_EQ(Unit(id), "null");
  EXPECT_EQ(Query("select l_type from ta_ID where l_id = $1 and l_tablenameid = 1", {id}),
            (Lines{"1"}));
  EXPECT_EQ(window->m_nRow, 4);
  EXPECT_EQ(window->m_nCol, 2);
  Type(*window, 4, 2, "  吨 ");
  EXPECT_EQ(Unit(id), "吨");
  EXPECT_EQ(Rows(*window).back(), "4|吨");
  EXPECT_TRUE(Shown().empty());
  EXPECT_EQ(Logged(), (Lines{"执行增加计量单位操作"}));
}

TEST_F(CBankDlgTest, AChangeOfAnOlderRowIsSavedOnlyAfterYes) {
  LogInWithAllRights({kUnits});
  auto window = OpenUnits();
  messages_.SetAnswer(ui::MessageResult::No);
  Type(*window, 1, 2, "只");
  EXPECT_EQ(Shown(), (Lines{"[第1行]的[单位名称]列已经由[个]改为[只] 您真的确认修改吗?"}));
  EXPECT_EQ(Unit(10000), "个");
  EXPECT_EQ(Rows(*window)[0], "1|个");
  messages_.SetAnswer(ui::MessageResult::Yes);
  Type(*window, 1, 2, "只");
  EXPECT_EQ(Unit(10000), "只");
  // The same text again, or with blanks around it, asks and saves nothing.
  Shown();
  Type(*window, 1, 2, " 只 ");
  EXPECT_TRUE(Shown().empty());
  // The first column refuses a text another row holds; the others would not.
  Type(*window, 2, 2, "箱");
  EXPECT_EQ(Shown(), (Lines{"[第2行]的[单位名称]列已经由[米]改为[箱] 您真的确认修改吗?",
                            "重复,请重新输入!"}));
  EXPECT_EQ(Unit(20000), "米");
  EXPECT_TRUE(Logged().empty());
}

TEST_F(CBankDlgTest, TypedColumnsAreCheckedAndHelpCodesStayUnique) {
  LogInWithAllRights({kUnits});
  auto creator = com::CreateInstance<ICreateTable>("Billcore.CreateTable");
  ASSERT_TRUE(creator);
  const int32_t table = std::stoi(Query("select max(l_id) + 1 from ta_tablename").front());
  ASSERT_EQ(creator->CreateNewTable("客户",
                                    "名称\t字符型\t20\t居左\t\t;助记符\t字符型\t10\t居左\t\t;"
                                    "数量\t整数型\t10\t居右\t\t;日期\t日期型\t10\t居中\t\t;",
                                    1, 4, "", "基础资料"),
            Variant());
  creator = {};
  const Lines fields =
      Query("select l_id from ta_tablestruct where l_tablenameid = $1 order by l_number", {table});
  auto window = Open<CBankDlg>(1, table);
  EXPECT_EQ(window->m_arrColType, (std::vector<int32_t>{1, 1, 2, 4}));
  window->OnAdd();
  window->OnAdd();
  const int32_t first = static_cast<int32_t>(window->m_grid->RowData(1));
  const int32_t second = static_cast<int32_t>(window->m_grid->RowData(2));
  Type(*window, 1, 4, "1.5");
  Type(*window, 1, 5, "2001-13-01");
  Type(*window, 1, 4, "12");
  Type(*window, 1, 5, "2001-02-03");
  Type(*window, 1, 3, "KH");
  Type(*window, 2, 3, "KH");
  EXPECT_EQ(Shown(), (Lines{"请输入整数!", "您录入的日期格式错误，请参照下列格式录入'2001-01-01'",
                            "助记符或条形码不能相同,请从新输入!"}));
  const std::string row = "select l_" + fields[1] + ", l_" + fields[2] + ", l_" + fields[3] +
                          "::date, coalesce(l_" + fields[1] + ", 'null') from ta_" +
                          std::to_string(table) + " where l_id = $1";
  EXPECT_EQ(Query(row, {first}), (Lines{"KH|12|2001-02-03|KH"}));
  EXPECT_EQ(Query("select coalesce(l_" + fields[1] + ", 'null') from ta_" + std::to_string(table) +
                      " where l_id = $1",
                  {second}),
            (Lines{"null"}));
  EXPECT_EQ(Query("select l_name from ta_ID where l_id = $1 and l_tablenameid = $2",
                  {first, table}),
            (Lines{"KH"}));
  EXPECT_EQ(window->m_grid->TextMatrix(2, 3), "");
}

TEST_F(CBankDlgTest, DeletingRenumbersTheRowsBelowAndRefusesARowInUse) {
  LogInWithAllRights({kUnits});
  // A product whose main unit is 箱 keeps 箱 from being deleted.
  Exec("insert into ta_9 (l_id, l_firstid, l_number, l_766) values (50005, 50000, 2, 30000)");
  auto window = OpenUnits();
  messages_.SetAnswer(ui::MessageResult::Yes);
  Click(*window->m_grid, 2, 2);
  window->OnDelete();
  EXPECT_EQ(Unit(20000), "gone");
  EXPECT_EQ(Query("select count(*) from ta_ID where l_id = 20000 and l_tablenameid = 1"),
            (Lines{"0"}));
  EXPECT_EQ(Rows(*window), (Lines{"1|个", "2|箱"}));
  EXPECT_EQ(window->m_nRow, 2);
  EXPECT_EQ(Shown(), (Lines{"您真的要删除该项吗?"}));
  window->OnDelete();
  EXPECT_EQ(Shown(), (Lines{"已经使用不能删除!"}));
  EXPECT_EQ(Unit(30000), "箱");
  messages_.SetAnswer(ui::MessageResult::No);
  Click(*window->m_grid, 1, 2);
  window->OnDelete();
  EXPECT_EQ(Unit(10000), "个");
  EXPECT_EQ(Logged(), (Lines{"执行删除计量单位操作"}));
}

TEST_F(CBankDlgTest, WithoutTheModifyRightOnlyTheOperatorsOwnRowsOpen) {
  LogIn({kUnits}, {{kUnits, "新增"}});
  auto window = OpenUnits();
  Click(*window->m_grid, 2, 2);
  EXPECT_TRUE(window->m_edit->isHidden());
  window->OnDelete();
  EXPECT_EQ(Shown(), (Lines{"您没有操作此功能的权限!"}));
  EXPECT_EQ(Unit(20000), "米");
  window->OnAdd();
  const int32_t own = static_cast<int32_t>(window->m_grid->RowData(4));
  EXPECT_EQ(window->m_arrOwnRowIds, (std::vector<int32_t>{own}));
  Type(*window, 4, 2, "袋");
  EXPECT_EQ(Unit(own), "袋");
  messages_.SetAnswer(ui::MessageResult::Yes);
  window->OnDelete();
  EXPECT_EQ(Unit(own), "gone");
  EXPECT_TRUE(window->m_arrOwnRowIds.empty());
  // Shown again for its module, the rows added before count as anybody's.
  window->OnAdd();
  window->Reused();
  EXPECT_TRUE(window->m_arrNewRowIds.empty());
  Click(*window->m_grid, 1, 2);
  Click(*window->m_grid, 4, 2);
  EXPECT_TRUE(window->m_edit->isHidden());
}

TEST_F(CBankDlgTest, EnterOnTheLastCellAddsARowOnlyWithTheAddRight) {
  LogIn({kUnits}, {{kUnits, "修改"}});
  auto window = OpenUnits();
  window->m_grid->SetCurrent(3, 2);
  window->OnOK();
  EXPECT_EQ(window->m_grid->Rows(), 4);
  EXPECT_TRUE(Shown().empty());
  // Right moves on to the next row's number, Left back to the last column of the row above.
  window->m_grid->SetCurrent(1, 2);
  window->OnKeyDown(Qt::Key_Right);
  EXPECT_EQ(window->m_nRow, 2);
  EXPECT_EQ(window->m_nCol, 1);
  window->OnKeyDown(Qt::Key_Left);
  EXPECT_EQ(window->m_nRow, 1);
  EXPECT_EQ(window->m_nCol, 2);
}

TEST_F(CBankDlgTest, PrintPreviewAndExport) {
  LogInWithAllRights({kUnits});
  auto window = OpenUnits();
  theApp.EditState = 2;
  window->OnPreview(1);
  EXPECT_EQ(Shown(), (Lines{"您正在对物料组成进行改动,只有保存后才能预览!"}));
  theApp.EditState = 0;
  // Pressroom is not installed on this workstation: the layout file is made, then the print
  // stops with the creation failure.
  window->HandleCommand(command::kPrint);
  EXPECT_EQ(Shown(), (Lines{"创建中间层组件失败"}));
  const std::filesystem::path layout = client_.folder() / "Pelmarix" / "SysParameter" /
                                       std::to_string(theApp.SessionHostInfo->ztId) / "1.sam";
  EXPECT_TRUE(std::filesystem::exists(layout));
  EXPECT_EQ(std::filesystem::file_size(layout), 0u);
  EXPECT_EQ(window->m_bPreview, 0);

  test::TempFolder folder;
  const std::string file = (folder / "units.xls").string();
  test::WhenModal<QFileDialog>([&](QFileDialog& dialog) {
    dialog.selectFile(QString::fromStdString(file));
    QMetaObject::invokeMethod(&dialog, "accept");
  });
  window->OnExport();
  EXPECT_EQ(test::FileBytes(file),
            text::Utf8ToGbk("计量单位\r\n序号\t单位名称\r\n1\t个\r\n2\t米\r\n3\t箱\r\n"));
  EXPECT_EQ(Shown(), (Lines{"导出成功!"}));
  EXPECT_EQ(Logged(), (Lines{"执行导出计量单位操作"}));

  Exec("delete from ta_1");
  window->OnRefresh();
  window->OnPrint(0);
  EXPECT_EQ(Shown(), (Lines{"没有打印数据!"}));
}

}  // namespace
}  // namespace koval::client::master
