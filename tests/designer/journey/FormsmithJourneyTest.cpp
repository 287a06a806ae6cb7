// An implementer's day with Formsmith beside Tradedesk on one workstation, every step by the mouse
// and the keyboard on the real main windows, made as their programs make them: a clerk logs in to
// Tradedesk; Formsmith, started on that login's account set, designs a bill type with a computed
// amount and a tree query with a computed column; the clerk, granted both, logs in again, saves a
// bill of the new type and runs the query, whose figures are checked against the bills in the
// database; both are modified in place, keeping their ids and the stored bill; the clerk still
// has the query, modified, after the next login.
//
// The account set is a copy of what the delivered builder makes, as the run command's
// makeaccountset makes it, with the little master data and the sales of QueryFixture.
#include "tests/designer/journey/FormsmithJourneyFixture.h"

namespace koval::designer {
namespace {

TEST_F(FormsmithJourney, ABillTypeAndATreeQueryAreDesignedUsedInTradedeskAndModified) {
  const std::string today = QDate::currentDate().toString("yyyy-MM-dd").toStdString();
  Sale(today, "张三", 7, {{111, 2, 2.5}, {112, 1, 4}});
  Sale(today, "李四", 8, {{121, 4, 10}});

  // Tradedesk, logged in; then Formsmith on its account set.
  StartBoth();
  if (HasFatalFailure()) return;

  // The bill type: 数量 × 单价 = 金额, totalled.
  Navigate("创建单据");
  auto* bill = Current<CreateBill>();
  ASSERT_TRUE(bill);
  test::Click(bill->NewButton);
  test::ReplaceText(*bill->NameEdit, "测试入库单");
  test::ChooseInCombo(*bill->ModuleCombo, "采购管理");
  AddFieldRow(bill->AddButton, *bill->DetailGrid, "数量", "浮点型", "80", "居右");
  AddFieldRow(bill->AddButton, *bill->DetailGrid, "单价", "浮点型", "80", "居右");
  AddFieldRow(bill->AddButton, *bill->DetailGrid, "金额", "浮点型", "100", "居右");
  test::ClickCell(*bill->DetailGrid, 3, 8);
  EnterFormula(*bill->DetailGrid, 3, 12, {3, "=", 1, "*", 2});
  ASSERT_EQ(bill->DetailGrid->TextMatrix(3, 12), "[3]=[1]*[2]");
  test::Click(bill->ConfirmButton);
  ASSERT_EQ(
      boxes_.Texts(),
      Lines{"创建单据成功!\n它在“采购管理”中;在权限设置中给操作员授权,操作员重新登录后即可使用。"});
  const int32_t billType = IdOf("测试入库单", 4);
  ASSERT_GT(billType, 0);

  // The tree query: 名称, 销量 of the sales deliveries, 两倍 = 销量 × 2.
  Navigate("创建树查询");
  auto* query = Current<QueryDesignerView>();
  ASSERT_TRUE(query);
  DesignSalesQuery(*query, "果汁销量");
  AddFieldRow(query->AddButton, *query->HeadGrid, "两倍", "浮点型", "90", "居右");
  EnterFormula(*query->HeadGrid, 3, 12, {3, "=", 2, "*", "2"});
  ASSERT_EQ(query->HeadGrid->TextMatrix(3, 12), "[3]=[2]*2");
  test::GrabScreen(*formsmith_, "journey_formsmith_query");
  boxes_.Clear();
  test::Click(query->ConfirmButton);
  ASSERT_EQ(boxes_.Texts(), Lines{"创建树查询成功!\n它在“查询报表”中;在权限设置中给操作员授权,"
                                  "操作员重新登录后即可使用。"});
  const int32_t treeQuery = IdOf("果汁销量", 8);
  ASSERT_GT(treeQuery, 0);

  // The administrator grants the clerk both modules; the clerk logs in again to have them.
  Exec(
      "update TA_EnterEmployee set l_Purview = l_Purview || $1 || ',' || $2 || ','"
      " where l_Name = '王五'",
      {billType, treeQuery});
  LogInAgain();

  // A bill of the new type: the amount follows the quantity and the price, and is saved.
  auto* entry = Module<client::CBillDlg>("采购管理", "测试入库单");
  ASSERT_TRUE(entry);
  ClickTool(cmd::kNew);
  auto& grid = const_cast<ui::FlexGrid&>(*entry->MainGrid());
  const int row = grid.FixedRows();
  test::ClickCell(grid, row, 2);
  test::Type("4");
  test::Press(Qt::Key_Return);
  test::ClickCell(grid, row, 3);
  test::Type("2.5");
  test::Press(Qt::Key_Return);
  EXPECT_DOUBLE_EQ(grid.TextMatrix(row, 4).trimmed().toDouble(), 10);
  test::GrabScreen(*tradedesk_, "journey_bill");
  boxes_.Clear();
  boxes_.Answer(QMessageBox::Yes);
  ClickTool(cmd::kSave);
  EXPECT_EQ(boxes_.Texts(), (Lines{"真的保存这张单据吗?", "保存成功!"}));
  const Lines fields = Query(
      "select l_id from ta_tablestruct where L_tablenameID = $1 order by l_number", {billType + 1});
  ASSERT_EQ(fields.size(), 3u);
  EXPECT_EQ(Query("select l_" + fields[0] + " || '|' || l_" + fields[2] + " from ta_" +
                  std::to_string(billType + 1)),
            Lines{"4|10"});

  // The query's figures are the month's sales.
  const auto figures = RunQuery("果汁销量");
  for (const auto& [name, category] : {std::pair{"果汁", 60000}, std::pair{"合   计", 0}}) {
    ASSERT_TRUE(figures.count(name)) << name << ": " << figures.size() << " rows";
    const std::vector<double>& values = figures.at(name);
    ASSERT_GE(values.size(), 2u) << name;
    EXPECT_DOUBLE_EQ(values[0], SoldThisMonth(category)) << name;
    EXPECT_DOUBLE_EQ(values[1], 2 * SoldThisMonth(category)) << name;
  }
  EXPECT_DOUBLE_EQ(figures.at("果汁")[0], 3);

  // The bill type modified: a wider column keeps the type's id and its stored bill.
  ShowFormsmith();
  Open("修改表", "采购管理", "测试入库单");
  bill = Current<CreateBill>();
  ASSERT_TRUE(bill);
  test::Click(bill->NewButton);
  FillCell(*bill->DetailGrid, 2, 4, "96");
  test::ClickCell(*bill->DetailGrid, 2, 1);
  boxes_.Clear();
  test::PressButtonKey(Qt::Key_O, Qt::AltModifier);
  EXPECT_EQ(boxes_.TextsWithIcons(), Lines{"信息: 修改单据成功!"});
  EXPECT_EQ(IdOf("测试入库单", 4), billType);
  EXPECT_EQ(Query("select count(*) from ta_" + std::to_string(billType)), Lines{"1"});
  EXPECT_EQ(Query("select l_width from ta_tablestruct where l_id = $1", {fields[1]}), Lines{"96"});

  // The query modified and confirmed in place: the clerk keeps it under its id.
  Open("修改表", "查询报表", "果汁销量");
  query = Current<QueryDesignerView>();
  ASSERT_TRUE(query);
  test::Click(query->NewButton);
  FillCell(*query->HeadGrid, 2, 2, "销售数量");
  test::ClickCell(*query->HeadGrid, 2, 1);
  boxes_.Clear();
  test::PressButtonKey(Qt::Key_O, Qt::AltModifier);
  EXPECT_EQ(boxes_.Texts(), Lines{"修改树查询成功!"});
  EXPECT_EQ(IdOf("果汁销量", 8), treeQuery);
  EXPECT_EQ(Query("select l_Purview like $1 from TA_EnterEmployee where l_Name = '王五'",
                  {"%," + std::to_string(treeQuery) + ",%"}),
            Lines{"t"});

  LogInAgain();
  EXPECT_EQ(RunQuery("果汁销量"), figures);
  auto* run = tradedesk_->View()->findChild<client::CQueryTreeDlg*>();
  ASSERT_TRUE(run);
  EXPECT_EQ(run->m_gridSummary->TextMatrix(0, 3), "销售数量");
}

}  // namespace
}  // namespace koval::designer
