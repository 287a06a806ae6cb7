// The tree-query and ledger designers' models on the delivered account set, driven as an
// implementer drives the windows: a tree query over the product tree summing the sales delivery
// bills' quantities is designed, confirmed, run in Tradedesk's tree query model and modified; a
// ledger of the same quantities is designed, saved, loaded and run; formulas, cell texts and
// server refusals are turned away with nothing stored.
#include <gtest/gtest.h>

#include <QDate>
#include <algorithm>
#include <cstdlib>
#include <memory>

#include "client/query/AccountDetailModel.h"
#include "client/query/QueryTreeModel.h"
#include "designer/shell/DesignState.h"
#include "designer/treedesign/QueryDesignerModel.h"
#include "server/admin/quotawatch/IAddDataBaseField.h"
#include "server/billcore/IAccountDetail.h"
#include "server/trees/ITreeQuery.h"
#include "tests/client/query/QueryFixture.h"
#include "tests/designer/shell/DesignerFixture.h"

namespace koval::designer {
namespace {

using client::query::AccountDetailModel;
using client::query::CategoryTree;
using client::query::Lines;
using client::query::QueryTreeModel;

constexpr int32_t kProductTree = 8;
constexpr int32_t kSalesRows = 55, kSalesProduct = 230, kSalesQuantity = 236, kSalesPartner = 145;

class QueryDesignerModelTest : public client::query::QueryFixture {
 protected:
  QueryDesignerModelTest() {
    ResetDesignState();
    // February's sales: 果汁 3 (橙汁 2 to 甲公司, 苹果汁 1 to 乙公司), 绿茶 4; March's are outside.
    Sale("2024-02-05", "张三", 7, {{111, 2, 2.5}, {112, 1, 4}});
    Sale("2024-02-06", "李四", 8, {{121, 4, 10}});
    Sale("2024-03-01", "张三", 7, {{111, 5, 2.5}});
    messages_.Clear();
  }
  ~QueryDesignerModelTest() override {
    ResetDesignState();
    client::theApp.CurrentModuleKind = 0;
  }

  Lines TakeTexts() {
    Lines texts;
    for (const ui::Message& m : messages_.Messages()) texts.push_back(m.text);
    messages_.Clear();
    return texts;
  }
  int Definitions() { return std::stoi(Query("select count(*) from ta_tablename").at(0)); }
  Lines IdsNamed(const std::string& name) {
    return Query("select l_id || ':' || l_type from ta_tablename where l_name = $1 order by l_id",
                 {name});
  }
  int32_t IdOf(const std::string& name) {
    const Lines ids = Query("select l_id from ta_tablename where l_name = $1", {name});
    return ids.size() == 1 ? std::stoi(ids[0]) : 0;
  }

  // A click on the cell and, in the list it opens, the entry standing for the id chosen.
  static void Choose(QueryDesignerModel& m, int grid, int row, int col, int32_t id) {
    m.OnCellClick(grid, row, col);
    const DesignEditor& editor = m.Editor();
    ASSERT_EQ(editor.kind, DesignEditor::Kind::List) << "no list at " << row << "," << col;
    int entry = -1;
    for (size_t i = 0; i < editor.items.size(); ++i)
      if (editor.items[i].data == id) entry = static_cast<int>(i);
    ASSERT_GE(entry, 0) << id << " is not offered at column " << col;
    m.CommitEditor({}, entry);
  }
  static void AddColumn(QueryDesignerModel& m, const std::string& name, const std::string& type,
                        const std::string& width, const std::string& position) {
    m.OnAddColumn();
    const int row = m.HeadGrid.Rows() - 1;
    Fill(m, 1, row, 2, name);
    Fill(m, 1, row, 3, type);
    Fill(m, 1, row, 4, width);
    Fill(m, 1, row, 5, position);
  }
  static void ChooseTree(QueryDesignerModel& m, int32_t tree) {
    for (size_t i = 0; i < m.Trees().size(); ++i)
      if (m.Trees()[i].data == tree) return m.ChooseTree(static_cast<int>(i));
    FAIL() << "tree " << tree << " is not offered";
  }

  // 果汁销量: the category's name, and the quantity sold in the period.
  void DesignSalesQuery(QueryDesignerModel& m, const std::string& name) {
    m.OnNew();
    m.SetName(name);
    ChooseTree(m, kProductTree);
    AddColumn(m, "名称", "字符型", "160", "居左");
    Choose(m, 1, 1, 6, kProductTree);
    Fill(m, 1, 1, 7, "类别名称");
    AddColumn(m, "销量", "浮点型", "90", "居右");
    m.OnCellClick(1, 2, 8);  // 是否合计
    m.OnAddItem();
    Fill(m, 2, 1, 2, "2");
    Fill(m, 2, 1, 3, "加项");
    Choose(m, 2, 1, 4, kSalesRows);
    Choose(m, 2, 1, 5, kSalesQuantity);
    Choose(m, 2, 1, 6, kSalesProduct);
  }

