// The code-table editor's model against the real servers on the delivered unit table and a table
// of the test's own with typed and help-code columns: rows added, edited, refused, deleted, and
// the grid printed and exported.
#include <filesystem>
#include <functional>
#include <regex>

#include "client/master/CodeTableModel.h"
#include "client/shell/CTradedeskApp.h"
#include "common/serverframe/MethodFrame.h"
#include "platform/com/CreateObject.h"
#include "platform/text/Gbk.h"
#include "server/billcore/ICreateTable.h"
#include "tests/client/master/MasterFixture.h"
#include "tests/support/Command.h"
#include "tests/support/TableHold.h"
#include "tests/support/TempFolder.h"
#include "tests/support/Workstation.h"
#include "tests/support/client/PrintEngine.h"

namespace koval::client::master {
namespace {

constexpr int32_t kUnits = 1;  // 计量单位: one text field, 单位名称

class CodeTableModelTest : public MasterTest {
 protected:
  void SetUp() override {
    theApp.CurrentModuleKind = 1;
    Exec("insert into ta_1 (l_id, l_1) values (10000, '个'), (20000, '米'), (30000, '箱')");
    Exec(
        "insert into ta_ID (l_id, l_tablenameid, l_type) values (10000, 1, 1), (20000, 1, 1),"
        " (30000, 1, 1)");
  }

  // The grid's data rows, cells 1 to the last joined by "|".
  static Lines Rows(const CodeTableModel& model) {
    Lines rows;
    for (int r = 1; r < model.Grid().Rows(); ++r) {
      std::string row;
      for (int c = 1; c < model.Grid().Cols(); ++c)
        row += (c > 1 ? "|" : "") + model.Grid().Text(r, c);
      rows.push_back(row);
    }
    return rows;
  }

  // The operator moves to the cell, types and leaves the editor.
  static void Type(CodeTableModel& model, int row, int col, const std::string& text) {
    model.SetCurrentCell(row, col);
    ASSERT_TRUE(model.Editor().Open()) << "no editor at " << row << "," << col;
    model.Commit(text);
  }

  // A table of the test's own: a name, a help code, an integer and a date column.
  int32_t MakeCustomers() {
    auto creator = com::CreateInstance<ICreateTable>("Billcore.CreateTable");
    if (!creator) return 0;
    const int32_t table = std::stoi(Query("select max(l_id) + 1 from ta_tablename").front());
    const Variant made =
        creator->CreateNewTable("客户",
                                "名称\t字符型\t20\t居左\t\t;助记符\t字符型\t10\t居左\t\t;"
                                "数量\t整数型\t10\t居右\t\t;日期\t日期型\t10\t居中\t\t;",
                                1, 4, "", "基础资料");
    return made == Variant() ? table : 0;
  }

