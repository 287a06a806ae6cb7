// Bill templates on the delivered purchase receipt: saved from a bill, named in the template
// list, applied to new bills and scaled by a count that never compounds.
#include "client/bill/BillTemplateListModel.h"
#include "tests/client/bill/BillModelFixture.h"

namespace koval::client {
namespace {

class BillTemplateTest : public BillModelTest {
 protected:
  // The template list as the operator uses it: the first template named and given its
  // accumulate column when asked, then chosen with 确定.
  void ChooseFirstTemplate(BillWindowModel& m, const std::string& name, const std::string& column) {
    m.hooks.chooseTemplate = [name, column](int32_t table, int32_t& id, int32_t& col) {
      BillTemplateListModel list(table, 0);
      list.OnInitDialog();
      if (!list.HasTemplates()) return false;
      list.SetCell(1, 2);
      list.editorText = name;
      list.OnEditorKillFocus();
      list.SetCell(1, 3);
      list.editorText = column;
      list.OnEditorKillFocus();
      if (!list.OnConfirm()) return false;
      id = list.m_nTemplateID;
      col = list.m_nAccumulateCol;
      return true;
    };
  }
};

TEST_F(BillTemplateTest, ATemplateAppliedTwiceWithCountTwoDoublesTheQuantitiesOnce) {
  auto m = Open();
  ChooseFirstTemplate(*m, "常用", "3");
  Enter(*m, {{"螺丝", "1", "10"}, {"螺母", "2", "5"}});
  messages_.Clear();
  m->OnSaveTemplate();
  EXPECT_EQ(Texts(), (std::vector<std::string>{"新增模板成功!请添加模板名称和累加列!"}));
  db::Recordset stored = client_.QueryAccountSet(
      "SELECT l_ID, l_tableID, l_Name, l_col, l_gridText, l_headText FROM Ta_SaveBillMoBan");
  ASSERT_FALSE(stored.IsEOF());
  const int32_t id = stored.Fields(0).AsInt();
  EXPECT_EQ(stored.Fields(1).AsInt(), kReceipt);
  EXPECT_EQ(stored.Fields(2).AsText(), "常用");
  EXPECT_EQ(stored.Fields(3).AsInt(), 3);
  EXPECT_EQ(stored.Fields(4).AsText(),
            "\t1\t螺丝\t1.00\t\t10.00\t10.00;\t2\t螺母\t2.00\t\t5.00\t10.00;"
            "\t\t合    计\t3.00\t\t\t20.00;");
  EXPECT_EQ(stored.Fields(5).AsText(), "9001,9002,;");
  // The new template was only recorded: the bill on screen is as it was.
  EXPECT_EQ(m->Templates().TemplateId(), id);
  EXPECT_EQ(m->Templates().Saved(), 1);
  EXPECT_EQ(LogLines("执行增加采购入库单模板操作"), 1);

  for (int applied = 0; applied < 2; ++applied) {
    // A new bill takes the template's rows and ids; the bill entered before is dropped.
    messages_.SetAnswer(ui::MessageResult::No);
    m->OnNew();
    messages_.SetAnswer(ui::MessageResult::Yes);
    m->OnSelectTemplate();
    EXPECT_EQ(m->Sheet().Rows(), 4);
    EXPECT_EQ(Cell(*m, 2, kProduct), "螺母");
    EXPECT_EQ(m->bill.lookupIds.IdAt(kProduct, 2), 9002);
    EXPECT_EQ(m->Templates().AccumulateColumn(), kQuantity);
    EXPECT_TRUE(m->bill.controls.templateCountEnabled);
    // Leaving the count box twice with 2 doubles the quantities once; amounts follow.
    m->bill.controls.templateCount = "2";
    m->OnTemplateCount();
    m->OnTemplateCount();
    EXPECT_EQ(Cell(*m, 1, kQuantity), "2.00");
    EXPECT_EQ(Cell(*m, 2, kQuantity), "4.00");
    EXPECT_EQ(Cell(*m, 2, kAmount), "20.00");
    EXPECT_EQ(Cell(*m, 3, kQuantity), "6.00");
    EXPECT_EQ(Cell(*m, 3, kAmount), "40.00");
    // A quantity typed after the count stays what was typed through the next count.
    Type(*m, 1, kQuantity, "5");
    m->bill.controls.templateCount = "1";
    m->OnTemplateCount();
    EXPECT_EQ(Cell(*m, 1, kQuantity), "2.50");
    EXPECT_EQ(Cell(*m, 2, kQuantity), "2.00");
    m->bill.controls.templateCount = "2";
    m->OnTemplateCount();
    Pick(*m, 1, "一号库");
    messages_.Clear();
    ASSERT_TRUE(m->OnSave()) << ::testing::PrintToString(Texts());
  }
  EXPECT_EQ(Count("SELECT count(*) FROM ta_14"), 2);
  EXPECT_DOUBLE_EQ(client_.QueryAccountSet("SELECT sum(l_72) FROM ta_15 WHERE l_billid = 2")
                       .Fields(0)
                       .AsDouble(),
                   9);
  messages_.Clear();
  m->bill.controls.templateCount = "x";
  m->OnTemplateCount();
  EXPECT_EQ(Texts(), (std::vector<std::string>{"数据格式错误!"}));
}

// A count that would carry an amount past the bound is told at once, naming the count, and not
// taken: the rows keep their quantities and amounts; a count within it is taken after.
TEST_F(BillTemplateTest, ACountThatCarriesAnAmountPastTheBoundIsToldAndNotTaken) {
  auto m = Open();
  ChooseFirstTemplate(*m, "大额", "3");
  Enter(*m, {{"螺丝", "1", "999,999,999,999"}});
  m->OnSaveTemplate();
  messages_.SetAnswer(ui::MessageResult::No);
  m->OnNew();
  messages_.SetAnswer(ui::MessageResult::Yes);
  m->OnSelectTemplate();
  ASSERT_EQ(Cell(*m, 1, kAmount), "999,999,999,999.00");
  messages_.Clear();
  m->bill.controls.templateCount = "1000";
  m->OnTemplateCount();
  EXPECT_EQ(
      Texts(),
      (std::vector<std::string>{"模板数量为1000时金额超出范围,整数部分最多12位!请更正模板数量。"}));
  EXPECT_EQ(Cell(*m, 1, kQuantity), "1.00");
  EXPECT_EQ(Cell(*m, 1, kAmount), "999,999,999,999.00");
  EXPECT_EQ(Cell(*m, 2, kAmount), "999,999,999,999.00");  // the total

  messages_.Clear();
  m->bill.controls.templateCount = "0.5";
  m->OnTemplateCount();
  EXPECT_EQ(Texts(), std::vector<std::string>{});
  EXPECT_EQ(Cell(*m, 1, kQuantity), "0.50");
}

// The quantities before the count follow the rows: a row deleted after a count takes its own
// quantity before the count with it, and the rows below keep theirs.
TEST_F(BillTemplateTest, ACountAfterADeletedRowScalesTheRowsThatAreLeftFromTheirOwnQuantities) {
  auto m = Open();
  ChooseFirstTemplate(*m, "常用", "3");
  Enter(*m, {{"螺丝", "1", "10"}, {"螺母", "2", "5"}, {"垫片", "3", "1"}});
  m->OnSaveTemplate();
  messages_.SetAnswer(ui::MessageResult::No);
  m->OnNew();
  messages_.SetAnswer(ui::MessageResult::Yes);
  m->OnSelectTemplate();
  ASSERT_EQ(m->Sheet().Rows(), 5);
  m->bill.controls.templateCount = "2";
  m->Templates().Count();
  EXPECT_EQ(Cell(*m, 1, kQuantity), "2.00");

  m->SetGridCell(1, 0);
  m->OnDelete();
  ASSERT_EQ(Cell(*m, 1, kProduct), "螺母");
  m->bill.controls.templateCount = "1";
  m->Templates().Count();
  EXPECT_EQ(Cell(*m, 1, kQuantity), "2.00");
  EXPECT_EQ(Cell(*m, 2, kQuantity), "3.00");
  EXPECT_EQ(Cell(*m, 3, kQuantity), "5.00");
}

TEST_F(BillTemplateTest, TheTemplateListGuardsItsNamesAndColumns) {
  auto m = Open();
  m->hooks.chooseTemplate = [](int32_t, int32_t&, int32_t&) { return false; };
  Enter(*m, {{"螺丝", "1", "10"}});
  m->OnSaveTemplate();
  // Nothing was chosen in the list, so saving again stores a second template.
  m->OnSaveTemplate();
  EXPECT_EQ(Count("SELECT count(*) FROM Ta_SaveBillMoBan"), 2);

  BillTemplateListModel list(kReceipt, 0);
  list.OnInitDialog();
  ASSERT_EQ(list.Rows(), 3);
  EXPECT_EQ(list.Cell(1, 0), "★");
  list.SetCell(1, 2);
  list.editorText = "甲";
  list.OnEditorKillFocus();
  messages_.Clear();
  list.SetCell(2, 2);
  list.editorText = " 甲 ";
  list.OnEditorKillFocus();
  EXPECT_EQ(Texts(), (std::vector<std::string>{"已有此名称,请重新输入!"}));
  EXPECT_EQ(list.Cell(2, 2), "");
  // A column that is no number stays in the editor, and 确定 stops there; an empty one is 0.
  list.SetCell(2, 3);
  list.editorText = "abc";
  messages_.Clear();
  EXPECT_FALSE(list.OnEditorKillFocus());
  EXPECT_TRUE(list.editorOpen);
  EXPECT_FALSE(list.OnConfirm());
  EXPECT_EQ(Texts(), (std::vector<std::string>{"请输入整数!", "请输入整数!"}));
  list.editorText = "";
  EXPECT_TRUE(list.OnEditorKillFocus());
  messages_.Clear();
  EXPECT_FALSE(list.OnConfirm());
  EXPECT_EQ(Texts(), (std::vector<std::string>{"模板的累加列不能为零,请修改!"}));

  messages_.SetAnswer(ui::MessageResult::Yes);
  list.SetCell(1, 1);
  list.OnDelete();
  EXPECT_EQ(list.Rows(), 2);
  EXPECT_EQ(Count("SELECT count(*) FROM Ta_SaveBillMoBan"), 1);
  // The service keeps a column number: an empty one is stored as 0.
  BillTemplateListModel reread(kReceipt, 0);
  reread.OnInitDialog();
  ASSERT_EQ(reread.Rows(), 2);
  EXPECT_EQ(reread.Cell(1, 3), "0");
}

}  // namespace
}  // namespace koval::client
