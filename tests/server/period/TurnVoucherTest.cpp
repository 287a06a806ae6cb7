/*
 * Tests how bills become vouchers: SaveData stores a template of lines for a bill type, JSData and
 * SumBills total the bill columns those lines name, and UpdateVoucherID and StampBills write the
 * voucher's number and text onto the bills. The stamp closes the circle, since a stamped bill
 * drops out of later sums until it is reversed. Vouchers() makes a new object per call, so
 * whatever passes from one step to the next goes through the database. Further fixtures add a set
 * of bills on either side of each selection rule, and a finance database for the employee and
 * subject lists.
 */
#include "common/BillSaveRecord.h"
#include "common/TabRowText.h"
#include "platform/com/CreateObject.h"
#include "platform/text/Trim.h"
#include "server/bills/IBillTable.h"
#include "server/period/ITurnVoucher.h"
#include "standins/financedb/FinanceDatabase.h"
#include "tests/server/bills/StorageFixture.h"
#include "tests/support/Command.h"
#include "tests/support/DefinitionsFixture.h"
#include "tests/support/GridLines.h"
#include "tests/support/LoginEnded.h"
#include "tests/support/OperatorLogin.h"
#include "tests/support/TableHold.h"
#include "tests/support/TestServer.h"
#include "tests/support/Workstation.h"

namespace koval::test {
namespace {

// The purchase receipts of the delivered bill set: rows of product 88, quantity 72, second
// quantity 75, price 3017 and amount 2017.
constexpr int32_t kBill = 14;
// A template line names such a column id on its debit or credit side, and 0 there stands for no
// column.
constexpr int32_t kQuantity = 72;
constexpr int32_t kPrice = 3017;
constexpr int32_t kAmount = 2017;

// The amount is stored as given and need not be quantity times price, so a sum that multiplied
// instead of adding up the amounts would be noticed.
struct BillRow {
  double quantity;
  double price;
  double amount;
};

// A template line as the template window writes it: nine fields, each followed by TAB.
std::string Line(int number, const std::string& brief, const std::string& code, int subject,
                 int debit, int credit) {
  // The order of the cells is the format itself: the subject's code and name come before its id,
  // while Template() and FillGrid list the id first.
  return TabRowWriter()
      .Cell(number)
      .Cell(brief)
      .Cell(code)
      .Cell(brief + "科目")
      .Cell(subject)
      .Cell(debit)
      .Cell(credit)
      .Cell("记账凭证")
      .Cell("张三")
      .EndRow()
      .text();
}

class TurnVoucherTest : public DefinitionsFixture {
 protected:
  // A new object per call keeps the tests from leaning on anything an earlier object remembered.
  com::Ref<ITurnVoucher> Vouchers() {
    auto vouchers = com::CreateInstance<ITurnVoucher>("Billcore.TurnVoucher");
    EXPECT_TRUE(vouchers);
    return vouchers;
  }

  // Saves a purchase receipt into warehouse 1 through the bill service, made by 张三 and audited
  // by the operator logged in here when asked; its number.
  int32_t SaveBill(const std::string& date, const std::vector<BillRow>& rows, bool audited) {
    // The bill goes through the real bill service, so heads, rows and versions are what the
    // stamping meets in use. Only the save runs under the other maker; the audit follows under the
    // fixture's own login.
    auto bills = com::CreateInstance<IBillTable>("Billcore.BillTable");
    EXPECT_TRUE(bills);
    BillSaveRecord record;
    record.IsNew = 1;
    record.Date = date;
    record.RecordMen = "张三";
    std::string grid;
    for (const BillRow& row : rows)
      grid += "0," + std::to_string(row.quantity) + ",0," + std::to_string(row.price) + "," +
              std::to_string(row.amount) + ",\t;";
    int32_t number = 0;
    OtherMaker(accountSet_.ztId(), record.RecordMen).Make([&] {
      number = bills->SaveBillData(kBill, record.ToVariant(), grid, "0,1,0,", "", "").asInt();
    });
    // The answer is the number of the new bill. With 0 the audit below and the checks of the
    // caller would concern no bill.
    EXPECT_GT(number, 0);
    if (audited) bills->SetAid(kBill, number, LoggedInOperator());
    return number;
  }

