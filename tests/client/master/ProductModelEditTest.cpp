// The product window model's changes against the delivered product tree: nodes added, renamed,
// renumbered and deleted, products added, edited, looked up, numbered and deleted, a product
// found by its help code and by the filter, and the locate filter; every value checked in the
// account set.
#include <functional>
#include <regex>

#include "client/master/PickerModel.h"
#include "client/master/ProductFilterModel.h"
#include "client/master/ProductTree.h"
#include "common/serverframe/MethodFrame.h"
#include "platform/com/CreateObject.h"
#include "server/billcore/ICreateTable.h"
#include "server/trees/ITree.h"
#include "tests/client/master/ProductFixture.h"
#include "tests/support/Command.h"
#include "tests/support/TableHold.h"
#include "tests/support/Workstation.h"

namespace koval::client::master {
namespace {

using Control = ProductModel::Control;

class ProductModelEditTest : public ProductTest {
 protected:
  // 称重产品's products listed, the editor armed by a click, and a product offered after them.
  static void OfferAProduct(ProductModel& model) {
    Select(model, "005 称重产品");
    if (!model.DetailMode()) model.Detail();
    model.SetCurrentCell(1, 2, true);
    model.AddDetail();
  }
  // The refusal of a change made on a row 王五 changed there since.
  static std::regex ChangedBy(const test::LoginElsewhere& other) {
    return std::regex("此行数据已被" + other.computerName() + "/王五于.+修改,请重新打开后再改!");
  }
  Lines NodeRow(int32_t id) {
    return Query(
        "select l_Grade, l_First, l_Second, l_code, coalesce(l_3002, ''), l_IsDetail from ta_8 "
        "where l_id = $1",
        {id});
  }
};

TEST_F(ProductModelEditTest, SiblingsAndChildrenAreAddedNamedAndLogged) {
  LogInWithAllRights({kProducts});
  ProductModel model{app_};
  model.Open(kProducts, 2);
  Select(model, "005 称重产品");
  model.AddSibling();
  // Offered with the editor on its name: nothing is stored before it is named.
  ASSERT_EQ(model.Grid().Rows(), 7);
  EXPECT_EQ(model.Grid().Text(6, 1), "006");
  EXPECT_EQ(model.Row(), 6);
  EXPECT_EQ(model.Col(), 2);
  EXPECT_TRUE(NodeRow(70000).empty());
  EXPECT_EQ(Labels(model).back(), "-005 称重产品");
  // The new node's name stores it, without a question, and names its tree node.
  Type(model, 6, 2, "半成品");
  EXPECT_EQ(NodeRow(70000), (Lines{"1|6|0|006|半成品|1"}));
  EXPECT_EQ(model.SiblingIds().back(), 70000);
  EXPECT_TRUE(Shown().empty());
  EXPECT_EQ(Labels(model).back(), "-006 半成品");

  Select(model, "001 产成品");
  model.AddChild();
  EXPECT_TRUE(NodeRow(80000).empty());
  EXPECT_EQ(NodeRow(10000).front().back(), '1');
  Type(model, 1, 2, "成品一");
  EXPECT_EQ(NodeRow(80000), (Lines{"2|1|1|001001|成品一|1"}));
  EXPECT_EQ(NodeRow(10000).front().back(), '0');
  EXPECT_EQ(model.Tree().At(model.CurrentNode()).label, "001001 成品一");
  EXPECT_TRUE(model.Tree().At(Node(model, "001 产成品")).expanded);
  EXPECT_EQ(GridRows(model, 3), (Lines{"001|成品一"}));
  EXPECT_EQ(Logged(), (Lines{"执行增加产品资料同级操作", "执行增加产品资料下级操作"}));
}

TEST_F(ProductModelEditTest, AChildUnderANodeWithProductsTakesThemOverAfterAQuestion) {
  LogInWithAllRights({kProducts});
  ProductModel model{app_};
  model.Open(kProducts, 2);
  Select(model, "005 称重产品");
  messages_.SetAnswer(ui::MessageResult::No);
  model.AddChild();
  EXPECT_EQ(Shown(), (Lines{"已经有明细了，如果要增加下级明细将会转到下级,\n确定要增加下级吗？"}));
  EXPECT_EQ(Query("select count(*) from ta_8"), (Lines{"6"}));
  messages_.SetAnswer(ui::MessageResult::Yes);
  model.AddChild();
  EXPECT_EQ(Query("select count(*) from ta_8"), (Lines{"6"}));
  Type(model, 1, 2, "秤");
  // The child owns the node's old id and its products; the node took the new id.
  EXPECT_EQ(NodeRow(50000), (Lines{"2|5|1|005001|秤|1"}));
  EXPECT_EQ(NodeRow(70000), (Lines{"1|5|0|005|称重产品|0"}));
  EXPECT_EQ(Query("select l_firstid from ta_9 where l_id = 50005"), (Lines{"50000"}));
  EXPECT_EQ(model.RecordOf(Node(model, "005 称重产品"))->id, 70000);
  EXPECT_EQ(model.RecordOf(Node(model, "005001 秤"))->id, 50000);
  // The exchange of the two ids was a change of both rows: the window's next change of the node
  // under its new id is made on the version the exchange answered.
  EXPECT_EQ(Shown(), (Lines{"已经有明细了，如果要增加下级明细将会转到下级,\n确定要增加下级吗？"}));
  Select(model, "005 称重产品");
  int row = 0;
  for (int r = 1; r < model.Grid().Rows(); ++r)
    if (model.Grid().Text(r, 2) == "称重产品") row = r;
  ASSERT_GT(row, 0);
  Type(model, row, 2, "称重品");
  const Lines told = Shown();
  ASSERT_EQ(told.size(), 1u) << ::testing::PrintToString(told);
  EXPECT_TRUE(told[0].ends_with("您真的确认修改吗?")) << told[0];
  EXPECT_EQ(NodeRow(70000), (Lines{"1|5|0|005|称重品|0"}));
}

TEST_F(ProductModelEditTest, RenumberingANodeRecodesItsSubtreeAndResortsIt) {
  LogInWithAllRights({kProducts});
  ProductModel model{app_};
  model.Open(kProducts, 2);
  Select(model, "002 原材料");
  Type(model, 2, 1, "12a");
  Type(model, 2, 1, "3");
  Type(model, 2, 1, "2");
  EXPECT_EQ(Shown(), (Lines{"请输入整数!", "编号重复!"}));
  EXPECT_EQ(NodeRow(20000), (Lines{"1|2|0|002|原材料|0"}));
  Type(model, 2, 1, "7");
  EXPECT_EQ(NodeRow(20000), (Lines{"1|7|0|007|原材料|0"}));
  EXPECT_EQ(NodeRow(60000), (Lines{"2|7|1|007001|钢材|1"}));
  EXPECT_EQ(Query("select l_code from ta_ID where l_id = 60000 and l_tablenameid = 8"),
            (Lines{"007001"}));
  EXPECT_EQ(Labels(model), (Lines{"产品资料", "-001 产成品", "-003 辅助材料", "-004 其他",
                                  "-005 称重产品", "-007 原材料", "--007001 钢材"}));
  EXPECT_EQ(model.Grid().Text(2, 1), "007");
  EXPECT_TRUE(Shown().empty());
  // A refused commit keeps the editor open over its cell with what was typed.
  Type(model, 2, 1, "x");
  EXPECT_EQ(Shown(), (Lines{"请输入整数!"}));
  EXPECT_TRUE(model.EditArmed());
  EXPECT_EQ(model.Editor().row, 2);
  EXPECT_EQ(model.Editor().text, "x");
}

// The number of a node is its level's part of the code, written in the level's width: one that
// does not fit, or is no number, is refused at its cell, and the stored number and the code
// stay as they were.
TEST_F(ProductModelEditTest, ANumberWiderThanItsLevelOrNoNumberIsRefusedAtItsCell) {
  LogInWithAllRights({kProducts});
  ProductModel model{app_};
  model.Open(kProducts, 2);
  Select(model, "004 其他");
  const int row = 4;
  ASSERT_EQ(model.Grid().Text(row, 1), "004");
  const Lines stored = NodeRow(40000);
  struct Case {
    const char* typed;
    const char* told;
  } refused[] = {
      {"1234", "本级编号最多3位,请重新输入!"},
      {"99999999999", "本级编号最多3位,请重新输入!"},
      {"1a", "请输入整数!"},
      {"-8", "请输入整数!"},
      {"+8", "请输入整数!"},
      {"8.0", "请输入整数!"},
  };
  for (const Case& c : refused) {
    messages_.Clear();
    Type(model, row, 1, c.typed);
    EXPECT_EQ(Shown(), Lines{c.told}) << c.typed;
    EXPECT_EQ(NodeRow(40000), stored) << c.typed;
    EXPECT_EQ(model.Grid().Text(row, 1), "004") << c.typed;
    EXPECT_EQ(model.Editor().text, c.typed);
  }
  // Padding zeros are no digits of the number.
  messages_.Clear();
  Type(model, row, 1, "0008");
  EXPECT_TRUE(Shown().empty());
  EXPECT_EQ(Query("select l_First, l_code from ta_8 where l_id = 40000"), (Lines{"8|008"}));
  EXPECT_EQ(model.Grid().Text(row, 1), "008");
}

TEST_F(ProductModelEditTest, AnOlderNodesFieldAsksAndASecondEqualNameIsRefused) {
  LogInWithAllRights({kProducts});
  ProductModel model{app_};
  model.Open(kProducts, 2);
  Select(model, "003 辅助材料");
  messages_.SetAnswer(ui::MessageResult::Yes);
  Type(model, 3, 2, "其他");
  EXPECT_EQ(Shown(),
            (Lines{"重复,请重新输入!"}));
  Type(model, 3, 2, "辅料");
  EXPECT_EQ(NodeRow(30000), (Lines{"1|3|0|003|辅料|1"}));
  const int node = Node(model, "003 辅料");
  EXPECT_EQ(model.RecordOf(node)->name, "辅料");
  EXPECT_EQ(model.RecordOf(node)->columns.substr(0, 7), "辅料\t");
}

// A stored category's or product's name emptied is refused before any question: the row keeps
// its name.
TEST_F(ProductModelEditTest, AStoredNameEmptiedIsRefusedAndKept) {
  LogInWithAllRights({kProducts});
  ProductModel model{app_};
  model.Open(kProducts, 2);
  Select(model, "003 辅助材料");
  messages_.SetAnswer(ui::MessageResult::Yes);
  Type(model, 3, 2, " ");
  EXPECT_EQ(Shown(), (Lines{"类别名称不能为空!"}));
  EXPECT_EQ(NodeRow(30000), (Lines{"1|3|0|003|辅助材料|1"}));

  OfferAProduct(model);
  ASSERT_EQ(model.CommitText("螺母"), 1);
  const int32_t added = static_cast<int32_t>(model.Grid().RowData(3));
  Shown();
  Type(model, 3, Column(model, "品名"), "");
  EXPECT_EQ(Shown(), (Lines{"品名不能为空!"}));
  EXPECT_EQ(Query("select l_20 from ta_9 where l_id = $1", {added}), (Lines{"螺母"}));
  EXPECT_EQ(Cell(model, 3, "品名"), "螺母");
}

TEST_F(ProductModelEditTest, DeletingANodeDeletesItsSubtreeUnlessABillHoldsOneOfItsProducts) {
  LogInWithAllRights({kProducts});
  ProductModel model{app_};
  model.Open(kProducts, 2);
  messages_.SetAnswer(ui::MessageResult::Ok);
  Select(model, "002 原材料");
  model.Delete();
  EXPECT_TRUE(NodeRow(20000).empty());
  EXPECT_TRUE(NodeRow(60000).empty());
  EXPECT_EQ(Labels(model).size(), 5u);
  EXPECT_EQ(Shown(), (Lines{"您确定要删除吗?"}));
  // A purchase bill that holds 螺丝 keeps its category, after the question.
  Exec("insert into ta_15 (l_id, l_billid, l_88) values (1, 1, 50005)");
  Select(model, "005 称重产品");
  model.Delete();
  EXPECT_EQ(Shown(), (Lines{"已经使用不能删除!"}));
  EXPECT_EQ(NodeRow(50000).size(), 1u);
  EXPECT_EQ(Query("select l_88 from ta_15 where l_id = 1"), (Lines{"50005"}));
  messages_.SetAnswer(ui::MessageResult::Cancel);
  Select(model, "004 其他");
  model.Delete();
  EXPECT_EQ(NodeRow(40000).size(), 1u);
  EXPECT_EQ(Logged(), (Lines{"执行删除产品资料操作"}));
}

// A partner a purchase bill names: a child under it asks first, then takes over the partner's id
// and with it the bill; neither can be deleted while the bill stands.
TEST_F(ProductModelEditTest, APartnerWithAStoredBillPassesItToItsNewChildAndStays) {
  LogInWithAllRights({kPartners});
  Exec(
      "insert into ta_70 (l_id, l_Grade, l_First, l_Second, l_Third, l_Fourth, l_Fifth, l_Sixth,"
      " l_Struct, l_IsDetail, l_code, l_3011) values"
      " (10000, 1, 1, 0, 0, 0, 0, 0, '333333', 1, '001', '华东公司')");
  Exec("insert into ta_ID (l_id, l_tablenameid, l_type, l_code) values (10000, 70, 7, '001')");
  Exec("insert into ta_14 (l_id, ll_1) values (1, 10000)");
  ProductModel model{app_};
  model.Open(kPartners, 7);
  Select(model, "001 华东公司");
  messages_.SetAnswer(ui::MessageResult::No);
  model.AddChild();
  EXPECT_EQ(Query("select count(*) from ta_70"), (Lines{"1"}));
  messages_.SetAnswer(ui::MessageResult::Yes);
  model.AddChild();
  EXPECT_EQ(Query("select count(*) from ta_70"), (Lines{"1"}));
  Type(model, 1, 2, "华东一部");
  EXPECT_EQ(Shown(),
            (Lines{"已经使用了，如果要增加下级发生数据将全部转到下级,\n确定要增加下级吗？",
                   "已经使用了，如果要增加下级发生数据将全部转到下级,\n确定要增加下级吗？"}));
  EXPECT_EQ(Query("select l_id, l_Grade, l_code, l_3011 from ta_70 order by l_code"),
            (Lines{"20000|1|001|华东公司", "10000|2|001001|华东一部"}));
  EXPECT_EQ(Query("select ll_1 from ta_14 where l_id = 1"), (Lines{"10000"}));
  messages_.SetAnswer(ui::MessageResult::Ok);
  model.Delete();
  Select(model, "001 华东公司");
  model.Delete();
  EXPECT_EQ(Shown(), (Lines{"已经使用不能删除!", "已经使用不能删除!"}));
  EXPECT_EQ(Query("select count(*) from ta_70"), (Lines{"2"}));
}

TEST_F(ProductModelEditTest, ProductsAreAddedEditedLookedUpNumberedAndDeleted) {
  LogInWithAllRights({kProducts});
  ProductModel model{app_};
  model.Open(kProducts, 2);
  OfferAProduct(model);
  ASSERT_EQ(model.Grid().Rows(), 4);
  EXPECT_EQ(model.Grid().Text(3, 1), "003");
  // Offered with the editor on its name, stored once named.
  EXPECT_EQ(model.Editor().row, 3);
  EXPECT_EQ(model.Editor().col, Column(model, "品名"));
  EXPECT_EQ(Query("select count(*) from ta_9 where l_firstid = 50000"), (Lines{"2"}));
  EXPECT_EQ(model.CommitText("螺母"), 1);
  const int32_t added = static_cast<int32_t>(model.Grid().RowData(3));
  EXPECT_EQ(Query("select l_firstid, l_number, l_20 from ta_9 where l_id = $1", {added}),
            (Lines{"50000|3|螺母"}));
  Type(model, 3, Column(model, "秤价格"), "abc");
  Type(model, 3, Column(model, "秤价格"), "8.5");
  EXPECT_EQ(Shown(), (Lines{"数据格式错误!"}));
  EXPECT_EQ(Query("select l_20, l_591 from ta_9 where l_id = $1", {added}), (Lines{"螺母|8.5"}));

  // A lookup column: an entry chosen in the combo, then a help code typed into it.
  const int unit = Column(model, "主单位");
  model.SetCurrentCell(3, unit, true);
  ASSERT_EQ(model.Editor().kind, CellEditor::Kind::Combo);
  EXPECT_EQ(model.Editor().items.size(), 2u);
  Choose(model, 3, unit, "米");
  EXPECT_EQ(Query("select l_766 from ta_9 where l_id = $1", {added}), (Lines{"20000"}));
  EXPECT_EQ(Cell(model, 3, "主单位"), "米");
  Exec("update ta_ID set l_name = 'GE' where l_id = 10000 and l_tablenameid = 1");
  Type(model, 3, unit, "ge");
  EXPECT_EQ(Query("select l_766 from ta_9 where l_id = $1", {added}), (Lines{"10000"}));
  EXPECT_EQ(Cell(model, 3, "主单位"), "个");
  Type(model, 3, unit, "nothing");
  EXPECT_EQ(Cell(model, 3, "主单位"), "个");
  EXPECT_EQ(Shown(), (Lines{"没有找到[nothing],请重新输入!"}));
  EXPECT_EQ(model.Editor().text, "nothing");

  // Numbers: one taken by another product is refused, letters are no number; up and down move
  // the rest.
  messages_.SetAnswer(ui::MessageResult::Yes);
  Type(model, 1, 1, "2");
  Type(model, 1, 1, "1a");
  EXPECT_EQ(
      Shown(),
      (Lines{"编号重复 !", "请输入整数!"}));
  EXPECT_EQ(Query("select l_number from ta_9 where l_id = 50004"), (Lines{"1"}));
  model.SetCurrentCell(2, 2, true);
  model.NumberUp();
  EXPECT_EQ(GridRows(model, 2), (Lines{"001", "003", "004"}));
  model.NumberDown();
  model.NumberDown();
  EXPECT_EQ(GridRows(model, 2), (Lines{"001", "002", "003"}));
  messages_.SetAnswer(ui::MessageResult::Ok);
  model.SetCurrentCell(3, 2, true);
  model.DeleteDetail();
  EXPECT_TRUE(Query("select l_id from ta_9 where l_id = $1", {added}).empty());
  // The later product moved up a number: shown as stored.
  model.SetCurrentCell(1, 2, true);
  model.DeleteDetail();
  EXPECT_EQ(GridRows(model, 2), (Lines{"001"}));
  model.RenumberDetails();
  EXPECT_EQ(GridRows(model, 2), (Lines{"001"}));
  EXPECT_EQ(Query("select l_number from ta_9 where l_id = 50005"), (Lines{"1"}));
  EXPECT_EQ(Logged(), (Lines{"执行增加产品资料明细操作", "执行产品资料明细编号递增操作",
                             "执行产品资料明细编号递减操作", "执行删除产品资料明细操作",
                             "执行删除产品资料明细操作", "执行产品资料明细编号连续操作"}));
}

// 增加明细, a price typed and a unit chosen before any name: nothing is stored until the product
// is named, and then it is stored with both.
TEST_F(ProductModelEditTest, AProductIsStoredOnceNamedWithWhatWasTypedBeforeIt) {
  LogInWithAllRights({kProducts});
  ProductModel model{app_};
  model.Open(kProducts, 2);
  OfferAProduct(model);
  const std::string products = "select count(*) from ta_9 where l_firstid = 50000";
  Type(model, 3, Column(model, "秤价格"), "8.5");
  Choose(model, 3, Column(model, "主单位"), "米");
  EXPECT_EQ(Query(products), (Lines{"2"}));
  EXPECT_EQ(Query("select count(*) from ta_ID where l_tablenameid = 9"), (Lines{"2"}));
  EXPECT_EQ(model.Grid().RowData(3), 0);
  EXPECT_EQ(Cell(model, 3, "秤价格"), "8.5");
  EXPECT_EQ(Cell(model, 3, "主单位"), "米");
  EXPECT_TRUE(Logged().empty());
  Type(model, 3, Column(model, "品名"), "螺母");
  const int32_t added = static_cast<int32_t>(model.Grid().RowData(3));
  ASSERT_NE(added, 0);
  EXPECT_EQ(Query("select l_number, l_20, l_591, l_766 from ta_9 where l_id = $1", {added}),
            (Lines{"3|螺母|8.5|20000"}));
  EXPECT_EQ(Query(products), (Lines{"3"}));
  EXPECT_TRUE(Shown().empty());
  EXPECT_EQ(Logged(), (Lines{"执行增加产品资料明细操作"}));
  // Read back, it shows what was typed.
  model.Refresh();
  EXPECT_EQ(GridRows(model, 3).back(), "003|螺母");
  EXPECT_EQ(Cell(model, 3, "主单位"), "米");
}

// A product offered and given a price but no name, left by each of the ways out of its row: the
// operator is asked; No keeps him on its name with the price, Yes lets the row go and the way
// out goes on; either way nothing is stored.
TEST_F(ProductModelEditTest, LeavingAnUnnamedProductWithAPriceAsksAndStoresNothing) {
  LogInWithAllRights({kProducts});
  ProductModel model{app_};
  model.Open(kProducts, 2);
  const std::string question =
      "新增的一行还没有输入[品名],不能保存。要放弃这一行已录入的内容吗?\n"
      "选\"否\"回到这一行输入[品名]。";
  const struct {
    const char* way;
    std::function<void(ProductModel&)> leave;
  } ways[] = {
      {"a click on another row", [](ProductModel& m) { m.SetCurrentCell(1, 2, true); }},
      {"a key up", [](ProductModel& m) { m.Key(GridKey::Up); }},
      {"another node", [](ProductModel& m) { Select(m, "004 其他"); }},
      {"退出明细", [](ProductModel& m) { m.ExitDetail(); }},
      {"刷新", [](ProductModel& m) { m.Refresh(); }},
      {"编号连续", [](ProductModel& m) { m.RenumberDetails(); }},
      {"编号递增 on it", [](ProductModel& m) { m.NumberUp(); }},
  };
  auto offered = [&model] {
    for (int r = 1; r < model.Grid().Rows(); ++r)
      if (model.Grid().RowData(r) == 0) return true;
    return false;
  };
  for (const auto& way : ways) {
    SCOPED_TRACE(way.way);
    OfferAProduct(model);
    Type(model, 3, Column(model, "秤价格"), "8.5");
    Shown();
    messages_.SetAnswer(ui::MessageResult::No);
    way.leave(model);
    EXPECT_EQ(Shown(), Lines{question});
    EXPECT_TRUE(model.DetailMode());
    ASSERT_EQ(model.Grid().Rows(), 4);
    EXPECT_EQ(model.Grid().RowData(3), 0);
    EXPECT_EQ(model.Row(), 3);
    EXPECT_EQ(model.Col(), 2);
    EXPECT_EQ(model.Editor().row, 3);
    EXPECT_EQ(Cell(model, 3, "秤价格"), "8.5");
    messages_.SetAnswer(ui::MessageResult::Yes);
    way.leave(model);
    EXPECT_EQ(Shown(), Lines{question});
    EXPECT_FALSE(offered());
    EXPECT_EQ(Query("select l_number, coalesce(l_591, 0) from ta_9 order by l_id"),
              (Lines{"1|0", "2|1234.5"}));
  }
  EXPECT_EQ(Logged(), (Lines{"执行产品资料明细编号连续操作"}));
}

// 往来单位: Enter after the last row offers a partner, which is stored only once named, with the
// help code typed before; left unnamed, it is asked about, and nothing is stored meanwhile.
TEST_F(ProductModelEditTest, APartnerIsStoredOnceNamedWithItsHelpCode) {
  LogInWithAllRights({kPartners});
  Exec(
      "insert into ta_70 (l_id, l_Grade, l_First, l_Second, l_Third, l_Fourth, l_Fifth, l_Sixth,"
      " l_Struct, l_IsDetail, l_code, l_3011, l_3012) values"
      " (10000, 1, 1, 0, 0, 0, 0, 0, '333333', 1, '001', '华东公司', 'HD')");
  ProductModel model{app_};
  model.Open(kPartners, 7);
  Select(model, "001 华东公司");
  model.SetCurrentCell(1, model.Grid().Cols() - 1, true);
  model.Key(GridKey::Enter);
  ASSERT_EQ(model.Grid().Rows(), 3);
  EXPECT_EQ(model.Grid().Text(2, 1), "002");
  EXPECT_EQ(model.Row(), 2);
  EXPECT_EQ(model.Col(), 2);
  EXPECT_EQ(Query("select count(*) from ta_70"), (Lines{"1"}));
  Type(model, 2, Column(model, "助记符"), "HB");
  EXPECT_EQ(Query("select count(*) from ta_70"), (Lines{"1"}));
  messages_.SetAnswer(ui::MessageResult::No);
  model.Key(GridKey::Up);
  EXPECT_EQ(Shown(), (Lines{"新增的一行还没有输入[单位名称],不能保存。要放弃这一行已录入的内容吗?"
                            "\n选\"否\"回到这一行输入[单位名称]。"}));
  EXPECT_EQ(model.Row(), 2);
  Type(model, 2, 2, "华北公司");
  EXPECT_EQ(Query("select l_First, l_code, l_3011, l_3012 from ta_70 where l_id <> 10000"),
            (Lines{"2|002|华北公司|HB"}));
  EXPECT_EQ(Labels(model).back(), "-002 华北公司");
  EXPECT_EQ(Logged(), (Lines{"执行增加往来单位同级操作"}));
  model.Refresh();
  Select(model, "002 华北公司");
  EXPECT_EQ(GridRows(model, 4), (Lines{"001|华东公司|HD", "002|华北公司|HB"}));
}

TEST_F(ProductModelEditTest, AProductABillHoldsIsNotDeletedAndNothingIsLogged) {
  LogInWithAllRights({kProducts});
  Exec("insert into ta_15 (l_id, l_billid, l_88) values (1, 1, 50005)");
  ProductModel model{app_};
  model.Open(kProducts, 2);
  Select(model, "005 称重产品");
  model.Detail();
  messages_.SetAnswer(ui::MessageResult::Ok);
  model.SetCurrentCell(2, 2, true);
  model.DeleteDetail();
  EXPECT_EQ(Shown(), (Lines{"已经使用不能删除!"}));
  EXPECT_EQ(Query("select l_20 from ta_9 where l_id = 50005"), (Lines{"螺丝"}));
  EXPECT_EQ(GridRows(model, 3), (Lines{"001|称重商品", "002|螺丝"}));
  EXPECT_TRUE(Logged().empty());
}

TEST_F(ProductModelEditTest, LocateKeepsTheMatchingProductsUntilARefresh) {
  LogInWithAllRights({kProducts});
  ProductModel model{app_};
  model.Open(kProducts, 2);
  Select(model, "005 称重产品");
  model.Detail();
  EXPECT_EQ(model.LocateWith(), ProductModel::LocateDialog::Columns);
  ProductFilterModel filter;
  filter.Load(model.LocateTable());
  EXPECT_EQ(filter.Names(), (Lines{"品名", "助记符"}));
  ASSERT_TRUE(filter.Confirm({"螺"}, ""));
  model.Locate(filter.Names(), filter.Values());
  EXPECT_EQ(GridRows(model, 3), (Lines{"002|螺丝"}));
  EXPECT_EQ(model.Grid().RowData(1), 50005);
  EXPECT_TRUE(model.Located());
  EXPECT_FALSE(Shows(model, Control::AddDetail));
  model.AddDetail();
  EXPECT_EQ(model.Grid().Rows(), 2);
  // No editor on the number of a located row.
  model.SetCurrentCell(1, 1, true);
  EXPECT_FALSE(model.Editor().Open());
  model.Refresh();
  EXPECT_EQ(GridRows(model, 3), (Lines{"001|称重商品", "002|螺丝"}));
  EXPECT_TRUE(Shows(model, Control::AddDetail));
  EXPECT_FALSE(model.Located());
}

TEST_F(ProductModelEditTest, TheFilterWantsOneConditionAtLeastAndKeepsBlanks) {
  LogInWithAllRights({kProducts});
  ProductFilterModel filter;
  filter.Load(kProducts + 1);
  EXPECT_EQ(filter.Shown(), 1);
  EXPECT_FALSE(filter.Confirm({""}, ""));
  EXPECT_EQ(Shown(), (Lines{"请输入至少一个过滤条件!"}));
  EXPECT_TRUE(filter.Confirm({""}, "  "));
  EXPECT_EQ(filter.Values(), (Lines{"", "  "}));
}

// A product tree a designer made (no fine rights of its own), whose products carry a help code:
// a product is made, named, given its help code, and found by it and by its name.
TEST_F(ProductModelEditTest, AProductIsFoundByItsHelpCodeAndByTheFilter) {
  LogInWithAllRights({kProducts});
  const int32_t table = std::stoi(Query("select max(l_id) + 1 from ta_tablename").front());
  {
    auto creator = com::CreateInstance<ICreateTable>("Billcore.CreateTable");
    ASSERT_TRUE(creator);
    ASSERT_EQ(creator->CreateNewTable("器材", "类别\t字符型\t20\t居左\t\t;", 2, 1,
                                      "品名\t字符型\t30\t居左\t0\t0\t1\t0\t\t;"
                                      "规格\t字符型\t20\t居左\t0\t0\t1\t0\t\t;"
                                      "助记符\t字符型\t10\t居左\t0\t0\t0\t0\t\t;",
                                      "产品资料"),
              Variant());
  }
  ProductModel model{app_};
  model.Open(table, 2);
  EXPECT_EQ(model.RightFinished(), ProductModel::kNoSuchRight);
  model.AddChild();
  Type(model, 1, 2, "工具");
  model.Detail();
  model.AddDetail();
  Type(model, 1, Column(model, "品名"), "扳手");
  Type(model, 1, Column(model, "规格"), "M8");
  Type(model, 1, Column(model, "助记符"), "BS");
  model.AddDetail();
  // A help code typed before the name is held; the name stores the row, and the help code
  // (another product's) is refused then, said.
  Type(model, 2, Column(model, "助记符"), "BS");
  EXPECT_EQ(Query("select count(*) from ta_" + std::to_string(table + 1)), (Lines{"1"}));
  EXPECT_EQ(model.Grid().RowData(2), 0);
  Type(model, 2, Column(model, "品名"), "钳子");
  EXPECT_EQ(Cell(model, 2, "助记符"), "");
  Type(model, 2, Column(model, "助记符"), "BS");
  EXPECT_EQ(Shown(),
            (Lines{"助记符或条形码不能相同,请从新输入!", "助记符或条形码不能相同,请从新输入!"}));
  EXPECT_EQ(Query("select count(*) from ta_" + std::to_string(table + 1)), (Lines{"2"}));
  const int32_t wrench = static_cast<int32_t>(model.Grid().RowData(1));
  {
    auto tree = com::CreateInstance<ITree>("Billcore.Tree");
    const Variant found = tree->HelpCode(table + 1, "bs");
    EXPECT_FALSE(tree.Failed());
    EXPECT_EQ(found.asInt(), wrench);
  }
  // The picker finds it by its help code and by its name.
  PickerModel picker;
  picker.Open({.tableId = table + 1});
  const std::array<std::string, kFilterKinds> none{};
  EXPECT_EQ(picker.MatchRows(4, "BS", false, none).size(), 1u);
  picker.Filter(4, "BS", false, none);
  ASSERT_EQ(picker.ListCount(), 1);
  EXPECT_EQ(picker.ListAt(0).id, wrench);
  EXPECT_EQ(picker.ListAt(0).cells, (Lines{"001001", "扳手", "M8"}));
  EXPECT_EQ(picker.RowOf(picker.FoundItem())->detailId, wrench);
  picker.Filter(1, "钳", false, none);
  ASSERT_EQ(picker.ListCount(), 1);
  EXPECT_NE(picker.ListAt(0).id, wrench);
  // The window's locate keeps it by its help code.
  ProductFilterModel filter;
  filter.Load(model.LocateTable());
  EXPECT_EQ(filter.Names(), (Lines{"品名", "规格", "助记符"}));
  ASSERT_TRUE(filter.Confirm({"", ""}, "BS"));
  model.Locate(filter.Names(), filter.Values());
  EXPECT_EQ(GridRows(model, 3), (Lines{"001|扳手"}));
}

// The tree and a node's products that cannot be read again (their table held elsewhere as the
// window refreshes) stay as shown, with the versions they were read at: a node and a product
// another workstation (a program of its own) renamed meanwhile are told as changed when the
// operator changes them, and not stored over.
TEST_F(ProductModelEditTest, ATreeOrProductsThatCannotBeReadAgainKeepTheVersionsTheyShow) {
  LogInWithAllRights({kProducts});
  ProductModel model{app_};
  model.Open(kProducts, 2);
  Select(model, "005 称重产品");
  const test::LoginElsewhere other(SameOperatorElsewhere());
  const std::string changed =
      "此行数据已被" + other.computerName() + "/王五于.+修改,请重新打开后再改!";
  struct Case {
    const char* what;
    const char* table;
    const char* renamed;  // the other workstation's call
    int row;
    const char* heading;
    std::string query;
    const char* stored;
  } cases[] = {
      {"a node", "ta_8", "Billcore.AlterData Alter 8 aa 3002 50000 称重乙 1", 5, "类别名称",
       "select l_3002 from ta_8 where l_id = 50000", "称重乙"},
      {"a product", "ta_9", "Billcore.AlterData Alter 9 aa 20 50005 螺丝乙 1", 2, "品名",
       "select l_20 from ta_9 where l_id = 50005", "螺丝乙"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    if (c.table == std::string("ta_9")) model.Detail();
    const Lines shown = GridRows(model, 3);
    const Lines labels = Labels(model);
    int status = -1;
    const std::string output =
        test::CallAsWorkstation(KOVAL_MTCALL, other.computerName(), c.renamed, status);
    ASSERT_EQ(status, 0) << output;
    {
      const test::TableHold hold(client_.accountSet().name(), {c.table});
      model.Refresh();
    }
    EXPECT_EQ(Shown(), Lines{server::kInUseElsewhere});
    EXPECT_EQ(GridRows(model, 3), shown);
    EXPECT_EQ(Labels(model), labels);

    messages_.SetAnswer(ui::MessageResult::Yes);
    Type(model, c.row, Column(model, c.heading), "丙");
    const Lines told = Shown();
    ASSERT_EQ(told.size(), 1u) << ::testing::PrintToString(told);
    EXPECT_TRUE(std::regex_match(told[0], std::regex(changed))) << told[0];
    EXPECT_EQ(Query(c.query), Lines{c.stored});
  }
}

// A product's number (序号) and its deletion are changes of the product, as its cells are: the
// window's own changes follow one another on the versions they leave; a product another
// workstation (a program of its own) renamed, renumbered or deleted since the window read it is
// told before any question and shown as stored, and nothing is stored or deleted over it; a
// product added after a deletion never takes the deleted one's id.
TEST_F(ProductModelEditTest, ANumberOrADeletionIsAChangeOfTheProductToldToAStaleWindow) {
  LogInWithAllRights({kProducts});
  ProductModel model{app_};
  model.Open(kProducts, 2);
  Select(model, "005 称重产品");
  model.Detail();
  const test::LoginElsewhere other(SameOperatorElsewhere());
  messages_.SetAnswer(ui::MessageResult::Yes);
  Type(model, 1, 1, "7");
  Type(model, 1, 1, "8");
  Type(model, 1, Column(model, "品名"), "称重甲");
  EXPECT_EQ(Shown().size(), 3u);
  EXPECT_EQ(Query("select l_number, l_20 from ta_9 where l_id = 50004"), Lines{"8|称重甲"});

  const std::string changed =
      "此行数据已被" + other.computerName() + "/王五于.+修改,请重新打开后再改!";
  const std::string product = "select l_number, l_20 from ta_9 where l_id = 50005";
  // The grid's row of a product: the rows follow their numbers.
  const auto rowOf = [&](int32_t id) {
    for (int r = 1; r < model.Grid().Rows(); ++r)
      if (model.Grid().RowData(r) == id) return r;
    ADD_FAILURE() << "no row of " << id;
    return 0;
  };
  struct Case {
    const char* what;
    const char* there;  // the other workstation's call
    std::function<void()> here;
    std::string told;
    Lines stored;
  } cases[] = {
      {"renamed there, renumbered here", "Billcore.AlterData Alter 9 aa 20 50005 螺丝乙 1",
       [&] { Type(model, rowOf(50005), 1, "6"); }, changed, Lines{"2|螺丝乙"}},
      {"renumbered there, deleted here", "Billcore.Tree AlterTreeNumberStamped 9 50005 5 50000 1",
       [&] {
         model.SetCurrentCell(rowOf(50005), 2, true);
         model.DeleteDetail();
       },
       changed, Lines{"5|螺丝乙"}},
      {"deleted there and another added, renamed here",
       "Billcore.Tree DeleteMXStamped 9 50005 5 50000 2",
       [&] {
         int status = -1;
         const std::string output = test::CallAsWorkstation(
             KOVAL_MTCALL, other.computerName(), "Billcore.Tree FillTreeDetail 9 50000 2", status);
         ASSERT_EQ(status, 0) << output;
         Type(model, rowOf(50005), Column(model, "品名"), "螺丝丙");
       },
       "此行已被删除", Lines{}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    int status = -1;
    const std::string output =
        test::CallAsWorkstation(KOVAL_MTCALL, other.computerName(), c.there, status);
    ASSERT_EQ(status, 0) << output;
    c.here();
    const Lines told = Shown();
    ASSERT_EQ(told.size(), 1u) << ::testing::PrintToString(told);
    EXPECT_TRUE(std::regex_match(told[0], std::regex(c.told))) << told[0];
    EXPECT_EQ(Query(product), c.stored);
    EXPECT_EQ(GridRows(model, 3).size(), 2u);
  }
  // The product added took an id of its own (the deletion moved the later numbers up), and
  // nothing the window typed reached it; the window shows it as stored.
  EXPECT_EQ(Query("select l_id, l_number, coalesce(l_20, '') from ta_9 where l_firstid = 50000 "
                  "order by l_id"),
            (Lines{"50004|7|称重甲", "50006|8|"}));
  EXPECT_EQ(Cell(model, rowOf(50006), "品名"), "");
}

// A first-level node whose category or name another workstation (a program of its own) changed
// is told before 类别's or 删除's question, shown as stored, and neither its category nor the
// node is changed over the other change; read anew, it is deleted after the question.
TEST_F(ProductModelEditTest, ANodeChangedElsewhereIsToldBeforeItsCategoryOrDeletionIsAsked) {
  LogInWithAllRights({kProducts});
  ProductModel model{app_};
  model.Open(kProducts, 2);
  const test::LoginElsewhere other(SameOperatorElsewhere());
  const std::regex changed = ChangedBy(other);
  const auto callThere = [&](const std::string& call) { CallThere(other, call); };
  const auto toldChanged = [&] {
    const Lines told = Shown();
    ASSERT_EQ(told.size(), 1u) << ::testing::PrintToString(told);
    EXPECT_TRUE(std::regex_match(told[0], changed)) << told[0];
  };
  const std::string categories = "select l_id, l_type from ta_8 where l_First = 2 order by l_id";

  callThere("Billcore.Tree AlterLeiBieStamped 8 20000 0 0");
  Select(model, "002 原材料");
  messages_.SetAnswer(ui::MessageResult::Yes);
  model.ChangeCategory(kOtherGoods);
  toldChanged();
  EXPECT_EQ(model.Category(), kFinishedGoods);
  EXPECT_EQ(Query(categories), (Lines{"20000|0", "60000|0"}));

  callThere("Billcore.AlterData AlterStamped 8 aa 3002 20000 原料乙 1 1");
  Select(model, "002 原材料");
  messages_.SetAnswer(ui::MessageResult::Ok);
  model.Delete();
  toldChanged();
  EXPECT_EQ(NodeRow(20000), (Lines{"1|2|0|002|原料乙|0"}));
  Select(model, "002 原料乙");
  model.Delete();
  EXPECT_EQ(Shown(), (Lines{"您确定要删除吗?"}));
  EXPECT_TRUE(NodeRow(20000).empty());
  EXPECT_TRUE(NodeRow(60000).empty());
  EXPECT_EQ(Logged(), (Lines{"执行删除产品资料操作"}));
}

// Products renumbered together (编号递增, 编号连续, the numbers a deletion closes up) and a node
// renumbered with its subtree are changes of each product and node renumbered: the window that
// renumbered them takes their versions anew, so its next change of any of them is stored; a
// window that read them before another workstation (a program of its own) changed them is told
// before any question, and stores no old number over the new one.
TEST_F(ProductModelEditTest, ARenumberingIsTakenAnewByItsWindowAndToldToAStaleOne) {
  LogInWithAllRights({kProducts});
  ProductModel model{app_};
  model.Open(kProducts, 2);
  OfferAProduct(model);
  ASSERT_EQ(model.CommitText("螺母"), 1);
  const int32_t added = static_cast<int32_t>(model.Grid().RowData(3));
  const auto rowOf = [&](int32_t id) {
    for (int r = 1; r < model.Grid().Rows(); ++r)
      if (model.Grid().RowData(r) == id) return r;
    ADD_FAILURE() << "no row of " << id;
    return 0;
  };
  const std::string products =
      "select l_id, l_number, l_20 from ta_9 where l_firstid = 50000 order by l_id";
  struct Step {
    const char* what;
    std::function<void()> renumber;
    int32_t renamed;
    Lines stored;
  } steps[] = {
      {"编号递增 from the first",
       [&] {
         model.SetCurrentCell(1, 2, true);
         model.NumberUp();
       },
       50005,
       {"50004|2|称重商品", "50005|3|甲", std::to_string(added) + "|4|螺母"}},
      {"编号连续",
       [&] { model.RenumberDetails(); },
       added,
       {"50004|1|称重商品", "50005|2|甲", std::to_string(added) + "|3|乙"}},
      {"删除明细 of the first",
       [&] {
         messages_.SetAnswer(ui::MessageResult::Ok);
         model.SetCurrentCell(rowOf(50004), 2, true);
         model.DeleteDetail();
       },
       added,
       {"50005|1|甲", std::to_string(added) + "|2|丙"}},
  };
  const char* names[] = {"甲", "乙", "丙"};
  for (size_t i = 0; i < std::size(steps); ++i) {
    const Step& step = steps[i];
    SCOPED_TRACE(step.what);
    step.renumber();
    // 删除明细's own question.
    Shown();
    messages_.SetAnswer(ui::MessageResult::Yes);
    Type(model, rowOf(step.renamed), Column(model, "品名"), names[i]);
    // A product added in this window is changed without a question.
    for (const std::string& line : Shown())
      EXPECT_TRUE(line.ends_with("您真的确认修改吗?")) << line;
    EXPECT_EQ(Query(products), step.stored);
  }

  const test::LoginElsewhere other(SameOperatorElsewhere());
  const std::regex changed = ChangedBy(other);
  const auto callThere = [&](const std::string& call) { CallThere(other, call); };
  // The other workstation moves every product of the node up a number; the old number typed
  // here over the one moved is told, not stored.
  const Lines read = Query(
      "select string_agg(d.l_id || ',' || coalesce(m.l_version, 0), ',' order by d.l_id)"
      " from ta_9 as d left join ta_ChangeStamp as m on m.l_tableid = 9 and m.l_rowid = d.l_id"
      " where d.l_firstid = 50000");
  ASSERT_EQ(read.size(), 1u);
  callThere("Billcore.Tree AlterNumberStamped 9 1 50000 1 " + read.front());
  Type(model, rowOf(50005), 1, "1");
  Lines told = Shown();
  ASSERT_EQ(told.size(), 1u) << ::testing::PrintToString(told);
  EXPECT_TRUE(std::regex_match(told[0], changed)) << told[0];
  EXPECT_EQ(Query(products), (Lines{"50005|2|甲", std::to_string(added) + "|3|丙"}));
  EXPECT_EQ(GridRows(model, 2), (Lines{"002", "003"}));

  // A node: renumbered here, its child's next change here is stored; renamed there, its number
  // typed here is told and not stored.
  model.ExitDetail();
  Select(model, "002 原材料");
  Type(model, 2, 1, "7");
  Select(model, "007001 钢材");
  Type(model, 1, 2, "钢材甲");
  told = Shown();
  ASSERT_EQ(told.size(), 1u) << ::testing::PrintToString(told);
  EXPECT_EQ(NodeRow(60000), (Lines{"2|7|1|007001|钢材甲|1"}));
  // On the version the renumbering and its codes left.
  callThere("Billcore.AlterData AlterStamped 8 aa 3002 20000 原料乙 1 2");
  Select(model, "007 原材料");
  // The siblings are listed in their numbers' order.
  ASSERT_EQ(model.Grid().Text(5, 2), "原材料");
  Type(model, 5, 1, "8");
  told = Shown();
  ASSERT_EQ(told.size(), 1u) << ::testing::PrintToString(told);
  EXPECT_TRUE(std::regex_match(told[0], changed)) << told[0];
  EXPECT_EQ(NodeRow(20000), (Lines{"1|7|0|007|原料乙|0"}));
  EXPECT_EQ(NodeRow(60000), (Lines{"2|7|1|007001|钢材甲|1"}));
}

// Products renumbered together (编号递增, 编号连续) are renumbered as the window read them: when
// another workstation (a program of its own) renumbered one or added one since, the window is told
// naming who and stores nothing; it then shows the products as stored, and the same command again
// is made on them.
TEST_F(ProductModelEditTest, ProductsRenumberedElsewhereAreToldAndNotRenumberedOver) {
  LogInWithAllRights({kProducts});
  const test::LoginElsewhere other(SameOperatorElsewhere());
  ProductModel model{app_};
  model.Open(kProducts, 2);
  Select(model, "005 称重产品");
  model.Detail();
  const std::string products =
      "select l_id, l_number from ta_9 where l_firstid = 50000 order by l_id";
  struct Step {
    const char* what;
    std::vector<std::string> there;
    std::function<void()> here;
    Lines renumbered;
  } steps[] = {
      {"编号递增 over a number changed there",
       {"Billcore.Tree AlterTreeNumberStamped 9 50005 7 50000 0"},
       [&] {
         model.SetCurrentCell(1, 2, true);
         model.NumberUp();
       },
       {"50004|2", "50005|8"}},
      {"编号连续 over a product added there",
       {"Billcore.Tree FillTreeDetail 9 50000 2",
        "Billcore.AlterData AlterStamped 9 aa 20 50006 螺栓 1 0"},
       [&] { model.RenumberDetails(); },
       {"50004|1", "50005|2", "50006|3"}},
  };
  for (const Step& step : steps) {
    SCOPED_TRACE(step.what);
    for (const std::string& call : step.there) CallThere(other, call);
    const Lines stored = Query(products);
    step.here();
    const Lines told = Shown();
    ASSERT_EQ(told.size(), 1u) << ::testing::PrintToString(told);
    EXPECT_TRUE(std::regex_match(told[0], ChangedBy(other))) << told[0];
    EXPECT_EQ(Query(products), stored);
    EXPECT_EQ(model.Grid().Rows(), static_cast<int>(stored.size()) + 1);
    EXPECT_TRUE(model.DetailMode());
    step.here();
    EXPECT_EQ(Shown(), Lines{});
    EXPECT_EQ(Query(products), step.renumbered);
  }
}

// Whether a new child takes over what its node holds is decided as it is stored, on what the node
// holds then: products added there (a program of its own) after the child was offered are asked
// about, and go to the child when the operator agrees; a node whose products went there after the
// operator agreed keeps its id, as nothing is left to take over.
TEST_F(ProductModelEditTest, AChildTakesOverWhatItsNodeHoldsAsStored) {
  LogInWithAllRights({kProducts});
  const test::LoginElsewhere other(SameOperatorElsewhere());
  CallThere(other, "Billcore.Tree FillTreeDetail 9 40000 2");
  CallThere(other, "Billcore.AlterData AlterStamped 9 aa 20 40001 螺栓 1 0");
  ProductModel model{app_};
  model.Open(kProducts, 2);
  const std::string question =
      "已经有明细了，如果要增加下级明细将会转到下级,\n确定要增加下级吗？";

  Select(model, "001 产成品");
  model.AddChild();
  EXPECT_EQ(Shown(), Lines{});
  CallThere(other, "Billcore.Tree FillTreeDetail 9 10000 2");
  CallThere(other, "Billcore.AlterData AlterStamped 9 aa 20 10001 螺母 1 0");
  messages_.SetAnswer(ui::MessageResult::Yes);
  Type(model, 1, 2, "成品一");
  EXPECT_EQ(Shown(), Lines{question});
  // The child owns the node's old id and the product added there; the node took the new id.
  EXPECT_EQ(NodeRow(10000), (Lines{"2|1|1|001001|成品一|1"}));
  EXPECT_EQ(NodeRow(70000), (Lines{"1|1|0|001|产成品|0"}));
  EXPECT_EQ(Query("select l_firstid from ta_9 where l_id = 10001"), (Lines{"10000"}));

  Select(model, "004 其他");
  model.AddChild();
  EXPECT_EQ(Shown(), Lines{question});
  CallThere(other, "Billcore.Tree DeleteMXStamped 9 40001 1 40000 1");
  Type(model, 1, 2, "其他一");
  EXPECT_EQ(Shown(), Lines{});
  EXPECT_EQ(NodeRow(40000), (Lines{"1|4|0|004|其他|0"}));
  EXPECT_EQ(NodeRow(80000), (Lines{"2|4|1|004001|其他一|1"}));
}

// What another workstation (a program of its own) changed in the tree since the window read it:
// a product named under a node given a node under it there is refused naming the node, and the
// name stays typed; a node added under a parent whose category changed there takes the stored
// category; a node whose code was written there is told as changed before its rename.
TEST_F(ProductModelEditTest, WhatAnotherWorkstationChangedInTheTreeIsTakenOrTold) {
  LogInWithAllRights({kProducts});
  ProductModel model{app_};
  model.Open(kProducts, 2);
  const test::LoginElsewhere other(SameOperatorElsewhere());
  const auto callThere = [&](const std::string& call) { CallThere(other, call); };
  const std::string products = "select count(*) from ta_9 where l_firstid = 50000";
  const Lines before = Query(products);

  OfferAProduct(model);
  TreeNodeRecord child;
  child.grade = 2;
  child.levels = {5};
  child.widths = "333333";
  child.category = kFinishedGoods;
  callThere("Billcore.Tree NewAdd 8 2 " + test::HexWord(child.ToBytes()));
  model.CommitText("螺母");
  EXPECT_EQ(Shown(), (Lines{"类别005已有下级类别,不能增加明细!"}));
  EXPECT_EQ(Query(products), before);
  EXPECT_TRUE(model.EditArmed());
  EXPECT_EQ(model.Editor().text, "螺母");

  model.ExitDetail();
  callThere("Billcore.Tree AlterLeiBieStamped 8 20000 " + std::to_string(kOtherGoods) + " 0");
  Select(model, "002 原材料");
  model.AddChild();
  const int offered = model.Row();
  Type(model, offered, 2, "钢材乙");
  EXPECT_EQ(Query("select l_Grade, l_First, l_type from ta_8 where l_3002 = '钢材乙'"),
            (Lines{"2|2|" + std::to_string(kOtherGoods)}));

  callThere("Billcore.Tree AlterAllCode 8 '104,40000;'");
  Select(model, "004 其他");
  int row = 0;
  for (int r = 1; r < model.Grid().Rows(); ++r)
    if (model.Grid().Text(r, 2) == "其他") row = r;
  ASSERT_GT(row, 0);
  messages_.SetAnswer(ui::MessageResult::Yes);
  Type(model, row, 2, "其他乙");
  const Lines told = Shown();
  ASSERT_EQ(told.size(), 1u) << ::testing::PrintToString(told);
  EXPECT_TRUE(std::regex_match(told[0], ChangedBy(other))) << told[0];
  EXPECT_EQ(NodeRow(40000), (Lines{"1|4|0|104|其他|1"}));
}

}  // namespace
}  // namespace koval::client::master
