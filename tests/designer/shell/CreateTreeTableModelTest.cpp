#include "designer/shell/CreateTreeTableModel.h"

#include <gtest/gtest.h>

#include "client/master/ProductModel.h"
#include "client/shell/CTradedeskApp.h"
#include "client/shell/ClientSession.h"
#include "tests/designer/shell/DesignerFixture.h"

namespace koval::designer {
namespace {

class CreateTreeTableModelTest : public DesignerTest {
 protected:
  // A tree of two main fields; with `detail` also a detail field 单位 looked up in 计量单位 and
  // shown in the tree, and a plain detail field 规格.
  static void Compose(CreateTreeTableModel& d, const std::string& name, bool detail) {
    d.OnNew();
    d.SetName(name);
    d.SetModuleText("基础资料");
    AddField(d, 1, "编号", "字符型", "10", "居左");
    AddField(d, 1, "名称", "字符型", "20", "居左");
    if (!detail) return;
    AddField(d, 2, "单位", "字符型", "8", "居中");
    Fill(d, 2, 1, 6, "计量单位");
    Fill(d, 2, 1, 7, "单位名称");
    d.OnCellClick(2, 1, 10);
    AddField(d, 2, "规格", "字符型", "12", "居左");
  }
  Lines DetailFieldsOf(int32_t id) const {
    return Query(
        "select L_FliedName || '|' || L_FliedDataType || '|' || l_tableSouceID || '|' || "
        "l_FliedID || '|' || l_isTreeShow || '|' || l_tabletype from ta_tablestruct where "
        "L_tablenameID = $1 order by l_number",
        {id});
  }
};

TEST_F(CreateTreeTableModelTest, ATreeWithDetailIsCreatedWithItsLookupAndTreeShowColumn) {
  CreateTreeTableModel d;
  Compose(d, "测试物料树", true);
  // Choosing the source table made the field an integer and chose its field.
  EXPECT_EQ(GridLines(d.DetailGrid),
            (Lines{"1|单位|整数型|8|居中|计量单位|单位名称|1|1|√", "2|规格|字符型|12|居左|||||"}));
  d.OnConfirm();
  EXPECT_EQ(
      TakeTexts(),
      Lines{"创建树成功!\n它在“基础资料”中;在权限设置中给操作员授权,操作员重新登录后即可使用。"});

  const int32_t id = IdOf("测试物料树", 2);
  ASSERT_GT(id, 0);
  EXPECT_EQ(IdsNamed("测试物料树"),
            (Lines{std::to_string(id) + ":2", std::to_string(id + 1) + ":3"}));
  EXPECT_EQ(DetailFieldsOf(id + 1), (Lines{"单位|int|1|1|1|2", "规格|varchar|0|0|0|2"}));
  const Lines main = FieldIds(id), detail = FieldIds(id + 1);
  ASSERT_EQ(main.size(), 2u);
  ASSERT_EQ(detail.size(), 2u);
  const Lines treeColumns = ColumnsOf("ta_" + std::to_string(id));
  EXPECT_EQ(Lines(treeColumns.end() - 2, treeColumns.end()),
            (Lines{"l_" + main[0] + " character varying(200)",
                   "l_" + main[1] + " character varying(200)"}));
  EXPECT_EQ(
      ColumnsOf("ta_" + std::to_string(id + 1)),
      (Lines{"l_id integer", "l_firstid integer", "l_fathertableid integer", "l_number integer",
             "l_" + detail[0] + " integer", "l_" + detail[1] + " character varying(200)"}));
  EXPECT_EQ(ViewsOf(id), Lines{"ta_" + std::to_string(id) + "测试物料树"});
  EXPECT_EQ(ViewsOf(id + 1), Lines{"ta_" + std::to_string(id + 1) + "测试物料树明细"});

  // Tradedesk's tree window opens the new tree with its fields as its columns.
  client::AppSession app;
  client::master::ProductModel tree(app);
  tree.Open(id, 2);
  EXPECT_EQ(tree.Grid().Text(0, 2), "编号");
  EXPECT_EQ(tree.Grid().Text(0, 3), "名称");
  EXPECT_TRUE(TakeTexts().empty());
}

TEST_F(CreateTreeTableModelTest, WithoutDetailFieldsTheTreeIsASimpleTree) {
  CreateTreeTableModel d;
  Compose(d, "简单分类", false);
  d.OnConfirm();
  EXPECT_EQ(
      TakeTexts(),
      Lines{"创建树成功!\n它在“基础资料”中;在权限设置中给操作员授权,操作员重新登录后即可使用。"});
  const int32_t id = IdOf("简单分类", 7);
  ASSERT_GT(id, 0);
  EXPECT_EQ(IdsNamed("简单分类"), Lines{std::to_string(id) + ":7"});
  EXPECT_TRUE(ColumnsOf("ta_" + std::to_string(id + 1)).empty());
}

TEST_F(CreateTreeTableModelTest, TheDetailEditorsFollowTheLookupRules) {
  CreateTreeTableModel d;
  d.OnNew();
  d.OnAddRow(2);
  // 列称 without a table: the table column is opened instead.
  d.OnCellClick(2, 1, 7);
  EXPECT_EQ(TakeTexts(), Lines{"请先选择表!"});
  EXPECT_EQ(d.DetailGrid.Col(), 6);
  ASSERT_EQ(d.Editor().kind, DesignEditor::Kind::List);
  EXPECT_GE(FindExact(d.Editor().items, "计量单位"), 0);
  d.CommitEditor({}, FindExact(d.Editor().items, "计量单位"));
  // Enter on 列称 goes over t_id and l_id to 树显示列.
  d.OnCellClick(2, 1, 7);
  d.CommitEditor({}, FindExact(d.Editor().items, "单位名称"));
  d.OnEnterKey();
  EXPECT_EQ(d.DetailGrid.Col(), 10);
  // Another type drops the lookup; the flag toggles.
  Fill(d, 2, 1, 3, "浮点型");
  EXPECT_EQ(GridLines(d.DetailGrid, 3), Lines{"浮点型|||||||"});
  d.OnCellClick(2, 1, 10);
  d.OnCellClick(2, 1, 10);
  EXPECT_EQ(d.DetailGrid.Text(1, 10), "");
}

TEST_F(CreateTreeTableModelTest,
       AModificationKeepsTheNodesAndAsksNamingTheDetailRowsItWouldDelete) {
  CreateTreeTableModel d;
  Compose(d, "旧树", true);
  d.OnConfirm();
  const int32_t id = IdOf("旧树", 2);
  ASSERT_GT(id, 0);
  const std::string tree = "ta_" + std::to_string(id);
  client_.accountSet().Exec("insert into " + tree +
                            " (l_id, l_First, l_Second, l_Third, l_Fourth, l_Fifth, l_Sixth, "
                            "l_Code, l_Grade, l_IsDetail, l_type) values (1, 1, 0, 0, 0, 0, 0, "
                            "'001', 1, 1, 1), (2, 2, 0, 0, 0, 0, 0, '002', 1, 1, 1)");
  client_.accountSet().Exec("insert into ta_" + std::to_string(id + 1) +
                            " (l_id, l_firstid, l_fathertableid, l_number) values (1, 1, " +
                            std::to_string(id) + ", 1)");
  TakeTexts();

  auto m = ForModify<CreateTreeTableModel>(id);
  EXPECT_EQ(m->LoadedKind, 2);
  EXPECT_EQ(GridLines(m->DetailGrid), (Lines{"1|单位|整数型|8|居中|计量单位|单位名称|1|1|√",
                                             "2|规格|字符型|12|居左|||0|0|"}));
  m->OnNew();
  // Without detail rows the tree becomes a simple tree.
  for (int i = 0; i < 2; ++i) {
    m->OnCellClick(2, 1, 2);
    m->OnDeleteRow(2);
  }
  TakeTexts();
  messages_.SetAnswer(ui::MessageResult::No);
  m->OnConfirm();
  const std::string question = "修改树将删除已经保存的数据: 明细(1行),您确认要修改吗?";
  EXPECT_EQ(TakeTexts(), Lines{question});
  EXPECT_EQ(IdsNamed("旧树").size(), 2u);
  EXPECT_EQ(Query("select count(*) from ta_" + std::to_string(id + 1)), Lines{"1"});

  messages_.SetAnswer(ui::MessageResult::Yes);
  m->OnConfirm();
  EXPECT_EQ(TakeTexts(), (Lines{question, "修改树成功!"}));
  // The same tree, now simple: its nodes kept, its detail gone.
  EXPECT_EQ(IdsNamed("旧树"), Lines{std::to_string(id) + ":7"});
  EXPECT_EQ(Query("select count(*) from " + tree), Lines{"2"});
  EXPECT_TRUE(ColumnsOf("ta_" + std::to_string(id + 1)).empty());
  EXPECT_EQ(m->LoadedKind, 7);
}

// Fields that other definitions look up are not removed, and the implementer reads at once every
// definition that depends on each, and the system's own use of each: the delivered products' 品名
// and 规格 fields.
TEST_F(CreateTreeTableModelTest, RemovingFieldsOthersLookUpIsRefusedNamingEveryUserOfEach) {
  auto m = ForModify<CreateTreeTableModel>(8);
  const Lines before = GridLines(m->DetailGrid);
  std::string told;
  for (const std::string name : {"品名", "规格"}) {
    // The users, each once, in the order of their ids.
    std::string users;
    for (const std::string& user :
         Query("with f as (select l_id from ta_tablestruct where L_tablenameID = 9"
               "  and L_FliedName = $1)"
               " select t.l_name from ta_tablename as t, f where t.l_id not in (8, 9) and exists ("
               " select 1 from ta_tablestruct as s where s.L_tablenameID = t.l_id"
               "  and s.l_tableSouceID = 9 and s.l_FliedID = f.l_id"
               " union all select 1 from ta_billstruct as b where b.L_tablenameID = t.l_id"
               "  and b.l_tableSouceID = 9 and b.l_FliedID = f.l_id)"
               " group by t.l_name order by min(t.l_id)",
               {name}))
      users += (users.empty() ? "'" : "、'") + user + "'";
    // Then the system's own use: the stock lookups show a product by its 品名 and 规格.
    told += std::string(told.empty() ? "" : "\n") + "字段'" + name + "'是" + users +
            "的数据来源,不能删除!\n字段'" + name + "'被'系统的产品名称显示'使用,不能删除!";
    int row = 1;
    while (row < m->DetailGrid.Rows() && m->DetailGrid.Text(row, 2) != name) ++row;
    ASSERT_LT(row, m->DetailGrid.Rows()) << name;
    m->OnCellClick(2, row, 2);
    m->OnDeleteRow(2);
  }
  TakeTexts();
  m->OnConfirm();
  EXPECT_EQ(TakeTexts(), Lines{told});
  auto again = ForModify<CreateTreeTableModel>(8);
  EXPECT_EQ(GridLines(again->DetailGrid), before);
}

}  // namespace
}  // namespace koval::designer
