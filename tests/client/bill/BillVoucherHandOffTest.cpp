// The bill window's voucher commands on the finance program's stand-ins: an audited sales issue
// handed to the turn-to-voucher window, its voucher shown and its voucher link taken back while
// the finance program has not audited the voucher; and the window's hand-off commands reaching
// the finance windows the finance library registers.
#include <QApplication>
#include <QMenu>
#include <QTest>
#include <memory>
#include <optional>

#include "client/bill/CBillDlg.h"
#include "client/bill/FinanceOpeners.h"
#include "client/finance/CTurnChuNaDlg.h"
#include "client/finance/CTurnVoucherSetDlg.h"
#include "client/shell/CTradedeskApp.h"
#include "client/shell/CommandIds.h"
#include "client/shell/ContextMenus.h"
#include "client/widgets/CFlatEdit.h"
#include "client/widgets/CMyStatic.h"
#include "client/widgets/CTamselGrid.h"
#include "common/PackedGrid.h"
#include "platform/com/CreateObject.h"
#include "platform/ipc/NamedMutex.h"
#include "platform/text/Trim.h"
#include "server/period/ITurnVoucher.h"
#include "standins/financedb/voucherclient/IVoucher.h"
#include "tests/client/finance/FinanceFixture.h"
#include "tests/support/client/MainWindowHost.h"
#include "tests/support/client/Screens.h"
#include "tests/support/qt/MessageBoxes.h"
#include "tests/support/qt/SmallScreen.h"
#include "tests/support/qt/UserInput.h"

namespace koval::client {
namespace {

constexpr int32_t kIssuedLamp = 50004;
constexpr int32_t kIssuingStore = 1;
constexpr const char* kFinanceMutex = "bbobrdgu-1383";

class VoucherHandOffTest : public FinanceTest {
 protected:
  int32_t Issue(bool audited) {
    const int32_t bill = SaveBill(
        bills::kSalesIssue, "2025-06-02", {{904, std::to_string(kIssuingStore)}},
        {{{163, std::to_string(kIssuedLamp)}, {174, "2"}, {3023, "625.25"}, {3024, "1250.5"}}});
    if (audited) Audit(bills::kSalesIssue, bill);
    return bill;
  }
  void OpenWindow() {
    window_.SetModule(bills::kSalesIssue, "", "", 0);
    ASSERT_TRUE(window_.OnInitDialog());
    window_.hooks.turnVoucher = [this](int32_t table, int32_t bill) {
      opened_.push_back(std::to_string(table) + "|" + std::to_string(bill));
    };
    window_.hooks.turnCashier = [this](int32_t table, int32_t bill, const std::string&,
                                       const std::vector<std::string>& lines) {
      opened_.push_back(std::to_string(table) + "|" + std::to_string(bill) + "|" +
                        std::to_string(lines.size()));
    };
  }
  // A voucher of the finance program for the bill, and the bill stamped with it, as the
  // turn-to-voucher window leaves them.
  int32_t PostVoucher(int32_t bill) {
    PackedGridWriter lines(6);
    for (const char* cell : {"2025-06-30", "销售", "4", "1250.50", "0", "1405", "2025-06-30",
                             "销售", "5", "0", "1250.50", "2202"})
      lines.AddCell(cell);
    auto voucher = com::CreateInstance<IVoucher>("VoucherClient.Voucher");
    const Variant made = voucher->NewVoucher(lines.Finish(), 6, 1);
    EXPECT_TRUE(made.isInt() && made.asInt() > 0);
    auto turn = com::CreateInstance<ITurnVoucher>("Billcore.TurnVoucher");
    EXPECT_EQ(turn->UpdateVoucherID(bills::kSalesIssue, bill, made.asInt(), "记账凭证 第0001号"),
              Variant::Int(1));
    return made.asInt();
  }
  Lines Stamp(int32_t bill) const {
    return Query("select coalesce(l_VoucherID, 0) from ta_26 where l_billid = $1", {bill});
  }

