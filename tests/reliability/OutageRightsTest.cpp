// The database server stopped after the login, under the calls that read the session's rights
// (or its operator, for a log line) before their work: each call fails, told once (网络异常), and
// opens no connection of its own to be told of again. A program of its own, since the server it
// stops replaces the shared test server for the whole process.
#include <functional>

#include "common/serverframe/MethodFrame.h"
#include "platform/com/CreateObject.h"
#include "server/admin/rightsdesk/ILoc.h"
#include "server/admin/staffrights/ISetEmployee.h"
#include "server/admin/staffrights/ISetEmployeeWorn.h"
#include "server/billcore/IAlterData.h"
#include "server/billcore/IAlterMainControl.h"
#include "server/billcore/IDeleteTable.h"
#include "server/billcore/IShowTitle.h"
#include "server/bills/IBillTable.h"
#include "server/period/IMonthSettle.h"
#include "server/trees/IQueryBill.h"
#include "tests/client/master/MasterFixture.h"
#include "tests/support/OwnServer.h"
#include "tests/support/qt/MessageBoxes.h"

namespace koval::client::master {
namespace {

class OutageRightsTest : public test::OwnServerFirst, public MasterTest {
 protected:
  void SetUp() override { LogInOverUnits(); }
};

// Calls the method of a new object of progId; whether the call failed.
template <class I>
std::function<bool()> Calling(std::string_view progId, std::function<void(com::Ref<I>&)> call) {
  return [progId, call] {
    com::Ref<I> object = com::CreateInstance<I>(progId);
    EXPECT_TRUE(object) << progId;
    if (!object) return false;
    call(object);
    return object.Failed();
  };
}

TEST_F(OutageRightsTest, ACallWhoseRightsCannotBeReadIsToldOnce) {
  const Variant firstMonth = Variant::Bytes(std::string(4, '\0'));
  const struct Case {
    const char* why;
    std::function<bool()> call;
  } cases[] = {
      {"clearing every bill",
       Calling<IDeleteTable>("Billcore.DeleteTable",
                             [](com::Ref<IDeleteTable>& d) { d->DelBillData(); })},
      {"clearing bills by number", Calling<IDeleteTable>("Billcore.DeleteTable",
                                                         [](com::Ref<IDeleteTable>& d) {
                                                           d->DelFilterBillData(1, 1, 1, 1, 0, "",
                                                                                "");
                                                         })},
      {"subdividing rights", Calling<IShowTitle>("Billcore.ShowTitle",
                                                 [](com::Ref<IShowTitle>& t) {
                                                   t->SetPurview("99999,1,'细分',28;", 0);
                                                 })},
      {"settling a month",
       Calling<IMonthSettle>("Billcore.MonthSettle",
                             [&](com::Ref<IMonthSettle>& s) { s->Settle(2024, firstMonth, 0); })},
      {"reversing a settlement",
       Calling<IMonthSettle>("Billcore.MonthSettle",
                             [&](com::Ref<IMonthSettle>& s) { s->UnSettle(2024, firstMonth); })},
      {"deleting an order's plan bills",
       Calling<IBillTable>("Billcore.BillTable",
                           [](com::Ref<IBillTable>& b) { b->DelteDDDW(0, 1); })},
      {"deleting a log line",
       Calling<ILoc>("Rightsdesk.Loc", [](com::Ref<ILoc>& l) { l->DeleteLog(1, 1); })},
      {"deleting log lines",
       Calling<ILoc>("Rightsdesk.Loc", [](com::Ref<ILoc>& l) { l->NewDelRecord(1, "1,"); })},
      {"changing an operator's rights",
       Calling<ISetEmployee>("Staffrights.SetEmployee",
                             [](com::Ref<ISetEmployee>& e) { e->AddToPurview(1, 1, ","); })},
      {"deleting an operator",
       Calling<ISetEmployee>("Staffrights.SetEmployee",
                             [](com::Ref<ISetEmployee>& e) { e->Delete(1, 1); })},
      {"adding a code-table row",
       Calling<IAlterData>("Billcore.AlterData", [](com::Ref<IAlterData>& a) { a->NewRow(1, 1); })},
      {"storing an operator's alarms", Calling<ISetEmployeeWorn>("Staffrights.SetEmployeeWorn",
                                                                 [](com::Ref<ISetEmployeeWorn>& w) {
                                                                   w->SaveEmployeeWorm(1, ";");
                                                                 })},
      {"storing the console's pictures",
       Calling<IAlterMainControl>("Billcore.AlterMainControl",
                                  [](com::Ref<IAlterMainControl>& c) {
                                    c->AlterPic(Variant::IntList({490}), Variant::IntList({14}));
                                  })},
      // The calls that write a line of the log read whose line it is first.
      {"writing a log line",
       Calling<ILoc>("Rightsdesk.Loc",
                     [](com::Ref<ILoc>& l) { l->AddToLog(1, 0, "执行保存操作", "PC", 1); })},
      {"a query's first page with its log line",
       Calling<IQueryBill>("Billcore.QueryBill",
                           [](com::Ref<IQueryBill>& q) {
                             q->FillFirstPage("2024-01-01", "2024-01-31", "", 0, 0, 15, "", "", "",
                                              10, 0, "执行查询操作", "PC");
                           })},
  };
  test::MessageBoxes boxes;
  server.Stop();
  for (const Case& c : cases) {
    boxes.Clear();
    EXPECT_TRUE(c.call()) << c.why;
    EXPECT_EQ(boxes.Texts(), Lines{server::kNetworkFailed}) << c.why;
  }
  // Back for the fixture's own end, which drops its databases.
  server.Start();
}

}  // namespace
}  // namespace koval::client::master