  // Ledger `id`'s lines of February, every partner, one line per month, cells joined by "|".
  static Lines FebruaryLedgerLines(int32_t id) {
    auto ledger = com::CreateInstance<IAccountDetail>("Billcore.AccountDetail");
    const std::optional<PackedGrid> grid =
        ledger ? PackedGrid::FromVariant(ledger->FillData(id, 7, "2024-02-01", "2024-02-29", 0, 0))
               : std::nullopt;
    if (!grid || ledger.Failed()) return {"no lines"};
    Lines rows;
    for (int r = 0; r < grid->Rows(); ++r) {
      std::string row;
      for (int c = 0; c < grid->Columns(); ++c) row += (c ? "|" : "") + grid->CellString(r, c);
      rows.push_back(row);
    }
    return rows;
  }

  // The summary of February in Tradedesk's tree query window, every category marked: name and
  // quantity per row (every column from the name on, with `allColumns`).
  Lines RunInTradedesk(int32_t id, int kind = 8, bool allColumns = false) {
    client::theApp.CurrentModuleKind = kind;
    QueryTreeModel run{app_};
    run.m_nTableID = id;
    run.m_strTitle = "果汁销量";
    run.OnInitDialog(QDate(2024, 2, 20));
    run.m_dtStart = QDate(2024, 2, 1);
    run.m_dtEnd = QDate(2024, 2, 29);
    EXPECT_TRUE(run.ClickMark(CategoryTree::kRoot));
    EXPECT_TRUE(run.OnQuery());
    Lines rows;
    const auto& grid = run.SummaryGrid();
    for (int r = grid.FixedRows(); r < grid.Rows(); ++r) {
      std::string row = Trimmed(grid.Text(r, 2));
      for (int c = 3; c < (allColumns ? grid.Cols() : 4); ++c)
        row += "|" + Trimmed(grid.Text(r, c));
      rows.push_back(row);
    }
    return rows;
  }
};

TEST_F(QueryDesignerModelTest, ATreeQueryIsDesignedConfirmedRunAndModified) {
  QueryDesignerModel m(QueryDesignKind::TreeQuery);
  DesignSalesQuery(m, "果汁销量");
  EXPECT_EQ(m.HeadGrid.Text(2, 8), "√");
  EXPECT_EQ(m.CalcGrid.RowTexts(1)[8], "55");
  EXPECT_EQ(MainTitle(), "当前状态---创建树查询");
  ASSERT_EQ(TakeTexts(), Lines{});

  m.OnConfirm();
  EXPECT_EQ(
      TakeTexts(),
      Lines{
          "创建树查询成功!\n它在“基础资料”中;在权限设置中给操作员授权,操作员重新登录后即可使用。"});
  const int32_t id = IdOf("果汁销量");
  ASSERT_GT(id, 0);
  EXPECT_EQ(IdsNamed("果汁销量"), Lines{std::to_string(id) + ":8"});
  EXPECT_EQ(EditInProgress, 0);
  EXPECT_EQ(MainTitle(), kIdleTitle);
  EXPECT_EQ(m.HeadGrid.Rows(), 1);  // a new form for the next query
  EXPECT_EQ(TreeRefreshes(), 1);

  const Lines run = RunInTradedesk(id);
  EXPECT_NE(std::find(run.begin(), run.end(), "果汁|3.00000000"), run.end())
      << ::testing::PrintToString(run);
  EXPECT_NE(std::find(run.begin(), run.end(), "合   计|7.00000000"), run.end())
      << ::testing::PrintToString(run);

  // Modified: loaded as stored, one column renamed, rebuilt in place under its id.
  DesignMode = 1;
  CurTableID = id;
  QueryDesignerModel again(QueryDesignKind::TreeQuery);
  EXPECT_EQ(again.Name(), "果汁销量");
  EXPECT_EQ(again.TreeName(), "产品资料");
  EXPECT_EQ(again.TreeTableID, kProductTree);
  ASSERT_EQ(again.HeadGrid.Rows(), 3);
  EXPECT_EQ(again.HeadGrid.Text(1, 7), "类别名称");
  EXPECT_EQ(again.CalcGrid.Text(1, 9), std::to_string(kSalesQuantity));
  again.OnNew();
  EXPECT_EQ(MainTitle(), "当前状态---修改树查询");
  Fill(again, 1, 2, 2, "销售数量");
  again.OnConfirm();
  EXPECT_EQ(TakeTexts(), Lines{"修改树查询成功!"});
  EXPECT_EQ(IdsNamed("果汁销量"), Lines{std::to_string(id) + ":8"});
  EXPECT_EQ(
      Query("select L_FliedName from ta_tablestruct where L_tablenameID = $1 order by l_number",
            {id}),
      (Lines{"名称", "销售数量"}));
  EXPECT_EQ(Query("select l_TreeID from ta_tablename where l_id = $1", {id}),
            Lines{std::to_string(kProductTree)});
  EXPECT_EQ(RunInTradedesk(id), run);
}

// The stock-cost query the set is delivered with, modified by the designer (a column's width):
// it keeps its id, and with it the console's place and picture and the commands that read it;
// its tree; the width, which the login's upgrade leaves alone; and it runs as before.
TEST_F(QueryDesignerModelTest, TheStockCostQueryModifiedKeepsItsIdAndTheLoginKeepsTheChange) {
  constexpr int32_t kCostQuery = 82;
  const auto run = [&] { return RunInTradedesk(kCostQuery, 8, true); };
  const Lines before = run();
  const Lines kept = Query(
      "select l_picture || '|' || l_number || '|' || l_TreeID from"
      " ta_tablename where l_id = $1",
      {kCostQuery});

  DesignMode = 1;
  CurTableID = kCostQuery;
  QueryDesignerModel m(QueryDesignKind::TreeQuery);
  ASSERT_EQ(m.Name(), "库存成本表");
  ASSERT_EQ(m.HeadGrid.Text(2, 2), "期初数量");
  m.OnNew();
  Fill(m, 1, 2, 4, "120");
  m.OnConfirm();
  EXPECT_EQ(TakeTexts(), Lines{"修改树查询成功!"});
  EXPECT_EQ(IdsNamed("库存成本表"), Lines{std::to_string(kCostQuery) + ":8"});
  EXPECT_EQ(Query("select l_picture || '|' || l_number || '|' || l_TreeID from ta_tablename"
                  " where l_id = $1",
                  {kCostQuery}),
            kept);
  const std::string width =
      "select l_width from ta_tablestruct where L_tablenameID = $1"
      " and L_FliedName = '期初数量'";
  EXPECT_EQ(Query(width, {kCostQuery}), Lines{"120"});

  // The next login's upgrade leaves a query the implementer changed as it is.
  auto upgrade = com::CreateInstance<IAddDataBaseField>("Quotawatch.AddDataBaseField");
  ASSERT_TRUE(upgrade);
  EXPECT_EQ(upgrade->AddField(0), Variant::Int(1));
  EXPECT_EQ(Query(width, {kCostQuery}), Lines{"120"});
  EXPECT_EQ(run(), before);
  EXPECT_FALSE(before.empty());
}

// The tree detail's double condition goes with the layout: a query opened for change shows the
// field it was confirmed with, or none when it had none or the field is no longer listed.
TEST_F(QueryDesignerModelTest, TheDoubleConditionComesBackWithTheLoadedQuery) {
  QueryDesignerModel m(QueryDesignKind::TreeQuery);
  DesignSalesQuery(m, "果汁销量");
  ASSERT_GE(m.DoubleConditions().size(), 2u);
  const size_t offered = m.DoubleConditions().size();
  const int chosen = static_cast<int>(offered) - 1;
  const int32_t field = m.DoubleConditions()[static_cast<size_t>(chosen)].data;
  m.ChooseDoubleCondition(chosen);
  m.OnConfirm();
  ASSERT_EQ(
      TakeTexts(),
      Lines{
          "创建树查询成功!\n它在“基础资料”中;在权限设置中给操作员授权,操作员重新登录后即可使用。"});
  const int32_t id = IdOf("果汁销量");
  ASSERT_GT(id, 0);
  const Lines run = RunInTradedesk(id);

  const auto load = [&](int32_t definition) {
    DesignMode = 1;
    CurTableID = definition;
    return std::make_unique<QueryDesignerModel>(QueryDesignKind::TreeQuery);
  };
  std::unique_ptr<QueryDesignerModel> again = load(id);
  EXPECT_EQ(again->DoubleConditionFieldID, field);
  EXPECT_EQ(again->DoubleConditionSelected(), chosen);
  // Confirmed unchanged, nothing is rebuilt; rebuilt under another module, the query keeps the
  // condition and runs as before.
  again->OnNew();
  again->OnConfirm();
  ASSERT_EQ(TakeTexts(), Lines{"树查询没有任何改动,不需要修改!"});
  const std::vector<std::string>& modules = again->Modules();
  const auto other = std::find_if(modules.begin(), modules.end(), [&](const std::string& module) {
    return module != again->ModuleText();
  });
  ASSERT_NE(other, modules.end());
  again->SetModuleText(*other);
  again->OnConfirm();
  ASSERT_EQ(TakeTexts(), Lines{"修改树查询成功!"});
  const int32_t newId = IdOf("果汁销量");
  ASSERT_EQ(newId, id);
  EXPECT_EQ(load(newId)->DoubleConditionFieldID, field);
  EXPECT_EQ(RunInTradedesk(newId), run);

  const auto expectNone = [&](const char* what) {
    std::unique_ptr<QueryDesignerModel> loaded = load(newId);
    EXPECT_EQ(loaded->DoubleConditionFieldID, 0) << what;
    EXPECT_EQ(loaded->DoubleConditionSelected(), -1) << what;
    EXPECT_EQ(loaded->DoubleConditions().size(), offered) << what;
  };
  // Confirmed again with none chosen.
  again = load(newId);
  again->OnNew();
  again->ChooseDoubleCondition(-1);
  again->OnConfirm();
  ASSERT_EQ(TakeTexts(), Lines{"修改树查询成功!"});
  ASSERT_EQ(IdOf("果汁销量"), id);
  expectNone("none chosen");
  // No designer stores a field the detail does not have: the writers keep a field a query uses.
  Exec("update ta_treequery set l_DoubleConditionID = 999999 where l_id = $1", {newId});
  expectNone("a field the detail does not have");
}

TEST_F(QueryDesignerModelTest, FormulasTheGeneratorCannotWriteAreRefused) {
  QueryDesignerModel m(QueryDesignKind::TreeQuery);
  DesignSalesQuery(m, "比率");
  AddColumn(m, "两倍", "浮点型", "90", "居右");
  m.OnCellClick(1, 3, 12);
  ASSERT_TRUE(m.WantsFormulaEditor());
  // Every head row is a field the formula may name.
  EXPECT_EQ(m.FormulaFieldList(), "1\t名称\t字符型\t\t;2\t销量\t浮点型\t\t;3\t两倍\t浮点型\t\t;");
  for (const char* refused :
       {"[3]=[2];drop table ta_8", "[3]=[2] 如果 [1]", "[3]=([2]", "[3]=[2]'", "[3]=\t[2]"}) {
    EXPECT_FALSE(m.SetFormula(refused)) << refused;
    EXPECT_EQ(TakeTexts(), Lines{"计算列公式不正确"}) << refused;
    EXPECT_EQ(m.HeadGrid.Text(3, 12), "") << refused;
  }
  EXPECT_TRUE(m.SetFormula("[3]=[2]*2"));
  EXPECT_EQ(m.HeadGrid.Text(3, 12), "[3]=[2]*2");

  // A formula on a text column reads well but cannot be computed: the generator refuses it at
  // the confirmation and nothing is stored.
  EXPECT_TRUE(m.SetFormula("[3]=[1]*2"));
  const int before = Definitions();
  m.OnConfirm();
  // The generator's message, then the designer's.
  EXPECT_EQ(TakeTexts(),
            (Lines{"计算列公式不正确: [3]=[1]*2 ([1] 不是数值列)", "创建树查询失败!"}));
  EXPECT_EQ(Definitions(), before);
  EXPECT_EQ(EditInProgress, 1);
  EXPECT_TRUE(m.InputsEnabled());
}

TEST_F(QueryDesignerModelTest, CellTextsWithATabOrASemicolonNeverReachTheDefinition) {
  QueryDesignerModel m(QueryDesignKind::TreeQuery);
  DesignSalesQuery(m, "分号");
  for (const char* text : {"销;量", "销\t量", ";"}) {
    Fill(m, 1, 2, 2, text);
    EXPECT_EQ(TakeTexts(), Lines{std::string(kLayoutCellRefusal)}) << text;
    EXPECT_EQ(m.HeadGrid.Text(2, 2), "销量");
  }
  Fill(m, 2, 1, 2, "2;");
  EXPECT_EQ(TakeTexts(), Lines{std::string(kLayoutCellRefusal)});
  EXPECT_EQ(m.CalcGrid.Text(1, 2), "2");

  // A text that came by another way is refused at the confirmation, its cell opened.
  m.HeadGrid.SetText(2, 4, "9;0");
  const int before = Definitions();
  m.OnConfirm();
  EXPECT_EQ(TakeTexts(), Lines{std::string(kLayoutCellRefusal)});
  EXPECT_EQ(m.HeadGrid.Row(), 2);
  EXPECT_EQ(m.HeadGrid.Col(), 4);
  EXPECT_EQ(Definitions(), before);
}

TEST_F(QueryDesignerModelTest, TheServerRefusesCodeTheGeneratorDoesNotMake) {
  QueryDesignerModel m(QueryDesignKind::TreeQuery);
  DesignSalesQuery(m, "改过的");
  const treequerysql::TreeQueryDesign design = m.Design();
  treequerysql::TreeQueryTexts texts = treequerysql::GenerateTreeQueryPlain(design, "");
  texts.summary += "\nperform pg_sleep(0);";
  auto server = com::CreateInstance<ITreeQuery>("Billcore.TreeQuery");
  ASSERT_TRUE(server);
  const int before = Definitions();
  server->CreateTreeQuery("改过的", texts.definition, 8, texts.itemCount, texts.summary, "查询报表",
                          design.treeTable, texts.detail, texts.conditionField,
                          texts.summaryByCondition, texts.detailByCondition, 0, "", "", "", 0, 0, 0,
                          0, 0, "", design.treeName, treequerysql::DesignerGridText(design.head),
                          treequerysql::DesignerGridText(design.items), design.treeDetailField);
  EXPECT_TRUE(server.Failed());
  EXPECT_EQ(Definitions(), before);
}

TEST_F(QueryDesignerModelTest, AFailedConfirmationShowsWhyAndStoresNothing) {
  QueryDesignerModel m(QueryDesignKind::TreeQuery);
  DesignSalesQuery(m, "重名");
  // The name of an existing definition.
  m.SetName("产品资料");
  const int before = Definitions();
  m.OnConfirm();
  EXPECT_EQ(TakeTexts(), Lines{"表名称已经存在,请重新输入!"});
  // The server cannot make the query: the name of its summary procedure is taken.
  m.SetName("重名");
  const std::string next = Query("select coalesce(max(l_id), 0) + 1 from ta_tablename").at(0);
  Exec("create function p_" + next +
       "(timestamp, timestamp, integer) returns integer language sql as 'select 1'");
  m.OnConfirm();
  const Lines texts = TakeTexts();
  ASSERT_FALSE(texts.empty());
  EXPECT_FALSE(texts.front().starts_with("创建树查询成功!")) << texts.front();
  EXPECT_EQ(Definitions(), before);
  EXPECT_EQ(EditInProgress, 1);
  // An incomplete computed item is named before anything is sent.
  m.OnAddItem();
  m.OnConfirm();
  EXPECT_EQ(TakeTexts(), Lines{"计算列的行号不能为空!"});
  EXPECT_EQ(m.CalcGrid.Row(), 2);
  EXPECT_EQ(m.CalcGrid.Col(), 2);
}

TEST_F(QueryDesignerModelTest, ATreeQueryWithoutDetailSumsTheBillsWhoseHeadNamesTheNode) {
  constexpr int32_t kPartners = 70, kPartnerName = 3011;
  QueryDesignerModel m(QueryDesignKind::EasyTreeQuery);
  m.OnNew();
  EXPECT_EQ(MainTitle(), "当前状态---创建不带明细的树查询");
  m.SetName("客户发货量");
  ChooseTree(m, kPartners);
  AddColumn(m, "单位", "字符型", "160", "居左");
  Choose(m, 1, 1, 6, kPartners);
  Choose(m, 1, 1, 7, kPartnerName);
  AddColumn(m, "发货量", "浮点型", "90", "居右");
  m.OnAddItem();
  Fill(m, 2, 1, 2, "2");
  Fill(m, 2, 1, 3, "加项");
  Choose(m, 2, 1, 4, kSalesRows);
  Choose(m, 2, 1, 5, kSalesQuantity);
  // The link is a head field of the bill that names a partner.
  Choose(m, 2, 1, 6, kSalesPartner);
  EXPECT_EQ(m.CalcGrid.Text(1, 10), std::to_string(kSalesPartner));
  ASSERT_EQ(TakeTexts(), Lines{});
  m.OnConfirm();
  EXPECT_EQ(TakeTexts(), Lines{"创建不带明细的树查询成功!\n它在“基础资料”中;"
                               "在权限设置中给操作员授权,操作员重新登录后即可使用。"});
  const int32_t id = IdOf("客户发货量");
  ASSERT_GT(id, 0);
  EXPECT_EQ(IdsNamed("客户发货量"), Lines{std::to_string(id) + ":9"});
  const Lines run = RunInTradedesk(id, 9);
  EXPECT_NE(std::find(run.begin(), run.end(), "甲公司|3.00000000"), run.end())
      << ::testing::PrintToString(run);
  EXPECT_NE(std::find(run.begin(), run.end(), "乙公司|4.00000000"), run.end())
      << ::testing::PrintToString(run);
}

TEST_F(QueryDesignerModelTest, EnterLeadsOverTheHiddenIdsAndOnToTheNextRow) {
  struct Case {
    QueryDesignKind kind;
    int grid, row, col;
    int toRow, toCol;
  };
  // Two head rows and two computed items in each designer.
  const Case cases[] = {
      {QueryDesignKind::TreeQuery, 1, 1, 9, 1, 12},  {QueryDesignKind::TreeQuery, 1, 1, 12, 2, 1},
      {QueryDesignKind::TreeQuery, 1, 1, 5, 1, 6},   {QueryDesignKind::TreeQuery, 2, 1, 7, 1, 12},
      {QueryDesignKind::TreeQuery, 2, 1, 13, 1, 15}, {QueryDesignKind::TreeQuery, 2, 1, 15, 2, 1},
      {QueryDesignKind::Ledger, 2, 1, 6, 2, 1},      {QueryDesignKind::Ledger, 1, 6, 12, 7, 1},
  };
  for (const Case& c : cases) {
    QueryDesignerModel m(c.kind);
    m.OnNew();
    for (int i = 0; i < 2; ++i) {
      if (c.kind != QueryDesignKind::Ledger)
        m.HeadGrid.AppendRow({" ", std::to_string(i + 1), "列", "浮点型", "90", "居右"});
      m.CalcGrid.AppendRow({" ", std::to_string(i + 1), "2", "加项"});
    }
    m.OnCellClick(c.grid, c.row, c.col);
    m.OnEnter();
    const DesignGrid& g = m.Grid(c.grid);
    EXPECT_EQ(g.Row(), c.toRow) << c.grid << ":" << c.row << "," << c.col;
    EXPECT_EQ(g.Col(), c.toCol) << c.grid << ":" << c.row << "," << c.col;
  }
  // Enter on the last cell of the last row adds a row once that row is complete.
  TakeTexts();
  QueryDesignerModel m(QueryDesignKind::TreeQuery);
  m.OnNew();
  m.HeadGrid.AppendRow({" ", "1", "列", "浮点型", "90", "居右"});
  m.OnCellClick(1, 1, 12);
  m.OnEnter();
  EXPECT_EQ(m.HeadGrid.Rows(), 3);
  m.OnCellClick(1, 2, 12);
  m.OnEnter();
  EXPECT_EQ(m.HeadGrid.Rows(), 3);
  EXPECT_EQ(TakeTexts(), Lines{"字段名称不能为空!"});
}

TEST_F(QueryDesignerModelTest, AModificationTheServerRefusesLeavesTheStoredQueryAsItWas) {
  QueryDesignerModel m(QueryDesignKind::TreeQuery);
  DesignSalesQuery(m, "果汁销量");
  m.OnConfirm();
  const int32_t id = IdOf("果汁销量");
  ASSERT_GT(id, 0);
  TakeTexts();

  DesignMode = 1;
  CurTableID = id;
  QueryDesignerModel again(QueryDesignKind::TreeQuery);
  again.OnNew();
  Fill(again, 1, 2, 2, "销售数量");
  // Something of the database's own stands on the query's procedure, which cannot go.
  Exec("create view holds_query as select p_" + std::to_string(id) +
       "(now()::timestamp, now()::timestamp, 0)");
  again.OnConfirm();
  const Lines texts = TakeTexts();
  ASSERT_FALSE(texts.empty());
  EXPECT_EQ(texts.back(), "修改树查询失败!");
  // The stored query is untouched and still runs; the designer keeps the edit.
  EXPECT_EQ(IdsNamed("果汁销量"), Lines{std::to_string(id) + ":8"});
  EXPECT_EQ(Query("select L_FliedName from ta_tablestruct where L_tablenameID = $1 order by "
                  "l_number",
                  {id}),
            (Lines{"名称", "销量"}));
  EXPECT_EQ(EditInProgress, 1);
  EXPECT_EQ(again.HeadGrid.Text(2, 2), "销售数量");
  const Lines run = RunInTradedesk(id);
  EXPECT_NE(std::find(run.begin(), run.end(), "果汁|3.00000000"), run.end())
      << ::testing::PrintToString(run);
}

// --- Ledgers ---

TEST_F(QueryDesignerModelTest, ALedgerIsDesignedSavedLoadedAndRun) {
  QueryDesignerModel m(QueryDesignKind::Ledger);
  ASSERT_EQ(m.HeadGrid.Rows(), 8);
  EXPECT_EQ(m.HeadGrid.RowTexts(5), (GridRow{" ", "5", "增加", "浮点型", "100", "居右", "", "", "√",
                                             "√", "", "", "", "", ""}));
  m.OnNew();
  m.SetName("果汁发货账");
  // The fixed rows open no editor and are not deleted.
  m.OnCellClick(1, 2, 2);
  EXPECT_FALSE(m.Editor().Open());
  m.OnDeleteColumn();
  EXPECT_EQ(m.HeadGrid.Rows(), 8);
  m.OnAddItem();
  Fill(m, 2, 1, 2, "5");
  Fill(m, 2, 1, 3, "加项");
  Choose(m, 2, 1, 4, kSalesRows);
  Choose(m, 2, 1, 5, kSalesQuantity);
  Choose(m, 2, 1, 6, kSalesPartner);
  EXPECT_EQ(m.LedgerItemsText(), "1\t5\t1\t55\t236\t145\t;");
  EXPECT_EQ(m.LedgerSourceId(), kSalesPartner);
  ASSERT_EQ(TakeTexts(), Lines{});
  m.OnConfirm();
  EXPECT_EQ(
      TakeTexts(),
      Lines{
          "创建明细账成功!\n它在“基础资料”中;在权限设置中给操作员授权,操作员重新登录后即可使用。"});
  const int32_t id = IdOf("果汁发货账");
  ASSERT_GT(id, 0);
  EXPECT_EQ(IdsNamed("果汁发货账"), Lines{std::to_string(id) + ":10"});
  EXPECT_EQ(m.HeadGrid.Rows(), 8);  // the presets again
  EXPECT_EQ(m.CalcGrid.Rows(), 1);

  // Loaded for modification: the same cells in both grids.
  DesignMode = 1;
  CurTableID = id;
  QueryDesignerModel loaded(QueryDesignKind::Ledger);
  EXPECT_EQ(loaded.Name(), "果汁发货账");
  ASSERT_EQ(loaded.HeadGrid.Rows(), 8);
  EXPECT_EQ(loaded.HeadGrid.Text(7, 2), "余额");
  ASSERT_EQ(loaded.CalcGrid.Rows(), 2);
  EXPECT_EQ(loaded.LedgerItemsText(), "1\t5\t1\t55\t236\t145\t;");

  // Run for February, every partner, one line per month: the quantity delivered.
  const Lines rows = FebruaryLedgerLines(id);
  // February's month line: the 7 delivered, named by the bill type.
  EXPECT_NE(
      std::find(rows.begin(), rows.end(), "2024|2||销售发货单|7.00000000|0.00000000|7.00000000|1"),
      rows.end())
      << ::testing::PrintToString(rows);

  // The same month in Tradedesk's account-book window, the summary book of every partner.
  client::theApp.CurrentModuleKind = 10;
  AccountDetailModel book{app_};
  book.m_nTableID = id;
  book.m_strTitle = "果汁发货账";
  book.OnInitDialog(QDate(2024, 2, 20));
  book.m_dtEnd = QDate(2024, 2, 29);
  ASSERT_TRUE(book.OnQuery());
  Lines shown;
  const auto& ledgerGrid = book.Ledger();
  for (int r = ledgerGrid.FixedRows(); r < ledgerGrid.Rows(); ++r) {
    std::string line;
    for (int c = 1; c < ledgerGrid.Cols(); ++c) line += "|" + Trimmed(ledgerGrid.Text(r, c));
    shown.push_back(line);
  }
  EXPECT_EQ(shown,
            (Lines{"|||||上年结转|||", "|||||承（1-1月）累计|||", "|2024|2|||销售发货单|7.00||7.00",
                   "|2024|2|||本月合计|7.00||7.00", "|||||累  计|7.00||7.00"}));

  // 确认新建 needs a name of its own; under one it adds a ledger and leaves the loaded one.
  loaded.OnNew();
  loaded.OnConfirmNew();
  EXPECT_EQ(TakeTexts(), Lines{"表名称已经存在,请重新输入!"});
  loaded.SetName("果汁发货账二");
  loaded.OnConfirmNew();
  EXPECT_EQ(
      TakeTexts(),
      Lines{
          "创建明细账成功!\n它在“基础资料”中;在权限设置中给操作员授权,操作员重新登录后即可使用。"});
  EXPECT_EQ(IdsNamed("果汁发货账"), Lines{std::to_string(id) + ":10"});
  const int32_t copy = IdOf("果汁发货账二");
  ASSERT_GT(copy, id);
  EXPECT_EQ(Query("select l_grid1 from ta_treequery where l_id = $1", {copy}),
            Query("select l_grid1 from ta_treequery where l_id = $1", {id}));

  // Modified under another name, its item now subtracted: the ledger keeps its id, and with it
  // what names the id (here its place on the console), takes the new layout and runs the new way.
  // No designer sets a module's place on the console (l_number).
  Exec("update ta_tablename set l_number = 7 where l_id = " + std::to_string(id));
  loaded.SetName("果汁发货账");
  loaded.OnNew();
  loaded.SetName("发货账");
  Fill(loaded, 2, 1, 3, "减项");
  loaded.OnConfirm();
  EXPECT_EQ(TakeTexts(), Lines{"修改明细账成功!"});
  EXPECT_EQ(IdsNamed("果汁发货账"), Lines{});
  EXPECT_EQ(IdsNamed("发货账"), Lines{std::to_string(id) + ":10"});
  EXPECT_EQ(Query("select l_number from ta_tablename where l_id = $1", {id}), Lines{"7"});
  EXPECT_EQ(Query("select l_Name || '|' || (strpos(l_grid1, '减项') > 0) from ta_treequery"
                  " where l_id = $1",
                  {id}),
            Lines{"发货账|true"});
  const Lines modified = FebruaryLedgerLines(id);
  EXPECT_NE(std::find(modified.begin(), modified.end(),
                      "2024|2||销售发货单|-7.00000000|0.00000000|-7.00000000|1"),
            modified.end())
      << ::testing::PrintToString(modified);
}

TEST_F(QueryDesignerModelTest, ALedgerTheServerCannotMakeLeavesNothingBehind) {
  QueryDesignerModel m(QueryDesignKind::Ledger);
  m.OnNew();
  m.SetName("做不成的账");
  m.OnAddItem();
  Fill(m, 2, 1, 2, "5");
  Fill(m, 2, 1, 3, "加项");
  Choose(m, 2, 1, 4, kSalesRows);
  Choose(m, 2, 1, 5, kSalesQuantity);
  TakeTexts();
  // The name of the ledger's procedure is taken.
  const std::string next = Query("select coalesce(max(l_id), 0) + 1 from ta_tablename").at(0);
  Exec("create function p_" + next +
       "(varchar, varchar, integer, integer) returns integer language sql as 'select 1'");
  const int before = Definitions();
  const Lines layouts = Query("select count(*) from ta_treequery");
  m.OnConfirm();
  EXPECT_EQ(TakeTexts(), (Lines{"创建失败!", "创建明细账失败!"}));
  EXPECT_EQ(Definitions(), before);
  EXPECT_EQ(Query("select count(*) from ta_treequery"), layouts);
  EXPECT_EQ(EditInProgress, 1);
  EXPECT_TRUE(m.InputsEnabled());
}

TEST_F(QueryDesignerModelTest, LedgerRowsAndItemsKeepTheirLimits) {
  QueryDesignerModel m(QueryDesignKind::Ledger);
  m.OnNew();
  // Deleting below 增加 stops at five data rows.
  for (int i = 0; i < 3; ++i) {
    m.OnCellClick(1, 5, 1);
    m.OnDeleteColumn();
  }
  EXPECT_EQ(m.HeadGrid.Rows(), 6);
  EXPECT_EQ(m.HeadGrid.Text(5, 2), "余额");
  EXPECT_EQ(m.HeadGrid.Text(5, 1), "5");
  EXPECT_EQ(TakeTexts(), (Lines{"您是否决定删除?", "您是否决定删除?"}));
  // 删除计算 with the caption row current removes nothing.
  m.OnAddItem();
  m.ResetGridCursor();
  m.OnDeleteItem();
  EXPECT_EQ(m.CalcGrid.Rows(), 2);
  // Another source table empties the item's field.
  Choose(m, 2, 1, 4, kSalesRows);
  Choose(m, 2, 1, 5, kSalesQuantity);
  Choose(m, 2, 1, 4, 27);
  EXPECT_EQ(m.CalcGrid.Text(1, 5), "");
  EXPECT_EQ(m.CalcGrid.Text(1, 8), "");
  EXPECT_EQ(m.CalcGrid.Text(1, 7), "27");
  m.OnAddItem();
  EXPECT_EQ(TakeTexts(), Lines{"计算列的行号不能为空!"});
}

}  // namespace
}  // namespace koval::designer
