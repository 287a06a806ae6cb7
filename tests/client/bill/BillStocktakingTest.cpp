// The stocktaking terminal's counts taken into the delivered stocktaking bill (32): the terminal
// stand-in holds the codes read, the period-end service fetches and counts them, the bill window
// appends the rows and removes the fetched file.
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "standins/ht32dll/Ht32Terminal.h"
#include "tests/client/bill/BillModelFixture.h"
#include "tests/support/TempFolder.h"

namespace koval::client {
namespace {

namespace fs = std::filesystem;

class StocktakingTest : public BillModelTest {
 protected:
  static constexpr int32_t kStocktaking = 32;
  static constexpr int kCount = 7, kWeight = 9;  // 数量 and 重量 of the stocktaking layout

  StocktakingTest() {
    session_ = LocalBillSession::FromApp();
    db::Recordset rights = client_.QueryAccountSet(
        "SELECT l_SmallPurivewID FROM TA_SmallPurview WHERE l_PurivewID = $1", {kStocktaking});
    for (; !rights.IsEOF(); rights.MoveNext())
      session_.rightIds.push_back(rights.Fields(0).AsInt());
    setenv(ht32::kTerminalVariable, terminal_.path().c_str(), 1);
    // Two items of the item tree, in a leaf category of their own.
    client_.QueryAccountSet(
        "INSERT INTO ta_6 (l_id, l_Code, l_Grade, l_IsDetail) VALUES (50090100, '009001', 2, 1)");
    client_.QueryAccountSet(
        "INSERT INTO ta_7 (l_id, l_firstid, l_fathertableid, l_number, l_23, l_29) VALUES"
        " (50090101, 50090100, 6, 1, '钢板', 'Q235'), (50090102, 50090100, 6, 2, '铜管', 'φ20')");
  }
  ~StocktakingTest() override { unsetenv(ht32::kTerminalVariable); }

  fs::path Fetched() const { return client_.folder() / "Pelmarix" / "data1.dbf"; }

  LocalBillSession session_;
  test::TempFolder terminal_;
};

TEST_F(StocktakingTest, TheTerminalsCountsBecomeRowsAndItsFileIsRemovedAfterward) {
  auto m = Open(session_, kStocktaking);
  m->OnNew();
  ASSERT_EQ(session_.EditState(), 1) << ::testing::PrintToString(Texts());
  // Steel read three times, twice at 1.25 and once at 0.50; copper once.
  ht32::RecordCount(terminal_.path(),
                    {"500901010125", "500901010050", "500901010125", "500901020000"});
  messages_.Clear();
  m->OnImportStocktaking();
  EXPECT_TRUE(Texts().empty()) << ::testing::PrintToString(Texts());
  ASSERT_EQ(m->DataRowCount(), 3);
  std::vector<std::string> shown;
  for (int r = m->FirstDataRow(); r < m->Sheet().Rows() - 1; ++r)
    shown.push_back(Cell(*m, r, 1) + "|" + Cell(*m, r, 2) + "|" + Cell(*m, r, kCount) + "|" +
                    Cell(*m, r, kWeight) + "|" + std::to_string(m->bill.lookupIds.IdAt(2, r)));
  // Rows by item and weight; a weight of 0 shows empty.
  const std::vector<std::string> expected = {"1|钢板|1.00|5.00|50090101",
                                             "2|钢板|2.00|25.00|50090101", "3|铜管|1.00||50090102"};
  EXPECT_EQ(shown, expected);
  EXPECT_FALSE(fs::exists(Fetched()));

  // Codes that are no item are named by the service, and the bill stays as it is.
  ht32::RecordCount(terminal_.path(), {"500901010125", "999999990010"});
  messages_.Clear();
  m->OnImportStocktaking();
  EXPECT_EQ(Texts(), std::vector<std::string>{"以下条码不是产品,盘点数据没有导入:\n999999990010"});
  EXPECT_EQ(m->DataRowCount(), 3);
  EXPECT_EQ(Cell(*m, m->FirstDataRow(), 2), "钢板");

  // Counts the terminal cannot give leave the rows and the total row as they are.
  std::ofstream(terminal_.path() / ht32::kCountFile, std::ios::binary | std::ios::trunc)
      << "no table";
  const int rows = m->Sheet().Rows();
  messages_.Clear();
  m->OnImportStocktaking();
  // The service says why, and nothing else is said: a file that is no table is no network fault.
  EXPECT_EQ(Texts(), std::vector<std::string>{"读文件错误,操作被终止!"});
  EXPECT_EQ(m->Sheet().Rows(), rows);
  EXPECT_EQ(m->DataRowCount(), 3);
  EXPECT_EQ(Cell(*m, m->FirstDataRow(), 2), "钢板");
}

TEST_F(StocktakingTest, ASavedBillKeepsItsRowsAndTakesTheCountsAfterThem) {
  auto m = Open(session_, kStocktaking);
  m->OnNew();
  ht32::RecordCount(terminal_.path(), {"500901010125"});
  m->OnImportStocktaking();
  ASSERT_EQ(m->DataRowCount(), 1);
  m->EnableEditing();
  for (int slot = 0; slot < 2; ++slot)
    if (m->Head().Slots()[slot].made && !m->Head().Slots()[slot].isEdit &&
        !m->Head().Slots()[slot].items.empty())
      Pick(*m, slot, m->Head().Slots()[slot].items[0].text);
  ASSERT_TRUE(m->OnSave()) << ::testing::PrintToString(Texts());
  ASSERT_EQ(session_.EditState(), 0);

  ht32::RecordCount(terminal_.path(), {"500901020000", "500901020000"});
  messages_.Clear();
  m->OnImportStocktaking();
  EXPECT_TRUE(Texts().empty()) << ::testing::PrintToString(Texts());
  ASSERT_EQ(m->DataRowCount(), 2);
  EXPECT_EQ(Cell(*m, 1, 2), "钢板");
  EXPECT_EQ(Cell(*m, 2, 1) + "|" + Cell(*m, 2, 2) + "|" + Cell(*m, 2, kCount), "2|铜管|2.00");
  // One total row, at the end; the saved bill counts as changed.
  EXPECT_EQ(m->Sheet().Rows(), 4);
  EXPECT_EQ(Cell(*m, 3, 2), "合    计");
  EXPECT_EQ(session_.EditState(), 3);
}

}  // namespace
}  // namespace koval::client
