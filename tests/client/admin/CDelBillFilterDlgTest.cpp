/*
 * Drives the clearing of bills, started from the backup panel and narrowed in the filter dialog.
 * The fixture writes bills of two types plus cost, settlement and unit rows. Each test sets the
 * filter inside a WhenModal handler, queues the answer to the confirmation, starts the clearing
 * and then reads which bill numbers are left in the head and detail tables. Clearing everything
 * also empties cost and settlement; clearing by condition leaves them alone.
 */
#include "client/admin/CDelBillFilterDlg.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QRadioButton>
#include <QSpinBox>

#include "client/admin/CDATABASEDlg.h"
#include "client/shell/CXPButton.h"
#include "tests/client/admin/AdminFixture.h"
#include "tests/support/client/ModalDriver.h"

namespace koval::client {
namespace {

using ui::MessageResult;

// Four purchase bills (table 14, numbers 1 to 4) and one sales bill (table 26), each with a line,
// one cost row and one settlement row, and a unit of the basic data.
class ClearBillsTest : public AdminTest {
 protected:
  ClearBillsTest() {
    const struct {
      int table, bill;
      const char* date;
    } bills[] = {{14, 1, "2005-01-05"},
                 {14, 2, "2005-01-10"},
                 {14, 3, "2005-02-01"},
                 {14, 4, "2005-03-01"},
                 {26, 1, "2005-01-20"}};
    // A bill type uses two neighbouring tables, heads in the given one and lines in the next: bill
    // 3 of type 14 goes into ta_14 and ta_15 with the same number and date. The date is passed as
    // text, hence the cast.
    for (const auto& b : bills)
      for (int table : {b.table, b.table + 1})
        Exec("INSERT INTO ta_" + std::to_string(table) +
                 " (l_billid, l_date) VALUES ($1, $2::timestamp)",
             {b.bill, b.date});
    Exec("INSERT INTO ta_cb DEFAULT VALUES");
    Exec("INSERT INTO ta_monthsettle DEFAULT VALUES");
    Exec("INSERT INTO ta_1 (l_id, l_1) VALUES (900, '件')");
    LogIn();
  }

  // "head bills / detail lines" of a bill table.
  std::string Bills(int table) const {
    const std::string t = std::to_string(table);
    return Query("SELECT string_agg(l_billid::text, ',' ORDER BY l_billid) FROM ta_" + t).at(0) +
           "/" +
           Query("SELECT string_agg(l_billid::text, ',' ORDER BY l_billid) FROM ta_" +
                 std::to_string(table + 1))
               .at(0);
  }
  // Counts the cost, settlement and unit rows in that order; the fixture starts with "1|1|1".
  Lines Others() const {
    return Query(
        "SELECT (SELECT count(*) FROM ta_cb) || '|' || (SELECT count(*) FROM "
        "ta_monthsettle) || '|' || (SELECT count(*) FROM ta_1 WHERE l_id = 900)");
  }

  // Looks the type up by its head table number, because index 0 is the entry for all types and
  // positions say nothing about the table.
  static void SelectType(CDelBillFilterDlg& dialog, int headTable) {
    dialog.BillTypeBox->setCurrentIndex(dialog.BillTypeBox->findData(headTable));
  }