  // Per bill: number, head stamp and text, then the stamps and texts of its rows.
  Lines Stamps() {
    // A bill never stamped reads as 0 with an empty text, because nulls are folded. A stamped bill
    // with two rows reads "12:text,12:text" in its last column, which shows at once whether head
    // and rows agree. Ordering by bill number lets tests pick a bill by its place, in the order of
    // saving.
    return Query(
        "select h.l_billid, coalesce(h.l_VoucherID, 0), coalesce(h.l_pzInformation, ''),"
        " (select string_agg(coalesce(r.l_VoucherID, 0) || ':' || coalesce(r.l_pzInformation,"
        " ''), ',' order by r.l_id) from ta_15 r where r.l_billid = h.l_billid)"
        " from ta_14 h order by h.l_billid");
  }

  // Reads the stored rows directly, without the column names FillGrid adds, so storing can be
  // checked apart from answering.
  Lines Template(int32_t bill) {
    return Query(
        "select l_billid, l_number, l_Charger, l_MakeBiller, L_Brief, L_SubjectID,"
        " l_SubjectCode, l_SubjectName, l_DebitColID, l_LoanColID, l_Chargername,"
        " l_MakeBillername from TA_TurnVoucherSet where l_billid = $1 order by l_number",
        {bill});
  }
};

// The lines are handed over as 2, 1 and come back as 1, 2, with the name of each column filled in
// beside its id and left empty for 0. The quote in the brief must survive storing.
TEST_F(TurnVoucherTest, SaveDataReplacesTheTemplateAndFillGridAnswersItWithItsFieldNames) {
  EXPECT_EQ(GridLines(Vouchers()->FillGrid(kBill)), Lines{"columns 14"});
  // A template of another bill type, there to show further down that saving one type leaves the
  // others alone.
  Vouchers()->SaveData(54, 1, 1, Line(1, "销售", "6001", 60, kAmount, 0));
  EXPECT_EQ(Vouchers()->SaveData(kBill, 3, 4,
                                 Line(2, "应付张三's 货款", "2202", 22, 0, kAmount) +
                                     Line(1, "原材料", "1403", 14, kAmount, 0)),
            Variant());
  EXPECT_EQ(GridLines(Vouchers()->FillGrid(kBill)),
            (Lines{"columns 14",
                   Row(kBill, 1, 3, 4, "原材料", 14, "1403", "原材料科目", kAmount, "金额", 0, "",
                       "记账凭证", "张三"),
                   Row(kBill, 2, 3, 4, "应付张三's 货款", 22, "2202", "应付张三's 货款科目", 0, "",
                       kAmount, "金额", "记账凭证", "张三")}));

  // A second save replaces the template whole; other bill types keep theirs.
  Vouchers()->SaveData(kBill, 5, 6, Line(1, "数量", "9", 9, 0, kQuantity));
  // Only the new line is left, with the new 5 and 6 for the charger and the maker.
  EXPECT_EQ(Template(kBill), Lines{Row(kBill, 1, 5, 6, "数量", 9, "9", "数量科目", 0, kQuantity,
                                       "记账凭证", "张三")});
  EXPECT_EQ(Template(54).size(), 1u);
  // A text without rows is a valid template of no lines, so this is how one is removed.
  Vouchers()->SaveData(kBill, 5, 6, "");
  EXPECT_EQ(Template(kBill), Lines{});
  EXPECT_EQ(messages_.Count(), 0u);
}

TEST_F(TurnVoucherTest, SaveDataReadsEachRowUpToItsEndAndMissingFieldsAsEmpty) {
  // The record end, TAB and ";", is cut off before the fields are read. "5", TAB, "摘要" with a
  // further TAB keeps its brief; without that TAB the brief is empty. Numbers are read as far as
  // their figures go: "12a" is 12, "7b" is 7 and "foo" is 0. Text after the last record end is
  // dropped, and two empty records give two rows numbered 0.
  struct Case {
    const char* data;
    Lines stored;
  } cases[] = {
      {"5\t摘要\t\t;", {Row(kBill, 5, 1, 2, "摘要", 0, "", "", 0, 0, "", "")}},
      // A field must be followed by its TAB, as in every text of rows.
      {"5\t摘要\t;", {Row(kBill, 5, 1, 2, "", 0, "", "", 0, 0, "", "")}},
      {"12a\tx\tc\tn\t7b\t2017\tfoo\t\t\t;tail\t",
       {Row(kBill, 12, 1, 2, "x", 7, "c", "n", 2017, 0, "", "")}},
      {"no row end", {}},
      {"\t;\t;",
       {Row(kBill, 0, 1, 2, "", 0, "", "", 0, 0, "", ""),
        Row(kBill, 0, 1, 2, "", 0, "", "", 0, 0, "", "")}},
  };
  for (const Case& c : cases) {
    // No clearing is needed between the cases, since each save replaces the rows of the one
    // before.
    Vouchers()->SaveData(kBill, 1, 2, c.data);
    EXPECT_EQ(Template(kBill), c.stored) << c.data;
  }
}

// The first new line could be stored and the second, with a brief of 201 characters, cannot.
// Neither the removal of the old template nor the first new line may remain.
TEST_F(TurnVoucherTest, ATemplateThatCannotBeStoredLeavesTheOldOneInPlace) {
  Vouchers()->SaveData(kBill, 1, 2, Line(1, "原材料", "1403", 14, kAmount, 0));
  const Lines before = Template(kBill);
  EXPECT_EQ(Vouchers()->SaveData(kBill, 1, 2,
                                 Line(1, "短", "1", 1, kAmount, 0) +
                                     Line(2, std::string(201, 'x'), "2", 2, 0, kAmount)),
            Variant());
  EXPECT_EQ(Template(kBill), before);
  // The answer is empty for a good save as well, so the message is what shows the failure. ASSERT
  // stops the test before Messages()[0] is read from an empty list.
  ASSERT_EQ(messages_.Count(), 1u);
  EXPECT_EQ(messages_.Messages()[0].caption, "提示");
  EXPECT_EQ(messages_.Messages()[0].icon, ui::MessageIcon::Error);
}

// Gives each later test five bills, of which two qualify for a voucher: audited, dated no later
// than the login and not yet stamped. Each of the other three breaks exactly one of these rules.
class TurnVoucherSums : public TurnVoucherTest {
 protected:
  void SetUp() override {
    // The template's lines in an order of their own: amounts on the debit side, quantities and
    // prices on the credit side.
    Vouchers()->SaveData(kBill, 1, 2,
                         Line(3, "单价", "3", 3, 0, kPrice) +
                             Line(1, "材料", "1403", 14, kAmount, 0) +
                             Line(2, "数量", "2", 2, 0, kQuantity));
    // Two rows, so that sums run over rows and not just bills: amounts 10.5 + 4.25 = 14.75,
    // quantities 2 + 3 = 5, prices 5.25 + 1 = 6.25.
    early_ = SaveBill(Today(-2), {{2, 5.25, 10.5}, {3, 1, 4.25}}, true);
    // Sits on the limit: a bill of the login date itself still counts. With it the sums rise to
    // 114.75, 6 and 106.25.
    today_ = SaveBill(Today(0), {{1, 100, 100}}, true);
    unaudited_ = SaveBill(Today(-1), {{7, 10, 70}}, false);
    // Audited but dated one day after the login, so only its date keeps it out.
    later_ = SaveBill(Today(1), {{9, 10, 90}}, true);
    // Would qualify by date and audit; the stamp 5 set next is what takes it out.
    vouchered_ = SaveBill(Today(-3), {{4, 10, 40}}, true);
    ASSERT_EQ(Vouchers()->UpdateVoucherID(kBill, vouchered_, 5, "记-5号"), Variant::Int(1));
  }

