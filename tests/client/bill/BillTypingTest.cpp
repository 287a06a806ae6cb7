// A receipt typed on a window made before Formsmith changed its bill type, carried into a window
// made from the definition as it stands: each value in the field of its id, whatever place the
// field now has, the fields gone that held a value named, the bill saved as typed.
#include <map>

#include "client/bill/BillTyping.h"
#include "tests/client/bill/BillModelFixture.h"
#include "tests/client/bill/ReceiptRedesign.h"
#include "tests/support/Catalogue.h"

namespace koval::client {
namespace {

using Lines = std::vector<std::string>;

class BillTypingTest : public BillModelTest {
 protected:
  // Each body column's cells by its caption, the total row's last.
  static std::map<std::string, Lines> ByCaption(BillWindowModel& m) {
    std::map<std::string, Lines> columns;
    for (int c = 2; c < m.Sheet().Cols(); ++c)
      for (int r = m.FirstDataRow(); r < m.Sheet().Rows(); ++r)
        columns[m.ColumnOf(c)->caption].push_back(Cell(m, r, c));
    return columns;
  }
  Lines StoredRows(int32_t bill) const {
    db::Connection c;
    client_.accountSet().Open(c);
    return test::Rows(c,
                      "SELECT l_88 || '|' || l_72 || '|' || l_3017 || '|' || l_2017 FROM ta_15"
                      " WHERE l_billid = $1 ORDER BY l_id",
                      {bill});
  }
};

TEST_F(BillTypingTest, ANewReceiptKeepsEachValueInItsFieldAndNamesTheFieldRemoved) {
  auto before = Open();
  Enter(*before, {{"螺丝", "3", "2.5"}, {"螺母", "4", "1"}});
  Type(*before, before->FirstDataRow() + 1, kSecond, "1");
  Pick(*before, 0, "南方公司");
  const BillTyping typing = TakeTyping(*before);
  std::map<std::string, Lines> expected = ByCaption(*before);
  ASSERT_EQ(expected["产品"].at(0), "螺丝");
  ASSERT_EQ(expected["产品"].at(1), "螺母");
  ASSERT_NE(expected["辅数量"].at(1), "");
  expected.erase("辅数量");
  expected["备注"] = Lines(3, "");

  RedesignReceipt(client_);
  auto after = Open();
  EXPECT_EQ(ShowTyping(*after, typing), Lines{"辅数量"});
  EXPECT_EQ(ByCaption(*after), expected);
  EXPECT_EQ(after->Head().Ids()[0], 702);
  EXPECT_EQ(after->Head().Slots()[1].text, "一号库");
  EXPECT_EQ(after->bill.controls.number, before->bill.controls.number);
  EXPECT_EQ(after->bill.isNew, 1);
  EXPECT_EQ(theApp.EditState, 1);

  EXPECT_TRUE(after->OnSave()) << ::testing::PrintToString(Texts());
  EXPECT_EQ(StoredRows(1), (Lines{"9001|3|2.5|7.5", "9002|4|1|4"}));
  EXPECT_EQ(Count("SELECT count(*) FROM ta_14 WHERE l_billid = 1 AND ll_1 = 702 AND ll_2 = 721"),
            1);
}

TEST_F(BillTypingTest, AStoredReceiptBeingChangedIsSavedOverItself) {
  auto before = Open();
  Enter(*before, {{"螺丝", "3", "2"}});
  ASSERT_TRUE(before->OnSave()) << ::testing::PrintToString(Texts());
  Type(*before, before->FirstDataRow(), kQuantity, "5");
  ASSERT_EQ(theApp.EditState, 3);
  const BillTyping typing = TakeTyping(*before);

  RedesignReceipt(client_);
  auto after = Open();
  // Nothing was typed into the field removed.
  EXPECT_EQ(ShowTyping(*after, typing), Lines{});
  EXPECT_EQ(theApp.EditState, 3);
  EXPECT_EQ(after->bill.isNew, 0);
  EXPECT_TRUE(after->OnSave()) << ::testing::PrintToString(Texts());
  EXPECT_TRUE(Told("此号单已存在真的覆盖吗?"));
  EXPECT_EQ(StoredRows(1), (Lines{"9001|5|2|10"}));
}

}  // namespace
}  // namespace koval::client
