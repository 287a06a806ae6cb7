/*
 * Tests the model behind the order designer, from a new order over refusals and failures to
 * modification, without any dialog. Each test starts from a stored bill with two body columns; an
 * order names that bill as its source and picks one column to match rows by and one to compute
 * with. Confirmed orders are checked in ta_tablename and in their data tables, and one of them is
 * opened in the client's bill window to save a real order. Like a bill, an order is a pair of
 * neighbouring ids, here of kinds 11 and 12.
 */
#include "designer/shell/CreateDDModel.h"

#include <gtest/gtest.h>

#include <QDate>

#include "client/bill/BillSession.h"
#include "client/bill/BillWindowModel.h"
#include "client/shell/CTradedeskApp.h"
#include "server/bills/ICreateDD.h"
#include "tests/designer/shell/DesignerFixture.h"

namespace koval::designer {
namespace {

class CreateDDModelTest : public DesignerTest {
 protected:
  void SetUp() override {
    // StoredBill gives the head id, and the body fields belong to the definition after it, hence
    // bill_ + 1. If the count is not 2 the assertion fails in SetUp and googletest skips the test
    // body, so Field(0) and Field(1) can be relied on.
    bill_ = StoredBill("进货单");
    fields_ = FieldIds(bill_ + 1);
    ASSERT_EQ(fields_.size(), 2u);
  }
  int Field(int index) const { return std::stoi(fields_.at(static_cast<size_t>(index))); }
  static int SourceNamed(const SourcedDesignerModel& d, const std::string& name) {
    return FindExact(d.Sources(), name);
  }
  // An order stored as the designer stores one.
  int32_t StoredOrder(const std::string& name, int matched, int computed, int check) const {
    // Goes straight to the server object, so a test can have an order in place without using the
    // model it is about to check. The kind 11 passed here is the one IdOf looks for.
    auto orders = com::CreateInstance<ICreateDD>("Billcore.CreateDD");
    orders->CreateDD(name, "采购管理", 11, bill_, matched, computed, check);
    EXPECT_FALSE(orders.Failed());
    return IdOf(name, 11);
  }
  // What ta_tablename keeps of an order: source, main columns and check flag.
  Lines OrderRow(int32_t id) const {
    return Query(
        "select l_type || '|' || l_extern || '|' || l_sourcetableid || '|' || l_id1 || '|' || "
        "l_id2 || '|' || l_IsCheckDDTag from ta_tablename where l_id = $1",
        {id});
  }
  // Builds the text OrderRow returns for the fixture's bill, so the order of the parts must follow
  // that select: kind, module, source bill, matched column, computed column, check flag.
  std::string Row(int matched, int computed, int check) const {
    return "11|采购管理|" + std::to_string(bill_) + "|" + std::to_string(matched) + "|" +
           std::to_string(computed) + "|" + std::to_string(check);
  }

