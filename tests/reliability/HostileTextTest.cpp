// Every middle-tier method of the server libraries, called the way mtcall calls it (its argument
// parser and the dispatch table), with real ids of the delivered set (and of a few rows the test
// adds) in its integer arguments, so that a call does not stop at an id that names nothing before
// its texts are used:
// - each hostile text in every text argument at once changes no statement (the injected
//   statements would leave a table behind), crashes no call and throws nothing past the dispatch;
// - every text argument marked "{}" reaches a statement of its call, bound as a value (or as a
//   quoted name), with the other arguments as a caller sends them.
// The mtcall program itself is run with the same texts on a few methods.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "common/BillSaveRecord.h"
#include "common/GlobalInfoBlock.h"
#include "platform/com/CreateObject.h"
#include "platform/com/Dispatch.h"
#include "platform/db/Connection.h"
#include "platform/db/StatementWatch.h"
#include "platform/registry/Registry.h"
#include "platform/system/ComputerName.h"
#include "platform/ui/MessageHook.h"
#include "server/admin/rightsdesk/EmployeePurviewRecord.h"
#include "server/admin/rightsdesk/LogQueryRecord.h"
#include "server/billcore/IAccountDetail.h"
#include "server/trees/ITreeQuery.h"
#include "tests/reliability/NamedMethod.h"
#include "tests/support/AccountSet.h"
#include "tests/support/ChildProcess.h"
#include "tests/support/OperatorLogin.h"
#include "tests/support/TestServer.h"
#include "tests/support/Workstation.h"
#include "tools/mtcall/ArgumentParser.h"

