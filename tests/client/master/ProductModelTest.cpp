// The product window's model against the delivered product tree (ta_8 with its products ta_9)
// and the partner tree (ta_70, a tree without detail items): opening, selection, the two modes,
// the category radios and the controls of each state.
#include "client/master/ProductTree.h"
#include "tests/client/master/ProductFixture.h"

namespace koval::client::master {
namespace {

using Control = ProductModel::Control;

class ProductModelTest : public ProductTest {};

TEST_F(ProductModelTest, OpensWithTheWholeTreeAndTheRootSelected) {
  LogInWithAllRights({kProducts});
  ProductModel model{app_};
  model.Open(kProducts, 2);
  EXPECT_EQ(model.Title(), "产品资料");
  EXPECT_EQ(Labels(model), (Lines{"产品资料", "-001 产成品", "-002 原材料", "--002001 钢材",
                                  "-003 辅助材料", "-004 其他", "-005 称重产品"}));
  EXPECT_EQ(model.CurrentNode(), ModelTree::kRoot);
  EXPECT_EQ(model.Grid().Rows(), 1);
  EXPECT_EQ(model.Grid().Text(0, 1), "序号");
  EXPECT_EQ(model.Grid().Text(0, 2), "类别名称");
  EXPECT_FALSE(Enabled(model, Control::AddSibling));
  EXPECT_FALSE(Enabled(model, Control::Delete));
  EXPECT_TRUE(Enabled(model, Control::AddChild));
  EXPECT_TRUE(Shows(model, Control::Detail));
  EXPECT_FALSE(Shows(model, Control::AddDetail));
  EXPECT_FALSE(Shows(model, Control::Locate));
  EXPECT_TRUE(Shows(model, Control::Categories));
  EXPECT_EQ(model.RightRaw(), FineRightId(kProducts, "原料权限"));
  EXPECT_NE(model.RightRaw(), 0);
}

TEST_F(ProductModelTest, ANodeShowsItsSiblingsWithTheirNumbersAndCategory) {
  LogInWithAllRights({kProducts});
  ProductModel model{app_};
  model.Open(kProducts, 2);
  Select(model, "002 原材料");
  EXPECT_EQ(GridRows(model, 3),
            (Lines{"001|产成品", "002|原材料", "003|辅助材料", "004|其他", "005|称重产品"}));
  EXPECT_EQ(model.Row(), 2);
  EXPECT_EQ(model.Grid().Text(2, 0), "★");
  EXPECT_EQ(model.Category(), kRawMaterials);
  EXPECT_TRUE(Enabled(model, Control::AddSibling));
  EXPECT_EQ(model.SiblingIds(), (std::vector<int32_t>{10000, 20000, 30000, 40000, 50000}));
  // A click on another row selects that row's node.
  model.SetCurrentCell(4, 2, true);
  EXPECT_EQ(model.Tree().At(model.CurrentNode()).label, "004 其他");
  EXPECT_EQ(model.Category(), kOtherGoods);
  Select(model, "002001 钢材");
  EXPECT_EQ(GridRows(model, 3), (Lines{"001|钢材"}));
  // A sixth-level structure digit of 0 below 002001 would stop children; 333333 does not.
  EXPECT_TRUE(Enabled(model, Control::AddChild));
  Select(model, "产品资料");
  EXPECT_EQ(model.Grid().Rows(), 1);
}

TEST_F(ProductModelTest, DetailModeListsTheProductsOfALeafNode) {
  LogInWithAllRights({kProducts});
  ProductModel model{app_};
  model.Open(kProducts, 2);
  Select(model, "005 称重产品");
  model.Detail();
  EXPECT_EQ(model.Grid().Text(0, 2), "品名");
  EXPECT_EQ(GridRows(model, 3), (Lines{"001|称重商品", "002|螺丝"}));
  EXPECT_EQ(model.Grid().RowData(2), 50005);
  // Formatted amounts show their separators, a zero one nothing.
  EXPECT_EQ(Cell(model, 2, "秤价格"), "1,234.50");
  EXPECT_EQ(Cell(model, 1, "秤价格"), "");
  EXPECT_FALSE(Shows(model, Control::AddSibling));
  EXPECT_TRUE(Shows(model, Control::AddDetail));
  EXPECT_TRUE(Shows(model, Control::Locate));
  EXPECT_FALSE(Shows(model, Control::Categories));
  // A node with children (or the root) shows no products.
  Select(model, "002 原材料");
  EXPECT_EQ(model.Grid().Rows(), 1);
  model.ExitDetail();
  EXPECT_EQ(model.Grid().Text(0, 2), "类别名称");
  EXPECT_EQ(GridRows(model, 3).size(), 5u);
  EXPECT_TRUE(Shows(model, Control::AddSibling));
}

TEST_F(ProductModelTest, ATreeWithoutDetailsHasNoDetailModeNoCategoriesAndLocateAtOnce) {
  LogInWithAllRights({kPartners});
  Exec(
      "insert into ta_70 (l_id, l_Grade, l_First, l_Second, l_Third, l_Fourth, l_Fifth, l_Sixth,"
      " l_Struct, l_IsDetail, l_code, l_3011, l_3012) values"
      " (10000, 1, 1, 0, 0, 0, 0, 0, '333333', 1, '001', '华东公司', 'HD'),"
      " (20000, 1, 2, 0, 0, 0, 0, 0, '333333', 1, '002', '华北公司', 'HB')");
  ProductModel model{app_};
  model.Open(kPartners, 7);
  EXPECT_FALSE(Shows(model, Control::Detail));
  EXPECT_TRUE(Shows(model, Control::Locate));
  EXPECT_FALSE(Shows(model, Control::Categories));
  Select(model, "002 华北公司");
  EXPECT_EQ(GridRows(model, 4), (Lines{"001|华东公司|HD", "002|华北公司|HB"}));
  EXPECT_EQ(model.LocateWith(), ProductModel::LocateDialog::Names);
  EXPECT_EQ(model.LocateCaption(), "单位名称");
  // Without categories, editing needs no category right.
  model.SetCurrentCell(2, 3, true);
  EXPECT_EQ(model.Editor().kind, CellEditor::Kind::Edit);
  // The names filter keeps the rows holding its texts; a click into the tree ends it.
  model.Locate({"单位名称", "助记符"}, {"华", "HB"});
  EXPECT_EQ(GridRows(model, 4), (Lines{"002|华北公司|HB"}));
  EXPECT_EQ(model.SiblingIds(), (std::vector<int32_t>{20000}));
  EXPECT_FALSE(Shows(model, Control::AddSibling));
  model.TreeClicked();
  EXPECT_FALSE(model.Located());
  EXPECT_TRUE(Shows(model, Control::AddSibling));
}

TEST_F(ProductModelTest, ACategoryWithoutItsRightCannotBeEditedNorShown) {
  LogIn({kProducts}, {{kProducts, "新增"}, {kProducts, "修改"}, {kProducts, "成品权限"}});
  ProductModel model{app_};
  model.Open(kProducts, 2);
  EXPECT_EQ(model.RightRaw(), 0);
  EXPECT_FALSE(Enabled(model, Control::Raw));
  EXPECT_TRUE(Enabled(model, Control::Finished));
  Select(model, "002 原材料");
  model.SetCurrentCell(2, 2, true);
  EXPECT_FALSE(model.Editor().Open());
  // Typing on the cell is told why it goes nowhere.
  EXPECT_EQ(model.TypingRefusal(2, 2), "您没有设置该类别的权限!");
  model.AddSibling();
  EXPECT_EQ(Shown(), (Lines{"您没有设置该类别的权限!"}));
  // While the radios show a category the operator may not set, a click on another radio only
  // shows the node's category again.
  model.ChangeCategory(kOtherGoods);
  EXPECT_EQ(model.Category(), kRawMaterials);
  EXPECT_TRUE(Shown().empty());
  EXPECT_EQ(Query("select l_type from ta_8 where l_id = 20000"), (Lines{"1"}));
  Select(model, "001 产成品");
  model.SetCurrentCell(1, 2, true);
  EXPECT_TRUE(model.Editor().Open());
  EXPECT_EQ(model.TypingRefusal(1, 2), std::nullopt);
  EXPECT_TRUE(Shown().empty());
}

TEST_F(ProductModelTest, ChangingTheCategoryOfAFirstLevelNodeChangesItsSubtree) {
  LogInWithAllRights({kProducts});
  ProductModel model{app_};
  model.Open(kProducts, 2);
  Select(model, "002 原材料");
  messages_.SetAnswer(ui::MessageResult::No);
  model.ChangeCategory(kOtherGoods);
  EXPECT_EQ(model.Category(), kRawMaterials);
  EXPECT_EQ(Query("select l_type from ta_8 where l_id = 20000"), (Lines{"1"}));
  messages_.SetAnswer(ui::MessageResult::Yes);
  model.ChangeCategory(kOtherGoods);
  EXPECT_EQ(Query("select l_id, l_type from ta_8 where l_First = 2 order by l_id"),
            (Lines{"20000|2", "60000|2"}));
  EXPECT_EQ(Shown(), (Lines{"您真的要改变类别吗!", "您真的要改变类别吗!", "修改类别成功!"}));
  EXPECT_EQ(model.RecordOf(Node(model, "002001 钢材"))->category.value_or(-1), 2);
  EXPECT_EQ(Logged(), (Lines{"执行修改产品资料类别操作"}));
}

TEST_F(ProductModelTest, KeysMoveTheCellAndEnterAfterTheLastCellAddsANode) {
  LogInWithAllRights({kProducts});
  ProductModel model{app_};
  model.Open(kProducts, 2);
  Select(model, "005 称重产品");
  // The first key arms editing and opens the editor where the cell is.
  model.Key(GridKey::Down);
  EXPECT_TRUE(model.EditArmed());
  EXPECT_EQ(model.Row(), 5);
  model.Key(GridKey::Home);
  EXPECT_EQ(model.Col(), 1);
  model.Key(GridKey::End);
  const int last = model.Grid().Cols() - 1;
  EXPECT_EQ(model.Col(), last);
  model.Key(GridKey::Enter);
  // The node is offered with the editor on its name; nothing is stored before it is named.
  EXPECT_EQ(model.Grid().Text(6, 1), "006");
  EXPECT_EQ(model.Row(), 6);
  EXPECT_EQ(model.Col(), 2);
  EXPECT_EQ(Query("select count(*) from ta_8 where l_code = '006'"), (Lines{"0"}));
  // Left unnamed and empty, it simply goes.
  model.Key(GridKey::Up);
  EXPECT_EQ(model.Tree().At(model.CurrentNode()).label, "005 称重产品");
  EXPECT_EQ(model.Grid().Rows(), 6);
  EXPECT_TRUE(Shown().empty());
}

TEST_F(ProductModelTest, PrintWaitsForPressroomAndAsksNothingMeanwhile) {
  LogInWithAllRights({kProducts});
  ProductModel model{app_};
  model.Open(kProducts, 2);
  // Pressroom is not installed on this workstation: the print of everything is not offered.
  EXPECT_FALSE(model.PrintEnabled());
  model.Print(0);
  model.Preview();
  EXPECT_EQ(Shown(), (Lines{"创建中间层组件失败!", "创建中间层组件失败!"}));
}

}  // namespace
}  // namespace koval::client::master