  std::string Unit(int32_t id) {
    const Lines units = Query("select coalesce(l_1, 'null') from ta_1 where l_id = $1", {id});
    return units.empty() ? "gone" : units.front();
  }
};

TEST_F(CodeTableModelTest, OpensWithTheHeadTheRowsAndTheModulesFineRights) {
  LogInWithAllRights({kUnits});
  CodeTableModel model{app_};
  model.Open(kUnits);
  EXPECT_EQ(model.Title(), "计量单位");
  EXPECT_EQ(model.Grid().Cols(), 3);
  EXPECT_EQ(model.Grid().Text(0, 1), "序号");
  EXPECT_EQ(model.Grid().Text(0, 2), "单位名称");
  EXPECT_EQ(Rows(model), (Lines{"1|个", "2|米", "3|箱"}));
  EXPECT_EQ(model.RowId(2), 20000);
  EXPECT_EQ(model.Grid().Text(1, 0), "★");
  EXPECT_EQ(model.Rights().add, FineRightId(kUnits, "新增"));
  EXPECT_EQ(model.Rights().modify, FineRightId(kUnits, "修改"));
  EXPECT_EQ(model.Rights().print, FineRightId(kUnits, "打印"));
  EXPECT_EQ(model.Rights().exportData, FineRightId(kUnits, "导出"));
  EXPECT_NE(model.Rights().add, 0);
}

// A row added is only offered; its name stores it, with no question.
TEST_F(CodeTableModelTest, ARowAddedHereIsStoredOnceNamedWithoutAQuestion) {
  LogInWithAllRights({kUnits});
  CodeTableModel model{app_};
  model.Open(kUnits);
  model.Add();
  ASSERT_EQ(model.Grid().Rows(), 5);
  EXPECT_EQ(model.RowId(4), 0);
  EXPECT_EQ(model.Row(), 4);
  EXPECT_EQ(model.Col(), 2);
  EXPECT_TRUE(model.Editor().Open());
  // Added again, it is the same row; left empty, it stores nothing.
  model.Add();
  EXPECT_EQ(model.Grid().Rows(), 5);
  EXPECT_EQ(model.Commit(""), 0);
  EXPECT_EQ(Query("select count(*) from ta_1"), (Lines{"3"}));
  EXPECT_TRUE(Logged().empty());
  model.SetCurrentCell(4, 2);
  EXPECT_EQ(model.Commit("  吨 "), 1);
  const int32_t id = model.RowId(4);
  EXPECT_EQ(Unit(id), "吨");
  EXPECT_EQ(Query("select l_type from ta_ID where l_id = $1 and l_tablenameid = 1", {id}),
            (Lines{"1"}));
  EXPECT_EQ(Rows(model).back(), "4|吨");
  EXPECT_TRUE(Shown().empty());
  EXPECT_EQ(Logged(), (Lines{"执行增加计量单位操作"}));
}

TEST_F(CodeTableModelTest, AChangeOfAnOlderRowIsSavedOnlyAfterYes) {
  LogInWithAllRights({kUnits});
  CodeTableModel model{app_};
  model.Open(kUnits);
  messages_.SetAnswer(ui::MessageResult::No);
  Type(model, 1, 2, "只");
  EXPECT_EQ(Shown(), (Lines{"[第1行]的[单位名称]列已经由[个]改为[只] 您真的确认修改吗?"}));
  EXPECT_EQ(Unit(10000), "个");
  EXPECT_EQ(Rows(model)[0], "1|个");
  messages_.SetAnswer(ui::MessageResult::Yes);
  Type(model, 1, 2, "只");
  EXPECT_EQ(Unit(10000), "只");
  // The same text again, or with blanks around it, asks and saves nothing.
  Shown();
  Type(model, 1, 2, " 只 ");
  EXPECT_TRUE(Shown().empty());
  // The first column refuses a text another row holds; the others would not.
  Type(model, 2, 2, "箱");
  EXPECT_EQ(Shown(), (Lines{"重复,请重新输入!"}));
  EXPECT_EQ(Unit(20000), "米");
  EXPECT_TRUE(Logged().empty());
}

// A value of an older row that the check refuses (a repeated name, a figure or a date the column
// cannot hold) is refused in words before any question; the editor keeps the typing. A value that
// will be taken is still asked about.
TEST_F(CodeTableModelTest, ARefusedValueOfAnOlderRowIsToldWithoutAQuestion) {
  LogInWithAllRights({kUnits});
  const int32_t table = MakeCustomers();
  ASSERT_NE(table, 0);
  {
    CodeTableModel making{app_};
    making.Open(table);
    for (int row : {1, 2}) {
      making.Add();
      Type(making, row, 2, row == 1 ? "甲" : "乙");
      Type(making, row, 4, "7");
      Type(making, row, 5, "2001-02-03");
    }
  }
  ASSERT_TRUE(Shown().empty());
  // Every field of the stored rows, joined by "|".
  const std::string stored = "select concat_ws('|', " +
                             Query("select string_agg('l_' || l_id, ', ' order by l_number) "
                                   "from ta_tablestruct where l_tablenameid = $1",
                                   {table})
                                 .front() +
                             ") from ta_" + std::to_string(table) + " order by l_id";
  const Lines before = Query(stored);
  ASSERT_EQ(before.size(), 2u);
  struct Case {
    int col;
    std::string typed;
    std::string refusal;
  };
  const Case cases[] = {
      {2, "乙", "重复,请重新输入!"},
      {4, "1.5", "请输入整数!"},
      {4, "七", "数据格式错误!"},
      {5, "2001-13-01", "您录入的日期格式错误，请参照下列格式录入'2001-01-01'"},
  };
  messages_.SetAnswer(ui::MessageResult::Yes);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    CodeTableModel model{app_};
    model.Open(table);
    Type(model, 1, c.col, c.typed);
    EXPECT_EQ(Shown(), (Lines{c.refusal}));
    EXPECT_TRUE(model.Editor().Open());
    EXPECT_EQ(model.Editor().text, c.typed);
    EXPECT_EQ(Query(stored), before);
  }
  // A value the check takes is asked about, and taken on Yes.
  CodeTableModel model{app_};
  model.Open(table);
  Type(model, 1, 4, "8");
  EXPECT_EQ(Shown(), (Lines{"[第1行]的[数量]列已经由[7]改为[8] 您真的确认修改吗?"}));
  EXPECT_NE(Query(stored), before);
}

// A stored row's name emptied is refused before any question: the row keeps its name, and the
// editor keeps the empty text to be typed over.
TEST_F(CodeTableModelTest, AStoredRowsNameEmptiedIsRefusedAndKept) {
  LogInWithAllRights({kUnits});
  CodeTableModel model{app_};
  model.Open(kUnits);
  messages_.SetAnswer(ui::MessageResult::Yes);
  Type(model, 1, 2, "  ");
  EXPECT_EQ(Shown(), (Lines{"单位名称不能为空!"}));
  EXPECT_EQ(Unit(10000), "个");
  EXPECT_EQ(Rows(model)[0], "1|个");
  EXPECT_TRUE(model.Editor().Open());
}

TEST_F(CodeTableModelTest, TypedColumnsAreCheckedAndHelpCodesStayUnique) {
  LogInWithAllRights({kUnits});
  const int32_t table = MakeCustomers();
  ASSERT_NE(table, 0);
  const Lines fields =
      Query("select l_id from ta_tablestruct where l_tablenameid = $1 order by l_number", {table});
  CodeTableModel model{app_};
  model.Open(table);
  std::vector<int32_t> types;
  for (const FieldDef& field : model.Fields().fields) types.push_back(field.typeCode);
  EXPECT_EQ(types, (std::vector<int32_t>{1, 1, 2, 4}));
  model.Add();
  Type(model, 1, 4, "1.5");
  Type(model, 1, 5, "2001-13-01");
  Type(model, 1, 4, "12");
  Type(model, 1, 5, "2001-02-03");
  Type(model, 1, 3, "KH");
  // What is typed before the name is held: no row is stored without its name.
  EXPECT_EQ(model.RowId(1), 0);
  EXPECT_EQ(Query("select count(*) from ta_" + std::to_string(table)), (Lines{"0"}));
  // A quote is a character like any other: it is saved as typed.
  Type(model, 1, 2, "O'Neil");
  const int32_t first = model.RowId(1);
  ASSERT_NE(first, 0);
  model.Add();
  Type(model, 2, 3, "KH");
  Type(model, 2, 2, "张三");
  EXPECT_EQ(Shown(), (Lines{"请输入整数!", "您录入的日期格式错误，请参照下列格式录入'2001-01-01'",
                            "助记符或条形码不能相同,请从新输入!"}));
  const std::string row = "select l_" + fields[0] + ", l_" + fields[1] + ", l_" + fields[2] +
                          ", l_" + fields[3] + "::date from ta_" + std::to_string(table) +
                          " where l_id = $1";
  EXPECT_EQ(Query(row, {first}), (Lines{"O'Neil|KH|12|2001-02-03"}));
  // The second row is stored with its name; its help code, the first row's, is refused and its
  // cell shows nothing stored.
  EXPECT_NE(model.RowId(2), 0);
  EXPECT_EQ(Query("select count(*) from ta_" + std::to_string(table)), (Lines{"2"}));
  EXPECT_EQ(
      Query("select l_name from ta_ID where l_id = $1 and l_tablenameid = $2", {first, table}),
      (Lines{"KH"}));
  EXPECT_EQ(model.Grid().Text(2, 3), "");
}

// A row offered and given a figure but no name, left by each way out of it: the operator is
// asked; No keeps him on its name with the figure, Yes lets the row go and the way out goes on.
// Nothing is stored either way; a row offered and left empty goes without a question.
TEST_F(CodeTableModelTest, LeavingAnUnnamedRowWithAFigureAsksAndStoresNothing) {
  LogInWithAllRights({kUnits});
  auto creator = com::CreateInstance<ICreateTable>("Billcore.CreateTable");
  ASSERT_TRUE(creator);
  const int32_t table = std::stoi(Query("select max(l_id) + 1 from ta_tablename").front());
  ASSERT_EQ(
      creator->CreateNewTable("仓位", "名称\t字符型\t20\t居左\t\t;数量\t整数型\t10\t居右\t\t;", 1,
                              2, "", "基础资料"),
      Variant());
  creator = {};
  CodeTableModel model{app_};
  model.Open(table);
  model.Add();
  Type(model, 1, 2, "一号位");
  test::TempFolder folder;
  const std::string question =
      "新增的一行还没有输入[名称],不能保存。要放弃这一行已录入的内容吗?\n"
      "选\"否\"回到这一行输入[名称]。";
  const struct {
    const char* way;
    std::function<void(CodeTableModel&)> leave;
  } ways[] = {
      {"another row", [](CodeTableModel& m) { m.SetCurrentCell(1, 3); }},
      {"a key up", [](CodeTableModel& m) { m.Key(GridKey::Up); }},
      {"刷新", [](CodeTableModel& m) { m.Refresh(); }},
      {"导出", [&](CodeTableModel& m) { m.ExportTo((folder / "rows.xls").string()); }},
  };
  const std::string stored = "select count(*) from ta_" + std::to_string(table);
  for (const auto& way : ways) {
    SCOPED_TRACE(way.way);
    model.Add();
    Type(model, 2, 3, "12");
    Shown();
    messages_.SetAnswer(ui::MessageResult::No);
    way.leave(model);
    EXPECT_EQ(Shown(), Lines{question});
    ASSERT_EQ(model.Grid().Rows(), 3);
    EXPECT_EQ(model.RowId(2), 0);
    EXPECT_EQ(model.Row(), 2);
    EXPECT_EQ(model.Col(), 2);
    EXPECT_TRUE(model.Editor().Open());
    EXPECT_EQ(model.Grid().Text(2, 3), "12");
    messages_.SetAnswer(ui::MessageResult::Yes);
    way.leave(model);
    EXPECT_EQ(Shown().front(), question);
    EXPECT_EQ(model.Grid().Rows(), 2);
    EXPECT_EQ(Query(stored), Lines{"1"});
  }
  // Offered and left empty: it goes, asking nothing.
  model.Add();
  model.SetCurrentCell(1, 2);
  EXPECT_TRUE(Shown().empty());
  EXPECT_EQ(model.Grid().Rows(), 2);
}

TEST_F(CodeTableModelTest, DeletingRenumbersTheRowsBelowAndRefusesARowInUse) {
  LogInWithAllRights({kUnits});
  // A product whose main unit is 箱 keeps 箱 from being deleted.
  Exec("insert into ta_9 (l_id, l_firstid, l_number, l_766) values (50005, 50000, 2, 30000)");
  CodeTableModel model{app_};
  model.Open(kUnits);
  messages_.SetAnswer(ui::MessageResult::Yes);
  model.SetCurrentCell(2, 2);
  model.Delete();
  EXPECT_EQ(Unit(20000), "gone");
  EXPECT_EQ(Query("select count(*) from ta_ID where l_id = 20000 and l_tablenameid = 1"),
            (Lines{"0"}));
  EXPECT_EQ(Rows(model), (Lines{"1|个", "2|箱"}));
  EXPECT_EQ(model.Row(), 2);
  EXPECT_EQ(Shown(), (Lines{"您真的要删除该项吗?"}));
  model.Delete();
  EXPECT_EQ(Shown(), (Lines{"已经使用不能删除!"}));
  EXPECT_EQ(Unit(30000), "箱");
  messages_.SetAnswer(ui::MessageResult::No);
  model.SetCurrentCell(1, 2);
  model.Delete();
  EXPECT_EQ(Unit(10000), "个");
  EXPECT_EQ(Logged(), (Lines{"执行删除计量单位操作"}));
}

TEST_F(CodeTableModelTest, WithoutTheModifyRightOnlyTheOperatorsOwnRowsOpen) {
  LogIn({kUnits}, {{kUnits, "新增"}});
  CodeTableModel model{app_};
  model.Open(kUnits);
  model.SetCurrentCell(2, 2);
  EXPECT_FALSE(model.Editor().Open());
  model.Delete();
  EXPECT_EQ(Shown(), (Lines{"您没有操作此功能的权限!"}));
  EXPECT_EQ(Unit(20000), "米");
  model.Add();
  Type(model, 4, 2, "袋");
  const int32_t own = model.RowId(4);
  EXPECT_EQ(model.OwnRowIds(), (std::vector<int32_t>{own}));
  EXPECT_EQ(Unit(own), "袋");
  messages_.SetAnswer(ui::MessageResult::Yes);
  model.SetCurrentCell(4, 2);
  model.Delete();
  EXPECT_EQ(Unit(own), "gone");
  EXPECT_TRUE(model.OwnRowIds().empty());
  // Shown again for its module, the rows added before count as anybody's.
  model.Add();
  Type(model, 4, 2, "包");
  model.ForgetAddedRows();
  EXPECT_TRUE(model.NewRowIds().empty());
  model.SetCurrentCell(4, 2);
  EXPECT_FALSE(model.Editor().Open());
}

TEST_F(CodeTableModelTest, EnterOnTheLastCellAddsARowOnlyWithTheAddRight) {
  LogIn({kUnits}, {{kUnits, "修改"}});
  CodeTableModel model{app_};
  model.Open(kUnits);
  model.SetCurrentCell(3, 2);
  model.Key(GridKey::Enter);
  EXPECT_EQ(model.Grid().Rows(), 4);
  EXPECT_TRUE(Shown().empty());
  // Right moves on to the next row's number, Left back to the last column of the row above.
  model.SetCurrentCell(1, 2);
  model.Key(GridKey::Right);
  EXPECT_EQ(model.Row(), 2);
  EXPECT_EQ(model.Col(), 1);
  model.Key(GridKey::Left);
  EXPECT_EQ(model.Row(), 1);
  EXPECT_EQ(model.Col(), 2);
  EXPECT_TRUE(model.Editor().Open());
}

// With Pressroom installed the print is offered, and the table reaches the paper.
TEST_F(CodeTableModelTest, WithPressroomTheTableIsPrinted) {
  test::PdfPrintEngine engine(client_.folder() / "units.pdf");
  LogInWithAllRights({kUnits});
  CodeTableModel model{app_};
  model.Open(kUnits);
  EXPECT_TRUE(model.PrintEnabled());
  test::WhenRangeDialog();
  model.Print(0);
  EXPECT_EQ(Shown(), Lines{});
  const std::string page = engine.Text();
  for (const char* text : {"计量单位", "单位名称", "个", "米", "箱"})
    EXPECT_NE(page.find(text), std::string::npos) << text << " not in\n" << page;
  EXPECT_EQ(Logged(), (Lines{"执行打印计量单位操作"}));
}

TEST_F(CodeTableModelTest, PrintWaitsForPressroomAndExportWritesTheGrid) {
  LogInWithAllRights({kUnits});
  CodeTableModel model{app_};
  model.Open(kUnits);
  theApp.EditState = 2;
  model.Preview();
  EXPECT_EQ(Shown(), (Lines{"您正在对物料组成进行改动,只有保存后才能预览!"}));
  theApp.EditState = 0;
  // Pressroom is not installed on this workstation: print is disabled and makes nothing.
  EXPECT_FALSE(model.PrintEnabled());
  model.Print(0);
  EXPECT_EQ(Shown(), (Lines{"创建中间层组件失败"}));
  EXPECT_FALSE(std::filesystem::exists(client_.folder() / "Pelmarix" / "SysParameter" /
                                       std::to_string(theApp.SessionHostInfo->ztId) / "1.sam"));

  test::TempFolder folder;
  const std::string file = (folder / "units.xls").string();
  EXPECT_TRUE(model.MayExport());
  EXPECT_TRUE(model.ExportTo(file));
  EXPECT_EQ(test::FileBytes(file),
            text::Utf8ToGbk("计量单位\r\n序号\t单位名称\r\n1\t个\r\n2\t米\r\n3\t箱\r\n"));
  EXPECT_EQ(Shown(), (Lines{"导出成功!"}));
  EXPECT_EQ(Logged(), (Lines{"执行导出计量单位操作"}));
  // A file that cannot be written is said so, and nothing is logged.
  EXPECT_FALSE(model.ExportTo((folder / "none" / "units.xls").string()));
  EXPECT_EQ(Shown(), (Lines{"创建文件失败或文件正被使用!"}));
  EXPECT_EQ(Logged().size(), 1u);
}

TEST_F(CodeTableModelTest, AnOperatorWithoutTheExportRightIsRefused) {
  LogIn({kUnits}, {{kUnits, "修改"}});
  CodeTableModel model{app_};
  model.Open(kUnits);
  EXPECT_FALSE(model.MayExport());
  EXPECT_EQ(Shown(), (Lines{"您没有操作此功能的权限!"}));
}

// Two code-table windows in two sessions of their own: the keeper's, with every right, and a
// viewer's with none and a composition being edited elsewhere in it. Each checks its rights and
// its edit state in its own session, and logs in its own alone.
TEST_F(CodeTableModelTest, EachWindowWorksInItsOwnSession) {
  LogInWithAllRights({kUnits});
  LocalSession keeper = LocalSession::FromApp();
  LocalSession viewer = LocalSession::FromApp();
  viewer.rightIds.clear();
  viewer.editState = 2;
  CodeTableModel keeperWindow(keeper);
  CodeTableModel viewerWindow(viewer);
  keeperWindow.Open(kUnits);
  viewerWindow.Open(kUnits);

  viewerWindow.SetCurrentCell(2, 2);
  EXPECT_FALSE(viewerWindow.Editor().Open());
  keeperWindow.SetCurrentCell(2, 2);
  EXPECT_TRUE(keeperWindow.Editor().Open());

  viewerWindow.Add();
  EXPECT_EQ(Shown(), (Lines{"您没有操作此功能的权限!"}));
  EXPECT_EQ(viewerWindow.Grid().Rows(), 4);
  keeperWindow.Add();
  ASSERT_EQ(keeperWindow.Grid().Rows(), 5);
  EXPECT_EQ(keeperWindow.Commit("吨"), 1);
  EXPECT_EQ(Unit(keeperWindow.RowId(4)), "吨");
  EXPECT_EQ(keeper.log, (Lines{"执行增加计量单位操作"}));
  EXPECT_EQ(viewer.log, Lines{});
  EXPECT_EQ(Logged(), Lines{});

  viewerWindow.Preview();
  EXPECT_EQ(Shown(), (Lines{"您正在对物料组成进行改动,只有保存后才能预览!"}));
  // The keeper's session edits nothing: the preview gets as far as the missing Pressroom.
  keeperWindow.Preview();
  EXPECT_EQ(Shown(), (Lines{"创建中间层组件失败"}));
  EXPECT_EQ(theApp.EditState, 0);
}

// A list that cannot be read again (the table held elsewhere as it is refreshed) leaves the rows
// it shows and the versions they were read at: a row another workstation (a program of its own)
// changed meanwhile is told as changed when the operator changes it, and not stored over.
TEST_F(CodeTableModelTest, AListThatCannotBeReadAgainKeepsTheVersionsOfTheRowsItShows) {
  LogInWithAllRights({kUnits});
  CodeTableModel model{app_};
  model.Open(kUnits);
  const test::LoginElsewhere other(SameOperatorElsewhere());
  int status = -1;
  const std::string output = test::CallAsWorkstation(
      KOVAL_MTCALL, other.computerName(), "Billcore.AlterData Alter 1 aa 1 20000 米乙 1", status);
  ASSERT_EQ(status, 0) << output;
  {
    const test::TableHold hold(client_.accountSet().name(), {"ta_1"});
    model.Refresh();
  }
  EXPECT_EQ(Shown(), Lines{server::kInUseElsewhere});
  EXPECT_EQ(Rows(model), (Lines{"1|个", "2|米", "3|箱"}));

  messages_.SetAnswer(ui::MessageResult::Yes);
  Type(model, 2, 2, "米丙");
  const Lines told = Shown();
  ASSERT_EQ(told.size(), 1u) << ::testing::PrintToString(told);
  EXPECT_TRUE(std::regex_match(told[0], std::regex("此行数据已被" + other.computerName() +
                                                   "/王五于.+修改,请重新打开后再改!")))
      << told[0];
  EXPECT_EQ(Unit(20000), "米乙");
  EXPECT_EQ(Rows(model), (Lines{"1|个", "2|米乙", "3|箱"}));
}

}  // namespace
}  // namespace koval::client::master