  int32_t bill_ = 0;
  // Ids of the bill's body fields as text, 产品 first and 数量 second; they also make up column names
  // such as l_<id>.
  Lines fields_;
};

TEST_F(CreateDDModelTest, AnOrderIsMadeFromItsBillWithItsTwoColumnsAndTheCheckFlag) {
  CreateDDModel d;
  EXPECT_TRUE(d.NewEnabled());
  EXPECT_FALSE(d.InputsEnabled());
  d.OnNew();
  EXPECT_EQ(MainTitle(), "当前状态---创建单据订单");
  EXPECT_TRUE(d.InputsEnabled());
  d.SetName("进货订单");
  d.SetModuleText("采购管理");
  const int source = SourceNamed(d, "进货单");
  // A name missing from the list must stop the test here, before the index is used as a selection.
  ASSERT_GE(source, 0);
  d.OnBillChange(source);
  // Both lists offer the bill's body columns and start on the first.
  ASSERT_EQ(d.Columns().size(), 2u);
  EXPECT_EQ(d.Columns()[0].text, "产品");
  EXPECT_EQ(d.Columns()[1].text, "数量");
  EXPECT_EQ(d.MatchedSelected(), 0);
  EXPECT_EQ(d.ComputedSelected(), 0);
  // Only the computed column is moved, to 数量. The matched one stays on the first, 产品, so the
  // stored row must hold two different field ids.
  d.OnComputedColumnChange(1);
  d.SetCheck(true);
  d.OnConfirm();
  EXPECT_EQ(TakeTexts(), Lines{"创建单据订单成功!\n它在“采购管理”中;在权限设置中给操作员授权,"
                               "操作员重新登录后即可使用。"});

  const int32_t id = IdOf("进货订单", 11);
  ASSERT_GT(id, 0);
  EXPECT_EQ(OrderRow(id), Lines{Row(Field(0), Field(1), 1)});
  EXPECT_EQ(IdsNamed("进货订单"),
            (Lines{std::to_string(id) + ":11", std::to_string(id + 1) + ":12"}));
  // Its tables: the bill's columns, the head with the list of the bills drawn from an order.
  const Lines head = ColumnNames("ta_" + std::to_string(id));
  EXPECT_NE(std::find(head.begin(), head.end(), "l_ddmorebill"), head.end());
  // The pattern keeps just the columns named after field ids and drops the table's own ones. 产品 is
  // an integer since it is looked up, 数量 a double.
  EXPECT_EQ(ColumnsMatching("ta_" + std::to_string(id + 1), "a?l_[0-9]+ .*"),
            (Lines{"l_" + fields_[0] + " integer", "l_" + fields_[1] + " double precision"}));
  // The bill window finds the order of its bill type and whether it checks quantities.
  auto orders = com::CreateInstance<ICreateDD>("Billcore.CreateDD");
  EXPECT_EQ(orders->CheckDD(bill_).asInt(), id);
  EXPECT_EQ(orders->IsCheckDDTag(id).asInt(), 1);
  // The bill window opens the order table and saves an order in it.
  client::theApp.LoginDate = QDate::currentDate().toString("yyyy-MM-dd").toStdString();
  // These are globals of the client that outlive the test, so the kind and the edit state are put
  // back to 0 after the window is done.
  client::theApp.CurrentModuleKind = 11;
  client::theApp.EditState = 0;
  {
    client::AppBillSession session;
    client::BillWindowModel window(session);
    window.SetModule(id, "", "", 0);
    ASSERT_TRUE(window.OnInitDialog());
    // A row is stored with its item: a unit of the list.
    client_.accountSet().Exec("insert into ta_1 (l_id, l_1) values (7, '箱')");
    window.OnNew();
    window.SetGridCell(window.FirstDataRow(), 2);
    ASSERT_EQ(window.CellEntry().editor.kind, client::CellEditor::Kind::Combo);
    ASSERT_FALSE(window.CellEntry().editor.items.empty());
    window.CellEntry().editor.selected = 0;
    window.CellEntry().editor.text = window.CellEntry().editor.items[0].text;
    // Setting the editor's text alone stores nothing in the cell; losing the focus is what hands
    // the choice over, as with the quantity below.
    window.OnCellComboKillFocus();
    window.SetGridCell(window.FirstDataRow(), 3);
    ASSERT_EQ(window.CellEntry().editor.kind, client::CellEditor::Kind::Edit);
    window.CellEntry().editor.text = "6";
    window.OnCellEditKillFocus();
    // OnSave asks before it stores, so the answer has to be set first. Clearing the recorder
    // leaves only the question and the result for the comparison.
    messages_.SetAnswer(ui::MessageResult::Yes);
    messages_.Clear();
    EXPECT_TRUE(window.OnSave());
    EXPECT_EQ(TakeTexts(), (Lines{"真的保存这张单据吗?", "保存成功!"}));
  }
  client::theApp.CurrentModuleKind = 0;
  client::theApp.EditState = 0;
  // Exactly one line proves that a single body row was written, with its quantity in the computed
  // column.
  EXPECT_EQ(Query("select l_" + fields_[1] + " from ta_" + std::to_string(id + 1)), Lines{"6"});
  // Create mode starts over, idle.
  EXPECT_EQ(d.Name(), "");
  EXPECT_FALSE(d.InputsEnabled());
  EXPECT_EQ(EditInProgress, 0);
  EXPECT_EQ(MainTitle(), kIdleTitle);
}

TEST_F(CreateDDModelTest, WhatIsMissingOrTakenIsRefusedBeforeAnythingIsStored) {
  const int32_t existing = StoredOrder("进货订单", Field(0), Field(1), 0);
  // Counted after the existing order is stored, so an equal count at the end means that the
  // refusals added nothing.
  const int before = Definitions();
  CreateDDModel d;
  d.OnNew();
  struct Case {
    const char* name;
    const char* source;
    const char* refusal;
  };
  // The bill already has an order in all three cases, which fixes the order of the checks: an
  // empty name is reported first, then a name in use, and only a free name gets as far as the
  // bill's existing order.
  const Case cases[] = {
      {"", "进货单", "表名称不能为空!"},
      {"进货订单", "进货单", "表名称已经存在,请重新输入!"},
      {"第二订单", "进货单", "一张单据只能有一个订单,此单据已经有订单了!"},
  };
  for (const Case& c : cases) {
    d.SetName(c.name);
    d.OnBillChange(SourceNamed(d, c.source));
    d.OnConfirm();
    EXPECT_EQ(TakeTexts(), Lines{c.refusal}) << c.name;
  }
  d.SetName("第二订单");
  // The name is free here, so the absent bill is the only thing left to refuse.
  d.SelectSource(-1);
  d.OnConfirm();
  EXPECT_EQ(TakeTexts(), Lines{"必须选择单据!"});
  EXPECT_EQ(Definitions(), before);
  EXPECT_EQ(OrderRow(existing), Lines{Row(Field(0), Field(1), 0)});
  EXPECT_EQ(EditInProgress, 1);
}

TEST_F(CreateDDModelTest, AFailingCreatorLeavesNothing) {
  const int before = Definitions();
  CreateDDModel d;
  d.OnNew();
  d.SetName("进货订单");
  d.OnBillChange(SourceNamed(d, "进货单"));
  // Takes the place of the data table the creator would make next, so the failure comes from the
  // server and not from the model's own checks. The unchanged count shows that no definition row
  // remains.
  OccupyNextDataTable();
  d.OnConfirm();
  const Lines texts = TakeTexts();
  ASSERT_FALSE(texts.empty());
  // Only the last text is compared, since the server's own error may be reported before it.
  EXPECT_EQ(texts.back(), "创建单据订单失败!");
  EXPECT_EQ(Definitions(), before);
  EXPECT_EQ(IdOf("进货订单", 11), 0);
  EXPECT_EQ(EditInProgress, 1);
  EXPECT_TRUE(d.InputsEnabled());
}

TEST_F(CreateDDModelTest, AModifiedOrderKeepsItsIdAndOrdersUnlessItsBillChanges) {
  // Columns other than the first, so that a reset to the first field would show.
  const int32_t id = StoredOrder("进货订单", Field(1), Field(0), 1);
  // Three order heads are inserted directly; the question further down counts them as 订单(3张).
  for (int order = 1; order <= 3; ++order)
    client_.accountSet().Exec(
        "insert into ta_" + std::to_string(id) + " (l_billid, l_date, l_Aid) values ($1, now(), 0)",
        {order});
  auto d = ForModify<CreateDDModel>(id);
  EXPECT_EQ(d->NewCaption(), "修   改(&M)");
  EXPECT_EQ(d->ConfirmCaption(), "确认修改(&O)");
  EXPECT_EQ(d->Name(), "进货订单");
  EXPECT_EQ(d->ModuleText(), "采购管理");
  ASSERT_GE(d->SourceSelected(), 0);
  EXPECT_EQ(d->Sources()[static_cast<size_t>(d->SourceSelected())].text, "进货单");
  // The lists select by position: Field(1) was stored as the matched column, so index 1 is
  // expected, and index 0 for the computed one.
  EXPECT_EQ(d->MatchedSelected(), 1);
  EXPECT_EQ(d->ComputedSelected(), 0);
  EXPECT_EQ(d->CheckFlag, 1);

  d->OnNew();
  EXPECT_EQ(MainTitle(), "当前状态---修改单据订单");
  // Another name, the other check flag: in place, the orders kept, no question.
  d->SetName("采购订单");
  d->CheckFlag = 0;
  d->OnConfirm();
  EXPECT_EQ(TakeTexts(), Lines{"修改单据订单成功!"});
  EXPECT_EQ(IdsNamed("采购订单"),
            (Lines{std::to_string(id) + ":11", std::to_string(id + 1) + ":12"}));
  // Same id, same source and same columns; only the check flag changed, from 1 to 0.
  EXPECT_EQ(OrderRow(id), Lines{Row(Field(1), Field(0), 0)});
  EXPECT_EQ(Query("select count(*) from ta_" + std::to_string(id)), Lines{"3"});
  EXPECT_EQ(EditInProgress, 0);

  // Another source bill shapes the tables anew: the question names the orders, No keeps them.
  const int32_t other = StoredBill("退货单");
  // The list was filled before 退货单 was stored, so it is filled again or FindExact would not find
  // the bill.
  d->FillBillCombo();
  // The successful confirmation ended the edit, so a second modification needs its own start.
  d->OnNew();
  d->OnBillChange(FindExact(d->Sources(), "退货单"));
  messages_.SetAnswer(ui::MessageResult::No);
  d->OnConfirm();
  const std::string question = "修改单据订单将删除已经保存的数据: 订单(3张),您确认要修改吗?";
  EXPECT_EQ(TakeTexts(), Lines{question});
  EXPECT_EQ(Query("select count(*) from ta_" + std::to_string(id)), Lines{"3"});
  EXPECT_EQ(EditInProgress, 1);
  messages_.SetAnswer(ui::MessageResult::Yes);
  // Answering No left the edit open with its inputs, so confirming again is enough and asks the
  // same question.
  d->OnConfirm();
  EXPECT_EQ(TakeTexts(), (Lines{question, "修改单据订单成功!"}));
  // The order keeps its id even though its tables were made anew and its three rows are gone.
  EXPECT_EQ(IdOf("采购订单", 11), id);
  EXPECT_EQ(Query("select l_sourcetableid from ta_tablename where l_id = $1", {id}),
            Lines{std::to_string(other)});
  EXPECT_EQ(Query("select count(*) from ta_" + std::to_string(id)), Lines{"0"});
  EXPECT_EQ(EditInProgress, 0);
}

// The delivered sales order is loaded with the delivery's product and quantity as its two
// columns: its rows are matched by them.
TEST_F(CreateDDModelTest, TheDeliveredSalesOrderLoadsItsTwoColumns) {
  auto d = ForModify<CreateDDModel>(52);
  ASSERT_GE(d->SourceSelected(), 0);
  EXPECT_EQ(d->Sources()[static_cast<size_t>(d->SourceSelected())].text, "销售发货单");
  ASSERT_GE(d->MatchedSelected(), 0);
  ASSERT_GE(d->ComputedSelected(), 0);
  EXPECT_EQ(d->Columns()[static_cast<size_t>(d->MatchedSelected())].text, "产品");
  EXPECT_EQ(d->Columns()[static_cast<size_t>(d->ComputedSelected())].text, "数量");
  // The selections are positions in the list, while these two hold the ids of the fields at those
  // positions.
  EXPECT_EQ(d->MatchedColumnId, 230);
  EXPECT_EQ(d->ComputedColumnId, 236);
}

}  // namespace
}  // namespace koval::designer
