// The finance program's stand-ins as the client's windows call them: the cashier service reads
// the lines text without trusting it and posts all lines or none; the voucher client makes a
// voucher whole; each takes back exactly the lines one posting added, whatever was added to the
// same record since.
#include "common/PackedGrid.h"
#include "platform/com/CreateObject.h"
#include "standins/financedb/ledgerpost/ILedgerpost.h"
#include "standins/financedb/tillhouse/ITillhouse.h"
#include "standins/financedb/voucherclient/IVoucher.h"
#include "tests/client/finance/FinanceFixture.h"

namespace koval::client {
namespace {

// Drives the cashier, voucher and voucher-check objects through their COM interfaces and checks
// both the Variant each call answers and the rows it leaves in the finance tables. The two posting
// tests are chains: each step builds on the record or voucher and the line numbers left by the
// steps before, so adding, dropping or moving a call shifts the numbers expected later. The audit
// test instead writes its own voucher rows with SQL and only reads through the interface.
constexpr const char* kDate = "'2025-06-30',";

std::string Line(const std::string& fields) {
  // Each field carries its own trailing comma, the date included, and the tab closes the line;
  // cutting off that last tab makes the "line not closed" case.
  return fields + kDate + "\t";
}

using FinanceStandinsTest = FinanceTest;

TEST_F(FinanceStandinsTest, TheCashierServicePostsWellFormedLinesAllOrNone) {
  // The doubled quote is an escape inside a quoted field: O''Brien is stored as O'Brien, as the
  // query after the loop shows.
  const std::string good = Line("1,'NO-1','货款','O''Brien',3,1,12.50,");
  const struct {
    const char* name;
    std::string text;
    const char* refusal;  // nullptr: posted
  } cases[] = {
      {"nothing", "", "出纳数据不完整,没有过账!"},
      {"bill type not a number", Line("x,'NO-1','货款','',3,1,12.50,"), "出纳数据不完整,没有过账!"},
      {"quote left open", Line("1,'NO-1,'货款','',3,1,12.50,"), "出纳数据不完整,没有过账!"},
      {"direction neither side", Line("1,'NO-1','货款','',3,0,12.50,"), "出纳数据不完整,没有过账!"},
      {"amount not a number", Line("1,'NO-1','货款','',3,1,12元,"), "出纳数据不完整,没有过账!"},
      {"amount not a finite number", Line("1,'NO-1','货款','',3,1,nan,"),
       "出纳数据不完整,没有过账!"},
      {"line not closed", good.substr(0, good.size() - 1), "出纳数据不完整,没有过账!"},
      {"second line malformed", good + Line("1,'NO-2',3,1,5,"), "出纳数据不完整,没有过账!"},
      {"two good lines", good + good, nullptr},
  };
  for (const auto& c : cases) {
    auto records = com::CreateInstance<IConRecord>("Tillhouse.ConRecord");
    ASSERT_TRUE(records);
    const Variant answer = records->NewRecord(1, c.text, "2025-06-30");
    if (c.refusal) {
      EXPECT_EQ(answer, Variant::Text(c.refusal)) << c.name;
    } else {
      // 2 is the record's number, not a count of lines: l_number reads 2 below, and the one-line
      // InsertRecord later answers 2 as well.
      EXPECT_EQ(answer, Variant::Int(2)) << c.name;
    }
  }
  // The query has no filter, so exactly two rows also proves that the eight refused cases left no
  // line behind, not even the good first line of "second line malformed".
  EXPECT_EQ(FinanceQuery("select l_number, l_line, l_party, l_amount from TA_CashierLine"
                         " order by l_line"),
            (Lines{"2|1|O'Brien|12.50", "2|2|O'Brien|12.50"}));

  auto records = com::CreateInstance<IConRecord>("Tillhouse.ConRecord");
  // The fourth argument is the number of lines the caller expects: 2 against the single line in
  // the text is refused.
  EXPECT_EQ(records->InsertRecord(1, good, "2025-06-30", 2, "2025-06-30"),
            Variant::Text("出纳分录数不符,没有过账!"));
  // One posting's lines, then another workstation's line in the same record: taking the first
  // posting back leaves the other's line.
  EXPECT_EQ(records->InsertRecordLines(1, good, "2025-06-30", 1, "2025-06-30"),
            Variant::IntList({2, 3}));
  EXPECT_EQ(records->InsertRecord(1, good, "2025-06-30", 1, "2025-06-30"), Variant::Int(2));
  EXPECT_EQ(records->WithdrawLines(1, 2, Variant::IntList({3, 9})), Variant::Int(0));
  EXPECT_EQ(records->WithdrawLines(1, 2, Variant::IntList({})), Variant::Int(0));
  EXPECT_EQ(records->WithdrawLines(1, 2, Variant::IntList({3})), Variant::Int(1));
  EXPECT_EQ(FinanceQuery("select l_line from TA_CashierLine order by l_line"),
            (Lines{"1", "2", "4"}));
  // Withdrawing the last lines removes the record too; the next new record gets number 2 again and
  // counts its lines from 1.
  EXPECT_EQ(records->WithdrawLines(1, 2, Variant::IntList({1, 2, 4})), Variant::Int(1));
  EXPECT_EQ(FinanceQuery("select count(*) from TA_CashierRecord"), Lines{"0"});
  EXPECT_EQ(records->NewRecordLines(1, good + good, "2025-06-30"), Variant::IntList({2, 1, 2}));
}

TEST_F(FinanceStandinsTest, TheVoucherClientMakesWholeVouchersOnly) {
  PackedGridWriter lines(6);
  for (const char* cell : {"2025-06-30", "进货", "4", "10.000000", "0.000000", "1405", "2025-06-30",
                           "进货", "5", "0.000000", "10.000000", "2202"})
    lines.AddCell(cell);
  const Variant packet = lines.Finish();
  auto voucher = com::CreateInstance<IVoucher>("VoucherClient.Voucher");
  ASSERT_TRUE(voucher);
  // A packet of the wrong shape makes nothing.
  EXPECT_EQ(voucher->NewVoucher(packet, 5, 1), Variant::Int(0));
  EXPECT_EQ(voucher->NewVoucher(Variant::Text("abc"), 6, 1), Variant::Int(0));
  PackedGridWriter notANumber(6);
  for (const char* cell : {"2025-06-30", "进货", "4", "nan", "0.000000", "1405"})
    notANumber.AddCell(cell);
  EXPECT_EQ(voucher->NewVoucher(notANumber.Finish(), 6, 1), Variant::Int(0));
  // Nothing to add to yet.
  EXPECT_EQ(voucher->InsertVoucher(packet, 6, 1), Variant::Int(0));
  EXPECT_EQ(FinanceQuery("select count(*) from TA_Voucher"), Lines{"0"});

  const Variant made = voucher->NewVoucherLines(packet, 6, 1);
  ASSERT_TRUE(made.isIntList() && made.intList().size() == 3u);
  const int32_t id = made.intList().front();
  // The answer is the voucher's id followed by the numbers of the lines added.
  EXPECT_EQ(made, Variant::IntList({id, 1, 2}));
  // Another workstation adds its lines to the same voucher; taking the first posting back
  // leaves them.
  EXPECT_EQ(voucher->InsertVoucher(packet, 6, 1), Variant::Int(id));
  EXPECT_EQ(FinanceQuery("select count(*) from TA_VoucherLine"), Lines{"4"});
  EXPECT_EQ(voucher->WithdrawLines(id, Variant::IntList({1, 5})), Variant::Int(0));
  EXPECT_EQ(voucher->WithdrawLines(id, Variant::Int(2)), Variant::Int(0));
  EXPECT_EQ(voucher->WithdrawLines(id, Variant::IntList({1, 2})), Variant::Int(1));
  EXPECT_EQ(FinanceQuery("select l_line, l_debit, l_credit from TA_VoucherLine order by l_line"),
            (Lines{"3|10.00|0.00", "4|0.00|10.00"}));
  // Numbering goes on after the highest line, 4, and does not refill the withdrawn 1 and 2.
  EXPECT_EQ(voucher->InsertVoucherLines(packet, 6, 1), Variant::IntList({id, 5, 6}));
  EXPECT_EQ(voucher->WithdrawLines(id, Variant::IntList({3, 4, 5, 6})), Variant::Int(1));
  EXPECT_EQ(FinanceQuery("select count(*) from TA_Voucher"), Lines{"0"});
}

TEST_F(FinanceStandinsTest, TheVoucherBookTellsWhetherAVoucherIsAudited) {
  const com::DispatchMethod* method = ICheckVoucher::DispatchInfo().Find(8);
  ASSERT_NE(method, nullptr);
  EXPECT_EQ(method->name, "IsAudited");
  FinanceExec(
      "insert into TA_Voucher (l_typeid, l_number, l_date, l_audited) overriding system value"
      " values (1, 1, '2025-06-30', 0), (1, 2, '2025-06-30', 1)");
  // The insert leaves l_id to the database, so the ids are read back; ordering by l_number puts
  // the unaudited voucher first.
  const Lines ids = FinanceQuery("select l_id from TA_Voucher order by l_number");
  ASSERT_EQ(ids.size(), 2u);
  auto check = com::CreateInstance<ICheckVoucher>("Ledgerpost.CheckVoucher");
  ASSERT_TRUE(check);
  const struct {
    int32_t voucher;
    int answer;
  } cases[] = {{std::stoi(ids[0]), 0}, {std::stoi(ids[1]), 1}, {std::stoi(ids[1]) + 100, 0}};
  for (const auto& c : cases) {
    EXPECT_EQ(check->IsAudited(1, c.voucher), Variant::Int(c.answer)) << c.voucher;
    // An unknown voucher answers 0 just as an unaudited one does, and the call itself must still
    // succeed.
    EXPECT_FALSE(check.Failed()) << c.voucher;
  }
}

}  // namespace
}  // namespace koval::client
