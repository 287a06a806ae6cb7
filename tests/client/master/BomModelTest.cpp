// The bill-of-materials editor's model against the delivered composition table 物料组成 (ta_173,
// of the product tree ta_8): a composition built in the grid, saved and read back through the
// storage service, reloaded, pasted, deleted; unsaved changes asked about before they are lost; a
// composition another workstation changed since it was read is not written over.
#include <functional>
#include <regex>

#include "client/master/BomModel.h"
#include "client/shell/CTradedeskApp.h"
#include "common/PackedGrid.h"
#include "platform/com/CreateObject.h"
#include "server/bills/ICreateBOM.h"
#include "tests/client/master/ProductFixture.h"
#include "tests/support/Workstation.h"

namespace koval::client::master {
namespace {

constexpr int32_t kComposition = 173;

class BomModelTest : public ProductTest {
 protected:
  void SetUp() override {
    ProductTest::SetUp();
    theApp.CurrentModuleKind = 13;
    // 螺母 (50006) beside 螺丝 under 005, help code LM.
    Exec(
        "insert into ta_9 (l_id, l_firstid, l_fathertableid, l_number, l_20) values"
        " (50006, 50000, 8, 3, '螺母')");
    Exec("insert into ta_ID (l_id, l_tablenameid, l_type, l_name) values (50006, 9, 2, 'LM')");
    LogInWithAllRights({kComposition});
  }

  // The node labelled so (a product with one show text: its node's code and its name).
  static int Node(const BomModel& model, const std::string& label) {
    int found = -1;
    model.Tree().Walk(ModelTree::kRoot, [&](int node) {
      if (model.Tree().At(node).label == label) found = node;
    });
    EXPECT_GE(found, 0) << label;
    return found;
  }

  static Lines Rows(const BomModel& model) {
    Lines rows;
    for (int r = model.FirstDataRow(); r < model.Grid().Rows(); ++r) {
      std::string row;
      for (int c = 1; c < model.Grid().Cols(); ++c)
        row += (c > 1 ? "|" : "") + model.Grid().Text(r, c);
      rows.push_back(row);
    }
    return rows;
  }

  static void Pick(BomModel& model, int row, const std::string& item) {
    model.SetCurrentCell(row, 2);
    ASSERT_EQ(model.Editor().kind, CellEditor::Kind::Combo);
    for (const auto& [id, text] : model.Editor().items)
      if (text == item) {
        EXPECT_EQ(model.CommitChoice(text, id), 1);
        return;
      }
    ADD_FAILURE() << "no entry " << item;
  }

  static void Type(BomModel& model, int row, int col, const std::string& text) {
    model.SetCurrentCell(row, col);
    ASSERT_TRUE(model.Editor().Open()) << row << "," << col;
    if (model.Editor().kind == CellEditor::Kind::Combo)
      model.CommitChoice(text, -1);
    else
      model.CommitText(text);
  }

