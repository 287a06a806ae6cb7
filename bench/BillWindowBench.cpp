// The bill window's model on the delivered purchase receipt (bill type 14) with a stored bill of
// 500 rows (its warehouse chosen, as a receipt is stored only with one): opening the window and
// loading the bill (time and middle-tier calls), and saving it again through the window against the
// same rows written straight in SQL (one transaction: the head and the rows deleted and inserted
// again with bound values).
//
//   bench_bill_window [rows]        (500 when not given)
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "bench/BenchClock.h"
#include "client/bill/BillSession.h"
#include "client/bill/BillWindowModel.h"
#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"
#include "platform/ui/MessageHook.h"
#include "server/base/BillSetNumbers.h"
#include "tests/support/AccountSet.h"
#include "tests/support/Workstation.h"

using namespace koval;

namespace {

constexpr std::string_view kOperator = "测试员";

constexpr int32_t kReceipt = 14;
constexpr int kProduct = 2, kQuantity = 3, kPrice = 5;

void Fail(const char* what, const ui::MessageRecorder& told) {
  std::fprintf(stderr, "bench_bill_window: %s\n", what);
  for (const ui::Message& message : told.Messages())
    std::fprintf(stderr, "  told: %s\n", message.text.c_str());
  std::exit(1);
}

// The receipt moves stock, so it is stored only with the warehouse of its head: the first one.
void ChooseWarehouse(client::BillWindowModel& model, const ui::MessageRecorder& told) {
  const auto* stock = billset::billstorage::StockBillOf(kReceipt);
  if (!stock) return;
  for (int32_t field : billset::billstorage::HeadWarehouses(*stock))
    for (size_t k = 0; k < model.Head().Fields().size(); ++k) {
      if (model.Head().Fields()[k].fieldId != field) continue;
      client::HeadSlotState& slot = model.Head().Slots()[k];
      if (slot.items.empty() || !slot.SelectText(slot.items.front().text))
        Fail("the receipt offers no warehouse", told);
      model.OnHeadComboKillFocus(static_cast<int>(k));
    }
}

// The head the window stored, so the raw save writes the same values.
struct StoredHead {
  int32_t supplier = 0, warehouse = 0, other = 0;
};

// The bill's rows written by transactions after `since` ("0": all of them), and the last of
// those transactions.
struct RowsWritten {
  int rows = 0;
  std::string last;
};

RowsWritten StoredRows(const test::AccountSet& accountSet, const std::string& since) {
  db::Connection db;
  accountSet.Open(db);
  db::Recordset rs = db.Execute(
      "select count(*), coalesce(max(xmin::text::bigint), 0) from ta_15"
      " where l_billid = 1 and xmin::text::bigint > $1",
      {since});
  return {rs.Fields(0).AsInt(), rs.Fields(1).AsText()};
}

StoredHead ReadStoredHead(const test::AccountSet& accountSet) {
  db::Connection db;
  accountSet.Open(db);
  db::Recordset rs = db.Execute(
      "select coalesce(ll_1, 0), coalesce(ll_2, 0), coalesce(ll_13, 0) from ta_14"
      " where l_billid = 1");
  if (rs.IsEOF()) return {};
  return {rs.Fields(0).AsInt(), rs.Fields(1).AsInt(), rs.Fields(2).AsInt()};
}

// The raw save of what the window saves: the bill's head row and its rows, deleted and written
// again in one transaction, every value bound.
void RawSave(const test::AccountSet& accountSet, const std::string& recorder,
             const StoredHead& head, int rows) {
  db::Connection db;
  accountSet.Open(db);
  db.BeginTrans();
  db.Execute("delete from ta_14 where l_billid = 1");
  db.Execute("delete from ta_15 where l_billid = 1");
  db.Execute(
      "insert into ta_14 (l_billid, l_date, l_recordmen, l_DDbillid, l_DDTag, ll_1, ll_2, ll_13) "
      "values (1, current_date, $1, 0, 0, $2, $3, $4)",
      {recorder, head.supplier, head.warehouse, head.other});
  for (int r = 1; r <= rows; ++r)
    db.Execute(
        "insert into ta_15 (l_id, l_billid, l_fathertableid, l_date, l_DDbillid, l_DDNumberID, "
        "l_DDTag, l_88, l_72, l_75, l_3017, l_2017) "
        "values ($1, 1, 14, current_date, 0, 0, 0, $2, $3, $4, $5, $6)",
        {r, 9001, 1.0, 0.0, 2.0, 2.0});
  db.CommitTrans();
}

}  // namespace

