#include "designer/shell/Dialog1Model.h"

#include <gtest/gtest.h>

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
  messages_.SetAnswer(ui::MessageResult::Cancel);
  d.OnDeleteTable();
  EXPECT_EQ(TakeTexts(), Lines{"您确认要删除表\"进货单\"吗?"});
  EXPECT_EQ(Traces(bill), traces);

  messages_.SetAnswer(ui::MessageResult::Ok);
  d.OnDeleteTable();
  EXPECT_EQ(TakeTexts(), Lines{"您确认要删除表\"进货单\"吗?"});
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
  const Lines texts = TakeTexts();
  ASSERT_FALSE(texts.empty());
  EXPECT_EQ(texts.back(), "删除表失败!");
  EXPECT_EQ(Traces(bill), traces);
  EXPECT_GT(RowOf(d, "进货单"), 0);
}

}  // namespace
}  // namespace koval::designer
