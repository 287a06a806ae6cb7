// The database server stopped after the login, under the calls that read the session's rights
// (or its operator, for a log line) before their work: each call fails, told once (网络异常), and
// opens no connection of its own to be told of again. A program of its own, since the server it
// stops replaces the shared test server for the whole process.
#include <functional>

#include "common/serverframe/MethodFrame.h"
#include "platform/com/CreateObject.h"
#include "server/admin/rightsdesk/EmployeePurviewRecord.h"
#include "server/admin/rightsdesk/ILoc.h"
#include "server/admin/rightsdesk/IOperate.h"
#include "server/admin/staffrights/ISetEmployee.h"
#include "server/admin/staffrights/ISetEmployeeWorn.h"
#include "server/billcore/IAlterData.h"
#include "server/billcore/IAlterMainControl.h"
#include "server/billcore/IDeleteTable.h"
#include "server/billcore/IShowTitle.h"
#include "server/bills/IBillTable.h"
#include "server/period/IMonthSettle.h"
#include "server/trees/IQueryBill.h"
#include "server/trees/ITree.h"
#include "server/trees/TreeNodeRecord.h"
#include "tests/client/master/MasterFixture.h"
#include "tests/support/OwnServer.h"
#include "tests/support/qt/MessageBoxes.h"

