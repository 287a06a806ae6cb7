// The bill window's finance hand-off collaborator in the session of its window: of three windows
// on the same audited sales issue, the one whose session is adding a bill asks for a save, the
// one whose operator lacks the hand-off right is refused, and only the third hands the bill to the
// turn-to-voucher and turn-to-cashier windows. A window knows the voucher of the bill it shows
// and forgets it for a new bill, while another window on the same bill keeps it.
#include "client/bill/BillFinanceHandOff.h"
#include "client/bill/BillWindowModel.h"
#include "platform/com/CreateObject.h"
#include "server/period/ITurnVoucher.h"
#include "tests/client/finance/FinanceFixture.h"

namespace koval::client {
namespace {

class BillFinanceHandOffTest : public FinanceTest {
 protected:
  // A sales issue window in its own session, showing `bill`; what it hands over is kept in
  // `opened`.
  struct Window {
    explicit Window(LocalBillSession s) : session(std::move(s)) {}
    LocalBillSession session;
    BillWindowModel model{session};
    Lines opened;
  };
  std::unique_ptr<Window> Open(int32_t bill) {
    auto w = std::make_unique<Window>(LocalBillSession::FromApp());
    w->model.SetModule(bills::kSalesIssue, "", "", 0);
    EXPECT_TRUE(w->model.OnInitDialog());
    Window* raw = w.get();
    w->model.hooks.turnVoucher = [raw](int32_t table, int32_t bill) {
      raw->opened.push_back("voucher " + std::to_string(table) + "|" + std::to_string(bill));
    };
    w->model.hooks.turnCashier = [raw](int32_t table, int32_t bill, const std::string&,
                                       const std::vector<std::string>& lines) {
      raw->opened.push_back("cashier " + std::to_string(table) + "|" + std::to_string(bill) + "|" +
                            std::to_string(lines.size()));
    };
    EXPECT_TRUE(w->model.LoadBill(bill));
    return w;
  }
  // Both hand-offs tried in the window; what the operator was told.
  Lines HandOver(Window& w) {
    messages_.Clear();
    w.model.FinanceHandOff().TurnVoucher();
    w.model.FinanceHandOff().TurnCashier();
    return Texts();
  }
};

TEST_F(BillFinanceHandOffTest, EachWindowHandsOverInItsOwnSession) {
  const int32_t bill = SaveBill(bills::kSalesIssue, "2025-06-02", {{904, "1"}},
                                {{{163, "50004"}, {174, "2"}, {3023, "625.25"}, {3024, "1250.5"}},
                                 {{163, "50004"}, {174, "1"}, {3023, "30"}, {3024, "30"}}});
  Audit(bills::kSalesIssue, bill);
  // The issue's hand-off right, held by the operators of two of the windows.
  constexpr int32_t kToVoucher = 990026;
  Exec(
      "INSERT INTO TA_SmallPurview (l_SmallPurivewID, l_PurivewID, l_Name, l_Number) "
      "VALUES ($1, $2, '转凭证', 1)",
      {kToVoucher, bills::kSalesIssue});
  auto adding = Open(bill), barred = Open(bill), clerk = Open(bill);
  ASSERT_EQ(barred->model.Rights().toVoucher, kToVoucher);
  adding->session.editState = 1;
  adding->session.rightIds = clerk->session.rightIds = {kToVoucher};
  barred->session.rightIds.clear();

  EXPECT_EQ(HandOver(*adding), (Lines{"请保存之后进行转凭证!", "请保存之后进行结转!"}));
  EXPECT_EQ(HandOver(*barred), (Lines{"您没有操作此功能的权限!", "您没有操作此功能的权限!"}));
  EXPECT_EQ(HandOver(*clerk), Lines{});
  EXPECT_EQ(adding->opened, Lines{});
  EXPECT_EQ(barred->opened, Lines{});
  const std::string shown = std::to_string(bills::kSalesIssue) + "|" + std::to_string(bill);
  EXPECT_EQ(clerk->opened, (Lines{"voucher " + shown, "cashier " + shown + "|2"}));
  // No window changed another's session.
  EXPECT_EQ(clerk->session.editState, 0);
  EXPECT_EQ(adding->session.editState, 1);
}

TEST_F(BillFinanceHandOffTest, ANewBillForgetsTheVoucherOfTheBillShownBefore) {
  const Values store{{904, "1"}};
  const std::vector<Values> lamp{{{163, "50004"}, {174, "2"}, {3023, "625.25"}, {3024, "1250.5"}}};
  const int32_t stamped = SaveBill(bills::kSalesIssue, "2025-06-02", store, lamp);
  const int32_t free = SaveBill(bills::kSalesIssue, "2025-06-03", store, lamp);
  Audit(bills::kSalesIssue, stamped);
  Audit(bills::kSalesIssue, free);
  // The stamp the turn-to-voucher window leaves on a bill it put into a voucher.
  constexpr int32_t kVoucher = 4711;
  auto turn = com::CreateInstance<ITurnVoucher>("Billcore.TurnVoucher");
  ASSERT_EQ(turn->UpdateVoucherID(bills::kSalesIssue, stamped, kVoucher, "记账凭证 第0001号"),
            Variant::Int(1));
  auto kept = Open(stamped), renewed = Open(stamped);
  for (Window* w : {kept.get(), renewed.get()}) {
    EXPECT_EQ(w->model.bill.voucher, kVoucher);
    EXPECT_TRUE(w->model.bill.marks.carried);
    EXPECT_EQ(w->model.bill.marks.voucher, "已转入财务凭证");
  }

  // The operator of one window holds every fine right of the issue, 新建 among them.
  for (const std::string& right :
       Query("select l_SmallPurivewID from TA_SmallPurview where l_PurivewID = $1",
             {bills::kSalesIssue}))
    renewed->session.rightIds.push_back(std::stoi(right));
  messages_.Clear();
  renewed->model.OnNew();
  ASSERT_EQ(Texts(), Lines{});
  EXPECT_EQ(renewed->model.bill.voucher, 0);
  EXPECT_FALSE(renewed->model.bill.marks.carried);
  EXPECT_EQ(renewed->model.bill.marks.voucher, "");
  // The other window still shows its bill in the voucher and hands nothing over.
  EXPECT_EQ(kept->model.bill.voucher, kVoucher);
  EXPECT_EQ(HandOver(*kept), (Lines{"此单据已经结转!", "此单据已经结转!"}));
  EXPECT_EQ(kept->opened, Lines{});

  // The new bill left unsaved, the renewed window shows the bill in no voucher and hands it over.
  renewed->session.editState = 0;
  ASSERT_TRUE(renewed->model.LoadBill(free));
  EXPECT_EQ(renewed->model.bill.voucher, 0);
  EXPECT_EQ(HandOver(*renewed), Lines{});
  const std::string shown = std::to_string(bills::kSalesIssue) + "|" + std::to_string(free);
  EXPECT_EQ(renewed->opened, (Lines{"voucher " + shown, "cashier " + shown + "|1"}));
}

}  // namespace
}  // namespace koval::client
