// The tree pickers: the forms of the answer, the order of its rows, and how filters, categories,
// departments and projects narrow it.
#include <gtest/gtest.h>

#include "tests/server/trees/TreeFixture.h"
#include "tests/support/DesignerChanges.h"

namespace koval::test {
namespace {

// A picker row of the detail form, cell by cell.
struct PickerRow {
  std::string id, grade, path, text, detailId, shown2, shown3, number, code, mnemonic;
};

std::string DetailForm(const PickerRow& r, const std::string& table) {
  return r.id + "|" + r.grade + "|" + r.path + "|333333|" + r.text + "|" + r.detailId + "|" +
         r.shown2 + "|" + r.shown3 + "|||" + r.number + "|" + table + "|" + r.code + "|" +
         r.mnemonic;
}
std::string CompactForm(const PickerRow& r, const std::string& table) {
  return r.id + "|" + r.grade + "|" + r.text + "|" + r.detailId + "|" + r.shown2 + "|" + r.shown3 +
         "|||" + r.number + "|" + table + "|" + r.code + "|" + r.mnemonic;
}
std::string BomForm(const PickerRow& r, const std::string& table) {
  const std::string row = DetailForm(r, table);
  return row.substr(0, row.rfind('|'));
}

Lines Form(const std::vector<PickerRow>& rows, const std::string& table,
           std::string (*form)(const PickerRow&, const std::string&), int columns) {
  Lines lines{"columns " + std::to_string(columns)};
  for (const PickerRow& row : rows) lines.push_back(form(row, table));
  return lines;
}

class TreePickersTest : public TreeFixture {
 protected:
  // 001 成品 (category 0) with child 001001 甲类; 002 原料 and 006 专用 (category 1). Items:
  // 乙 (number 2, 箱, 1.5, mnemonic yi) and 甲 (number 1) under 甲类, 丙 under 原料 (a unit
  // that does not exist), 丁 under 专用.
  TestTree CreateSample() {
    const TestTree tree = CreateTree();
    PutNode(tree.id, 10000, 1, {1}, "001", 0, 0, "成品");
    PutNode(tree.id, 20000, 2, {1, 1}, "001001", 1, 0, "甲类");
    PutNode(tree.id, 30000, 1, {2}, "002", 1, 1, "原料");
    PutNode(tree.id, 40000, 1, {6}, "006", 1, 1, "专用");
    accountSet_.Exec("insert into ta_1 (l_id, l_1) values (7, '箱')");
    PutItem(tree, 20001, 20000, 2, "乙", 7);
    PutItem(tree, 20002, 20000, 1, "甲");
    PutItem(tree, 30001, 30000, 1, "丙", 8);
    PutItem(tree, 40001, 40000, 1, "丁");
    accountSet_.Exec("update ta_" + S(tree.detail()) + " set l_" + S(tree.weight) + " = 1.5, l_" +
                     S(tree.mnemonic) + " = 'yi' where l_id = 20001");
    return tree;
  }

  const PickerRow n10000{"10000", "1", "1|0|0|0|0|0", "成品", "0", "", "", "0", "001", ""};
  const PickerRow n20000{"20000", "2", "1|1|0|0|0|0", "甲类", "0", "", "", "0", "001001", ""};
  const PickerRow i20002{"20000", "2", "1|1|0|0|0|0", "甲", "20002", "", "", "1", "001001", ""};
  const PickerRow i20001{"20000", "2",          "1|1|0|0|0|0", "乙",     "20001",
                         "箱",    "1.50000000", "2",           "001001", "yi"};
  const PickerRow n30000{"30000", "1", "2|0|0|0|0|0", "原料", "0", "", "", "0", "002", ""};
  const PickerRow i30001{"30000", "1", "2|0|0|0|0|0", "丙", "30001", "", "", "1", "002", ""};
  const PickerRow n40000{"40000", "1", "6|0|0|0|0|0", "专用", "0", "", "", "0", "006", ""};
  const PickerRow i40001{"40000", "1", "6|0|0|0|0|0", "丁", "40001", "", "", "1", "006", ""};