namespace koval::client::master {
namespace {

// The order of the bases matters: OwnServerFirst is constructed before MasterTest and destroyed
// after it, so everything the master fixture does from its constructor to its destructor falls
// within the lifetime of the test's own server.
class OutageRightsTest : public test::OwnServerFirst, public MasterTest {
 protected:
  // The login happens here, while the server still runs; each test stops the server later in its
  // own body. The calls therefore start from a session that exists, and what they fail on is the
  // server and not a missing login.
  void SetUp() override { LogInOverUnits(); }
};

// Calls the method of a new object of progId; whether the call failed.
template <class I>
std::function<bool()> Calling(std::string_view progId, std::function<void(com::Ref<I>&)> call) {
  // Nothing is created yet: the closure makes its object when it is run, which in both tests is
  // after the stop, though the tables are built before it. The capture copies the string_view but
  // not its characters, so progId must outlive the closure; the literals passed here do, a
  // temporary string would not.
  return [progId, call] {
    com::Ref<I> object = com::CreateInstance<I>(progId);
    // An EXPECT, since ASSERT returns void and cannot stand in a lambda that returns bool. The
    // return of false below then keeps the null reference from being used, and the case also fails
    // in the caller's loop.
    EXPECT_TRUE(object) << progId;
    if (!object) return false;
    call(object);
    // Asked of the same reference the call went through, right after it; what the method itself
    // returned is ignored. As each run has a new object, a failure of an earlier case cannot be
    // taken for this one's.
    return object.Failed();
  };
}

TEST_F(OutageRightsTest, ACallWhoseRightsCannotBeReadIsToldOnce) {
  // Built with the count constructor so that all four zero bytes are kept; a plain literal would
  // end at its first zero. The two settlement cases hold it by reference, so it has to live until
  // the loop below is done.
  const Variant firstMonth = Variant::Bytes(std::string(4, '\0'));
  const struct Case {
    const char* why;
    // Taking no argument and giving only a bool hides the interface type, so calls on different
    // interfaces fit in one table.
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
  // In place before the server stops. The loop clears it ahead of each case, so a box left from
  // the stop or from the case before is not counted.
  test::MessageBoxes boxes;
  server.Stop();
  // The checks in the loop are EXPECTs on purpose: one failing case must not hide the rest, and
  // leaving the test early would skip the restart that the fixture's end needs.
  for (const Case& c : cases) {
    boxes.Clear();
    EXPECT_TRUE(c.call()) << c.why;
    // The whole list is compared, so silence, a second box or a different text each fail the case.
    // It is read after the call above, which is what shows the message.
    EXPECT_EQ(boxes.Texts(), Lines{server::kNetworkFailed}) << c.why;
  }
  // Back for the fixture's own end, which drops its databases.
  server.Start();
}

// The changes of a tree, of an operator and of a code-table row, made while the server is down:
// each fails, told once, and once the server is back nothing of it is found.
TEST_F(OutageRightsTest, AChangeMadeWhileTheServerIsDownIsToldOnceAndWritesNothing) {
  // One record serves the adding, renumbering and deleting cases, which capture it by reference.
  const Variant node = TreeNodeRecord{.id = 10000, .grade = 1, .editText = "2"}.ToVariant();
  const Variant purview = EmployeePurviewRecord{.employeeId = 1, .purview = ",1,"}.ToVariant();
  // Fixes the interface and its program id, so that a case below is only its call. The interface
  // is named explicitly because the template cannot deduce it from a lambda.
  const auto tree = [](std::function<void(com::Ref<ITree>&)> call) {
    return Calling<ITree>("Billcore.Tree", std::move(call));
  };
  const auto operate = [](std::function<void(com::Ref<IOperate>&)> call) {
    return Calling<IOperate>("Rightsdesk.Operate", std::move(call));
  };
  const auto rows = [](std::function<void(com::Ref<IAlterData>&)> call) {
    return Calling<IAlterData>("Billcore.AlterData", std::move(call));
  };
  // Where a change has both a plain and a Stamped method, both are listed, the Stamped one under a
  // label ending in "read"; each must fail on its own.
  const struct Case {
    const char* why;
    std::function<bool()> call;
  } cases[] = {
      {"adding a node", tree([&](com::Ref<ITree>& t) { t->NewAdd(1, 1, node); })},
      {"marking a node a parent", tree([](com::Ref<ITree>& t) { t->NewDetail(1, 1, 10000); })},
      {"renumbering a node", tree([&](com::Ref<ITree>& t) { t->AlterTree(1, 1, node); })},
      {"renumbering a node read",
       tree([&](com::Ref<ITree>& t) { t->AlterTreeStamped(1, node, 0); })},
      {"coding nodes", tree([](com::Ref<ITree>& t) { t->AlterAllCode(1, "09,10000;"); })},
      {"coding nodes read",
       tree([](com::Ref<ITree>& t) { t->AlterAllCodeStamped(1, "09,10000;", 10000, 0); })},
      {"a subtree's category", tree([](com::Ref<ITree>& t) { t->AlterLeiBie(1, "01", 2); })},
      {"a subtree's category read",
       tree([](com::Ref<ITree>& t) { t->AlterLeiBieStamped(1, 10000, 2, 0); })},
      {"deleting a node", tree([&](com::Ref<ITree>& t) { t->Del(1, node, 1, 1); })},
      {"deleting a node read", tree([&](com::Ref<ITree>& t) { t->DelStamped(node, 1, 1, 0); })},
      {"adding a detail row", tree([](com::Ref<ITree>& t) { t->FillTreeDetail(1, 10000, 1); })},
      {"deleting a detail row", tree([](com::Ref<ITree>& t) { t->DeleteMX(1, 20000, 1, 10000); })},
      {"deleting a detail row read",
       tree([](com::Ref<ITree>& t) { t->DeleteMXStamped(1, 20000, 1, 10000, 0); })},
      {"a detail row's number",
       tree([](com::Ref<ITree>& t) { t->AlterTreeNumber(1, 20000, 2, 10000); })},
      {"a detail row's number read",
       tree([](com::Ref<ITree>& t) { t->AlterTreeNumberStamped(1, 20000, 2, 10000, 0); })},
      {"moving detail rows", tree([](com::Ref<ITree>& t) { t->AlterNumber(1, 1, 10000, 1); })},
      {"numbering detail rows",
       tree([](com::Ref<ITree>& t) { t->AlterTreeDetailNumber(1, "20000\t"); })},
      {"moving detail rows read",
       tree([](com::Ref<ITree>& t) { t->AlterNumberStamped(1, 1, 10000, 1, ""); })},
      {"numbering detail rows read",
       tree([](com::Ref<ITree>& t) { t->AlterTreeDetailNumberStamped(1, "20000\t", 10000, ""); })},
      {"exchanging two rows",
       tree([](com::Ref<ITree>& t) { t->AddNextISDetail(1, 10000, 20000); })},
      {"a child taking over a node",
       tree([](com::Ref<ITree>& t) { t->AddNextISDetailAsStored(1, 10000, 20000, 2, 1); })},
      {"an operator's name",
       operate([](com::Ref<IOperate>& o) { o->AlterOperate(1, 1, 2, "新名"); })},
      {"an operator's rights",
       operate([&](com::Ref<IOperate>& o) { o->AlterPurview(1, purview); })},
      {"deleting an operator", operate([](com::Ref<IOperate>& o) { o->Del(1, 1); })},
      {"a code-table cell",
       rows([](com::Ref<IAlterData>& a) { a->Alter(1, "", 1, 10000, "只", 0); })},
      {"a code-table cell read",
       rows([](com::Ref<IAlterData>& a) { a->AlterStamped(1, "", 1, 10000, "只", 0, 0); })},
      {"deleting a code-table row", rows([](com::Ref<IAlterData>& a) { a->DeleteRow(1, 10000); })},
      {"deleting a code-table row read",
       rows([](com::Ref<IAlterData>& a) { a->DeleteRowStamped(1, 10000, 0); })},
  };
  // Every row of what the calls would change, whole.
  std::string stored = "select ''";
  // Adds one column per table to a single row: for ta_1 the text becomes "select '', (select
  // string_agg(t::text, ';' order by t::text) from ta_1 t)". The constant first column lets every
  // table begin with a comma. Ordering by the row text keeps the result the same if the server
  // returns unchanged rows in another order.
  for (const char* table : {"ta_1", "ta_ID", "ta_ChangeStamp", "TA_Employee"})
    stored +=
        std::string(", (select string_agg(t::text, ';' order by t::text) from ") + table + " t)";
  // Has to be read before the stop, since the query needs the server.
  const Lines before = Query(stored);
  test::MessageBoxes boxes;
  server.Stop();
  for (const Case& c : cases) {
    boxes.Clear();
    EXPECT_TRUE(c.call()) << c.why;
    EXPECT_EQ(boxes.Texts(), Lines{server::kNetworkFailed}) << c.why;
  }
  // Needed before the comparison, which queries again, as well as for the fixture's end.
  server.Start();
  // One comparison covers all the calls. It catches a change that was reported as failed but
  // reached a table after all, though it does not tell which case made it.
  EXPECT_EQ(Query(stored), before);
}

}  // namespace
}  // namespace koval::client::master