  Lines Stored(int32_t product) {
    return Query(
        "select l_number, l_TreeID, l_ID, l_chileid, l_690, l_694, l_695 from ta_173 "
        "where l_Fatherid = $1 order by l_number",
        {product});
  }
};

TEST_F(BomModelTest, ACompositionIsBuiltSavedAndReadBackByTheStorageService) {
  BomModel model{app_};
  model.Open(kComposition, kProducts);
  EXPECT_EQ(model.Title(), "物料组成");
  EXPECT_EQ(model.Tree().At(ModelTree::kRoot).label, "产品及原材料");
  EXPECT_FALSE(model.Enabled(BomModel::Command::Save));
  model.SelectNode(Node(model, "005 螺丝"));
  EXPECT_EQ(model.ItemId(), 50005);
  EXPECT_TRUE(model.Enabled(BomModel::Command::Save));
  EXPECT_EQ(Rows(model), (Lines{"|合    计|||"}));

  model.AddRow();
  EXPECT_EQ(theApp.EditState, 2);
  Pick(model, 1, "称重商品");
  Type(model, 1, 3, "2.5");
  Type(model, 1, 4, "3");
  model.AddRow();
  // The item column points into the product tree: a help code typed into it finds its item.
  Type(model, 2, 2, "LM");
  EXPECT_EQ(model.Grid().Text(2, 2), "螺母");
  model.Save();
  EXPECT_EQ(Shown(), (Lines{"保存成功!"}));
  EXPECT_EQ(theApp.EditState, 0);
  EXPECT_EQ(Stored(50005), (Lines{"1|8|50004|50004|50004|2.5|3", "2|8|50006|50006|50006|0|0"}));

  // The storage service answers the same composition to the product picker and the editor.
  auto bom = com::CreateInstance<ICreateBOM>("Billcore.CreateBOM");
  const Variant parts = bom->FillBillBom(kComposition, 50005);
  ASSERT_FALSE(bom.Failed());
  const std::optional<PackedGrid> grid = PackedGrid::FromVariant(parts);
  ASSERT_TRUE(grid);
  ASSERT_EQ(grid->Rows(), 2);
  EXPECT_EQ(grid->CellString(0, 0), "称重商品");
  EXPECT_EQ(grid->CellString(0, 1), "50004");
  EXPECT_EQ(grid->CellString(0, 2).substr(0, 3), "2.5");
  model.SelectNode(Node(model, "005 称重商品"));
  model.SelectNode(Node(model, "005 螺丝"));
  // Formatted amounts show two decimals, a zero one nothing.
  EXPECT_EQ(Rows(model), (Lines{"1|称重商品|2.50|3.00|", "2|螺母|||", "|合    计|||"}));
  EXPECT_EQ(model.LookupId(1, 2), 50004);
  EXPECT_EQ(Logged(), (Lines{"执行保存物料组成操作"}));
}

TEST_F(BomModelTest, AHelpCodeTypedIntoATreeColumnFindsItsItem) {
  BomModel model{app_};
  model.Open(kComposition, kProducts);
  model.SelectNode(Node(model, "005 螺丝"));
  model.AddRow();
  model.SetCurrentCell(1, 2);
  EXPECT_TRUE(model.Editor().button);
  EXPECT_EQ(model.CommitChoice("lm", -1), 1);
  EXPECT_EQ(model.Grid().Text(1, 2), "螺母");
  EXPECT_EQ(model.LookupId(1, 2), 50006);
  // A text no help code names is refused, with blanks around it too, and told: the editor stays
  // open with the text.
  model.SetCurrentCell(1, 2);
  EXPECT_EQ(model.CommitChoice("nothing", -1), 0);
  EXPECT_TRUE(model.Editor().Open());
  EXPECT_EQ(model.Editor().text, "nothing");
  model.SetCurrentCell(1, 2);
  EXPECT_EQ(model.CommitChoice(" 螺丝", -1), 0);
  EXPECT_EQ(model.Grid().Text(1, 2), "螺母");
  EXPECT_EQ(Shown(), (Lines{"没有找到[nothing],请重新输入!", "没有找到[螺丝],请重新输入!"}));
}

TEST_F(BomModelTest, SerialsAreWholeNumbersUniqueAsNumbers) {
  BomModel model{app_};
  model.Open(kComposition, kProducts);
  model.SelectNode(Node(model, "005 螺丝"));
  model.AddRow();
  model.AddRow();
  const struct {
    const char* typed;
    const char* told;  // empty: taken
    const char* shown;
  } cases[] = {
      {"abc", "数据格式错误!", "2"},
      {"", "数据格式错误!", "2"},
      {"2a", "数据格式错误!", "2"},
      {"1.5", "请输入整数!", "2"},
      {"01", "重复,请重新输入!", "2"},
      {" 1 ", "重复,请重新输入!", "2"},
      {"0", "", "0"},
      {"-3", "", "-3"},
  };
  for (const auto& c : cases) {
    model.SetCurrentCell(2, 1);
    const int taken = model.CommitText(c.typed);
    const Lines told = Shown();
    EXPECT_EQ(told, c.told[0] ? Lines{c.told} : Lines{}) << c.typed;
    EXPECT_EQ(model.Grid().Text(2, 1), c.shown) << c.typed;
    // A refused serial stays in its editor as typed.
    EXPECT_EQ(taken, c.told[0] ? 0 : 1) << c.typed;
    EXPECT_EQ(model.Editor().Open(), c.told[0] != 0) << c.typed;
    if (c.told[0]) EXPECT_EQ(model.Editor().text, c.typed) << c.typed;
  }
}

TEST_F(BomModelTest, UnsavedChangesAreAskedAboutBeforeAnotherProductIsShown) {
  BomModel model{app_};
  model.Open(kComposition, kProducts);
  const int screw = Node(model, "005 螺丝");
  const int scale = Node(model, "005 称重商品");
  model.SelectNode(screw);
  model.AddRow();
  Pick(model, 1, "螺母");
  messages_.SetAnswer(ui::MessageResult::Cancel);
  EXPECT_FALSE(model.SelectNode(scale));
  EXPECT_EQ(model.CurrentNode(), screw);
  EXPECT_EQ(model.Grid().Text(1, 2), "螺母");
  EXPECT_FALSE(model.Refresh());
  messages_.SetAnswer(ui::MessageResult::No);
  EXPECT_TRUE(model.SelectNode(scale));
  EXPECT_EQ(theApp.EditState, 0);
  EXPECT_TRUE(Stored(50005).empty());
  EXPECT_EQ(Shown(),
            (Lines{"您正在对物料组成进行改动,是否保存?", "您正在对物料组成进行改动,是否保存?",
                   "您正在对物料组成进行改动,是否保存?"}));
  // Yes saves first.
  model.AddRow();
  Pick(model, 1, "螺丝");
  messages_.SetAnswer(ui::MessageResult::Yes);
  EXPECT_TRUE(model.SelectNode(screw));
  EXPECT_EQ(Stored(50004), (Lines{"1|8|50005|50005|50005|0|0"}));
}

TEST_F(BomModelTest, CopyPasteDeleteRowAndDeleteTheComposition) {
  Exec(
      "insert into ta_173 (l_number, l_TreeID, l_Fatherid, l_ID, l_chileid, l_690, l_694, l_695)"
      " values (1, 8, 50004, 50005, 50005, 50005, 2.5, 3), (2, 8, 50004, 50006, 50006, 50006, 1,"
      " 1)");
  BomModel model{app_};
  model.Open(kComposition, kProducts);
  const int scale = Node(model, "005 称重商品");
  model.SelectNode(scale);
  ASSERT_EQ(Rows(model).size(), 3u);
  model.Copy();
  // Pasted onto its own product the composition stays as it is.
  messages_.SetAnswer(ui::MessageResult::Yes);
  model.Paste();
  EXPECT_EQ(Stored(50004).size(), 2u);
  model.SelectNode(Node(model, "005 螺丝"));
  model.Paste();
  EXPECT_EQ(Stored(50005), (Lines{"1|8|50005|50005|50005|2.5|3", "2|8|50006|50006|50006|1|1"}));
  EXPECT_EQ(Rows(model).size(), 3u);
  EXPECT_EQ(model.ItemId(), 50005);

  // Deleting a row numbers the rows below it down; the last one goes on the server at once.
  model.SetCurrentCell(1, 2);
  model.DeleteRow();
  EXPECT_EQ(Rows(model), (Lines{"1|螺母|1.00|1.00|", "|合    计|||"}));
  EXPECT_EQ(theApp.EditState, 2);
  messages_.SetAnswer(ui::MessageResult::Ok);
  model.SetCurrentCell(1, 2);
  model.DeleteRow();
  EXPECT_EQ(Shown().back(), "删除最后一条将删除此物料组成!");
  EXPECT_TRUE(Stored(50005).empty());
  EXPECT_EQ(theApp.EditState, 0);

  model.SelectNode(scale);
  model.DeleteBom();
  EXPECT_TRUE(Stored(50004).empty());
  EXPECT_EQ(Rows(model), (Lines{"|合    计|||"}));
  EXPECT_EQ(Logged(),
            (Lines{"执行复制物料组成操作", "执行粘贴物料组成操作", "执行删除物料组成操作"}));
}

// Every change of a composition that another workstation (a program of its own) changed since
// the window read it is told, naming who, before any question, and stores nothing: the grid keeps
// what was typed. Read again, the composition is this window's to change, save after save.
TEST_F(BomModelTest, ACompositionChangedElsewhereIsToldBeforeAnyQuestionAndTheTypingStays) {
  Exec(
      "insert into ta_173 (l_number, l_TreeID, l_Fatherid, l_ID, l_chileid, l_690, l_694, l_695)"
      " values (1, 8, 50004, 50005, 50005, 50005, 2.5, 3), (1, 8, 50005, 50006, 50006, 50006, 9,"
      " 9)");
  BomModel model{app_};
  model.Open(kComposition, kProducts);
  model.SelectNode(Node(model, "005 螺丝"));
  model.Copy();
  model.SelectNode(Node(model, "005 称重商品"));
  Type(model, 1, 3, "4");
  ASSERT_EQ(theApp.EditState, 2);

  const test::LoginElsewhere other(SameOperatorElsewhere());
  CallThere(other, "Billcore.CreateBOM PasteDat 173 50005 50004");
  const Lines there{"1|8|50006|50006|50006|9|9"};
  ASSERT_EQ(Stored(50004), there);
  const std::regex changed("此物料组成已被" + other.computerName() +
                           "/王五于.+修改,请重新打开后再改!");
  // Each question, were it asked, is answered so that the change would go on.
  messages_.SetAnswer(ui::MessageResult::Ok);
  const struct {
    const char* what;
    std::function<void()> act;
    Lines after;  // what the window adds to the refusal
  } acts[] = {
      {"保存", [&] { EXPECT_EQ(model.Save(), 0); }, {"保存失败!"}},
      {"删除组成", [&] { model.DeleteBom(); }, {}},
      {"删除 of the last row",
       [&] {
         model.SetCurrentCell(1, 2);
         model.DeleteRow();
       },
       {}},
      {"粘贴",
       [&] {
         messages_.SetAnswer(ui::MessageResult::Yes);
         model.Paste();
       },
       {}},
  };
  for (const auto& a : acts) {
    SCOPED_TRACE(a.what);
    a.act();
    const Lines told = Shown();
    ASSERT_EQ(told.size(), 1 + a.after.size()) << ::testing::PrintToString(told);
    EXPECT_TRUE(std::regex_match(told[0], changed)) << told[0];
    EXPECT_EQ(Lines(told.begin() + 1, told.end()), a.after);
    EXPECT_EQ(Stored(50004), there);
    EXPECT_EQ(Rows(model), (Lines{"1|螺丝|4.00|3.00|", "|合    计|||"}));
    EXPECT_EQ(theApp.EditState, 2);
  }

  messages_.SetAnswer(ui::MessageResult::No);
  model.SelectNode(Node(model, "005 螺丝"));
  model.SelectNode(Node(model, "005 称重商品"));
  EXPECT_EQ(Shown(), Lines{"您正在对物料组成进行改动,是否保存?"});
  EXPECT_EQ(Rows(model), (Lines{"1|螺母|9.00|9.00|", "|合    计|||"}));
  for (const char* quantity : {"5", "6"}) {
    Type(model, 1, 3, quantity);
    EXPECT_EQ(model.Save(), 1);
    EXPECT_EQ(Shown(), Lines{"保存成功!"});
    EXPECT_EQ(Stored(50004), Lines{"1|8|50006|50006|50006|" + std::string(quantity) + "|9"});
  }
}

TEST_F(BomModelTest, WithTwoHeadRowsTheDataStartsAtRowTwoAndOddRowsArePadded) {
  theApp.TwoHeaderRows = 1;
  Exec(
      "insert into ta_173 (l_number, l_TreeID, l_Fatherid, l_ID, l_chileid, l_690, l_694, l_695)"
      " values (1, 8, 50004, 50005, 50005, 50005, 2.5, 3), (2, 8, 50004, 50006, 50006, 50006, 1,"
      " 1)");
  BomModel model{app_};
  model.Open(kComposition, kProducts);
  EXPECT_EQ(model.HeadRows(), 2);
  EXPECT_EQ(model.Grid().Text(1, 2), "子件");
  model.SelectNode(Node(model, "005 称重商品"));
  ASSERT_EQ(model.Grid().Rows(), 5);
  EXPECT_EQ(model.Grid().Text(2, 2), "螺丝");
  // Row 3 is odd: its right-aligned item gets one blank before it, however often it is padded.
  EXPECT_EQ(model.Grid().Text(3, 2), " 螺母");
  model.SetCurrentCell(1, 2);
  EXPECT_FALSE(model.Editor().Open());
  model.SetCurrentCell(3, 3);
  ASSERT_TRUE(model.Editor().Open());
  model.CommitText("2");
  EXPECT_EQ(model.Grid().Text(3, 2), " 螺母");
  EXPECT_EQ(model.Grid().Text(3, 3), " 2.00");
  model.AddRow();
  EXPECT_EQ(model.Grid().Text(4, 1), "3");
  // The row added and left untouched is no component of the composition.
  EXPECT_EQ(model.Save(), 1);
  EXPECT_EQ(Stored(50004), (Lines{"1|8|50005|50005|50005|2.5|3", "2|8|50006|50006|50006|2|1"}));
}

TEST_F(BomModelTest, WithoutTheModifyRightNothingOpensAndNothingChanges) {
  LogIn({kComposition}, {{kComposition, "打印"}});
  BomModel model{app_};
  model.Open(kComposition, kProducts);
  model.SelectNode(Node(model, "005 螺丝"));
  model.AddRow();
  EXPECT_EQ(model.Save(), 0);
  EXPECT_EQ(Shown(), (Lines{"您没有操作此功能的权限!", "您没有操作此功能的权限!"}));
  EXPECT_EQ(Rows(model), (Lines{"|合    计|||"}));
}

}  // namespace
}  // namespace koval::client::master