namespace koval {
namespace {

const std::vector<std::string> kLibraries = {"Billcore",  "Rightsdesk", "Quotawatch", "Staffrights",
                                             "Vaultkeep", "Booksetup",  "Sitecard",   "Gatehouse"};

// Texts that would change a statement built by pasting them in: each injected statement makes
// the table koval_injected.
const std::vector<std::pair<std::string, std::string>> kHostile = {
    {"quote", "x'; create table koval_injected (x int); --"},
    {"double quote", "x\"; create table koval_injected (x int); --"},
    {"bracket", "1) ; create table koval_injected (x int); /*"},
    {"comment", "a -- b /* c */ d; e"},
    {"always true", "' or '1'='1"},
    {"long", std::string(10000, 'A') + "'"},
    {"invalid GBK", "\x81\x20\xff\xfe\x80'"},
    {"format", "%s%s%n%x"},
};

// One call as a caller makes it: the method ("ProgID.Method") and its arguments as mtcall takes
// them. "{}" stands for the hostile text, also inside a text of a form the method reads (a row of
// fields, a list; "{''}" with its quotes doubled, inside a quoted value); "$..." for an id or a
// setting of the test's workstation, and "$bill:{}", "$log:{}", "$purview:{}", "$host:{}" for the
// record of that kind with the text in its text fields.
struct Call {
  const char* method;
  std::vector<std::string> args;
};

// The hostile text that must reach the statement: quotes and a comment mark, but none of the
// separators the structured texts are read by (";", ",", tab, "/"), after a mark of its argument
// in lower case, as generated names keep it.
std::string Marked(size_t argument) {
  return "k7q" + std::to_string(argument) + "x'\"--";
}

// The calls that write a workstation's login, named by their first text.
const std::set<std::string_view> kOwnLoginWrites = {
    "Gatehouse.CNewInfo.AddInfo", "Gatehouse.CNewInfo.DelInfo", "Gatehouse.CNewInfo.UpdateDateTime",
    "Gatehouse.CLoginInfo.AddToLoginInfo", "Gatehouse.Enter.Enter"};

// A record a method reads texts from, with `text` in them; a login's block names the test's
// account set, since a login to a set that is not there is refused before any statement.
std::string RecordWith(std::string_view kind, const std::string& text, int32_t ztId) {
  if (kind == "$bill:") {
    BillSaveRecord record;
    record.IsNew = 1;
    record.Date = "2024-03-07";
    record.RecordMen = text;
    return record.ToBytes();
  }
  if (kind == "$log:") {
    LogQueryRecord record;
    record.byOperate = record.byComputer = 1;
    record.operate = record.computerName = text;
    return record.ToBytes();
  }
  if (kind == "$purview:") {
    EmployeePurviewRecord record;
    record.employeeId = 1;
    record.purview = text;
    return record.ToBytes();
  }
  GlobalInfoBlock block;
  block.ztId = ztId;
  block.ztName = block.userName = block.computerName = block.managerName = text;
  block.loginTime = block.startDate = block.payBillDate = "2024-03-01";
  return block.ToBytes();
}

// Arguments that are no text of a statement stand as a caller sends them, each with why: the
// server and login a call connects with; a password (kept as a hash); a date, a number or a list
// of ids the server reads as such; a file and what goes into it; SQL a design generates (refused
// unless the design makes it); a record of numbers; an argument the method does not read.
const std::vector<Call> kCalls = {
    // Head: one edit box; body: a quantity; items: none.
    {"Billcore.AccountDetail.CreateDetail",
     {"{}", "{}\t字符型\t40\t居中\t0\t0\t0\t0\t\t0\t0\t;", "10", "2", "", "{}", "0"}},
    {"Billcore.AccountDetail.AlterDetail",
     {"$ledger", "{}", "{}\t字符型\t40\t居中\t0\t0\t0\t0\t\t0\t0\t;", "2", "", "{}", "0", "{}",
      "{}", "{}"}},
    {"Billcore.AccountDetail.FillData", {"$ledger", "6", "2024-03-01", "2024-03-31", "0", "0"}},
    // The table name is only told apart from "helpcode".
    {"Billcore.AlterData.Alter", {"72", "ta_72", "3013", "1", "{}", "1"}},
    // The row's version as Alter above left it: a change made on another is refused unstored.
    {"Billcore.AlterData.AlterStamped", {"72", "ta_72", "3013", "1", "{}", "1", "1"}},
    {"Billcore.AlterData.RQ_GC", {"1", "1", "{}"}},
    // Lists of ids.
    {"Billcore.AlterMainControl.AlterPic", {"ints:480", "ints:14"}},
    // Values quoted as the window quotes them, the texts in text fields of the sales order (the
    // server refuses a text for a number before any statement); the row ids and their sources
    // are ids.
    {"Billcore.BillTable.SaveBillData",
     {"22", "$bill:{}", "50004,0,0,0,1,'{''}',0,0,'',0,0,0,0,'',0,\t;", "'{''}',0,'',0,0,'','',",
      "", ""}},
    {"Billcore.BillTable.SaveBillDataStamped",
     {"22", "$bill:{}", "50004,0,0,0,1,'{''}',0,0,'',0,0,0,0,'',0,\t;", "'{''}',0,'',0,0,'','',",
      "", "", "-1"}},
    {"Billcore.BillTable.SetAid", {"14", "1", "{}"}},
    // Another bill than SetAid's: an audited bill is not audited again.
    {"Billcore.BillTable.SetAidStamped", {"52", "1", "{}", "-1"}},
    {"Billcore.BillTable.MaxMinNumber", {"14", "0", "{}"}},
    // Dates are read as dates: one that is no date is refused before any statement. The auditor
    // is the operator logged in (any other is refused before the bills are looked at): its text
    // reaches a statement in SetAid's call and the counts'.
    {"Billcore.BillTable.AllAudit",
     {"14", "2024-03-01", "2024-03-31", "0", "0", "{}", "$operator", "2024-03-31"}},
    {"Billcore.BillTable.AllAuditCounts",
     {"14", "2024-03-01", "2024-03-31", "0", "0", "{}", "{}", "2024-03-31"}},
    {"Billcore.BillTable.AuditState", {"14", "0", "2024-03-31"}},
    {"Billcore.BillTable.FillCBBillGrid", {"14", "1", "2024-03-31"}},
    // The rows to check are ids and quantities.
    {"Billcore.BillTable.CheckCK", {"2024-03-07", "50004,1,1,1;", "1", "14"}},
    {"Billcore.BillTable.SaveBillDataDW",
     {"22", "$bill:{}", "50004,0,0,0,1,'{''}',0,0,'',0,0,0,0,'',0,\t;", "'{''}',0,'',0,0,'','',",
      "", "", "", "", ""}},
    {"Billcore.BillTable.BilllDateID", {"14", "2024-03-05", "1", "1", "1"}},
    // Bill numbers.
    {"Billcore.BillTable.FillBillDDMore", {"14", "1,"}},
    {"Billcore.BillTable.CheckCK_RKD", {"2024-03-07", "50004,1,1,1;", "1", "1", "14", "0"}},
    // Products and prices.
    {"Billcore.BillTable.DW_TJD", {"14", "50004,1,2,3,4,;"}},
    {"Billcore.BillTable.G_SaveKPID", {"50004", "{}", "1", "$zt"}},
    {"Billcore.BillTable.G_CPIDToBMName", {"{}"}},
    // Products and quantities.
    {"Billcore.BillTable.RQ_CheckCK", {"50004,1;", "1", "1"}},
    // The arrival takes a contract by its number; the order lists are ids.
    {"Billcore.BillTable.RQ_FillBillGrid", {"20", "{}", "1", "", "", ""}},
    {"Billcore.BillTable.RQ_CheckHT", {"{}", "1"}},
    {"Billcore.CreateBOM.CreateBOM",
     {"{}", "8", "{}\t浮点型\t60\t居右\t1\t1\t0\t0\t\t1\t0\t允许\t改变\t否\t\t\t;", "13", "1", "{}",
      "{}", "{}"}},
    {"Billcore.CreateBOM.SaveData", {"173", "8", "50004", "1,50004,'{''}',0,0,\t;"}},
    // Another product's composition: the one above carries a version once it is saved.
    {"Billcore.CreateBOM.SaveDataStamped", {"173", "8", "50005", "1,50004,'{''}',0,0,\t;", "-1"}},
    // Products.
    {"Billcore.CreateBOM.FillBillBJZC_DW", {"50004,"}},
    {"Billcore.CreateDD.CreateDD", {"{}", "{}", "11", "14", "88", "72", "1"}},
    {"Billcore.CreateDD.ModifyDD", {"52", "{}", "{}", "54", "230", "236", "1", "1", "empty"}},
    // The lists of bills and rows of the order services are ids.
    {"Billcore.CreateDD.DDRecord", {"52", "0", "1", "0", "1,"}},
    {"Billcore.CreateDD.AlterDD", {"52", "1", "1", "1,"}},
    {"Billcore.CreateDD.AlterDDTag", {"52", "1", "1,", "1,", "1,"}},
    {"Billcore.CreateDD.DeleteBillAlterDD", {"52", "1", "0", "1,", "1,", "1,"}},
    {"Billcore.CreateDD.DDRecordDW", {"52", "0", "1", "0", "1,"}},
    {"Billcore.CreateDD.DeleteBillAlterDDDW", {"52", "1", "0", "1,", "1,", "1,"}},
    {"Billcore.CreateDD.AlterDDTagDW", {"52", "1", "1,", "1,", "1,"}},
    {"Billcore.CreateDD.AlterDDDW", {"52", "1", "1", "1,"}},
    {"Billcore.CreateDD.DDRecordVM", {"52", "0", "1", "0", "1,"}},
    {"Billcore.CreateDD.AlterDDTagVM", {"52", "1", "1,"}},
    {"Billcore.CreateDD.RQ_DDRecord", {"22", "0", "1", "0", "1,"}},
    {"Billcore.CreateDD.RQ_DeleteBillAlterDD", {"22", "1", "0", "1,", "1,", "1,"}},
    {"Billcore.CreateDD.RQ_AlterDDTag", {"22", "1", "1,", "1,", "1,"}},
    {"Billcore.CreateTable.CreateNewTable",
     {"{}", "{}\t字符型\t20\t居左\t\t;", "2", "1", "{}\t字符型\t20\t居左\t0\t0\t0\t0\t\t;", "{}"}},
    {"Billcore.CreateTable.CreateNewBill",
     {"{}", "1\t1\t{}\t编辑框\t\t\t允许\t\t;", "4", "1",
      "{}\t浮点型\t60\t居右\t2\t1\t0\t0\t\t1\t0\t允许\t改变\t否\t\t\t;", "{}", "{}", "{}"}},
    {"Billcore.CreateTable.CreateQueryBill", {"{}", "{}", "6", "15"}},
    // Modified in place: the warehouses' list, the purchase receipt (its stock fields as they
    // are), the sales query and the sales order. The field ids are ids.
    {"Billcore.CreateTable.ModifyTable",
     {"72", "{}", "{}\t字符型\t20\t居左\t\t;", "1", "1", "", "{}", "3013,", "", "1", "empty"}},
    {"Billcore.CreateTable.ModifyBill",
     {"14", "{}",
      "1\t1\t{}\t组合框\t70\t3011\t允许\t\t;1\t2\t仓库\t组合框\t72\t3013\t允许\t\t;"
      "1\t3\t项目\t组合框\t34\t223\t允许\t\t;",
      "4", "5",
      "{}\t整数型\t80\t居左\t0\t0\t9\t20\t\t0\t0\t允许\t改变\t否\t\t;"
      "数量\t浮点型\t60\t居右\t1\t0\t0\t0\t\t0\t0\t允许\t改变\t否\t\t;"
      "辅数量\t浮点型\t60\t居右\t1\t0\t0\t0\t\t0\t0\t允许\t改变\t否\t\t;"
      "单价\t浮点型\t60\t居右\t0\t0\t0\t0\t\t0\t0\t允许\t改变\t否\t\t;"
      "金额\t浮点型\t60\t居右\t1\t0\t0\t0\t\t0\t0\t允许\t改变\t否\t\t;",
      "{}", "1,2,13,", "88,72,75,3017,2017,", "1", "empty"}},
    {"Billcore.CreateTable.ModifyQueryBill", {"88", "{}", "{}", "55"}},
    {"Billcore.CreateTable.CheckTableName", {"{}"}},
    {"Billcore.CreateTable.tableID", {"{}", "1"}},
    // The model document is a file.
    {"Billcore.CreateTable.CreateMakeBill", {"{}", "{}", "/nonexistent/模板.cll", "15"}},
    // Kinds.
    {"Billcore.CreateTable.TableNameByType", {"1,4"}},
    // A document's author and a drawing's uploader are the operator logged in (any other is
    // refused before any statement).
    {"Billcore.CustomizeBill.Save", {"15", "{}", "$operatorId"}},
    {"Billcore.CustomizeBill.UpdateSave", {"15", "{}", "$operatorId", "1"}},
    // The drawing is a file.
    {"Billcore.CustomizeBill.SaveVMTuBiao", {"50004", "$drawing", "$operator", "{}"}},
    {"Billcore.CustomizeBill.VelmoBiao", {"{}"}},
    // A definition no longer stored: the name it was made with names its view.
    // A table left without its definition row: the name passed names its view.
    {"Billcore.DeleteTable.DelTable", {"99990", "1", "{}"}},
    // The same, replaced by a definition that is stored.
    {"Billcore.DeleteTable.ReplaceTable", {"99990", "1", "{}", "14"}},
    {"Billcore.DeleteTable.DelFilterBillData", {"52", "0", "0", "0", "1", "{}", "{}"}},
    // The periods are a record of numbers; the amounts of the production runs are numbers.
    {"Billcore.MonthSettle.JudgeIsCanSettle", {"2024", "$months", "{}"}},
    {"Billcore.MonthSettle.Settle", {"2024", "$months", "0"}},
    {"Billcore.MonthSettle.UnSettle", {"2024", "$months"}},
    {"Billcore.MonthSettle.SettleDW", {"2024", "$months", "0"}},
    {"Billcore.MonthSettle.SettleDW_FillCB", {"2024", "$months", "0"}},
    {"Billcore.MonthSettle.Settle_FillCB", {"2024", "$months", "0", "0"}},
    {"Billcore.MonthSettle.SettleWhole", {"2024", "$months", "0", "1"}},
    {"Billcore.MonthSettle.UncostedColumns", {"82", "{}"}},
    {"Billcore.MonthSettle.UncostedBills", {"2024", "$months"}},
    {"Billcore.MonthSettle.CostVoucherMade", {"2024", "3", "0", "{}", "{}", "{}"}},
    {"Billcore.MonthSettle.VouchersOfPeriods", {"2024", "$months"}},
    {"Billcore.OperatPanDianJi.AddData", {"7", "0", "{}"}},
    // The fields asked for are ids.
    {"Billcore.QueryBill.FillData",
     {"{}", "{}", "{}", "0", "0", "15", "and a.al_67 = '{''}'", "2", "72"}},
    // The place a page follows is read as a date and numbers, refused whole when it is none.
    {"Billcore.QueryBill.FillDataPage",
     {"{}", "{}", "{}", "0", "0", "15", "and a.al_67 = '{''}'", "2", "72", "", "100"}},
    // The log line is bound as the log service binds it; the computer it names is not read.
    {"Billcore.QueryBill.FillFirstPage",
     {"{}", "{}", "{}", "0", "0", "15", "and a.al_67 = '{''}'", "2", "72", "100", "1", "{}",
      "$computer"}},
    {"Billcore.QueryBill.FillDataDW",
     {"{}", "{}", "{}", "0", "0", "15", "and a.al_67 = '{''}'", "2", "72"}},
    // The columns totalled are numbers of the answer's columns.
    {"Billcore.QueryBill.FillDataTotals",
     {"{}", "{}", "{}", "0", "0", "15", "and a.al_67 = '{''}'", "2", "72", "5"}},
    {"Billcore.QueryBill.FillDataID", {"{}", "{}", "{}", "0", "0", "15", "and a.al_67 = '{''}'"}},
    {"Billcore.QueryBill.FillDataIDDW", {"{}", "{}", "{}", "0", "0", "15", "and a.al_67 = '{''}'"}},
    {"Billcore.QueryBill.DWKC_ShowDanJu", {"0", "50004", "{}", "{}", "1"}},
    {"Billcore.SaveBillMoBan.AlterBill", {"14", "1", "1", "{}"}},
    {"Billcore.SaveBillMoBan.NewBill", {"14", "2", "{}", "{}"}},
    {"Billcore.ShowTable.TableInfo", {"{}"}},
    {"Billcore.ShowTable.ShowZJF", {"9", "{}"}},
    {"Billcore.ShowTable.G_ShowZJF", {"9", "{}", "1", "0"}},
    {"Billcore.ShowTable.RQ_ShowZJF", {"9", "{}", "1", "0"}},
    {"Billcore.ShowTitle.ChileTitle", {"{}"}},
    {"Billcore.ShowTitle.SetPurview", {"5100,1,'{''}',900;", "0"}},
    {"Billcore.ShowTitle.SingleSmallPurview", {"14", "{}"}},
    // The older finance program's file and what goes into it.
    {"Billcore.TOldFin.SavePz", {"/nonexistent/pz.dat", "x", "3"}},
    // Tree-node records: numbers and a node number.
    {"Billcore.Tree.NewAdd", {"8", "2", "x"}},
    {"Billcore.Tree.AlterTree", {"8", "2", "x"}},
    {"Billcore.Tree.AlterTreeStamped", {"8", "x", "0"}},
    {"Billcore.Tree.Del", {"1", "x", "2", "8"}},
    {"Billcore.Tree.DelStamped", {"x", "2", "8", "0"}},
    {"Billcore.Tree.HelpCode", {"9", "{}"}},
    {"Billcore.Tree.AlterAllCode", {"8", "{},10000;"}},
    {"Billcore.Tree.AlterAllCodeStamped", {"8", "{},10000;", "10000", "0"}},
    {"Billcore.Tree.AclasData", {"8", "0", "{}"}},
    // The first level's number.
    {"Billcore.Tree.AlterLeiBie", {"8", "1", "0"}},
    {"Billcore.Tree.AclasDFC", {"1"}},
    {"Billcore.Tree.AclasShuaKa", {"{}"}},
    {"Billcore.Tree.AclasDorvaneData", {"8", "10000", "{}"}},
    // Row ids and their numbers.
    {"Billcore.Tree.AlterTreeDetailNumber", {"9", "50004,1;"}},
    // The rows as read: ids and versions.
    {"Billcore.Tree.AlterNumberStamped", {"9", "1", "50000", "1", "50004,0"}},
    {"Billcore.Tree.AlterTreeDetailNumberStamped", {"9", "50004,1;", "50000", "50004,0"}},
    {"Billcore.Tree.CPZSL", {"50004", "1", "1"}},
    {"Billcore.Tree.HelpCodeNew", {"9", "{}", "20"}},
    // Not read.
    {"Billcore.Tree.NameToID", {"9", "x", "20"}},
    // The nodes chosen are ids.
    {"Billcore.Tree.CPTreeDlgKC", {"2024-03-31", "10000", "9"}},
    // Products.
    {"Billcore.Tree.DW_KHDJ", {"50004", "0", "50004,"}},
    // The date is not read.
    {"Billcore.Tree.RQ_CPTreeDlgKC", {"x", "10000", "9", "1"}},
    {"Billcore.Tree.VM_QGD", {"1", "{}"}},
    // The columns and procedures a query is made of must be what its design generates: an empty
    // design, and no procedures.
    {"Billcore.TreeQuery.CreateTreeQuery",
     {"{}", "",   "8", "0", "",  "{}", "8", "", "0", "", "", "0", "{}",
      "{}", "{}", "0", "0", "8", "0",  "0", "", "",  "", "", "0"}},
    // Dates the procedure is called with; the further argument empty, as the clients send it (one
    // the procedure does not take is refused before any statement).
    {"Billcore.TreeQuery.FillData", {"82", "19", "{}", "{}", "0", ""}},
    {"Billcore.TreeQuery.FillDetailData", {"82", "19", "{}", "{}", "1", "0", ""}},
    {"Billcore.TreeQuery.SaveData", {"{}", "{}", "{}", "{}", "{}", "82"}},
    // The print options and the filter are kept, not written.
    {"Billcore.TreeQuery.AlterTreeQuery",
     {"$query", "{}", "",  "8", "0", "",  "{}", "8", "", "0", "",
      "",       "x",  "x", "x", "0", "0", "",   "",  "", "0"}},
    {"Billcore.TreeQuery.FillGridCPZC", {"173", "50004", "1"}},
    // Dates read as days, and the nodes chosen (ids).
    {"Billcore.TreeQuery.FillData1",
     {"82", "19", "2024-03-01", "2024-03-31", "0", "10000", "9", ""}},
    {"Billcore.TreeQuery.FillDataNew",
     {"82", "19", "2024-03-01", "2024-03-31", "0", "10000", "9", ""}},
    {"Billcore.TreeQuery.FillDetailDataNew",
     {"82", "19", "2024-03-01", "2024-03-31", "1", "0", "10000", "9", ""}},
    {"Billcore.TreeQuery.FillTBData", {"82", "{}", "{}", "0", "10000", "9", "0", "0"}},
    // Not read.
    {"Billcore.TurnVoucher.TurnVoucherData", {"$zt", "2024", "3", "x", "x", "1"}},
    {"Billcore.TurnVoucher.SaveData", {"1", "1", "1", "1\t{}\t1001\t{}\t1\t0\t0\t{}\t{}\t;"}},
    // A bill type whose heads and rows carry the stamp, a bill that is none.
    {"Billcore.TurnVoucher.UpdateVoucherID", {"14", "999", "1", "{}"}},
    // The bills go as a list of ids.
    {"Billcore.TurnVoucher.SumBills", {"14", "$audited"}},
    {"Billcore.TurnVoucher.StampBills", {"14", "$audited", "1", "{}"}},
    // A new account set is made on the server and with the login the call names (its own tests
    // make one); the name of the computer that asks is not read.
    {"Booksetup.CreateDatabase.CreateZt",
     {"x", "x", "x", "127.0.0.1,1", "x", "x", "1", "1", "x", "x", "x", "x", "x", "x", "0", "0"}},
    // The line names the login's operator and computer, not the ones the call names.
    {"Rightsdesk.Loc.AddToLog", {"1", "1", "{}", "$computer", "1"}},
    // Log lines' ids.
    {"Rightsdesk.Loc.NewDelRecord", {"1", "99999,"}},
    {"Rightsdesk.Loc.SearchInfo", {"1", "$log:{}"}},
    // A page's place is read before it is bound.
    {"Rightsdesk.Loc.SearchPage", {"1", "$log:{}", "", "2"}},
    {"Rightsdesk.Loc.SearchCount", {"1", "$log:{}"}},
    // The login the call connects with; a password is kept as its hash.
    {"Rightsdesk.Operate.ZtOperate", {"$server", "$user", "$db", "$password"}},
    {"Rightsdesk.Operate.Alter", {"$server", "$user", "$db", "$password", "1", "x", "x"}},
    {"Rightsdesk.Operate.AlterOperate", {"1", "1", "2", "{}"}},
    {"Rightsdesk.Operate.AlterPurview", {"1", "$purview:{}"}},
    {"Rightsdesk.Operate.OperateInfo", {"$server", "$user", "$db", "$password", "1"}},
    // Operators' ids.
    {"Rightsdesk.Operate.OperateName", {"1", "1,"}},
    // A request block for the companion program; no statement.
    {"Sitecard.ClientGloble.GetData", {"1", "x"}},
    // The remark: the number columns take numbers only.
    {"Staffrights.SetEmployee.AlterEmployee", {"1", "1", "3", "{}"}},
    {"Staffrights.SetEmployee.AddToPurview", {"1", "1", "{}"}},
    {"Staffrights.SetEmployee.ZtOperate", {"$server", "$user", "$db", "$password"}},
    {"Staffrights.SetEmployee.OperateInfo", {"$server", "$user", "$db", "$password", "1"}},
    {"Staffrights.SetEmployee.AlterPassword",
     {"1", "$server", "$user", "$db", "$password", "1", "x", "x"}},
    {"Staffrights.SetEmployee.CheckPassword", {"$server", "$user", "$db", "$password", "1", "x"}},
    {"Staffrights.SetEmployee.CheckOldPassword",
     {"$server", "$user", "$db", "$password", "1", "x"}},
    {"Staffrights.SetEmployeeWorn.SaveEmployeeWorm", {"1", "{}"}},
    // A database, a folder and a file of the backup tools; no statement.
    {"Vaultkeep.Database.data", {"1", "x", "x", "x"}},
    {"Vaultkeep.Database.RestoreData", {"1", "x", "x", "x"}},
    {"Vaultkeep.Database.SaveData", {"1", "1", "{}", "{}", "2024-03-05 10:00", "{}"}},
    {"Vaultkeep.Database.FileRestoreData", {"1", "x", "x", "x"}},
    // Gatehouse last: its methods may end the workstation's session.
    {"Gatehouse.CLoginInfo.LoginInfo", {"{}"}},
    {"Gatehouse.CLoginInfo.AddToLoginInfo", {"{}", "{}", "{}", "{}"}},
    {"Gatehouse.CNewInfo.GetTextInfo", {"{}"}},
    {"Gatehouse.CNewInfo.getNewOutInfo", {"{}"}},
    {"Gatehouse.CNewInfo.getNewOutInfo1", {"{}"}},
    {"Gatehouse.CNewInfo.IsHaveUser", {"{}", "1"}},
    {"Gatehouse.CNewInfo.UpdateDateTime", {"{}", "1"}},
    {"Gatehouse.CNewInfo.OtherComputerOfUser", {"{}", "1", "1"}},
    // The server and login asked about.
    {"Gatehouse.CNewInfo.IsDataBaseHas", {"$server", "$user", "$password"}},
    {"Gatehouse.CNewInfo.IsCanEnter", {"x", "$server", "$user", "$password"}},
    // The directory's login; the user's password is kept as its hash; four are not read.
    {"Gatehouse.DataBase.CreateZt",
     {"{}", "x", "{}", "{}", "x", "1", "1", "2024-01-01", "x", "{}", "x", "x"}},
    // The server and login asked about.
    {"Gatehouse.DataBase.DataBase", {"$server", "$user", "$password"}},
    // Operators' ids.
    {"Gatehouse.DataBase.EmInfo", {"x"}},
    {"Gatehouse.DataBase.NTUserInfo", {"{}"}},
    {"Gatehouse.Enter.Account", {"{}", "0"}},
    {"Gatehouse.Enter.Enter", {"{}", "1", "$zt", "1", "{}"}},
    {"Gatehouse.Enter.AlterBill", {"$zt", "{}"}},
    // Two switches read as numbers, and one not read.
    {"Gatehouse.Enter.AlterAidInformation", {"$zt", "{}", "{}", "1", "0", "0", "x"}},
    {"Gatehouse.CNewInfo.AddInfo", {"$host:{}"}},
    {"Gatehouse.CNewInfo.DelInfo", {"{}"}},
};

std::vector<std::string> ProgIds() {
  std::vector<std::string> ids;
  for (const std::string& library : kLibraries)
    for (const std::string& key : registry::SubKeys(registry::kClassesRoot))
      // The version-dependent ProgIDs ("Billcore.BillTable.1") name the same classes again.
      if (key.rfind(library + ".", 0) == 0 &&
          key.find('.', library.size() + 1) == std::string::npos)
        ids.push_back(key);
  return ids;
}

int64_t Injected(db::Connection& db) {
  return db.Execute("select count(*) from pg_class where relname = 'koval_injected'")
      .Fields(0)
      .AsInt();
}

class HostileTexts : public ::testing::Test {
 protected:
  HostileTexts() {
    // A warehouse, a partner, a project, an operator, a stored receipt, an audited one (which a
    // voucher takes), a stored order and a table left without its definition.
    accountSet_.Exec(
        "insert into ta_72 (l_id, l_3013) values (1, '一号库');"
        "insert into ta_70 (l_id, l_code, l_grade, l_isdetail, l_3011) values (1, '01', 1, 1, "
        "'东方');"
        "insert into ta_34 (l_id, l_code, l_grade, l_isdetail, l_223) values (1, '01', 1, 1, "
        "'工程');"
        "insert into TA_EnterEmployee (l_id, l_number, l_name, l_password, l_purview)"
        " values (1, 1, '王五', '', ',14,');"
        "insert into ta_14 (l_billid, l_date, l_recordmen, l_aid, ll_2)"
        " values (1, '2024-03-05', '王五', 0, 1);"
        "insert into ta_15 (l_id, l_billid, l_date, l_88, l_72, l_3017, l_2017)"
        " values (1, 1, '2024-03-05', 50004, 2, 3, 6);"
        "insert into ta_14 (l_billid, l_date, l_recordmen, l_aid, ll_2)"
        " values (2, '2024-03-05', '王五', 1, 1);"
        "insert into ta_15 (l_id, l_billid, l_date, l_88, l_72, l_3017, l_2017)"
        " values (2, 2, '2024-03-05', 50004, 2, 3, 6);"
        "insert into ta_52 (l_billid, l_date, l_aid) values (1, '2024-03-06', 0);"
        "insert into ta_53 (l_id, l_billid, l_date, l_230, l_236) values (1, 1, '2024-03-06', "
        "50004, 5);"
        "create table ta_99990 (l_id int)");
    // A ledger, a tree query to change, a customised document and a drawing to store.
    ledger_ = NextId();
    com::CreateInstance<IAccountDetail>("Billcore.AccountDetail")
        ->CreateDetail("明细账", "年\t字符型\t40\t居中\t0\t0\t0\t0\t\t0\t0\t;", 10, 2, "",
                       "查询报表", 0);
    query_ = NextId();
    com::CreateInstance<ITreeQuery>("Billcore.TreeQuery")
        ->CreateTreeQuery("查询", "", 8, 0, "", "查询报表", 8, "", 0, "", "", 0, "", "", "", 0, 0,
                          8, 0, 0, "", "", "", "", 0);
    const std::filesystem::path pelmarix = workstation_.install().folder() / "Pelmarix";
    std::ofstream(pelmarix / "临时文件.vrd", std::ios::binary) << "document";
    drawing_ = pelmarix / "drawing.dwg";
    std::ofstream(drawing_, std::ios::binary) << "drawing";
  }
  // The head row id of the audited receipt.
  std::string AuditedHead() const {
    db::Connection c;
    accountSet_.Open(c);
    return c.Execute("select l_id from ta_14 where l_billid = 2").Fields(0).AsText();
  }
  int32_t NextId() {
    db::Connection c;
    accountSet_.Open(c);
    return c.Execute("select coalesce(max(l_id), 0) + 1 from ta_tablename").Fields(0).AsInt();
  }

