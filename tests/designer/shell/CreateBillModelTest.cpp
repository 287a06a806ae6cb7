#include "designer/shell/CreateBillModel.h"

#include <gtest/gtest.h>

#include <QDate>
#include <utility>

#include "client/bill/BillSession.h"
#include "client/bill/BillWindowModel.h"
#include "client/shell/CTradedeskApp.h"
#include "designer/shell/FormulaModel.h"
#include "tests/designer/shell/DesignerFixture.h"
#include "tests/support/Workstation.h"

namespace koval::designer {
namespace {

class CreateBillModelTest : public DesignerTest {
 protected:
  ~CreateBillModelTest() override {
    client::theApp.EditState = 0;
    client::theApp.CurrentModuleKind = 0;
  }
  // A bill: 单位 (a combo over 计量单位) above left and 备注 (an edit) below
  // left; body 单位 looked up and driving derivation, 数量 totalled, 单价, 金额
  // = 数量 × 单价 with separators, the discount column.
  void Compose(CreateBillModel& d, const std::string& name) {
    d.OnNew();
    d.SetName(name);
    d.SetModuleText("采购管理");
    d.OnCellClick(1, 1, 1);
    Fill(d, 1, 1, 3, "单位");
    Fill(d, 1, 1, 4, "组合框");
    Fill(d, 1, 1, 5, "计量单位");
    Fill(d, 1, 1, 6, "单位名称");
    d.OnCellClick(1, 3, 1);
    Fill(d, 1, 3, 3, "备注");
    Fill(d, 1, 3, 4, "编辑框");

    AddField(d, 2, "单位", "整数型", "10", "居左");
    Fill(d, 2, 1, 6, "计量单位");
    Fill(d, 2, 1, 7, "单位名称");
    for (int i = 0; i < 2; ++i) d.OnCellClick(2, 1, 13);  // 主
    Fill(d, 2, 1, 16, "不改变");
    AddField(d, 2, "数量", "浮点型", "12", "居右");
    d.OnCellClick(2, 2, 8);
    AddField(d, 2, "单价", "浮点型", "12", "居右");
    AddField(d, 2, "金额", "浮点型", "14", "居右");
    d.OnCellClick(2, 4, 9);
    Fill(d, 2, 4, 17, "是");
    d.OnCellClick(2, 4, 12);
    ASSERT_TRUE(d.WantsFormulaEditor());
    const std::vector<FormulaField> fields = ParseFormulaFieldList(d.FormulaFieldList());
    ASSERT_TRUE(BillFormulaComputable("[4]=[2]*[3]", fields));
    d.SetFormula("[4]=[2]*[3]");
  }
};

TEST_F(CreateBillModelTest, ABillTypeIsDefinedAndTradedeskSavesABillOfIt) {
  CreateBillModel d;
  ASSERT_TRUE(d.ClientLoggedIn());
  EXPECT_EQ(d.DetailGrid.Rows(), 2);
  EXPECT_EQ(GridLines(d.HeadGrid, 2),
            (Lines{"上左|||||||", "上右|||||||", "下左|||||||", "下右|||||||"}));
  Compose(d, "测试入库单");
  EXPECT_EQ(GridLines(d.HeadGrid, 1),
            (Lines{"√|上左|单位|组合框|计量单位|单位名称|1|1|", "|上右|||||||",
                   "√|下左|备注|编辑框|||||", "|下右|||||||"}));
  d.OnConfirm();
  EXPECT_EQ(
      TakeRead(),
      Lines{"信息: "
            "创建单据成功!\n它在“采购管理”中;在权限设置中给操作员授权,操作员重新登录后即可使用。"});

  const int32_t id = IdOf("测试入库单", 4);
  ASSERT_GT(id, 0);
  EXPECT_EQ(IdsNamed("测试入库单"),
            (Lines{std::to_string(id) + ":4", std::to_string(id + 1) + ":5"}));
  EXPECT_EQ(
      Query("select l_State || '|' || l_Station || '|' || l_Name || '|' || "
            "l_property || "
            "'|' || l_tableSouceID || '|' || l_FliedID || '|' || l_IsNull from "
            "ta_billstruct where L_tablenameID = $1 order by l_number",
            {id}),
      (Lines{"1|1|单位|组合框|1|1|0", "0|2|||0|0|0", "1|3|备注|编辑框|0|0|0", "0|4|||0|0|0"}));
  EXPECT_EQ(Query("select L_FliedName || '|' || L_FliedDataType || '|' || l_width || "
                  "'|' || l_align || "
                  "'|' || l_istotal || '|' || l_isbit || '|' || l_tableSouceID || "
                  "'|' || l_FliedID || "
                  "'|' || coalesce(l_Formula, '') || '|' || l_isDerive || '|' || "
                  "l_isVar || '|' || "
                  "l_isdiscount from ta_tablestruct where L_tablenameID = $1 order "
                  "by l_number",
                  {id + 1}),
            (Lines{"单位|int|10|1|0|0|1|1||2|1|0", "数量|float|12|7|1|0|0|0||0|0|0",
                   "单价|float|12|7|0|0|0|0||0|0|0", "金额|float|14|7|0|1|0|0|[4]=[2]*[3]|0|0|1"}));
  const Lines head = Query(
      "select l_id from ta_billstruct where L_tablenameID "
      "= $1 order by l_number",
      {id});
  const Lines body = FieldIds(id + 1);
  ASSERT_EQ(head.size(), 4u);
  ASSERT_EQ(body.size(), 4u);
  // The head table has a column per head control (a number for a looked-up
  // combo), the body table one per body column and the companion of the column
  // marked 不改变, in definition order among the fixed columns.
  EXPECT_EQ(ColumnsMatching("ta_" + std::to_string(id), "ll_[0-9]+ .*"),
            (Lines{"ll_" + head[0] + " integer", "ll_" + head[1] + " character varying(200)",
                   "ll_" + head[2] + " character varying(200)",
                   "ll_" + head[3] + " character varying(200)"}));
  EXPECT_EQ(ColumnsMatching("ta_" + std::to_string(id + 1), "a?l_[0-9]+ .*"),
            (Lines{"l_" + body[0] + " integer", "al_" + body[0] + " character varying(200)",
                   "l_" + body[1] + " double precision", "l_" + body[2] + " double precision",
                   "l_" + body[3] + " double precision"}));
  EXPECT_EQ(ViewsOf(id), Lines{"ta_" + std::to_string(id) + "测试入库单"});
  EXPECT_EQ(ViewsOf(id + 1), Lines{"ta_" + std::to_string(id + 1) + "测试入库单明细"});
  // Create mode starts over: four empty head rows, no body row.
  EXPECT_EQ(d.DetailGrid.Rows(), 1);
  EXPECT_EQ(d.HeadGrid.Text(1, 3), "");
  EXPECT_EQ(d.ModuleText(), "采购管理");

  // The bill window of Tradedesk opens the new type, computes its amount and
  // saves a bill.
  client::theApp.LoginDate = QDate::currentDate().toString("yyyy-MM-dd").toStdString();
  client::theApp.CurrentModuleKind = 4;
  client::theApp.EditState = 0;
  client::AppBillSession session;
  client::BillWindowModel bill(session);
  bill.SetModule(id, "", "", 0);
  ASSERT_TRUE(bill.OnInitDialog());
  // A row is stored with its item: a unit of the list.
  client_.accountSet().Exec("insert into ta_1 (l_id, l_1) values (7, '箱')");
  bill.OnNew();
  const int row = bill.FirstDataRow();
  bill.SetGridCell(row, 2);
  ASSERT_EQ(bill.CellEntry().editor.kind, client::CellEditor::Kind::Combo);
  ASSERT_FALSE(bill.CellEntry().editor.items.empty());
  bill.CellEntry().editor.selected = 0;
  bill.CellEntry().editor.text = bill.CellEntry().editor.items[0].text;
  bill.OnCellComboKillFocus();
  for (const auto& [col, text] : {std::pair{3, "4"}, std::pair{4, "2.5"}}) {
    bill.SetGridCell(row, col);
    ASSERT_EQ(bill.CellEntry().editor.kind, client::CellEditor::Kind::Edit) << col;
    bill.CellEntry().editor.text = text;
    bill.OnCellEditKillFocus();
  }
  EXPECT_EQ(bill.Cell(row, 5), "10.00");
  messages_.SetAnswer(ui::MessageResult::Yes);
  messages_.Clear();
  EXPECT_TRUE(bill.OnSave());
  EXPECT_EQ(Texts(), (Lines{"真的保存这张单据吗?", "保存成功!"}));
  EXPECT_EQ(Query("select l_billid || '|' || l_recordmen from ta_" + std::to_string(id)),
            Lines{"1|设计员"});
  EXPECT_EQ(Query("select l_" + body[1] + " || '|' || l_" + body[3] + " from ta_" +
                  std::to_string(id + 1)),
            Lines{"4|10"});
}

// The body's formulas name its rows by number: a row a formula computes from is not deleted,
// and deleting another renumbers them, as the rows are.
TEST_F(CreateBillModelTest, DeletingABodyRowKeepsTheFormulasPointingAtTheirRows) {
  CreateBillModel d;
  Compose(d, "公式单据");
  ASSERT_EQ(d.DetailGrid.Text(4, 12), "[4]=[2]*[3]");
  d.OnCellClick(2, 2, 2);
  TakeTexts();
  d.OnDeleteRow(2);
  EXPECT_EQ(TakeTexts(), Lines{"第4行用到了第2行,不能删除!"});
  EXPECT_EQ(d.DetailGrid.Rows(), 5);
  d.OnCellClick(2, 1, 2);
  messages_.SetAnswer(ui::MessageResult::Ok);
  d.OnDeleteRow(2);
  EXPECT_EQ(TakeTexts(), Lines{"您是否决定删除?"});
  EXPECT_EQ(GridLines(d.DetailGrid, 1).size(), 3u);
  EXPECT_EQ(d.DetailGrid.Text(3, 2), "金额");
  EXPECT_EQ(d.DetailGrid.Text(3, 12), "[3]=[1]*[2]");
}

TEST_F(CreateBillModelTest, TheEditorsFollowTheHeadAndBodyRulesAndFlagsCycle) {
  CreateBillModel d;
  d.OnNew();
  // A head lookup needs a combo or an edit box; 列称 needs its table first.
  Fill(d, 1, 2, 4, "日期");
  d.OnCellClick(1, 2, 5);
  EXPECT_FALSE(d.Editor().Open());
  Fill(d, 1, 2, 4, "组合框");
  d.OnCellClick(1, 2, 6);
  EXPECT_EQ(TakeTexts(), Lines{"请先选择表!"});
  EXPECT_EQ(d.HeadGrid.Col(), 5);
  ASSERT_TRUE(d.Editor().Open());
  d.CommitEditor({}, FindExact(d.Editor().items, "部门"));
  // Enter from 列称 goes over the hidden ids to 是否允许为空.
  Fill(d, 1, 2, 6, "部门名称");
  d.OnCellClick(1, 2, 6);
  d.OnEnterKey();
  EXPECT_EQ(d.HeadGrid.Col(), 9);
  EXPECT_EQ(GridLines(d.HeadGrid, 4)[1], "组合框|部门|部门名称|4|19|");
  Fill(d, 1, 2, 4, "编辑框");
  EXPECT_EQ(GridLines(d.HeadGrid, 4)[1], "编辑框|||||");

  AddField(d, 2, "数量", "浮点型", "12", "居右");
  const std::pair<int, std::vector<const char*>> flags[] = {
      {8, {"√", ""}}, {9, {"√", ""}}, {14, {"√", ""}}, {13, {"√", "主", ""}}};
  for (const auto& [col, cycle] : flags)
    for (const char* expected : cycle) {
      d.OnCellClick(2, 1, col);
      EXPECT_EQ(d.DetailGrid.Text(1, col), expected) << col;
    }
  // A type other than 整数型 drops a body lookup.
  Fill(d, 2, 1, 6, "计量单位");
  EXPECT_EQ(d.DetailGrid.Text(1, 3), "整数型");
  Fill(d, 2, 1, 3, "字符型");
  EXPECT_EQ(GridLines(d.DetailGrid, 6)[0], "|||||||||||");
}

// The sales order's head and detail share their name: the list says which each is, and the cell
// keeps the name alone with the table's id, as it always has.
TEST_F(CreateBillModelTest, ASourceTableListSaysHeadOrDetailAndTheCellKeepsTheName) {
  CreateBillModel d;
  d.OnNew();
  Fill(d, 1, 2, 4, "组合框");
  d.OnCellClick(1, 2, 5);
  ASSERT_TRUE(d.Editor().Open());
  Lines orders;
  int detail = -1;
  for (size_t i = 0; i < d.Editor().items.size(); ++i) {
    const ListItem& item = d.Editor().items[i];
    if (item.data == 52 || item.data == 53) orders.push_back(item.text + item.mark);
    if (item.data == 53) detail = static_cast<int>(i);
  }
  EXPECT_EQ(orders, (Lines{"销售订单(表头)", "销售订单(明细)"}));
  d.CommitEditor({}, detail);
  EXPECT_EQ(GridLines(d.HeadGrid, 4)[1], "组合框|销售订单||53||");
}

TEST_F(CreateBillModelTest, ConfirmingWithoutBodyRowsOrWithUncarriedTextsIsRefused) {
  CreateBillModel d;
  d.OnNew();
  d.SetName("空单据");
  d.OnConfirm();
  EXPECT_EQ(TakeTexts(), Lines{"请增加明细!"});
  AddField(d, 2, "数量", "浮点型", "12", "居右");
  d.OnCellClick(2, 1, 12);
  d.SetFormula("[1]=[1]*[1.5]\t");
  d.OnConfirm();
  EXPECT_EQ(TakeTexts(), Lines{"计算列不能含有制表符,也不能以\";\"开头!"});
  d.SetFormula("");
  Fill(d, 1, 1, 3, ";单位");
  d.OnConfirm();
  EXPECT_EQ(TakeTexts(), Lines{"单据控件名称不能含有制表符,也不能以\";\"开头!"});
  EXPECT_EQ(d.HeadGrid.Row(), 1);
  EXPECT_EQ(d.HeadGrid.Col(), 3);
  Fill(d, 1, 1, 3, "一二三四五六七八九十一二三四五六七");
  d.OnConfirm();
  EXPECT_EQ(TakeTexts(), Lines{"单据控件名称太长,请缩短!"});
  Fill(d, 1, 1, 3, "单位");
  d.SetName("一二三四五六七八九十一二三四五");
  d.OnConfirm();
  EXPECT_EQ(TakeTexts(), Lines{"表名称太长,请缩短!"});
  EXPECT_EQ(IdOf("空单据", 4), 0);
  EXPECT_EQ(EditInProgress, 1);
}

TEST_F(CreateBillModelTest, ALoadedBillIsModifiedInPlaceKeepingItsBills) {
  const int32_t id = StoredBill("旧单据");
  const Lines head =
      Query("select l_id from ta_billstruct where L_tablenameID = $1 order by l_number", {id});
  const Lines body = FieldIds(id + 1);
  for (int bill = 1; bill <= 2; ++bill) {
    client_.accountSet().Exec("insert into ta_" + std::to_string(id) +
                                  " (l_billid, l_date, l_Aid, ll_" + head.at(0) +
                                  ") values ($1, now(), 0, 1)",
                              {bill});
    client_.accountSet().Exec("insert into ta_" + std::to_string(id + 1) + " (l_id, l_billid, l_" +
                                  body.at(0) + ", l_" + body.at(1) + ") values (1, $1, 1, 2.5)",
                              {bill});
  }
  auto d = ForModify<CreateBillModel>(id);
  EXPECT_EQ(d->NewCaption(), "修   改(&M)");
  EXPECT_EQ(d->ConfirmCaption(), "确认修改(&O)");
  EXPECT_TRUE(d->ConfirmNewVisible());
  EXPECT_EQ(d->Name(), "旧单据");
  EXPECT_EQ(d->ModuleText(), "采购管理");
  EXPECT_EQ(GridLines(d->HeadGrid, 1)[0], "√|上左|单位|组合框|计量单位|单位名称|1|1|允许为空");
  // A looked-up body column shows its table as a detail's.
  EXPECT_EQ(GridLines(d->DetailGrid, 2),
            (Lines{"产品|整数型|20|居左|计量单位明细|单位名称|||1|1||主||"
                   "允许为空|跟着源改变|否",
                   "数量|浮点型|12|居右|||√||0|0||||允许为空|跟着源改变|否"}));

  // A column's width and a new column: the bills carry over without a question.
  d->OnNew();
  EXPECT_EQ(MainTitle(), "当前状态---修改单据");
  Fill(*d, 2, 2, 4, "16");
  AddField(*d, 2, "批号", "字符型", "10", "居左");
  d->OnConfirm();
  EXPECT_EQ(TakeRead(), Lines{"信息: 修改单据成功!"});
  EXPECT_EQ(IdsNamed("旧单据"), (Lines{std::to_string(id) + ":4", std::to_string(id + 1) + ":5"}));
  EXPECT_EQ(Query("select count(*) from ta_" + std::to_string(id)), Lines{"2"});
  EXPECT_EQ(Query("select l_" + body.at(1) + " from ta_" + std::to_string(id + 1)),
            (Lines{"2.5", "2.5"}));
  const Lines now = FieldIds(id + 1);
  ASSERT_EQ(now.size(), 3u);
  EXPECT_EQ(Lines(now.begin(), now.begin() + 2), body);
  EXPECT_EQ(Query("select l_width from ta_tablestruct where l_id = $1", {body.at(1)}), Lines{"16"});
  EXPECT_EQ(EditInProgress, 0);

  // The product column removed: the two bills' products would go, and No keeps them.
  d->OnNew();
  d->OnCellClick(2, 1, 2);
  messages_.SetAnswer(ui::MessageResult::Ok);
  d->OnDeleteRow(2);
  TakeTexts();
  messages_.SetAnswer(ui::MessageResult::No);
  d->OnConfirm();
  const std::string question = "修改单据将删除已经保存的数据: 产品(2行),您确认要修改吗?";
  EXPECT_EQ(TakeTexts(), Lines{question});
  EXPECT_EQ(FieldIds(id + 1), now);
  EXPECT_EQ(EditInProgress, 1);
  messages_.SetAnswer(ui::MessageResult::Yes);
  d->OnConfirm();
  EXPECT_EQ(TakeTexts(), (Lines{question, "修改单据成功!"}));
  EXPECT_EQ(FieldIds(id + 1), Lines(now.begin() + 1, now.end()));
  EXPECT_EQ(Query("select count(*) from ta_" + std::to_string(id + 1)), Lines{"2"});
}

// A bill saved while the implementer is asked is not lost unasked: the apply changes nothing and
// the question comes again with the new figures.
TEST_F(CreateBillModelTest, WhatIsSavedWhileTheQuestionIsOpenIsAskedAboutAgain) {
  const int32_t id = StoredBill("续存单");
  const Lines body = FieldIds(id + 1);  // 产品, 数量
  const auto store = [&](int bill) {
    client_.accountSet().Exec("insert into ta_" + std::to_string(id + 1) + " (l_id, l_billid, l_" +
                                  body.at(0) + ") values (1, $1, 1)",
                              {bill});
  };
  store(1);
  auto d = ForModify<CreateBillModel>(id);
  d->OnNew();
  d->OnCellClick(2, 1, 2);
  messages_.SetAnswer(ui::MessageResult::Ok);
  d->OnDeleteRow(2);
  TakeTexts();
  // Another workstation saves a bill while the first question is on screen.
  bool saved = false;
  ui::BeforeMessages meanwhile([&] {
    if (!std::exchange(saved, true)) store(2);
  });
  messages_.SetAnswer(ui::MessageResult::Yes);
  d->OnConfirm();
  EXPECT_EQ(TakeTexts(),
            (Lines{"修改单据将删除已经保存的数据: 产品(1行),您确认要修改吗?",
                   "修改单据将删除已经保存的数据: 产品(2行),您确认要修改吗?", "修改单据成功!"}));
  EXPECT_EQ(FieldIds(id + 1), Lines(body.begin() + 1, body.end()));
  EXPECT_EQ(Query("select count(*) from ta_" + std::to_string(id + 1)), Lines{"2"});
}

TEST_F(CreateBillModelTest, AfterTheClientLoggedOutTheModuleListSaysSo) {
  CreateBillModel d;
  client_.ExecSystem("delete from l_CurrUser where l_ComputerName = $1", {client_.computerName()});
  ASSERT_TRUE(test::AwaitNoLogin());
  EXPECT_EQ(d.FillModuleCombo(), 0);
  // The first call of this process to find the login it saw ended says so, then the designer.
  EXPECT_EQ(TakeTexts(), (Lines{"当前登录已经结束,请重新登录!", "请先登录Koval运行平台"}));
  EXPECT_TRUE(d.Modules().empty());
  CreateBillModel without;
  EXPECT_FALSE(without.ClientLoggedIn());
}

TEST_F(CreateBillModelTest, ACreatorFailingOnTheBodyTableLeavesNoHeadNorDefinition) {
  CreateBillModel d;
  Compose(d, "失败单据");
  const int before = Definitions();
  const int32_t next = NextDefinitionId();
  // The head table can be made, the body table cannot.
  client_.accountSet().Exec("create table ta_" + std::to_string(next + 1) + " (l_id int)");
  d.OnConfirm();
  const Lines told = TakeTexts();
  ASSERT_FALSE(told.empty());
  EXPECT_EQ(told.back(), "创建单据失败!");
  EXPECT_EQ(Definitions(), before);
  EXPECT_TRUE(ColumnsOf("ta_" + std::to_string(next)).empty());
  EXPECT_TRUE(ViewsOf(next).empty());
  EXPECT_EQ(Query("select count(*) from ta_billstruct where l_Name = '备注'"), Lines{"0"});
  EXPECT_EQ(EditInProgress, 1);
  EXPECT_EQ(d.DetailGrid.Rows(), 5);
}

TEST_F(CreateBillModelTest, AModificationTheServerCannotMakeKeepsTheOldBillAndItsBills) {
  const int32_t id = StoredBill("旧单据");
  const Lines body = FieldIds(id + 1);
  client_.accountSet().Exec("insert into ta_" + std::to_string(id) +
                            " (l_billid, l_date, l_Aid) values (1, now(), 0)");
  // Something of the database's own stands on 数量, so its column cannot go.
  client_.accountSet().Exec("create view holds_quantity as select l_" + body.at(1) + " from ta_" +
                            std::to_string(id + 1));
  auto d = ForModify<CreateBillModel>(id);
  d->OnNew();
  d->OnCellClick(2, 2, 2);
  messages_.SetAnswer(ui::MessageResult::Ok);
  d->OnDeleteRow(2);
  TakeTexts();
  d->OnConfirm();
  EXPECT_EQ(TakeTexts().back(), "修改单据失败!");
  EXPECT_EQ(IdsNamed("旧单据"), (Lines{std::to_string(id) + ":4", std::to_string(id + 1) + ":5"}));
  EXPECT_EQ(FieldIds(id + 1), body);
  EXPECT_EQ(Query("select count(*) from ta_" + std::to_string(id)), Lines{"1"});
  EXPECT_EQ(ViewsOf(id), Lines{"ta_" + std::to_string(id) + "旧单据"});
  EXPECT_EQ(EditInProgress, 1);
}

// 修改 then 确认修改 of the delivered receipt with nothing changed stores nothing, and says so
// rather than telling a modification made: no definition row, column or view, and the version
// every open bill window of it checks stays, so no clerk is told the bill was changed in the
// designer. The receipt leaves a head position unused: sent
// unused and unnamed, it is not made a field.
TEST_F(CreateBillModelTest, AModificationThatChangesNothingStoresNothing) {
  constexpr int32_t kReceipt = 14;
  const auto stored = [&] {
    Lines lines;
    for (const char* sql :
         {"select 'head ' || t::text from ta_billstruct t where L_tablenameID = $1 order by l_id",
          "select 'body ' || t::text from ta_tablestruct t where L_tablenameID = $1 + 1"
          " order by l_id",
          "select 'definition ' || t::text from ta_tablename t where l_id in ($1, $1 + 1)"
          " order by l_id",
          "select 'version ' || l_tableid || ':' || l_version from ta_DefinitionVersion"
          " where l_tableid in ($1, $1 + 1) order by l_tableid"})
      for (const std::string& line : Query(sql, {kReceipt})) lines.push_back(line);
    for (int32_t table : {kReceipt, kReceipt + 1}) {
      for (const std::string& column : ColumnsOf("ta_" + std::to_string(table)))
        lines.push_back("ta_" + std::to_string(table) + " " + column);
      for (const std::string& view : ViewsOf(table))
        for (const std::string& column : ColumnsOf(view)) lines.push_back(view + " " + column);
    }
    return lines;
  };
  const Lines before = stored();
  ASSERT_FALSE(before.empty());
  auto d = ForModify<CreateBillModel>(kReceipt);
  d->OnNew();
  d->OnConfirm();
  EXPECT_EQ(TakeTexts(), Lines{"单据没有任何改动,不需要修改!"});
  EXPECT_EQ(stored(), before);
}

}  // namespace
}  // namespace koval::designer
