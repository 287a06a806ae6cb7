// The turn-to-cashier window's model: one sales bill handed over by the bill window, its lines
// completed by the operator and posted as a cashier record of the finance stand-in, the bill
// stamped with the record's number negated.
#include "client/finance/TurnChuNaModel.h"
#include "platform/com/CreateObject.h"
#include "tests/client/finance/FinanceFixture.h"
#include "tests/support/TempInstall.h"

namespace koval::client {
namespace {

constexpr int32_t kStore = 1;
constexpr int32_t kLamp = 50004;
constexpr int32_t kBank = 3;  // 100201 工商银行

class TurnChuNaModelTest : public FinanceTest {
 protected:
  void SetUp() override {
    bill_ = SaveBill(bills::kSalesIssue, "2025-06-02", {{904, std::to_string(kStore)}},
                     {{{163, std::to_string(kLamp)}, {174, "2"}}});
    // What the bill window hands over: a line per body row with its bill number, summary and
    // amount.
    model_.BillTableId = bills::kSalesIssue;
    model_.BillId = bill_;
    model_.BillName = "销售出库单";
    model_.Lines = {"1\t\tNO-1\t货款\t\t\t\t1,250.50", "2\t\tNO-2\t运费\t\t\t\t30"};
    model_.BillCarried = [this] { ++carried_; };
    model_.OnInitDialog();
    model_.LoadLines();
  }
  void Connect() {
    FinanceLogin& login = model_.Login();
    for (size_t i = 0; i < login.Operators().size(); ++i)
      if (login.Operators()[i].Id == kAccountant) login.SelectOperator(static_cast<int>(i));
    ASSERT_TRUE(login.Connect(kAccountantPassword)) << ::testing::PrintToString(Texts());
  }
  // Both lines into the bank account, the first debit with a counter-party, the second credit.
  void Complete() {
    ASSERT_EQ(model_.GridLines().size(), 2u);
    ASSERT_EQ(model_.CashierBillTypes().size(), 2u);
    for (int line : {0, 1}) {
      model_.SetBillType(line, line);
      ASSERT_TRUE(model_.SetSubjectCode(line, " 100201 "));
    }
    model_.SetText(0, 4, "O'Brien 商行");
    model_.SetDirection(0, "借");
    model_.SetDirection(1, "贷");
  }
  Lines Records() const {
    return FinanceQuery(
        "select r.l_number, r.l_chequedate, l.l_line, l.l_billtypeid, l.l_billno, l.l_summary,"
        " l.l_party, l.l_subjectid, l.l_direction, l.l_amount from TA_CashierRecord r"
        " join TA_CashierLine l on l.l_number = r.l_number order by r.l_number, l.l_line");
  }
  Lines BillStamp() const {
    return Query(
        "select coalesce(h.l_VoucherID, 0), coalesce(r.l_VoucherID, 0) from ta_26 h"
        " join ta_27 r on r.l_billid = h.l_billid where h.l_billid = $1",
        {bill_});
  }