  // As a member, the panel is built before the constructor body inserts the bills and logs in, so
  // it can pick up the login only when one of its commands runs.
  CDATABASEDlg panel_;
};

TEST_F(ClearBillsTest, EverythingGoesButTheBasicData) {
  test::WhenModal<CDelBillFilterDlg>([](CDelBillFilterDlg& dialog) {
    EXPECT_TRUE(dialog.AllButton->isChecked());
    EXPECT_FALSE(dialog.BillTypeBox->isEnabled());
    EXPECT_EQ(dialog.BillTypeBox->itemText(0), "全部类型");
    EXPECT_NE(dialog.BillTypeBox->findData(14), -1);
    dialog.OkButton->click();
  });
  answers_.Next({MessageResult::Yes});
  panel_.ClearButton->click();
  EXPECT_EQ(Bills(14), "NULL/NULL");
  EXPECT_EQ(Bills(26), "NULL/NULL");
  // Cost and settlement go with the bills; the unit, being basic data, stays.
  EXPECT_EQ(Others(), Lines{"0|0|1"});
  EXPECT_EQ(answers_.Texts().back(), "删除数据成功!请重新登录!");
  EXPECT_EQ(LogTexts(), Lines{"执行删除账套单据内容操作"});
}

TEST_F(ClearBillsTest, AnsweringNoDeletesNothing) {
  test::WhenModal<CDelBillFilterDlg>([](CDelBillFilterDlg& dialog) { dialog.OkButton->click(); });
  answers_.Next({MessageResult::No});
  panel_.OnClearBills();
  EXPECT_EQ(Bills(14), "1,2,3,4/1,2,3,4");
  EXPECT_EQ(Others(), Lines{"1|1|1"});
  EXPECT_TRUE(LogTexts().empty());
}

TEST_F(ClearBillsTest, OneTypeWithinARangeOfNumbers) {
  test::WhenModal<CDelBillFilterDlg>([](CDelBillFilterDlg& dialog) {
    dialog.ConditionButton->click();
    // Every type: the numbers cannot be used, the dates are ticked.
    EXPECT_FALSE(dialog.NumberBox->isEnabled());
    EXPECT_TRUE(dialog.DateBox->isChecked());
    SelectType(dialog, 14);
    // The type's numbers up to the login date fill the range.
    EXPECT_EQ(dialog.FromNumber->value(), 1);
    EXPECT_EQ(dialog.ToNumber->value(), 4);
    EXPECT_TRUE(dialog.NumberBox->isEnabled());
    dialog.NumberBox->click();
    EXPECT_TRUE(dialog.FromNumber->isEnabled());
    // Both boxes are ticked at this point. Clearing the dates and then the numbers leaves no
    // condition at all, so OkButton only complains and the dialog stays open; the next click ticks
    // the numbers again.
    dialog.DateBox->click();
    dialog.NumberBox->click();
    dialog.OkButton->click();
    EXPECT_TRUE(dialog.isVisible());
    dialog.NumberBox->click();
    dialog.ToNumber->setValue(3);
    // A from number above the to number raises it.
    dialog.FromNumber->setValue(4);
    EXPECT_EQ(dialog.ToNumber->value(), 4);
    // The final range is 2 to 3 with both ends included, so bills 1 and 4 survive.
    dialog.FromNumber->setValue(2);
    dialog.ToNumber->setValue(3);
    dialog.OkButton->click();
  });
  answers_.Next({MessageResult::Yes});
  panel_.OnClearBills();
  EXPECT_EQ(answers_.Texts().front(), "请选择条件!");
  EXPECT_EQ(Bills(14), "1,4/1,4");
  EXPECT_EQ(Bills(26), "1/1");
  // With a condition set, cost and settlement rows are kept, unlike in the full clearing above.
  EXPECT_EQ(Others(), Lines{"1|1|1"});
}

TEST_F(ClearBillsTest, EveryTypeWithinARangeOfDates) {
  test::WhenModal<CDelBillFilterDlg>([](CDelBillFilterDlg& dialog) {
    dialog.ConditionButton->click();
    // Both days count: bill 3, dated exactly 2005-02-01, goes together with bill 2. Bill 1 of 5
    // January and bill 4 of 1 March lie outside, and the sales bill of 20 January goes because no
    // type was chosen.
    dialog.FromDate->setDate(QDate(2005, 1, 6));
    dialog.ToDate->setDate(QDate(2005, 2, 1));
    dialog.OkButton->click();
  });
  answers_.Next({MessageResult::Yes});
  panel_.OnClearBills();
  EXPECT_EQ(Bills(14), "1,4/1,4");
  EXPECT_EQ(Bills(26), "NULL/NULL");
}

}  // namespace
}  // namespace koval::client