  // By hand: no designer writes a bill type's filter; older account sets carry them.
  int32_t DefinitionWithFilter(const std::optional<std::string>& filter) {
    const int32_t id = NextId("ta_tablename");
    accountSet_.Exec(
        "insert into ta_tablename (l_id, l_name, l_type, l_filter) values ($1, '过滤单', 4, $2)",
        {id, filter ? db::Param(*filter) : db::Param::Null()});
    return id;
  }
};

TEST_F(TreePickersTest, ShowTreeDlgAnswersEachNodeFollowedByItsDetailRows) {
  const TestTree tree = CreateSample();
  const std::vector<PickerRow> all{n10000, n20000, i20002, i20001, n30000, i30001, n40000, i40001};
  EXPECT_EQ(GridLines(Trees()->ShowTreeDlg(tree.id, 2, 0, 0)), Form(all, "物料", DetailForm, 19));
  // A tree's detail table stands for its tree.
  EXPECT_EQ(GridLines(Trees()->ShowTreeDlg(tree.detail(), 7, 0, 1)),
            Form(all, "物料", DetailForm, 19));
  EXPECT_EQ(GridLines(Trees()->ShowTreeDlgNew(tree.id, 2, 0, 0)),
            Form(all, "物料", CompactForm, 12));
  EXPECT_EQ(messages_.Count(), 0u);
}

// Nodes and rows are read apart and put together in the order their union had: a node without
// a code first; rows by number (none as 0), then id; a row whose node is missing, or that names
// none, nowhere; two nodes of one code and id both before their rows, each row once under each.
TEST_F(TreePickersTest, NodesAndRowsComeInTheOrderOfTheirUnion) {
  const TestTree tree = CreateSample();
  PutNode(tree.id, 60000, 1, {7}, "", 1, 0, "无码");
  accountSet_.Exec("update ta_" + S(tree.id) + " set l_Code = null where l_id = 60000");
  PutItem(tree, 60001, 60000, 1, "辛");
  PutItem(tree, 20004, 20000, 2, "己");
  PutItem(tree, 20003, 20000, 0, "戊");
  accountSet_.Exec("update ta_" + S(tree.detail()) + " set l_number = null where l_id = 20003");
  PutNode(tree.id, 50000, 1, {7}, "007", 1, 0, "双");
  PutNode(tree.id, 50000, 1, {7}, "007", 1, 0, "双");
  PutItem(tree, 50001, 50000, 1, "庚");
  PutItem(tree, 90001, 90000, 1, "无节点");
  PutItem(tree, 90002, 0, 1, "空节点");
  accountSet_.Exec("update ta_" + S(tree.detail()) + " set l_firstid = null where l_id = 90002");

  const PickerRow n60000{"60000", "1", "7|0|0|0|0|0", "无码", "0", "", "", "0", "", ""};
  const PickerRow i60001{"60000", "1", "7|0|0|0|0|0", "辛", "60001", "", "", "1", "", ""};
  const PickerRow i20003{"20000", "2", "1|1|0|0|0|0", "戊", "20003", "", "", "0", "001001", ""};
  const PickerRow i20004{"20000", "2", "1|1|0|0|0|0", "己", "20004", "", "", "2", "001001", ""};
  const PickerRow n50000{"50000", "1", "7|0|0|0|0|0", "双", "0", "", "", "0", "007", ""};
  const PickerRow i50001{"50000", "1", "7|0|0|0|0|0", "庚", "50001", "", "", "1", "007", ""};
  EXPECT_EQ(GridLines(Trees()->ShowTreeDlg(tree.id, 2, 0, 0)),
            Form({n60000, i60001, n10000, n20000, i20003, i20002, i20001, i20004, n30000, i30001,
                  n40000, i40001, n50000, n50000, i50001, i50001},
                 "物料", DetailForm, 19));
  EXPECT_EQ(messages_.Count(), 0u);
}

TEST_F(TreePickersTest, TheCallersFilterNarrowsTheNodes) {
  const TestTree tree = CreateSample();
  const std::vector<PickerRow> all{n10000, n20000, i20002, i20001, n30000, i30001, n40000, i40001};
  struct Case {
    std::optional<std::string> filter;
    int32_t tag;
    std::vector<PickerRow> rows;
  } cases[] = {
      {std::nullopt, 0, all},
      {"  ", 1, all},  // tag 1 without a filter: the whole tree
      {"=1", 0, {n30000, i30001, n40000, i40001}},
      {"=1", 1, {n40000, i40001}},  // only the subtree of 006
      {"in (0)", 0, {n10000, n20000, i20002, i20001}},
      {"=5", 0, {}},
  };
  for (const Case& c : cases) {
    const int32_t caller = DefinitionWithFilter(c.filter);
    EXPECT_EQ(GridLines(Trees()->ShowTreeDlg(tree.id, 2, caller, c.tag)),
              Form(c.rows, "物料", DetailForm, 19))
        << c.filter.value_or("NULL") << " tag " << c.tag;
    EXPECT_EQ(GridLines(Trees()->ShowTreeDlgNew(tree.id, 2, caller, c.tag)),
              Form(c.rows, "物料", CompactForm, 12))
        << c.filter.value_or("NULL") << " tag " << c.tag;
    // What the picker shows first: the same nodes of the first level, none of their rows.
    std::vector<PickerRow> top;
    for (const PickerRow& row : c.rows)
      if (row.grade == "1" && row.detailId == "0") top.push_back(row);
    EXPECT_EQ(GridLines(Trees()->ShowTreeDlgTop(tree.id, 2, caller, c.tag)),
              Form(top, "物料", DetailForm, 19))
        << c.filter.value_or("NULL") << " tag " << c.tag;
  }
  // A filter that is no condition on the category fails the call.
  const int32_t caller = DefinitionWithFilter("=1 or 1=1");
  EXPECT_EQ(Trees()->ShowTreeDlg(tree.id, 2, caller, 0), Variant());
  ASSERT_EQ(messages_.Count(), 1u);
  EXPECT_EQ(messages_.Messages()[0].text, "无法识别的过滤条件: \"=1 or 1=1\"");
}

TEST_F(TreePickersTest, ShowTreeBomKeepsTheNodesBelowTheCategoryBound) {
  const TestTree tree = CreateSample();
  EXPECT_EQ(GridLines(Trees()->ShowTreeBom(tree.id, 1)),
            Form({n10000, n20000, i20002, i20001}, "物料", BomForm, 18));
  EXPECT_EQ(
      GridLines(Trees()->ShowTreeBom(tree.detail(), 2)),
      Form({n10000, n20000, i20002, i20001, n30000, i30001, n40000, i40001}, "物料", BomForm, 18));
  EXPECT_EQ(GridLines(Trees()->ShowTreeBom(tree.id, 0)), Lines{"columns 18"});
}

TEST_F(TreePickersTest, TablesWithoutDetailRowsAnswerTheNodeForms) {
  const TestTree simple = CreateTree(7, "地区");
  PutNode(simple.id, 20000, 1, {2}, "002", 1, 0, "华南");
  PutNode(simple.id, 10000, 1, {1}, "001", 0, 0, "华北");
  PutNode(simple.id, 30000, 2, {1, 1}, "001001", 1, 0, "北京");
  const std::string column = "l_" + S(simple.nodeName);
  EXPECT_EQ(GridLines(Trees()->ShowTreeDlg(simple.id, 2, 0, 1)),
            (Lines{"columns 15", "10000|1|1|0|0|0|0|0|333333|华北|0|" + column + "|0|地区|001",
                   "30000|2|1|1|0|0|0|0|333333|北京|0|" + column + "|1|地区|001001",
                   "20000|1|2|0|0|0|0|0|333333|华南|0|" + column + "|1|地区|002"}));
  // Such a tree opens whole, every level at once.
  EXPECT_EQ(GridLines(Trees()->ShowTreeDlgTop(simple.id, 2, 0, 1)),
            GridLines(Trees()->ShowTreeDlg(simple.id, 2, 0, 1)));
  EXPECT_EQ(GridLines(Trees()->ShowTreeDlgNew(simple.id, 2, 0, 0)),
            (Lines{"columns 8", "10000|1|华北|0|" + column + "|0|地区|001",
                   "30000|2|北京|0|" + column + "|1|地区|001001",
                   "20000|1|华南|0|" + column + "|1|地区|002"}));
  // A plain list: every row at level 1, marked -2, without a code, by id.
  const int32_t list = NextId("ta_tablename");
  const int32_t name = NextId("ta_tablestruct");
  Creator()->CreateNewTable("单位表", "名称\t字符型\t20\t居左\t\t;", 1, 1, "", "基础资料");
  accountSet_.Exec("insert into ta_" + S(list) + " (l_id, l_" + S(name) +
                   ") values (9, '箱'), (3, '件')");
  EXPECT_EQ(GridLines(Trees()->ShowTreeDlgNew(list, 2, 0, 0)),
            (Lines{"columns 8", "3|1|件|0|l_" + S(name) + "|-2|单位表|",
                   "9|1|箱|0|l_" + S(name) + "|-2|单位表|"}));
  EXPECT_EQ(messages_.Count(), 0u);
  // The node form names tree columns a list does not have; a bill is no tree at all.
  EXPECT_EQ(Trees()->ShowTreeDlg(list, 2, 0, 0), Variant());
  EXPECT_EQ(Trees()->ShowTreeDlgNew(14, 2, 0, 0), Variant());
  ASSERT_EQ(messages_.Count(), 2u);
  EXPECT_EQ(messages_.Messages()[1].text, "此表不能以树的形式显示: ta_14");
}

TEST_F(TreePickersTest, WithoutADefinitionTheCallersKindChoosesTheForm) {
  const TestTree tree = CreateSample();
  // A damaged set: the tables stay without their definition, which no deleter leaves.
  accountSet_.Exec("delete from ta_tablename where l_id = $1", {tree.id});
  const Lines detail = GridLines(Trees()->ShowTreeDlg(tree.id, 2, 0, 0));
  ASSERT_EQ(detail.size(), 9u);
  EXPECT_EQ(detail[1], DetailForm(n10000, ""));
  const Lines nodes = GridLines(Trees()->ShowTreeDlg(tree.id, 7, 0, 0));
  ASSERT_EQ(nodes.size(), 5u);
  EXPECT_EQ(nodes[0], "columns 15");
  EXPECT_EQ(nodes[1], "10000|1|1|0|0|0|0|0|333333|成品|0|l_" + S(tree.nodeName) + "|0||001");
}

TEST_F(TreePickersTest, WhatNoFieldShowsStaysEmpty) {
  const TestTree tree = CreateSample();
  // Its designer shows none of the detail's fields in the pickers and takes away the nodes' name
  // and the mnemonic.
  {
    db::Connection c;
    accountSet_.Open(c);
    std::vector<Field> detail;
    for (Field f : DesignedFields(c, tree.detail()))
      if (f.id != tree.mnemonic) {
        f.treeShow = "0";
        detail.push_back(f);
      }
    ASSERT_TRUE(ModifyTableAsDesigned(tree.id, DesignedDefinition(c, tree.id), {}, detail));
  }
  const Lines rows = GridLines(Trees()->ShowTreeDlg(tree.id, 2, 0, 0));
  ASSERT_EQ(rows.size(), 9u);
  EXPECT_EQ(rows[1],
            DetailForm({"10000", "1", "1|0|0|0|0|0", "", "0", "", "", "0", "001", ""}, "物料"));
  EXPECT_EQ(
      rows[4],
      DetailForm({"20000", "2", "1|1|0|0|0|0", "", "20001", "", "", "2", "001001", ""}, "物料"));
  EXPECT_EQ(messages_.Count(), 0u);
}

TEST_F(TreePickersTest, ATableIdOfZeroAnswersNothing) {
  EXPECT_EQ(Trees()->ShowTreeDlg(0, 2, 0, 0), Variant());
  EXPECT_EQ(Trees()->ShowTreeDlgNew(0, 2, 0, 0), Variant());
  EXPECT_EQ(Trees()->G_ShowTreeDlg(0, 2, 0, 3, 1), Variant());
  EXPECT_EQ(Trees()->RQ_ShowTreeDlg(0, 2, 0, 7), Variant());
  EXPECT_EQ(Trees()->ShowTreeBom(0, 1), Variant());
  EXPECT_EQ(messages_.Count(), 0u);
}

TEST_F(TreePickersTest, AnEmptyTreeAnswersNoRows) {
  const TestTree tree = CreateTree();
  EXPECT_EQ(GridLines(Trees()->ShowTreeDlg(tree.id, 2, 0, 0)), Lines{"columns 19"});
  EXPECT_EQ(GridLines(Trees()->ShowTreeDlgNew(tree.id, 2, 0, 0)), Lines{"columns 12"});
}

// The delivered products: ta_9 rows under the categories of ta_8, with a department (field 729)
// and help codes; the project bills ta_12/ta_13 and ta_14/ta_15 name some of them.
class DeliveredPickersTest : public TreePickersTest {
 protected:
  void AddProducts() {
    accountSet_.Exec(
        "insert into ta_9 (l_id, l_firstid, l_fathertableid, l_number, l_20, l_729) values "
        "(10001, 10000, 8, 1, '甲', 3), (10002, 10000, 8, 2, '乙', null),"
        "(20001, 20000, 8, 1, '丙', 3), (20002, 20000, 8, 2, '丁', 4)");
  }
  static std::string Node(const std::string& id, int number, const std::string& name) {
    const std::string code = "00" + std::to_string(number);
    return id + "|1|" + std::to_string(number) + "|0|0|0|0|0|333333|" + name +
           "|0|||||0|产品资料|" + code + "|";
  }
  static std::string Item(const std::string& node, int number, const std::string& id,
                          const std::string& name, const std::string& itemNumber) {
    const std::string code = "00" + std::to_string(number);
    return node + "|1|" + std::to_string(number) + "|0|0|0|0|0|333333|" + name + "|" + id +
           "|||||" + itemNumber + "|产品资料|" + code + "|";
  }
  const std::string n1 = Node("10000", 1, "产成品"), n2 = Node("20000", 2, "原材料"),
                    n3 = Node("30000", 3, "辅助材料"), n4 = Node("40000", 4, "其他"),
                    n5 = Node("50000", 5, "称重产品");
  const std::string a = Item("10000", 1, "10001", "甲", "1"),
                    b = Item("10000", 1, "10002", "乙", "2"),
                    c = Item("20000", 2, "20001", "丙", "1"),
                    d = Item("20000", 2, "20002", "丁", "2"),
                    w = Item("50000", 5, "50004", "称重商品", "1");
};

TEST_F(DeliveredPickersTest, TheDepartmentVariantNarrowsOnlyTheDetailRows) {
  AddProducts();
  struct Case {
    int32_t department;
    int32_t tag;
    Lines rows;
  } cases[] = {
      {3, 0, {"columns 19", n1, b, n2, n3, n4, n5, w}},  // tag 0: items without department
      {3, 1, {"columns 19", n1, a, n2, c, n3, n4, n5}},
      {4, 2, {"columns 19", n1, n2, d, n3, n4, n5}},
  };
  for (const Case& cs : cases)
    EXPECT_EQ(GridLines(Trees()->G_ShowTreeDlg(9, 2, 0, cs.department, cs.tag)), cs.rows)
        << cs.department << " " << cs.tag;
  EXPECT_EQ(messages_.Count(), 0u);
}

TEST_F(DeliveredPickersTest, TheProjectVariantKeepsTheItemsOfTheProjectsBills) {
  AddProducts();
  accountSet_.Exec(
      "insert into ta_12 (l_billid, ll_4) values (1, 7), (2, 8);"
      "insert into ta_13 (l_billid, l_80) values (1, 10001), (1, 10001), (2, 20002);"
      "insert into ta_14 (l_billid, ll_13) values (5, 7);"
      "insert into ta_15 (l_billid, l_88) values (5, 20001)");
  accountSet_.Exec("update ta_8 set l_IsDetail = 0 where l_id = 40000");
  // Nodes with children, and leaves that own an item of the project, with those items only.
  EXPECT_EQ(GridLines(Trees()->RQ_ShowTreeDlg(8, 2, 0, 7)),
            (Lines{"columns 19", n1, a, n2, c, n4}));
  EXPECT_EQ(GridLines(Trees()->RQ_ShowTreeDlg(9, 2, 0, 99)), (Lines{"columns 19", n4}));
  EXPECT_EQ(messages_.Count(), 0u);
}

TEST_F(DeliveredPickersTest, RQ_TreeXMShowsTheProjectTree) {
  accountSet_.Exec(
      "insert into ta_34 (l_id, l_Grade, l_First, l_Second, l_Third, l_Fourth, l_Fifth, l_Sixth,"
      " l_Code, l_IsDetail, l_Struct, l_223, l_226, l_228) values"
      " (20000, 1, 2, 0, 0, 0, 0, 0, '002', 1, '333333', '二期', null, 12),"
      " (10000, 1, 1, 0, 0, 0, 0, 0, '001', 0, '333333', '一期', '住宅', null)");
  EXPECT_EQ(GridLines(Trees()->RQ_TreeXM(0, 1)),
            (Lines{"columns 15", "10000|1|1|0|0|0|0|0|333333|住宅  一期|0|l_223|0|项目信息设置|001",
                   "20000|1|2|0|0|0|0|0|333333|   二期|0|l_223|1|项目信息设置|002"}));
  EXPECT_EQ(GridLines(Trees()->RQ_TreeXM(0, 2)),
            (Lines{"columns 15", "10000|1|1|0|0|0|0|0|333333|   一期|0|l_223|0|工程号|001",
                   "20000|1|2|0|0|0|0|0|333333|12  二期|0|l_223|1|工程号|002"}));
}

TEST_F(TreePickersTest, TreeShowColAnswersTheCaptionsOfTheShownFields) {
  const TestTree tree = CreateTree();
  EXPECT_EQ(GridLines(Trees()->TreeShowCol(tree.detail())),
            (Lines{"columns 1", "名称", "单位", "重量"}));
  EXPECT_EQ(GridLines(Trees()->TreeShowCol(tree.id)), Lines{"columns 1"});
  EXPECT_EQ(GridLines(Trees()->TreeShowCol(9)), (Lines{"columns 1", "品名"}));
}

}  // namespace
}  // namespace koval::test