int main(int argc, char** argv) {
  const int rowCount = static_cast<int>(bench::SizeArgument(argc, argv, 500));
  test::AccountSet accountSet;
  // The login proves its operator: a stored one, with the rights of the bill types, as the tests
  // log in.
  test::Workstation workstation({.ztId = accountSet.ztId(), .userName = std::string(kOperator)});
  ui::MessageRecorder answers(ui::MessageResult::Yes);
  accountSet.Exec(
      "insert into ta_9 (l_id, l_firstid, l_fathertableid, l_number, l_20) "
      "values (9001, 10000, 8, 1, '螺丝')");
  accountSet.Exec(
      "insert into ta_ID (l_id, l_tablenameid, l_type, l_name) values (9001, 9, 2, 'A01')");
  accountSet.Exec("insert into ta_72 (l_id, l_3013) values (721, '一号库')");
  accountSet.Exec(
      "update ta_tablestruct set l_Formula = '[5]=[2]*[4]', l_istotal = 1 where l_id = 2017");

  client::LocalBillSession session;
  {
    db::Connection db;
    accountSet.Open(db);
    db::Recordset rights = db.Execute(
        "select l_SmallPurivewID from TA_SmallPurview where l_PurivewID = $1", {kReceipt});
    for (; !rights.IsEOF(); rights.MoveNext()) session.rightIds.push_back(rights.Fields(0).AsInt());
  }
  session.userName = kOperator;
  session.ztId = accountSet.ztId();
  session.loginDate = "2030-06-15";
  session.startDate = "2030-01-01";
  auto open = [&] {
    auto model = std::make_unique<client::BillWindowModel>(session);
    model->SetModule(kReceipt, "", "", 0);
    if (!model->OnInitDialog()) Fail("the receipt could not be opened", answers);
    return model;
  };

  // The stored bill: entered once through the window.
  {
    auto model = open();
    model->OnNew();
    for (int i = 1; i < rowCount; ++i) model->OnAdd();
    for (int r = 1; r <= rowCount; ++r) {
      model->SetCell(r, kProduct, "螺丝");
      model->SetLookupId(r, kProduct, 9001, 1);
      model->SetCell(r, kQuantity, "1.00");
      model->SetCell(r, kPrice, "2.00");
      model->EvaluateRowFormulas(r, kQuantity);
    }
    ChooseWarehouse(*model, answers);
    if (!model->SaveBill()) Fail("the bill could not be stored", answers);
  }

  auto probe = open();
  const int64_t openCalls = probe->ServerCalls();
  const int64_t beforeLoad = probe->ServerCalls();
  if (!probe->LoadBill(1) || probe->DataRowCount() != rowCount)
    Fail("the bill did not load", answers);
  const int64_t loadCalls = probe->ServerCalls() - beforeLoad;

  const int n = 10;
  const double openMicros = bench::MicrosPerCall(n, [&] { open(); });
  auto model = open();
  const double loadMicros = bench::MicrosPerCall(n, [&] { model->LoadBill(1); });
  const RowsWritten loaded = StoredRows(accountSet, "0");
  const double saveMicros = bench::MicrosPerCall(n, [&] {
    session.editState = 3;
    if (!model->SaveBill()) Fail("the bill could not be saved", answers);
  });
  const StoredHead head = ReadStoredHead(accountSet);
  if (StoredRows(accountSet, loaded.last).rows != rowCount)
    Fail("the window's saves did not write the bill's rows again", answers);
  if (head.warehouse <= 0) Fail("the bill was stored without its warehouse", answers);
  const double rawMicros =
      bench::MicrosPerCall(n, [&] { RawSave(accountSet, std::string(kOperator), head, rowCount); });

  std::printf("bill type 14, a stored bill of %d rows\n", rowCount);
  std::printf("open the window (definitions, rights, head)  %8.1f ms  %3lld middle-tier calls\n",
              openMicros / 1000, static_cast<long long>(openCalls));
  std::printf("load the bill                                %8.1f ms  %3lld middle-tier calls\n",
              loadMicros / 1000, static_cast<long long>(loadCalls));
  std::printf("save it through the window                   %8.1f ms\n", saveMicros / 1000);
  std::printf("save the same rows in raw SQL                %8.1f ms\n", rawMicros / 1000);
  std::printf("window save / raw save                       %8.2f (target at most 2)\n",
              saveMicros / rawMicros);
  bench::Figure("open", openMicros / 1000, "ms");
  bench::Figure("load", loadMicros / 1000, "ms");
  bench::Figure("save.window", saveMicros / 1000, "ms");
  bench::Figure("save.raw", rawMicros / 1000, "ms");
  return 0;
}
