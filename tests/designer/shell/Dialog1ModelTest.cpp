#include "designer/shell/Dialog1Model.h"

#include <gtest/gtest.h>

#include <deque>

#include "platform/ui/MessageHook.h"

#include "tests/designer/shell/DesignerFixture.h"

namespace koval::designer {
namespace {

class Dialog1ModelTest : public DesignerTest {
 protected:
  // The list row showing the definition, -1 when none does.
  static int RowOf(const Dialog1Model& d, const std::string& name) {
    for (int r = 1; r < d.Grid.Rows(); ++r)
      if (d.Grid.Text(r, 2) == name) return r;
    return -1;
  }
  // Every trace of a definition and its detail: rows of the definition tables, its tables and
  // its views.
  Lines Traces(int32_t id) const {
    Lines traces = Query(
        "select 'definition ' || l_id from ta_tablename where l_id in ($1, $1 + 1) union all "
        "select 'field ' || l_id from ta_tablestruct where L_tablenameID in ($1, $1 + 1) union "
        "all select 'head ' || l_id from ta_billstruct where L_tablenameID = $1",
        {id});
    for (int32_t table : {id, id + 1}) {
      if (!ColumnsOf("ta_" + std::to_string(table)).empty())
        traces.push_back("table ta_" + std::to_string(table));
      for (const std::string& view : ViewsOf(table)) traces.push_back("view " + view);
    }
    return traces;
  }
};

TEST_F(Dialog1ModelTest, TheListShowsEveryDefinitionButDetailsWithItsKindAndModule) {
  const int32_t bill = StoredBill("进货单");
  Dialog1Model d;
  EXPECT_EQ(d.Grid.Row(), 0);
  const int row = RowOf(d, "进货单");
  ASSERT_GT(row, 0);
  EXPECT_EQ(GridLines(d.Grid)[static_cast<size_t>(row - 1)],
            std::to_string(row) + "|进货单|单据|采购管理");
  EXPECT_EQ(d.Grid.RowData(row), bill);
  // Details are left out; a kind the list has no name for (a bill of materials) shows its
  // number.
  for (int r = 1; r < d.Grid.Rows(); ++r) {
    const std::string& kind = d.Grid.Text(r, 3);
    EXPECT_TRUE(KindOfName(kind) || kind == "13") << kind;
    EXPECT_NE(d.Grid.RowData(r), bill + 1);
  }
  EXPECT_EQ(
      d.Grid.Rows() - 1,
      std::stoi(Query("select count(*) from ta_tablename where l_type not in (3, 5, 12)").at(0)));
}

TEST_F(Dialog1ModelTest, DeletingABillRemovesItsDefinitionTablesViewsAndBillsAfterOk) {
  const int32_t bill = StoredBill("进货单");
  client_.accountSet().Exec("insert into ta_" + std::to_string(bill) +
                            " (l_billid, l_date, l_Aid) values (1, now(), 0)");
  const Lines traces = Traces(bill);
  ASSERT_EQ(traces.size(), 12u) << ::testing::PrintToString(traces);

  Dialog1Model d;
  const int row = RowOf(d, "进货单");
  d.SetCurrentRow(row, 2);
  const std::string question =
      "\"进货单\"已经保存了1张单据,删除表将同时删除这些单据。您确认要删除表\"进货单\"吗?";
  messages_.SetAnswer(ui::MessageResult::Cancel);
  d.OnDeleteTable();
  EXPECT_EQ(TakeTexts(), Lines{question});
  EXPECT_EQ(Traces(bill), traces);

  messages_.SetAnswer(ui::MessageResult::Ok);
  d.OnDeleteTable();
  EXPECT_EQ(TakeTexts(), (Lines{question, "表\"进货单\"已经删除!"}));
  EXPECT_TRUE(Traces(bill).empty()) << ::testing::PrintToString(Traces(bill));
  EXPECT_EQ(RowOf(d, "进货单"), -1);
  EXPECT_EQ(d.Grid.Row(), 0);
  // Nothing is current after the refill: another deletion asks nothing.
  d.OnDeleteTable();
  EXPECT_TRUE(Texts().empty());
}

TEST_F(Dialog1ModelTest, ADeletionTheServerCannotMakeSaysSoAndLeavesTheDefinitionWhole) {
  const int32_t bill = StoredBill("进货单");
  // A view of someone else's on the bill's table: the table cannot go.
  client_.accountSet().Exec("create view d_reader as select * from ta_" + std::to_string(bill));
  const Lines traces = Traces(bill);
  Dialog1Model d;
  d.SetCurrentRow(RowOf(d, "进货单"), 2);
  messages_.SetAnswer(ui::MessageResult::Ok);
  d.OnDeleteTable();
  // The server's reason, once: no second box repeats that it failed, none says it was done.
  const Lines texts = TakeTexts();
  ASSERT_EQ(texts.size(), 2u) << ::testing::PrintToString(texts);
  EXPECT_EQ(texts[0], "您确认要删除表\"进货单\"吗?");
  EXPECT_NE(texts[1], "删除表失败!");
  EXPECT_EQ(texts[1].find("已经删除"), std::string::npos);
  EXPECT_EQ(Traces(bill), traces);
  EXPECT_GT(RowOf(d, "进货单"), 0);
}

// The question names what goes with the definition; a stock bill type, or one holding audited
// bills, is asked about twice, and either Cancel leaves everything as it was.
TEST_F(Dialog1ModelTest, TheQuestionNamesTheStoredRowsAndAStockBillTypeIsAskedTwice) {
  constexpr int32_t kTransfer = 48;
  const std::string transfer =
      Query("select l_name from ta_tablename where l_id = $1", {kTransfer}).at(0);
  client_.accountSet().Exec(
      "insert into ta_48 (l_billid, l_date, l_Aid) values (1, now(), 1), (2, now(), 0)");
  const Lines before = Traces(kTransfer);
  Dialog1Model d;
  d.SetCurrentRow(RowOf(d, transfer), 2);
  const std::string quoted = "\"" + transfer + "\"";
  const Lines both = {
      quoted + "已经保存了2张单据,删除表将同时删除这些单据。您确认要删除表" + quoted + "吗?",
      quoted +
          "有1张已经审核的单据,是改变库存的单据,删除后库存和成本中将不再有它的单据。"
          "您真的要删除吗?"};
  struct Case {
    const char* what;
    std::vector<ui::MessageResult> answers;
    Lines told;
  } cancelled[] = {
      {"Cancel at the first", {ui::MessageResult::Cancel}, {both[0]}},
      {"Cancel at the second", {ui::MessageResult::Ok, ui::MessageResult::Cancel}, both},
  };
  for (const Case& c : cancelled) {
    // Each box answered in turn.
    std::deque<ui::MessageResult> answers(c.answers.begin(), c.answers.end());
    Lines told;
    const ui::MessageHandler previous = ui::SetMessageHandler([&](const ui::Message& message) {
      told.push_back(message.text);
      const ui::MessageResult answer = answers.empty() ? ui::MessageResult::Ok : answers.front();
      if (!answers.empty()) answers.pop_front();
      return answer;
    });
    d.OnDeleteTable();
    ui::SetMessageHandler(previous);
    EXPECT_EQ(told, c.told) << c.what;
    EXPECT_EQ(Traces(kTransfer), before) << c.what;
    EXPECT_EQ(Query("select count(*) from ta_48"), Lines{"2"}) << c.what;
  }
}

TEST(DeleteQuestions, NameWhatGoesByKind) {
  struct Case {
    int32_t kind;
    HeldData held;
    std::string first;
    std::string second;
  } cases[] = {
      {1, {}, "您确认要删除表\"甲\"吗?", ""},
      {1,
       {.rows = 12},
       "表\"甲\"中有12行数据,删除表将同时删除这些数据。您确认要删除表\"甲\"吗?",
       ""},
      {11,
       {.rows = 3},
       "\"甲\"已经保存了3张单据,删除表将同时删除这些单据。您确认要删除表\"甲\"吗?",
       ""},
      {4,
       {.rows = 3, .audited = 2},
       "\"甲\"已经保存了3张单据,删除表将同时删除这些单据。您确认要删除表\"甲\"吗?",
       "\"甲\"有2张已经审核的单据。您真的要删除吗?"},
      {4,
       {.stock = true},
       "您确认要删除表\"甲\"吗?",
       "\"甲\"是改变库存的单据,删除后库存和成本中将不再有它的单据。您真的要删除吗?"},
      // A table the costing reads is no stock bill: it is said so in the one question.
      {13,
       {.rows = 2, .stock = true},
       "表\"甲\"中有2行数据,删除表将同时删除这些数据。\"甲\"是库存和成本计算读取的表,"
       "删除后成本计算中将不再有它的数据。您确认要删除表\"甲\"吗?",
       ""},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(DeleteQuestion("甲", c.kind, c.held), c.first);
    EXPECT_EQ(SecondDeleteQuestion("甲", c.kind, c.held), c.second);
  }
}

}  // namespace
}  // namespace koval::designer