  // The call's arguments: `text` in place of "{}" (marked per argument when `marked`), the
  // workstation's ids and settings in place of "$...".
  std::vector<Variant> Arguments(const com::DispatchMethod& method, const Call& call,
                                 const std::string& text, bool marked) {
    const test::TestServer& server = test::TestServer::Get();
    const std::map<std::string, std::string> ids = {
        {"$zt", std::to_string(accountSet_.ztId())},
        {"$db", accountSet_.name()},
        {"$server", server.Address()},
        {"$user", server.user},
        {"$password", server.password},
        {"$computer", sys::ComputerName()},
        {"$operator", test::LoggedInOperator()},
        {"$operatorId", std::to_string(test::Workstation::Login{}.userId)},
        {"$ledger", std::to_string(ledger_)},
        {"$query", std::to_string(query_)},
        {"$drawing", drawing_.string()},
        {"$months", "hex:00000000"},
        {"$audited", "ints:" + AuditedHead()}};
    std::vector<Variant> args;
    for (size_t i = 0; i < call.args.size(); ++i) {
      std::string word = call.args[i];
      if (auto id = ids.find(word); id != ids.end()) word = id->second;
      const std::string filled = marked ? Marked(i) : text;
      std::string quoted;
      for (char c : filled) quoted += c == '\'' ? std::string("''") : std::string(1, c);
      for (size_t hole = word.find("{''}"); hole != std::string::npos; hole = word.find("{''}"))
        word.replace(hole, 4, quoted);
      for (size_t hole = word.find("{}"); hole != std::string::npos; hole = word.find("{}"))
        word.replace(hole, 2, filled);
      if (const size_t colon = word.find(':'); word[0] == '$' && colon != std::string::npos) {
        args.push_back(
            Variant::Bytes(RecordWith(word.substr(0, colon + 1), filled, accountSet_.ztId())));
        continue;
      }
      args.push_back(mtcall::ParseArgument(word, method.params[i]));
    }
    return args;
  }

