// The voucher-template and bill-to-voucher window's model: a purchase receipt's template made and
// kept through the voucher service, the audited receipts turned into one voucher of the finance
// stand-in, and the hand-off run again without a second voucher.
#include "client/finance/TurnVoucherSetModel.h"

#include <functional>
#include <thread>

#include "common/PackedGrid.h"
#include "platform/com/CreateObject.h"
#include "standins/financedb/voucherclient/IVoucher.h"
#include "tests/client/finance/FinanceFixture.h"
#include "tests/support/LockWait.h"
#include "tests/support/TempInstall.h"
#include "tests/support/TestServer.h"

namespace koval::client {
namespace {

constexpr int32_t kStore = 1;
constexpr int32_t kLamp = 50004;
constexpr int32_t kGoods = 4;      // 1405 库存商品
constexpr int32_t kPayable = 5;    // 2202 应付账款
constexpr int32_t kAmount = 2017;  // the receipt row's amount
constexpr int32_t kQuantity = 72;  // the receipt row's quantity

class TurnVoucherSetModelTest : public FinanceTest {
 protected:
  int32_t Receipt(const std::string& date, const std::string& amount, bool audited = true) {
    const int32_t bill =
        SaveBill(bills::kPurchaseReceipt, date, {{2, std::to_string(kStore)}},
                 {{{88, std::to_string(kLamp)}, {72, "1"}, {3017, amount}, {2017, amount}}});
    if (audited) Audit(bills::kPurchaseReceipt, bill);
    return bill;
  }
  // The accountant logs in to the finance set through the window's login group.
  void ConnectAccountant(TurnVoucherSetModel& model) {
    FinanceLogin& login = model.Login();
    ASSERT_EQ(login.AccountSets().size(), 1u);
    for (size_t i = 0; i < login.Operators().size(); ++i)
      if (login.Operators()[i].Id == kAccountant) login.SelectOperator(static_cast<int>(i));
    ASSERT_TRUE(login.Connect(kAccountantPassword)) << ::testing::PrintToString(Texts());
  }
  void ChooseReceipts(TurnVoucherSetModel& model) {
    for (size_t i = 0; i < model.BillTypes().size(); ++i)
      if (model.BillTypes()[i].id == bills::kPurchaseReceipt)
        model.ChooseBillType(static_cast<int>(i));
    ASSERT_EQ(model.BillTableId, bills::kPurchaseReceipt);
  }
  ListItem AmountField(const TurnVoucherSetModel& model, int32_t id = kAmount) {
    for (const ListItem& field : model.AmountFields())
      if (field.id == id) return field;
    ADD_FAILURE() << "no field " << id;
    return {};
  }
  // Goods in on the debit side, the supplier owed on the credit side, both the rows' amounts.
  void MakeTemplate(TurnVoucherSetModel& model) {
    ChooseReceipts(model);
    const ListItem amount = AmountField(model);
    int line = model.OnAddLine();
    model.SetSummary(line, " 采购入库 ");
    model.SetSubject(line, kGoods, "1405", "库存商品");
    model.SetAmountColumn(line, true, amount);
    line = model.OnAddLine();
    model.SetSummary(line, "应付货款");
    model.SetSubject(line, kPayable, "2202", "应付账款");
    model.SetAmountColumn(line, false, amount);
    model.ChooseVoucherType(0);
  }
  // The window opened, the accountant logged in, the template made and saved.
  void ReadyWithTemplate(TurnVoucherSetModel& model) {
    model.OnInitDialog();
    ConnectAccountant(model);
    MakeTemplate(model);
    ASSERT_TRUE(model.OnSaveSettings());
  }
  Lines Vouchers() const {
    return FinanceQuery(
        "select v.l_typeid, v.l_number, v.l_date, l.l_line, l.l_summary, l.l_subjectid,"
        " l.l_debit, l.l_credit, l.l_subjectcode from TA_Voucher v"
        " join TA_VoucherLine l on l.l_voucherid = v.l_id order by v.l_id, l.l_line");
  }
  // Each receipt's stamp on its head and on its rows (none yet: 0).
  Lines Stamps() const {
    return Query(
        "select h.l_billid, coalesce(h.l_VoucherID, 0), coalesce(h.l_pzInformation, ''),"
        " coalesce(r.l_VoucherID, 0)"
        " from ta_14 h join ta_15 r on r.l_billid = h.l_billid order by h.l_billid");
  }
  std::string Stamp(int32_t bill, int32_t voucher, const std::string& text) const {
    return std::to_string(bill) + "|" + std::to_string(voucher) + "|" + text + "|" +
           std::to_string(voucher);
  }
};

TEST_F(TurnVoucherSetModelTest, ATemplateIsKeptAndReadBackLineByLine) {
  TurnVoucherSetModel model{app_};
  model.OnInitDialog();
  EXPECT_FALSE(model.WorkingEnabled);
  ConnectAccountant(model);
  EXPECT_TRUE(model.WorkingEnabled);
  MakeTemplate(model);
  messages_.Clear();
  ASSERT_TRUE(model.OnSaveSettings());
  EXPECT_EQ(Texts(), Lines{"保存成功!"});
  EXPECT_EQ(messages_.Messages().back().icon, ui::MessageIcon::Information);

  TurnVoucherSetModel reopened{app_};
  reopened.OnInitDialog();
  EXPECT_TRUE(reopened.WorkingEnabled) << "the connection of the first window holds";
  ChooseReceipts(reopened);
  ASSERT_EQ(reopened.Lines().size(), 2u);
  const TemplateLine& goods = reopened.Lines()[0];
  const TemplateLine& owed = reopened.Lines()[1];
  EXPECT_EQ(goods.number, "1");
  EXPECT_EQ(goods.summary, "采购入库");
  EXPECT_EQ(goods.subjectCode, "1405");
  EXPECT_EQ(goods.subjectId, kGoods);
  EXPECT_EQ(goods.debitId, kAmount);
  EXPECT_EQ(goods.creditId, 0);
  EXPECT_EQ(owed.creditId, kAmount);
  EXPECT_EQ(owed.debitId, 0);
  EXPECT_EQ(owed.creditName, AmountField(reopened).name);
  ASSERT_GE(reopened.SelectedVoucherType(), 0);
  EXPECT_EQ(reopened.VoucherTypes()[reopened.SelectedVoucherType()].id, 1);
}

// A template line's summary opens its edit, the subject its code's edit with the chooser's button
// beside it, the amount
// columns the list of the bill's fields with the line's field chosen; the number, the subject's
// name, the head and a row past the last open nothing.
TEST_F(TurnVoucherSetModelTest, TheTemplateCellsOpenTheirEditorsOnTheLinesEntries) {
  TurnVoucherSetModel model{app_};
  model.OnInitDialog();
  ConnectAccountant(model);
  MakeTemplate(model);
  const std::string amount = AmountField(model).name;
  using Kind = CellEditor::Kind;
  ExpectEditors(model, {{1, TurnVoucherSetModel::kSummaryColumn, Kind::Edit, "采购入库"},
                        {2, TurnVoucherSetModel::kSubjectColumn, Kind::Edit, "2202", true},
                        {1, TurnVoucherSetModel::kDebitColumn, Kind::Combo, amount},
                        {2, TurnVoucherSetModel::kCreditColumn, Kind::Combo, amount},
                        {1, 0, Kind::None, ""},
                        {1, 3, Kind::None, ""},
                        {0, TurnVoucherSetModel::kSummaryColumn, Kind::None, ""},
                        {3, TurnVoucherSetModel::kSummaryColumn, Kind::None, ""}});
  for (int col = 0; col < 6; ++col)
    EXPECT_EQ(TurnVoucherSetModel::HasEditor(col), col != 0 && col != 3) << col;
  const CellEditor debit = model.EditorAt(1, TurnVoucherSetModel::kDebitColumn);
  ASSERT_GE(debit.selected, 0);
  EXPECT_EQ(debit.items[static_cast<size_t>(debit.selected)].id, kAmount);
  // The line without a debit field has the empty entry chosen.
  EXPECT_EQ(model.EditorAt(2, TurnVoucherSetModel::kDebitColumn).selected, 0);
}

TEST_F(TurnVoucherSetModelTest, IncompleteLinesAreRefusedAtTheirCell) {
  TurnVoucherSetModel model{app_};
  model.OnInitDialog();
  ConnectAccountant(model);
  MakeTemplate(model);
  const struct {
    const char* name;
    std::function<void()> spoil;
    const char* message;
    int column;
  } cases[] = {
      {"summary", [&] { model.SetSummary(1, "  "); }, "第2行摘要不能为空", 1},
      {"subject", [&] { model.SetSubject(1, 0, "", ""); }, "第2行科目不能为空", 2},
      {"amount",
       [&] {
         model.SetAmountColumn(1, false, {0, ""});
       },
       "第2行金额不能为空", 4},
  };
  for (const auto& c : cases) {
    MakeTemplate(model);
    c.spoil();
    messages_.Clear();
    EXPECT_FALSE(model.OnSaveSettings()) << c.name;
    EXPECT_EQ(Texts(), Lines{c.message}) << c.name;
    EXPECT_EQ(model.FocusLine, 1) << c.name;
    EXPECT_EQ(model.FocusColumn, c.column) << c.name;
  }
  EXPECT_EQ(Query("select count(*) from TA_TurnVoucherSet where l_billid = $1",
                  {bills::kPurchaseReceipt}),
            Lines{"0"});
}

// A code typed into a line's subject is the detail subject of the finance chart it names, taken
// with its path as the chooser gives it; a code with subjects under it or of no subject is refused
// naming it, and the line keeps its subject; an emptied code leaves the line without one.
TEST_F(TurnVoucherSetModelTest, ATypedSubjectCodeIsLookedUpAndTakenOrRefusedNamingIt) {
  TurnVoucherSetModel model{app_};
  model.OnInitDialog();
  ConnectAccountant(model);
  MakeTemplate(model);
  const struct {
    const char* typed;
    bool taken;
    Lines told;
    int32_t id;
    std::string code, name;
  } cases[] = {
      {" 100201 ", true, {}, 3, "100201", "银行存款/工商银行"},
      {"1002", false, {"科目[1002]不是明细科目,请选择明细科目"}, 3, "100201", "银行存款/工商银行"},
      {"9999", false, {"没有找到[9999],请重新输入!"}, 3, "100201", "银行存款/工商银行"},
      {"6001", true, {}, 6, "6001", "主营业务收入"},
      {"", true, {}, 0, "", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.typed);
    messages_.Clear();
    EXPECT_EQ(model.SetSubjectCode(1, c.typed), c.taken);
    EXPECT_EQ(Texts(), c.told);
    const TemplateLine& line = model.Lines().at(1);
    EXPECT_EQ(line.subjectId, c.id);
    EXPECT_EQ(line.subjectCode, c.code);
    EXPECT_EQ(line.subjectName, c.name);
  }
  EXPECT_EQ(model.Lines().at(0).subjectId, kGoods);
}

TEST_F(TurnVoucherSetModelTest, ATemplateTheServiceCannotStoreIsReportedNotSaved) {
  TurnVoucherSetModel model{app_};
  model.OnInitDialog();
  ConnectAccountant(model);
  MakeTemplate(model);
  {
    test::ClientInstall::ServerOutage outage(client_);
    messages_.Clear();
    EXPECT_FALSE(model.OnSaveSettings());
  }
  const Lines texts = Texts();
  ASSERT_FALSE(texts.empty());
  EXPECT_EQ(texts.back(), "保存失败!");
  EXPECT_EQ(Query("select count(*) from TA_TurnVoucherSet"), Lines{"0"});
}

TEST_F(TurnVoucherSetModelTest, AuditedBillsBecomeOneVoucherOnceAndOnlyOnce) {
  const int32_t march = Receipt("2025-03-02", "140");
  const int32_t april = Receipt("2025-04-03", "50.25");
  const int32_t unaudited = Receipt("2025-04-04", "7", /*audited=*/false);
  const int32_t july = Receipt("2025-07-01", "9");  // after the login date

  TurnVoucherSetModel model{app_};
  ReadyWithTemplate(model);
  messages_.Clear();
  ASSERT_TRUE(model.OnTurnVoucher()) << ::testing::PrintToString(Texts());
  EXPECT_EQ(Texts(), Lines{"转凭证成功!"});

  // 140 + 50.25 on each side, dated the login day, voucher 1 of type 记.
  const Lines voucher = {"1|1|2025-06-30|1|采购入库|4|190.25|0.00|1405",
                         "1|1|2025-06-30|2|应付货款|5|0.00|190.25|2202"};
  EXPECT_EQ(Vouchers(), voucher);
  const int32_t id = std::stoi(FinanceQuery("select l_id from TA_Voucher").at(0));
  const std::string text = "记账凭证 第0001号 2025-06-30";
  EXPECT_EQ(Stamps(), (Lines{Stamp(march, id, text), Stamp(april, id, text),
                             Stamp(unaudited, 0, ""), Stamp(july, 0, "")}));
  EXPECT_EQ(Query("select l_Operate from TA_Log order by l_ID"),
            Lines{"执行采购入库单批量转凭证操作"});

  // Turned again: every bill is in a voucher already, so nothing more is made or stamped.
  messages_.Clear();
  EXPECT_FALSE(model.OnTurnVoucher());
  EXPECT_EQ(Texts(), Lines{"当前日期以前的所有该类型已审核单据都已经结转完毕!"});
  EXPECT_EQ(Vouchers(), voucher);
  EXPECT_EQ(Stamps().at(0), Stamp(march, id, text));
}

// The voucher takes its summaries and subjects from the screen and its amounts from the stored
// template: a change not yet saved is refused whatever it changes, the number of lines kept.
TEST_F(TurnVoucherSetModelTest, AnUnsavedChangeOfTheTemplateMakesNoVoucher) {
  const int32_t march = Receipt("2025-03-02", "140");
  TurnVoucherSetModel model{app_};
  ReadyWithTemplate(model);
  const struct {
    const char* what;
    std::function<void()> change;
  } cases[] = {
      {"summary", [&] { model.SetSummary(0, "别的摘要"); }},
      {"subject", [&] { model.SetSubject(1, kGoods, "1405", "库存商品"); }},
      {"debit column", [&] { model.SetAmountColumn(0, true, AmountField(model, kQuantity)); }},
      {"credit column", [&] { model.SetAmountColumn(1, false, AmountField(model, kQuantity)); }},
      {"side",
       [&] {
         model.SetAmountColumn(0, true, {0, ""});
         model.SetAmountColumn(0, false, AmountField(model));
       }},
  };
  for (const auto& c : cases) {
    model.LoadTemplate();
    model.ChooseVoucherType(0);
    ASSERT_EQ(model.Lines().size(), 2u);
    c.change();
    ASSERT_EQ(model.Lines().size(), 2u);
    messages_.Clear();
    EXPECT_FALSE(model.OnTurnVoucher()) << c.what;
    EXPECT_EQ(Texts(), Lines{"转凭证设置已改变,请先保存设置!"}) << c.what;
    EXPECT_EQ(Vouchers(), Lines{}) << c.what;
    EXPECT_EQ(Stamps(), Lines{Stamp(march, 0, "")}) << c.what;
  }
  // The screen as stored makes the voucher.
  model.LoadTemplate();
  model.ChooseVoucherType(0);
  messages_.Clear();
  EXPECT_TRUE(model.OnTurnVoucher()) << ::testing::PrintToString(Texts());
  EXPECT_EQ(Vouchers().size(), 2u);
}

// Waits until a session of the database waits for a lock.
void AwaitLockWait(const std::string& database) {
  if (!test::SomeSessionWaitsOnALock(database))
    ADD_FAILURE() << "nothing came to wait on " << database;
}

// A bill audited while a hand-off is under way, after its sums and before its stamp, is not
// stamped with a voucher that never summed it: it waits for the next voucher.
TEST_F(TurnVoucherSetModelTest, ABillAuditedDuringAHandOffIsLeftForTheNextVoucher) {
  const int32_t march = Receipt("2025-03-02", "140");
  const int32_t april = Receipt("2025-04-03", "60", /*audited=*/false);
  TurnVoucherSetModel model{app_};
  ReadyWithTemplate(model);
  messages_.Clear();
  // Another workstation is writing to the finance program's vouchers: the hand-off, its bills
  // summed, waits to make its own.
  db::Connection other;
  test::TestServer::Get().Open(other, FinanceDatabase());
  other.BeginTrans();
  other.Execute("lock table TA_Voucher in exclusive mode");
  bool handedOff = false;
  std::thread handOff([&] { handedOff = model.OnTurnVoucher(); });
  AwaitLockWait(FinanceDatabase());
  Audit(bills::kPurchaseReceipt, april);
  other.RollbackTrans();
  handOff.join();
  ASSERT_TRUE(handedOff) << ::testing::PrintToString(Texts());
  EXPECT_EQ(Vouchers(), (Lines{"1|1|2025-06-30|1|采购入库|4|140.00|0.00|1405",
                               "1|1|2025-06-30|2|应付货款|5|0.00|140.00|2202"}));
  const int32_t id = std::stoi(FinanceQuery("select l_id from TA_Voucher").at(0));
  const std::string text = "记账凭证 第0001号 2025-06-30";
  EXPECT_EQ(Stamps(), (Lines{Stamp(march, id, text), Stamp(april, 0, "")}));

  // The next hand-off takes it.
  messages_.Clear();
  ASSERT_TRUE(model.OnTurnVoucher()) << ::testing::PrintToString(Texts());
  EXPECT_EQ(FinanceQuery("select l_number, sum(l.l_debit) from TA_Voucher v join TA_VoucherLine l"
                         " on l.l_voucherid = v.l_id group by l_number order by 1"),
            (Lines{"1|140.00", "2|60.00"}));
}

// A hand-off whose bills cannot be stamped takes back the lines it added to the finance
// program, and those alone: lines another workstation added to the same voucher meanwhile stay.
TEST_F(TurnVoucherSetModelTest, ATakenBackHandOffLeavesTheLinesOthersAddedMeanwhile) {
  const int32_t march = Receipt("2025-03-02", "140");
  TurnVoucherSetModel model{app_};
  ReadyWithTemplate(model);
  messages_.Clear();
  // Another workstation holds the bill: the hand-off, its voucher made, waits to stamp it.
  db::Connection other;
  test::TestServer::Get().Open(other, client_.accountSet().name());
  other.BeginTrans();
  other.Execute("select 1 from ta_14 where l_billid = $1 for update", {march});
  bool handedOff = true;
  std::thread handOff([&] { handedOff = model.OnTurnVoucher(); });
  AwaitLockWait(client_.accountSet().name());
  // Meanwhile lines of its own go into the same voucher, and the bill is taken back from audit.
  const Lines made = FinanceQuery("select l_id from TA_Voucher");
  ASSERT_EQ(made.size(), 1u);
  PackedGridWriter packet(6);
  for (const char* cell : {"2025-06-30", "其他", "1", "5.000000", "0.000000", "1001", "2025-06-30",
                           "其他", "7", "0.000000", "5.000000", "1122"})
    packet.AddCell(cell);
  auto voucher = com::CreateInstance<IVoucher>("VoucherClient.Voucher");
  ASSERT_TRUE(voucher);
  EXPECT_EQ(voucher->InsertVoucher(packet.Finish(), 6, 1), Variant::Int(std::stoi(made[0])));
  other.Execute("update ta_14 set l_Aid = 0 where l_billid = $1", {march});
  other.CommitTrans();
  handOff.join();
  EXPECT_FALSE(handedOff);
  EXPECT_EQ(Texts(), (Lines{"单据已被修改、反审核或转过凭证,请重新转凭证!",
                            "转凭证失败!凭证已从财务系统撤回,单据没有标记!"}));
  EXPECT_EQ(Vouchers(), (Lines{"1|1|2025-06-30|3|其他|1|5.00|0.00|1001",
                               "1|1|2025-06-30|4|其他|7|0.00|5.00|1122"}));
  EXPECT_EQ(Stamps(), Lines{Stamp(march, 0, "")});
}

TEST_F(TurnVoucherSetModelTest, OneBillGoesIntoANewVoucherAndTheNextIntoTheSameOne) {
  const int32_t first = Receipt("2025-03-02", "140");
  const int32_t second = Receipt("2025-04-03", "60");
  TurnVoucherSetModel model{app_};
  ReadyWithTemplate(model);
  // The bill window opens the window for its bill: the type is fixed, one bill is summed.
  int32_t told = 0;
  std::string toldText;
  model.BillVouchered = [&](int32_t voucher, const std::string& text) {
    told = voucher;
    toldText = text;
  };
  model.OneBillMode = 1;
  model.BillId = second;
  model.SelectBillType(bills::kPurchaseReceipt);
  model.OnBillTypeChange();
  model.EnableBillType(bills::kPurchaseReceipt);
  EXPECT_FALSE(model.BillTypeEnabled);
  model.ChooseVoucherType(0);
  ASSERT_TRUE(model.OnTurnVoucher()) << ::testing::PrintToString(Texts());
  const int32_t id = std::stoi(FinanceQuery("select l_id from TA_Voucher").at(0));
  EXPECT_EQ(told, id);
  EXPECT_EQ(toldText, "记账凭证 第0001号 2025-06-30");
  EXPECT_EQ(Stamps(), (Lines{Stamp(first, 0, ""), Stamp(second, id, toldText)}));

  // The other bill's lines are added to that voucher, which then holds both.
  model.BillId = first;
  ASSERT_TRUE(model.OnInsertVoucher());
  EXPECT_EQ(FinanceQuery("select count(*), count(distinct l_voucherid), sum(l_debit)"
                         " from TA_VoucherLine"),
            Lines{"4|1|200.00"});
  EXPECT_EQ(Stamps().at(0), Stamp(first, id, toldText));
  EXPECT_EQ(Query("select l_Operate from TA_Log order by l_ID"),
            (Lines{"执行 " + BillNumberText(second) + " 号采购入库单转凭证操作",
                   "执行 " + BillNumberText(first) + " 号采购入库单转凭证操作"}));
}

TEST_F(TurnVoucherSetModelTest, AVoucherWhoseBillsCannotBeStampedIsTakenBack) {
  const int32_t march = Receipt("2025-03-02", "140");
  TurnVoucherSetModel model{app_};
  ReadyWithTemplate(model);
  // The voucher is made, but its description cannot be read to stamp the bills with.
  const std::string ledgerpost = test::TempInstall::LibraryPath("Ledgerpost");
  ASSERT_EQ(com::UnregisterServerLibrary(ledgerpost), 0);
  messages_.Clear();
  EXPECT_FALSE(model.OnTurnVoucher());
  ASSERT_EQ(com::RegisterServerLibrary(ledgerpost), 0);
  EXPECT_EQ(Texts(),
            (Lines{"创建中间层组件失败", "转凭证失败!凭证已从财务系统撤回,单据没有标记!"}));
  EXPECT_EQ(Vouchers(), Lines{});
  EXPECT_EQ(Stamps(), Lines{Stamp(march, 0, "")});
  EXPECT_EQ(Query("select count(*) from TA_Log"), Lines{"0"});

  // With the service back the same bills make the voucher, numbered as the first.
  messages_.Clear();
  ASSERT_TRUE(model.OnTurnVoucher());
  EXPECT_EQ(FinanceQuery("select l_number from TA_Voucher"), Lines{"1"});
}

TEST_F(TurnVoucherSetModelTest, TheLoginIsRecordedWithoutAPasswordAndReleasedForTheWholeClient) {
  TurnVoucherSetModel model{app_};
  model.OnInitDialog();
  model.Login().PeriodDate = {2025, 6, 30};
  ConnectAccountant(model);
  EXPECT_TRUE(model.Login().FinanceLoginBlock().password.empty());
  EXPECT_EQ(DirectoryQuery("select l_UserID, l_UserName, l_ZtName, l_LoginTime, l_Right,"
                           " l_ManagerName from TA_OnlineInfo where l_ComputerName = $1",
                           {client_.computerName()}),
            Lines{"7|张会计|测试财务账套|2025-06-30|全部|王主管"});
  EXPECT_EQ(DirectoryQuery("select l_ZtName, l_UserName from TA_LoginInfo"),
            Lines{"测试财务账套|张会计"});
  // No column of the finance directory holds a password of the finance program's database.
  EXPECT_EQ(DirectoryQuery("select count(*) from information_schema.columns"
                           " where table_schema = 'public' and column_name ilike '%password%'"),
            Lines{"0"});
  // The cashier window opened now finds the client connected; after the release it does not.
  EXPECT_TRUE(FinanceLogin::IsConnected());
  model.Login().Release();
  EXPECT_FALSE(FinanceLogin::IsConnected());
  EXPECT_FALSE(model.WorkingEnabled);
}

TEST_F(TurnVoucherSetModelTest, WithoutAFinanceLoginNothingIsWorkable) {
  TurnVoucherSetModel model{app_};
  model.OnInitDialog();
  FinanceLogin& login = model.Login();
  const struct {
    const char* name;
    int operatorIndex;
    std::string password;
    const char* message;
  } cases[] = {
      {"super user", 0, "", "超级用户不能转凭证!请选择其他用户登录!"},
      {"wrong password", 1, "nope", "密码错误"},
      {"rights not yet begun", 2, "li", "权限过期"},
  };
  for (const auto& c : cases) {
    login.SelectOperator(c.operatorIndex);
    login.PeriodDate = {2025, 6, 30};
    messages_.Clear();
    EXPECT_FALSE(login.Connect(c.password)) << c.name;
    EXPECT_EQ(Texts(), Lines{c.message}) << c.name;
    EXPECT_EQ(login.PasswordRefused(), c.password == "nope") << c.name;
    EXPECT_FALSE(model.WorkingEnabled) << c.name;
    EXPECT_FALSE(FinanceLogin::IsConnected()) << c.name;
  }
  EXPECT_EQ(DirectoryQuery("select count(*) from TA_OnlineInfo"), Lines{"0"});
}

}  // namespace
}  // namespace koval::client