  AppBillSession session_;
  BillWindowModel window_{session_};
  Lines opened_;
};

TEST_F(VoucherHandOffTest, OnlyASavedAuditedBillNotYetInAVoucherIsHandedOver) {
  const int32_t draft = Issue(false);
  const int32_t audited = Issue(true);
  const int32_t stamped = Issue(true);
  PostVoucher(stamped);
  OpenWindow();
  const std::string table = std::to_string(bills::kSalesIssue) + "|";
  const struct {
    const char* name;
    std::function<void()> prepare;
    Lines voucherTexts, cashierTexts;
    Lines opened;  // by the voucher command, then by the cashier command
  } cases[] = {
      {"no number", [&] { window_.bill.controls.number.clear(); }, {"请新建单据!"}, {}, {}},
      {"new bill",
       [&] {
         // A new bill being entered, numbered as the window numbers it.
         window_.LoadBill(audited);
         session_.SetEditState(1);
       },
       {"请保存之后进行转凭证!"},
       {"请保存之后进行结转!"},
       {}},
      {"not audited",
       [&] { window_.LoadBill(draft); },
       {"此单据未审核,不能结转!"},
       {"此单据未审核,不能结转!"},
       {}},
      {"already in a voucher",
       [&] { window_.LoadBill(stamped); },
       {"此单据已经结转!"},
       {"此单据已经结转!"},
       {}},
      {"audited",
       [&] { window_.LoadBill(audited); },
       {},
       {},
       {table + std::to_string(audited), table + std::to_string(audited) + "|1"}},
  };
  for (const auto& c : cases) {
    opened_.clear();
    c.prepare();
    const std::string shown = window_.bill.controls.number;
    messages_.Clear();
    window_.OnTurnVoucher();
    EXPECT_EQ(Texts(), c.voucherTexts) << c.name;
    window_.bill.controls.number = shown;
    messages_.Clear();
    window_.OnTurnCashier();
    EXPECT_EQ(Texts(), c.cashierTexts) << c.name;
    EXPECT_EQ(opened_, c.opened) << c.name;
    session_.SetEditState(0);
  }
}

TEST_F(VoucherHandOffTest, AVoucherLinkIsTakenBackOnlyWhileTheFinanceProgramHasNotAuditedIt) {
  const int32_t bill = Issue(true);
  const int32_t voucher = PostVoucher(bill);
  OpenWindow();
  ASSERT_TRUE(window_.LoadBill(bill));
  EXPECT_EQ(window_.bill.voucher, voucher);
  EXPECT_EQ(window_.bill.marks.voucher, "已转入财务凭证");

  // Without a finance login neither command asks anything.
  const int64_t calls = window_.ServerCalls();
  messages_.Clear();
  window_.OnUndoVoucher();
  window_.OnOpenVoucher();
  EXPECT_EQ(Texts(), (Lines{"请连接财务系统!", "请连接财务系统!"}));
  EXPECT_EQ(window_.ServerCalls(), calls);

  // The finance login holds its mutex: the voucher client is asked to show the voucher.
  ipc::NamedMutex financeLogin(kFinanceMutex);
  ASSERT_TRUE(financeLogin.owned());
  messages_.Clear();
  window_.OnOpenVoucher();
  EXPECT_EQ(Texts(), Lines{});
  EXPECT_EQ(window_.ServerCalls(), calls + 1);

  // Cancelled at the question, or refused for a voucher audited there: the link stays.
  messages_.SetAnswer(ui::MessageResult::Cancel);
  messages_.Clear();
  window_.OnUndoVoucher();
  EXPECT_EQ(Texts(), Lines{"您真的要取消结账吗?"});
  messages_.SetAnswer(ui::MessageResult::Ok);
  FinanceExec("update TA_Voucher set l_audited = 1 where l_id = $1", {voucher});
  messages_.Clear();
  window_.OnUndoVoucher();
  EXPECT_EQ(Texts(), (Lines{"您真的要取消结账吗?",
                            "此凭证已经在财务系统中进行了审核操作,不能进行反结转操作!"}));
  EXPECT_EQ(Stamp(bill), Lines{std::to_string(voucher)});
  EXPECT_EQ(window_.bill.voucher, voucher);
  EXPECT_EQ(Query("select count(*) from TA_Log where l_Operate like '%反结账%'"), Lines{"0"});

  FinanceExec("update TA_Voucher set l_audited = 0 where l_id = $1", {voucher});
  messages_.Clear();
  window_.OnUndoVoucher();
  EXPECT_EQ(Texts(), (Lines{"您真的要取消结账吗?", "反结转成功!"}));
  EXPECT_EQ(Stamp(bill), Lines{"0"});
  EXPECT_EQ(window_.bill.voucher, 0);
  EXPECT_FALSE(window_.bill.marks.carried);
  EXPECT_EQ(window_.bill.marks.voucher, "");
  EXPECT_EQ(Query("select l_Operate from TA_Log where l_Operate like '%反结账%'"),
            Lines{"执行反结账 " + BillNumberText(bill) + " 号销售出库单操作"});
  // The reversal is a change of the bill: the window holds the version it left, so its next
  // change is not refused by its own reversal.
  EXPECT_EQ(Query("select l_version from ta_ChangeStamp where l_tableid = $1 and l_rowid = $2",
                  {bills::kSalesIssue, bill}),
            Lines{std::to_string(window_.bill.changeStamp)});

  // The link is gone: a further undo ends silently after reloading the bill, and the bill may
  // be handed over again.
  messages_.Clear();
  window_.OnUndoVoucher();
  window_.OnTurnVoucher();
  EXPECT_EQ(Texts(), Lines{});
  EXPECT_EQ(opened_, Lines{std::to_string(bills::kSalesIssue) + "|" + std::to_string(bill)});
}

// The sales issue's window in the client's main window, driven as the operator drives it: a bill
// chosen by its number in 指定张, the hand-offs from the window's menu, the note clicked.
class VoucherViewTest : public VoucherHandOffTest {
 protected:
  void OpenIssueWindow() {
    // A clerk holding the issue's module and its fine rights.
    std::string rights = "," + std::to_string(bills::kSalesIssue) + ",";
    for (const std::string& right :
         Query("SELECT l_SmallPurivewID FROM TA_SmallPurview WHERE l_PurivewID = $1",
               {bills::kSalesIssue}))
      rights += right + ",";
    LogIn(kLoginDate, client_.AddOperator("王五", "", rights));
    boxes_.emplace();
    desk_ = std::make_unique<test::MainWindowHost>();
    dlg_ = desk_->OpenModule<CBillDlg>(QStringLiteral("销售出库单"));
    ASSERT_TRUE(dlg_);
    // The test's install has no cell-report library: the main view says so once, as it starts.
    boxes_->Clear();
  }
  void ShowBill(int32_t bill) {
    test::Click(test::FieldBeside(*dlg_, QStringLiteral("指 定 张：")));
    test::Press(Qt::Key_A, Qt::ControlModifier);
    test::Type(QString::number(bill));
    test::Press(Qt::Key_Return);
    ASSERT_EQ(text::LeadingInt(dlg_->m_editNumber->text().toStdString()), bill);
  }
  // The item of the window's menu (in its 更多 submenu) with that command, as a right click into
  // the grid shows it; chosen when `choose`.
  QAction* MoreItem(int commandId, bool choose) {
    test::RightClick(dlg_->m_Grid->viewport(), dlg_->m_Grid->viewport()->rect().center());
    QMenu* menu = test::OpenMenu();
    EXPECT_TRUE(menu);
    if (!menu) return nullptr;
    test::ChooseInMenu(*menu, QString::fromUtf8(kMoreCaption));
    QMenu* more = test::OpenMenu();
    EXPECT_TRUE(more);
    if (!more) return nullptr;
    for (QAction* action : more->actions()) {
      if (action->data().toInt() != commandId) continue;
      if (choose)
        test::ChooseInMenu(*more, action->text());
      else
        more->close(), menu->close();
      return action;
    }
    ADD_FAILURE() << "no item " << commandId;
    return nullptr;
  }