  int32_t bill_ = 0;
  int carried_ = 0;
  TurnChuNaModel model_{app_};
};

TEST_F(TurnChuNaModelTest, TheLinesShowOnlyOnceConnected) {
  EXPECT_EQ(model_.GridLines().size(), 0u);
  EXPECT_FALSE(model_.WorkingEnabled);
  EXPECT_EQ(DayText(model_.ChequeDate), kLoginDate);
  Connect();
  EXPECT_TRUE(model_.WorkingEnabled);
  ASSERT_EQ(model_.GridLines().size(), 2u);
  EXPECT_EQ(model_.GridLines()[0].billNumber, "NO-1");
  EXPECT_EQ(model_.GridLines()[0].amount, "1,250.50");
  EXPECT_EQ(model_.CashierBillTypes()[1].name, "转账支票");
  // Only a detail subject may take a line; the line keeps its subject otherwise, and the
  // operator is told why.
  messages_.Clear();
  EXPECT_FALSE(model_.SetSubjectCode(0, "1002"));
  EXPECT_FALSE(model_.SetSubjectCode(0, " 9999 "));
  EXPECT_EQ(model_.GridLines()[0].subjectId, 0);
  EXPECT_EQ(Texts(),
            (Lines{"科目[1002]不是明细科目,请选择明细科目", "没有找到[9999],请重新输入!"}));
  EXPECT_TRUE(model_.SetSubjectCode(0, "100201"));
  EXPECT_EQ(model_.GridLines()[0].subjectId, kBank);
  EXPECT_EQ(model_.SubjectCodeOf(0), "100201");
}

// The cells the operator completes open their editors on the line's entries: the lists of the
// cashier bill types and of 借/贷, the summary's and counter-party's edits, the subject's code
// with the chooser beside it; the number, the bill number, the amount and the head open none.
TEST_F(TurnChuNaModelTest, TheCompletedCellsOpenTheirEditorsOnTheLinesEntries) {
  Connect();
  Complete();
  using Kind = CellEditor::Kind;
  ExpectEditors(
      model_, {{1, TurnChuNaModel::kBillTypeColumn, Kind::Combo, model_.CashierBillTypes()[0].name},
               {2, TurnChuNaModel::kBillTypeColumn, Kind::Combo, model_.CashierBillTypes()[1].name},
               {1, TurnChuNaModel::kSummaryColumn, Kind::Edit, "货款"},
               {1, TurnChuNaModel::kPartyColumn, Kind::Edit, "O'Brien 商行"},
               {2, TurnChuNaModel::kSubjectColumn, Kind::Edit, "100201", true},
               {2, TurnChuNaModel::kDirectionColumn, Kind::Combo, "贷"},
               {1, 0, Kind::None, ""},
               {1, 2, Kind::None, ""},
               {1, 7, Kind::None, ""},
               {0, TurnChuNaModel::kSummaryColumn, Kind::None, ""},
               {3, TurnChuNaModel::kSummaryColumn, Kind::None, ""}});
  for (int col = 0; col < 8; ++col)
    EXPECT_EQ(TurnChuNaModel::HasEditor(col), col != 0 && col != 2 && col != 7) << col;
}

TEST_F(TurnChuNaModelTest, TheBillBecomesACashierRecordAndIsStampedWithItsNumberNegated) {
  Connect();
  Complete();
  messages_.Clear();
  ASSERT_TRUE(model_.OnTurnCashier()) << ::testing::PrintToString(Texts());
  EXPECT_EQ(Texts(), Lines{"转出纳成功!"});
  EXPECT_EQ(carried_, 1);
  // Record numbers start at 2, so no stamp reads as a reversal (-1). The quote of the
  // counter-party and the thousands separator of the amount arrive as typed.
  EXPECT_EQ(Records(), (Lines{"2|2025-06-30|1|1|NO-1|货款|O'Brien 商行|3|1|1250.50",
                              "2|2025-06-30|2|2|NO-2|运费||3|-1|30.00"}));
  EXPECT_EQ(BillStamp(), Lines{"-2|-2"});
  EXPECT_EQ(Query("select l_Operate from TA_Log"),
            Lines{"执行 " + BillNumberText(bill_) + " 号销售出库单转出纳操作"});
}

TEST_F(TurnChuNaModelTest, InsertedLinesJoinTheLatestRecord) {
  Connect();
  Complete();
  ASSERT_TRUE(model_.OnTurnCashier());
  ASSERT_TRUE(model_.OnInsertCashier());
  EXPECT_EQ(FinanceQuery("select l_number, count(*) from TA_CashierLine group by l_number"),
            Lines{"2|4"});
  EXPECT_EQ(BillStamp(), Lines{"-2|-2"});
}

TEST_F(TurnChuNaModelTest, IncompleteLinesAreRefusedAtTheirCell) {
  Connect();
  const struct {
    const char* name;
    const char* secondLine;  // as the bill window hands it over
    std::function<void()> spoil;
    const char* message;
    int column;
  } cases[] = {
      {"subject", "2\t\tNO-2\t运费\t\t\t\t30", [&] { model_.SetSubject(1, 0); }, "科目不能为空!",
       5},
      {"direction", "2\t\tNO-2\t运费\t\t\t\t30", [&] { model_.SetDirection(1, ""); },
       "借贷方向不能为空!", 6},
      {"amount", "2\t\tNO-2\t运费\t\t\t\t", [] {}, "金额不能为空", 7},
  };
  for (const auto& c : cases) {
    model_.Lines[1] = c.secondLine;
    model_.LoadLines();
    Complete();
    c.spoil();
    messages_.Clear();
    EXPECT_FALSE(model_.OnTurnCashier()) << c.name;
    EXPECT_EQ(Texts(), Lines{c.message}) << c.name;
    EXPECT_EQ(model_.FocusLine, 1) << c.name;
    EXPECT_EQ(model_.FocusColumn, c.column) << c.name;
  }
  EXPECT_EQ(Records(), Lines{});
  EXPECT_EQ(BillStamp(), Lines{"0|0"});
}

TEST_F(TurnChuNaModelTest, ARecordWhoseBillCannotBeStampedIsTakenBack) {
  Connect();
  Complete();
  // The record is made, but the voucher service that stamps the bill cannot be created.
  const std::string billcore = test::TempInstall::LibraryPath("Billcore");
  ASSERT_EQ(com::UnregisterServerLibrary(billcore), 0);
  messages_.Clear();
  EXPECT_FALSE(model_.OnTurnCashier());
  ASSERT_EQ(com::RegisterServerLibrary(billcore), 0);
  EXPECT_EQ(Texts(), (Lines{"创建中间层组件失败", "转出纳失败!出纳记录已撤回,单据没有标记!"}));
  EXPECT_EQ(Records(), Lines{});
  EXPECT_EQ(BillStamp(), Lines{"0|0"});
  EXPECT_EQ(carried_, 0);
}

}  // namespace
}  // namespace koval::client