  // The numbers ascend in the order of saving, which the tests rely on when they index Stamps().
  int32_t early_ = 0, today_ = 0, unaudited_ = 0, later_ = 0, vouchered_ = 0;
};

// Type 0 takes all qualifying bills and a number takes that bill alone. A line's total stands on
// the side where the template names a column.
TEST_F(TurnVoucherSums, JSDataSumsTheUnvoucheredAuditedRowsUpToTheLoginDatePerLine) {
  // A line per template line in the order of its number, each with one side 0.
  EXPECT_EQ(GridLines(Vouchers()->JSData(kBill, 0)),
            (Lines{"columns 2", "114.75000000|0.00000000", "0.00000000|6.00000000",
                   "0.00000000|106.25000000"}));
  // One bill by its number: 14.75, 5 and 6.25, without the share of today_.
  EXPECT_EQ(GridLines(Vouchers()->JSData(kBill, early_)),
            (Lines{"columns 2", "14.75000000|0.00000000", "0.00000000|5.00000000",
                   "0.00000000|6.25000000"}));
  // A bill that does not qualify, or does not exist (999), is no failure: each template line still
  // answers, with zeros.
  for (int32_t bill : {unaudited_, later_, vouchered_, 999})
    EXPECT_EQ(GridLines(Vouchers()->JSData(kBill, bill)),
              (Lines{"columns 2", "0.00000000|0.00000000", "0.00000000|0.00000000",
                     "0.00000000|0.00000000"}))
        << bill;
  // Without a template there are no lines, so the grid has its two columns and no rows.
  EXPECT_EQ(GridLines(Vouchers()->JSData(54, 0)), Lines{"columns 2"});
  EXPECT_EQ(messages_.Count(), 0u);
}

TEST_F(TurnVoucherSums, UpdateVoucherIDStampsExactlyWhatWasSummed) {
  // Must choose the same bills as JSData with the same arguments; otherwise a voucher would cover
  // bills left open, or bills would be closed that no voucher contains.
  EXPECT_EQ(Vouchers()->UpdateVoucherID(kBill, 0, 12, "记-12号"), Variant::Int(1));
  EXPECT_EQ(Stamps(), (Lines{Row(early_, 12, "记-12号", "12:记-12号,12:记-12号"),
                             Row(today_, 12, "记-12号", "12:记-12号"), Row(unaudited_, 0, "", "0:"),
                             Row(later_, 0, "", "0:"), Row(vouchered_, 5, "记-5号", "5:记-5号")}));
  // The template's lines remain but have nothing left to sum, so the same bills cannot go into a
  // second voucher.
  EXPECT_EQ(GridLines(Vouchers()->JSData(kBill, 0)),
            (Lines{"columns 2", "0.00000000|0.00000000", "0.00000000|0.00000000",
                   "0.00000000|0.00000000"}));
  // Stamped rows are not stamped again.
  EXPECT_EQ(Vouchers()->UpdateVoucherID(kBill, 0, 13, "记-13号"), Variant::Int(1));
  // The answer 1 means that the call did not fail, not that a bill was stamped: here nothing
  // changes and number 12 stays.
  EXPECT_EQ(Vouchers()->UpdateVoucherID(kBill, early_, 13, "记-13号"), Variant::Int(1));
  EXPECT_EQ(Stamps()[0], Row(early_, 12, "记-12号", "12:记-12号,12:记-12号"));
}

// A hand-off that fixes its bills first: the sums and the stamp cover exactly those, and a bill
// that changed meanwhile fails both, leaving everything as it was.
TEST_F(TurnVoucherSums, TheListedBillsAreSummedAndStampedExactly) {
  // Fixes early_ and today_ as a list, which the later calls take in place of choosing again by
  // the rules.
  const Variant listed = Vouchers()->VoucherBills(kBill, 0);
  ASSERT_TRUE(listed.isIntList());
  EXPECT_EQ(listed.intList().size(), 2u);
  EXPECT_EQ(GridLines(Vouchers()->SumBills(kBill, listed)),
            (Lines{"columns 2", "114.75000000|0.00000000", "0.00000000|6.00000000",
                   "0.00000000|106.25000000"}));
  // Taken before unaudited_ is audited below, so the sum over it shows that a list does not grow
  // afterwards.
  const Variant one = Vouchers()->VoucherBills(kBill, early_);
  ASSERT_EQ(one.intList().size(), 1u);
  // A bill that does not qualify gives an empty list without a message, which differs from the
  // empty Variant of a failure.
  for (int32_t bill : {unaudited_, later_, vouchered_, 999})
    EXPECT_EQ(Vouchers()->VoucherBills(kBill, bill), Variant::IntList({})) << bill;

  // A bill audited after the list was made is neither summed nor stamped with it.
  auto bills = com::CreateInstance<IBillTable>("Billcore.BillTable");
  // From here on the bill would qualify for a new list, but it is in neither of those already
  // made.
  bills->SetAid(kBill, unaudited_, LoggedInOperator());
  EXPECT_EQ(GridLines(Vouchers()->SumBills(kBill, one)),
            (Lines{"columns 2", "14.75000000|0.00000000", "0.00000000|5.00000000",
                   "0.00000000|6.25000000"}));
  EXPECT_EQ(Vouchers()->StampBills(kBill, listed, 12, "记-12号"), Variant::Int(1));
  EXPECT_EQ(Stamps(), (Lines{Row(early_, 12, "记-12号", "12:记-12号,12:记-12号"),
                             Row(today_, 12, "记-12号", "12:记-12号"), Row(unaudited_, 0, "", "0:"),
                             Row(later_, 0, "", "0:"), Row(vouchered_, 5, "记-5号", "5:记-5号")}));
  EXPECT_EQ(messages_.Count(), 0u);

  // Listed bills stamped by another hand-off, taken back or saved again are no longer the
  // bills that were summed: nothing is summed or stamped.
  const Lines before = Stamps();
  // Both listed bills now carry number 12, so the list is out of date as a whole. Summing the rest
  // of a list would give a voucher that differs from what was agreed on.
  const Variant stamped = Vouchers()->SumBills(kBill, listed);
  EXPECT_EQ(stamped, Variant());
  EXPECT_EQ(Vouchers()->StampBills(kBill, listed, 13, "记-13号"), Variant());
  // This list is made while the bill is audited; withdrawing the audit next makes it out of date
  // without any stamp.
  const Variant audited = Vouchers()->VoucherBills(kBill, unaudited_);
  ASSERT_EQ(audited.intList().size(), 1u);
  bills->CanelAid(kBill, unaudited_);
  EXPECT_EQ(Vouchers()->StampBills(kBill, audited, 13, "记-13号"), Variant());
  EXPECT_EQ(Stamps(), before);
  // One message for each of the three refused calls: the sum, the stamp on the used list and the
  // stamp on the bill whose audit was withdrawn.
  ASSERT_EQ(messages_.Count(), 3u);
  EXPECT_EQ(messages_.Messages()[0].text, "单据已被修改、反审核或转过凭证,请重新转凭证!");
  // No list, an empty one or the reversal's id is refused before anything is read.
  EXPECT_EQ(Vouchers()->SumBills(kBill, Variant::Int(early_)), Variant());
  EXPECT_EQ(Vouchers()->StampBills(kBill, Variant::IntList({}), 13, ""), Variant());
  EXPECT_EQ(Vouchers()->StampBills(kBill, one, -1, ""), Variant());
  EXPECT_EQ(Stamps(), before);
}

// The number -1 is a command, not a stamp: it sets head and rows of one bill back to 0 and leaves
// the text.
TEST_F(TurnVoucherSums, AReversalClearsOneBillsStampAndKeepsItsText) {
  Vouchers()->UpdateVoucherID(kBill, 0, 12, "记-12号");
  EXPECT_EQ(Vouchers()->UpdateVoucherID(kBill, early_, -1, ""), Variant::Int(1));
  // Type 0 reverses only rows of bill 0, of which there are none.
  EXPECT_EQ(Vouchers()->UpdateVoucherID(kBill, 0, -1, ""), Variant::Int(1));
  EXPECT_EQ(Stamps(), (Lines{Row(early_, 0, "记-12号", "0:记-12号,0:记-12号"),
                             Row(today_, 12, "记-12号", "12:记-12号"), Row(unaudited_, 0, "", "0:"),
                             Row(later_, 0, "", "0:"), Row(vouchered_, 5, "记-5号", "5:记-5号")}));
  // Only early_ is open again, so the sums are its own 14.75, 5 and 6.25; today_ still carries 12.
  EXPECT_EQ(GridLines(Vouchers()->JSData(kBill, 0)),
            (Lines{"columns 2", "14.75000000|0.00000000", "0.00000000|5.00000000",
                   "0.00000000|6.25000000"}));
  Vouchers()->UpdateVoucherID(kBill, early_, 14, "记-14号");
  // A bill once reversed can be stamped like a new one, and the text kept by the reversal is then
  // replaced.
  EXPECT_EQ(Stamps()[0], Row(early_, 14, "记-14号", "14:记-14号,14:记-14号"));
}

// Naming a single bill waives the audit but not the date: unaudited_ takes the stamp, while later_
// stays at 0 though the call answers 1. Negative numbers other than -1 are stored as they are.
// JSData does not share this exception and sums an unaudited bill to zero.
TEST_F(TurnVoucherSums, OneBillIsStampedWhetherAuditedOrNotAsTheCashierHandsItOver) {
  EXPECT_EQ(Vouchers()->UpdateVoucherID(kBill, unaudited_, -7, ""), Variant::Int(1));
  EXPECT_EQ(Vouchers()->UpdateVoucherID(kBill, later_, -8, ""), Variant::Int(1));
  EXPECT_EQ(Stamps()[2], Row(unaudited_, -7, "", "-7:"));
  EXPECT_EQ(Stamps()[3], Row(later_, 0, "", "0:"));
}

// A stamp and its reversal are changes of the bills they write: each bill stamped moves its
// version on once, as the change of the workstation that stamped it (another, a program of its
// own), so a window that read the bill before is told, naming the audit the voucher rests on,
// instead of withdrawing it; a bill a stamp leaves as it was keeps its version.
TEST_F(TurnVoucherSums, AStampOrItsReversalIsAChangeOfTheBillsItWrites) {
  auto bills = com::CreateInstance<IBillTable>("Billcore.BillTable");
  ASSERT_TRUE(bills);
  // The order fixes the places in versions(): 0 and 1 are the bills a stamp of type 0 writes, 2 to
  // 4 those it leaves alone.
  const int32_t all[] = {early_, today_, unaudited_, later_, vouchered_};
  const auto versions = [&] {
    std::vector<int32_t> read;
    for (int32_t bill : all) read.push_back(bills->BillStamp(kBill, bill).asInt());
    return read;
  };
  const std::vector<int32_t> before = versions();
  // Has a computer name of its own, which the command below runs under, and must stay alive
  // through the loop so that its login lasts.
  const LoginElsewhere other(Workstation::Login{.ztId = accountSet_.ztId(), .userName = "王五"});
  // The second round finds nothing left to stamp, so the versions must stand at one above the
  // start and not at two.
  for (int i = 0; i < 2; ++i) {
    int status = -1;
    const std::string output =
        CallAsWorkstation(KOVAL_MTCALL, other.computerName(),
                          "Billcore.TurnVoucher UpdateVoucherID 14 0 12 记-12号", status);
    ASSERT_EQ(status, 0) << output;
    EXPECT_EQ(versions(),
              (std::vector<int32_t>{before[0] + 1, before[1] + 1, before[2], before[3], before[4]}))
        << "stamped " << i + 1 << " times";
  }

  messages_.Clear();
  // Passes the version read before the stamping, as a window opened earlier would. The bill is one
  // version further by now, so the withdrawal is refused and the audit remains.
  bills->CanelAidStamped(kBill, early_, before[0]);
  EXPECT_TRUE(bills.Failed());
  ASSERT_EQ(messages_.Count(), 1u);
  EXPECT_EQ(messages_.Messages()[0].text,
            "第" + S(early_) + "号单据已经由" + LoggedInOperator() + "审核,请重新打开后再改!");
  EXPECT_EQ(Query("select l_Aid from ta_14 where l_billid = $1", {early_}), Lines{"1"});

  EXPECT_EQ(Vouchers()->UpdateVoucherID(kBill, early_, -1, ""), Variant::Int(1));
  const Variant listed = Vouchers()->VoucherBills(kBill, early_);
  ASSERT_EQ(listed.intList().size(), 1u);
  EXPECT_EQ(Vouchers()->StampBills(kBill, listed, 14, "记-14号"), Variant::Int(1));
  // Three changes in all: the stamp from the other workstation, the reversal and the new stamp,
  // each worth one.
  EXPECT_EQ(versions()[0], before[0] + 3);
  // The last change was made here, so the record must name this workstation and no longer the
  // other.
  EXPECT_EQ(Query("select l_computer from ta_ChangeStamp where l_tableid = 14 and l_rowid = $1",
                  {early_}),
            Lines{workstation_.computerName()});
}

TEST_F(TurnVoucherSums, AStampThatFailsLeavesEveryBillAsItWas) {
  const Lines before = Stamps();
  // A text of 101 characters does not fit, and the failure must leave heads and rows alike
  // unstamped.
  EXPECT_EQ(Vouchers()->UpdateVoucherID(kBill, 0, 12, std::string(101, 'x')), Variant());
  EXPECT_EQ(Stamps(), before);
  // The heads can take the stamp, the rows cannot (another workstation holds them): the heads
  // are not left stamped either.
  {
    // Held just for this call; the block ends before the next query so that the lock is gone by
    // then.
    const TableHold hold(accountSet_.name(), {"ta_15"});
    EXPECT_EQ(Vouchers()->UpdateVoucherID(kBill, 0, 12, "记-12号"), Variant());
  }
  // Reads the heads alone, as those are what a half-finished stamp would have left changed.
  EXPECT_EQ(Query("select l_billid, coalesce(l_VoucherID, 0) from ta_14 order by l_billid"),
            (Lines{Row(early_, 0), Row(today_, 0), Row(unaudited_, 0), Row(later_, 0),
                   Row(vouchered_, 5)}));
  ASSERT_EQ(messages_.Count(), 2u);
  for (const ui::Message& message : messages_.Messages()) {
    EXPECT_EQ(message.caption, "提示");
    EXPECT_EQ(message.icon, ui::MessageIcon::Error);
  }
}

TEST_F(TurnVoucherSums, ALineWithoutAColumnFailsTheSums) {
  Vouchers()->SaveData(kBill, 1, 2,
                       Line(1, "材料", "1403", 14, kAmount, 0) + Line(2, "空", "0", 0, 0, 0));
  EXPECT_EQ(Vouchers()->JSData(kBill, 0), Variant());
  EXPECT_EQ(messages_.Count(), 1u);
}

// Adds a finance database of the login's account set for one year, which the employee and subject
// lists are read from.
class TurnVoucherFinance : public TurnVoucherTest {
 protected:
  void SetUp() override {
    const TestServer& s = TestServer::Get();
    // Clears away a database of the same name left by a run that ended before TearDown.
    s.DropDatabase(Name());
    ASSERT_TRUE(financedb::CreateFinanceDatabase({s.ConnectionString(), s.user, s.password},
                                                 accountSet_.ztId(), kYear));
    db::Connection finance;
    s.Open(finance, Name());
    // Entered out of order and with edge cases: trailing blanks after an employee's name, a
    // subject marked 0 that is no detail subject, and a subject without a name.
    finance.Execute(
        "insert into TA_employee values (7, '王五'), (2, '李四  ');"
        "insert into TA_Subject values (3, '1403', '原材料', 1), (1, '1001', '库存现金', 1),"
        " (2, '14', '存货', 0), (4, '2202', null, 1)");
  }
  void TearDown() override { TestServer::Get().DropDatabase(Name()); }
  // PostgreSQL folds unquoted names to lower case; this gives the name in that form for opening
  // and dropping alike.
  std::string Name() const {
    return text::AsciiLower(financedb::FinanceDatabaseName(accountSet_.ztId(), kYear));
  }
  static constexpr int32_t kYear = 2024;
};

TEST_F(TurnVoucherFinance, EmployeesAndDetailSubjectsComeFromTheLoginsFinanceDatabase) {
  // The account-set argument is not read: the login's account set is.
  EXPECT_EQ(GridLines(Vouchers()->ZGName(999, kYear)),
            (Lines{"columns 2", Row(2, "李四"), Row(7, "王五")}));
  // Ordered by id, with code and name joined by a blank. Subject 2 is missing as it is no detail
  // subject. For subject 4 the null name empties the joined text too, so its code does not appear.
  EXPECT_EQ(GridLines(Vouchers()->Subject(999, kYear)),
            (Lines{"columns 3", Row(1, "1001 库存现金", "库存现金"),
                   Row(3, "1403 原材料", "原材料"), Row(4, "", "")}));
  EXPECT_EQ(messages_.Count(), 0u);
}

// The years on both sides of kYear have no database, so each call fails on opening and shows its
// own message.
TEST_F(TurnVoucherFinance, AYearWithoutAFinanceDatabaseShowsWhyAndAnswersNothing) {
  EXPECT_EQ(Vouchers()->ZGName(accountSet_.ztId(), kYear + 1), Variant());
  EXPECT_EQ(Vouchers()->Subject(accountSet_.ztId(), kYear - 1), Variant());
  ASSERT_EQ(messages_.Count(), 2u);
  EXPECT_EQ(messages_.Messages()[0].caption, "提示");
}

TEST_F(TurnVoucherTest, TurnVoucherDataDoesNothing) {
  // Takes its arguments and answers empty without a message, whatever they hold.
  EXPECT_EQ(Vouchers()->TurnVoucherData(1, 2024, 3, "x\t;", "y", 1), Variant());
  EXPECT_EQ(messages_.Count(), 0u);
}

// Stands outside the fixtures because it needs a workstation without a login, which has to be set
// up before the object is made.
TEST(TurnVoucherWithoutLogin, MethodsEndQuietlyWithoutAnAnswer) {
  AccountSet accountSet;
  Workstation workstation(Workstation::Login{.ztId = accountSet.ztId(), .loggedIn = false});
  ui::MessageRecorder messages;
  auto vouchers = com::CreateInstance<ITurnVoucher>("Billcore.TurnVoucher");
  ASSERT_TRUE(vouchers);
  // The elements of a braced list are evaluated from left to right, so the calls run in this order
  // and the first one meets the ended login first.
  const Variant answers[] = {
      vouchers->ZGName(1, 2024),
      vouchers->Subject(1, 2024),
      vouchers->SaveData(kBill, 1, 2, Line(1, "材料", "1", 1, kAmount, 0)),
      vouchers->FillGrid(kBill),
      vouchers->JSData(kBill, 0),
      vouchers->UpdateVoucherID(kBill, 0, 12, "记-12号"),
  };
  for (const Variant& answer : answers) EXPECT_EQ(answer, Variant());
  // Six calls, but the notice of the ended login appears once and not for each of them.
  EXPECT_EQ(test::MessageTexts(messages), test::LoginEndedOnce());
  db::Connection c;
  accountSet.Open(c);
  // An empty answer is also what a good SaveData gives, so the table itself has to show that
  // nothing was stored.
  EXPECT_TRUE(c.Execute("select 1 from TA_TurnVoucherSet").IsEOF());
}

TEST_F(TurnVoucherTest, CalledThroughMtcall) {
  Vouchers()->SaveData(kBill, 1, 2, Line(1, "材料", "1403", 14, kAmount, 0));
  int status = -1;
  // The template has one line and there are no bills, so the command prints one row of two zeros.
  // The template saved by the test is visible to the separate process because it is in the
  // database.
  EXPECT_EQ(RunCommand(std::string(KOVAL_MTCALL) + " Billcore.TurnVoucher JSData 14 0", status),
            "grid 1 x 2\n0.00000000\t0.00000000\n");
  EXPECT_EQ(status, 0);
}

}  // namespace
}  // namespace koval::test