  std::optional<test::MessageBoxes> boxes_;
  std::unique_ptr<test::MainWindowHost> desk_;
  CBillDlg* dlg_ = nullptr;
};

// Its hand-off commands open the finance library's windows: one turn-to-voucher and one
// turn-to-cashier window, preset again for each bill.
TEST_F(VoucherViewTest, TheHandOffCommandsOpenTheFinanceWindowsOnce) {
  const int32_t first = Issue(true);
  const int32_t second = Issue(true);
  OpenIssueWindow();
  for (int command : {command::kTurnVoucher, command::kTurnCashier}) {
    QAction* item = MoreItem(command, false);
    ASSERT_TRUE(item);
    EXPECT_TRUE(item->isEnabled()) << command;
  }
  EXPECT_TRUE(dlg_->m_btnTurnVoucher->isEnabled());

  CTurnVoucherSetDlg* voucherWindow = nullptr;
  for (int32_t bill : {first, second}) {
    ShowBill(bill);
    boxes_->Clear();
    MoreItem(command::kTurnVoucher, true);
    EXPECT_EQ(boxes_->Texts(), Lines{}) << bill;
    auto* window = qobject_cast<CTurnVoucherSetDlg*>(theApp.TurnVoucherSetWindow.data());
    ASSERT_NE(window, nullptr);
    if (!voucherWindow) voucherWindow = window;
    EXPECT_EQ(window, voucherWindow) << "made twice";
    EXPECT_TRUE(window->isVisible());
    EXPECT_EQ(window->Model().OneBillMode, 1);
    EXPECT_EQ(window->Model().BillId, bill);
    EXPECT_EQ(window->Model().BillTableId, bills::kSalesIssue);
    EXPECT_FALSE(window->Model().BillTypeEnabled);
    // The operator comes back to the bill window.
    test::ShowOnDesktop(desk_->Frame());
  }
  test::GrabFitting(*voucherWindow, "bill26_turnvoucher");

  boxes_->Clear();
  MoreItem(command::kTurnCashier, true);
  EXPECT_EQ(boxes_->Texts(), Lines{});
  auto* cashier = qobject_cast<CTurnChuNaDlg*>(theApp.TurnChuNaWindow.data());
  ASSERT_NE(cashier, nullptr);
  EXPECT_EQ(cashier->Model().BillId, second);
  EXPECT_EQ(cashier->Model().BillName, "销售出库单");
  ASSERT_EQ(cashier->Model().Lines.size(), 1u);
  EXPECT_EQ(cashier->Model().Lines[0].rfind("1\t\t" + BillNumberText(second) + "\t", 0), 0u);
  test::GrabFitting(*cashier, "bill26_turncashier");
  test::ShowOnDesktop(desk_->Frame());

  // A bill in a voucher says so; a click on the note asks the finance program to show it, which
  // needs the finance login.
  PostVoucher(second);
  ShowBill(first);
  ShowBill(second);
  ASSERT_TRUE(dlg_->m_staticVoucher->isVisible());
  EXPECT_EQ(dlg_->m_staticVoucher->text().toStdString(), "已转入财务凭证");
  boxes_->Clear();
  test::Click(dlg_->m_staticVoucher);
  EXPECT_EQ(boxes_->Texts(), Lines{"请连接财务系统!"});

  // The windows go with the bill window that owns them, and the next command makes them anew.
  desk_.reset();
  EXPECT_TRUE(theApp.TurnVoucherSetWindow.isNull());
  EXPECT_TRUE(theApp.TurnChuNaWindow.isNull());
}

TEST_F(VoucherViewTest, WithoutTheFinanceWindowsTheHandOffsAreDisabled) {
  const int32_t bill = Issue(true);
  const FinanceOpeners registered = RegisteredFinanceOpeners();
  RegisterFinanceOpeners({});
  OpenIssueWindow();
  RegisterFinanceOpeners(registered);
  ShowBill(bill);
  for (int command : {command::kTurnVoucher, command::kTurnCashier}) {
    QAction* item = MoreItem(command, false);
    ASSERT_TRUE(item);
    EXPECT_FALSE(item->isEnabled()) << command;
  }
  EXPECT_FALSE(dlg_->m_btnTurnVoucher->isEnabled());
  EXPECT_TRUE(theApp.TurnVoucherSetWindow.isNull());
  EXPECT_TRUE(theApp.TurnChuNaWindow.isNull());
  // The undo needs no window of its own and stays.
  EXPECT_TRUE(dlg_->m_btnUndoVoucher->isEnabled());
}

}  // namespace
}  // namespace koval::client