  // Calls the method as mtcall does; a method that is not there, or takes other arguments,
  // throws.
  void Invoke(const Call& call, const std::string& text, bool marked) {
    const test::NamedMethod named = test::FindMethod(call.method, call.args.size());
    com::CallStatus status = com::CallStatus::Succeeded;
    const std::vector<Variant> args = Arguments(*named.method, call, text, marked);
    auto invoke = [&] {
      named.object->Dispatch().Invoke(*named.object, named.method->name, args, &status);
    };
    // A workstation writes and ends only its own login: such a call is made as the workstation
    // its first text names.
    if (kOwnLoginWrites.count(call.method))
      test::AsWorkstation(marked ? Marked(0) : text, invoke);
    else
      invoke();
  }

  test::AccountSet accountSet_;
  test::Workstation workstation_{{.ztId = accountSet_.ztId()}, kLibraries};
  // The refusals the servers show, kept out of the test's output.
  ui::MessageRecorder messages_;
  int32_t ledger_ = 0;
  int32_t query_ = 0;
  std::filesystem::path drawing_;
};

TEST_F(HostileTexts, EveryMethodWithATextIsCalledWithIdsOfItsOwn) {
  std::set<std::string> listed;
  for (const Call& call : kCalls) listed.insert(call.method);
  std::vector<std::string> missing;
  for (const std::string& id : ProgIds()) {
    com::ObjectPtr object = com::CreateObject(id);
    ASSERT_TRUE(object) << id;
    for (const com::DispatchMethod& method : object->Dispatch().Methods()) {
      bool hasText = false;
      for (com::ParamType type : method.params) hasText |= type != com::ParamType::Int;
      if (hasText && !listed.count(id + "." + method.name))
        missing.push_back(id + "." + method.name);
    }
  }
  EXPECT_EQ(missing, std::vector<std::string>{});
}

TEST_F(HostileTexts, EveryTextArgumentReachesItsStatement) {
  std::vector<std::string> unreached;
  for (const Call& call : kCalls) {
    db::StatementWatch watch;
    Invoke(call, "", true);
    std::string told;
    for (const ui::Message& message : messages_.Messages()) told += " \"" + message.text + "\"";
    for (size_t i = 0; i < call.args.size(); ++i)
      if (call.args[i].find("{}") != std::string::npos &&
          !watch.Reached("k7q" + std::to_string(i) + "x'"))
        unreached.push_back(std::string(call.method) + " argument " + std::to_string(i + 1) + told);
    messages_.Clear();
  }
  for (const std::string& miss : unreached) ADD_FAILURE() << miss << " reached no statement";
}

TEST_F(HostileTexts, NoMiddleTierMethodLetsATextChangeItsStatement) {
  int calls = 0;
  std::vector<std::string> thrown;
  for (const Call& call : kCalls) {
    for (const auto& [why, text] : kHostile) {
      try {
        Invoke(call, text, false);
      } catch (const std::exception& e) {
        thrown.push_back(std::string(call.method) + " (" + why + "): " + e.what());
      }
      ++calls;
      messages_.Clear();
    }
  }
  EXPECT_EQ(thrown, std::vector<std::string>{});
  db::Connection account, system;
  accountSet_.Open(account);
  test::TestServer::Get().Open(system, workstation_.systemDatabase().name());
  EXPECT_EQ(Injected(account), 0);
  EXPECT_EQ(Injected(system), 0);
  std::printf("%d calls of %zu methods\n", calls, kCalls.size());
}

// The program itself: each hostile text as every text argument of a few methods, answered with
// the call's answer (exit 0) or its failure (exit 5), never a crash.
TEST_F(HostileTexts, MtcallAnswersEveryHostileText) {
  const std::vector<std::vector<std::string>> calls = {
      {"Billcore.BillTable", "CheckCK", "{}", "{}", "0", "14"},
      {"Billcore.ShowTable", "G_ShowZJF", "14", "{}", "0", "0"},
  };
  for (const auto& [why, text] : kHostile)
    for (const std::vector<std::string>& call : calls) {
      std::vector<std::string> argv{KOVAL_MTCALL};
      for (const std::string& word : call) argv.push_back(word == "{}" ? text : word);
      test::ChildProcess mtcall(argv);
      while (!mtcall.ReadLine().empty()) {
      }
      const int status = mtcall.Wait();
      ASSERT_TRUE(WIFEXITED(status)) << call[0] << "." << call[1] << " (" << why << ")";
      EXPECT_TRUE(WEXITSTATUS(status) == 0 || WEXITSTATUS(status) == 5)
          << call[0] << "." << call[1] << " (" << why << ") exit " << WEXITSTATUS(status);
    }
  db::Connection account;
  accountSet_.Open(account);
  EXPECT_EQ(Injected(account), 0);
}

}  // namespace
}  // namespace koval
