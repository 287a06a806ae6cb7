// A soak workstation: a process that logs in under a computer name of its own on the caller's
// installation and system database (the environment), writes "ready", waits for "go", then calls
// the middle tier until its time or its count is up, reporting each call (SoakCall.h), and
// writes "end". Its one-off work (a modification, a settlement, a backup) comes a third, a half
// and two thirds of the way through. The shared bills and rows it shows as a window shows them:
// read once with their version, changed on that version, read again only once a change of its
// own is refused as made on an old one.
//
//   <program> <index> <seconds> <calls> <account set id> <account set database> <product node>
//             <backup file> <seed>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <iostream>
#include <map>
#include <optional>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "common/BillSaveRecord.h"
#include "common/serverframe/MethodFrame.h"
#include "platform/com/CreateObject.h"
#include "platform/db/Connection.h"
#include "platform/ui/MessageHook.h"
#include "server/admin/vaultkeep/IDatabase.h"
#include "server/base/ChangeStamp.h"
#include "server/base/HeldRights.h"
#include "server/billcore/IAlterData.h"
#include "server/bills/IBillTable.h"
#include "server/period/IMonthSettle.h"
#include "server/session/ICNewInfo.h"
#include "server/trees/IQueryBill.h"
#include "server/trees/ITree.h"
#include "tests/reliability/SoakCall.h"
#include "tests/reliability/SoakChecks.h"
#include "tests/reliability/SoakShop.h"
#include "tests/support/DesignerRows.h"
#include "tests/support/TestServer.h"
#include "tests/support/Workstation.h"

namespace koval::soak {
namespace {

using Clock = std::chrono::steady_clock;

void Say(const std::string& line) {
  std::printf("%s\n", line.c_str());
  std::fflush(stdout);
}

// What the operator read during a call, on one line.
std::string ToldText(const ui::MessageRecorder& messages) {
  std::string told;
  for (const ui::Message& message : messages.Messages()) {
    if (!told.empty()) told += " / ";
    told += message.text;
  }
  for (char& c : told)
    if (c == '\n' || c == '\r') c = ' ';
  return told;
}

bool Contains(const std::string& text, std::string_view part) {
  return text.find(part) != std::string::npos;
}

struct Args {
  int index = 0;
  double seconds = 0;
  int calls = 0;
  int ztId = 0;
  std::string database;
  int productNode = 0;
  std::string backupFile;
  unsigned seed = 0;
};

// A shared bill as this workstation's window shows it.
struct BillView {
  bool known = false;
  int version = 0;
  bool exists = false;
  bool audited = false;
  bool madeHere = false;  // its maker the operator logged in here, who may not audit it
  std::string digest;     // its rows as read with the version; empty once this workstation saved
};

// What the workstation does next: one kind of work, each kind in every round of its work.
// A change of a shared bill is what the step names where the bill as read allows it: a bill read
// as audited has its audit withdrawn, one read as deleted is stored again.
enum class Step { Save, BillChange, Audit, Delete, CodeTable, ProductNode, Tree, Query };
constexpr Step kRound[] = {Step::Save,        Step::Save,   Step::Save,      Step::BillChange,
                           Step::Audit,       Step::Delete, Step::CodeTable, Step::CodeTable,
                           Step::ProductNode, Step::Tree,   Step::Query};

class ShopWorkstation {
 public:
  explicit ShopWorkstation(const Args& args) : args_(args), random_(args.seed) {}

  int Run() {
    const std::string computerName =
        "SOAK" + std::to_string(args_.index) + "-" + std::to_string(getpid());
    setenv("COMPUTERNAME", computerName.c_str(), 1);
    test::StoreLogin({.ztId = args_.ztId,
                      .userName = OperatorOf(args_.index),
                      .rights = ShopRights()},
                     computerName);
    test::TestServer::Get().Open(definitions_, args_.database);
    deliveredFields_ = BodyFields();
    Say("ready");
    std::string go;
    if (!std::getline(std::cin, go) || go != "go") return 1;
    const Clock::time_point start = Clock::now();
    const auto end = start + std::chrono::duration<double>(args_.seconds);
    bool oneOffDone = false;
    for (int i = 0; Clock::now() < end && (args_.calls == 0 || i < args_.calls); ++i) {
      const double byTime =
          std::chrono::duration<double>(Clock::now() - start).count() / args_.seconds;
      const double byCount = args_.calls ? static_cast<double>(i) / args_.calls : 0;
      if (!oneOffDone && OneOffDue(std::max(byTime, byCount))) {
        oneOffDone = true;
        OneOff();
        continue;
      }
      Mixed(i);
    }
    if (!oneOffDone) OneOff();
    if (auto info = com::CreateInstance<ICNewInfo>("Gatehouse.CNewInfo"))
      info->DelInfo(computerName);
    Say("end");
    return 0;
  }

 private:
  // Runs one call and reports it; `call` answers whether the service said it was done.
  // The call may fill in what the check needs of it once it is answered (a new number or id, the
  // version after). Answers the report.
  Call Report(Call report, const std::function<bool(Call&)>& call) {
    messages_.Clear();
    const Clock::time_point start = Clock::now();
    const bool done = call(report);
    report.ms = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
    report.told = ToldText(messages_);
    if (done && report.told.empty())
      report.answer = Answer::Done;
    else if (!done && IsInUse(report.told))
      report.answer = Answer::InUse;
    else if (!done && Shared(report.kind) && IsStale(report.told))
      report.answer = Answer::Stale;
    else if (!done && report.layoutChanged && IsRowWidthRefused(report.told))
      report.answer = Answer::Outdated;
    else
      report.answer = Answer::Fault;
    Say(Line(report));
    return report;
  }
  void Report(Kind kind, int first, int second, const std::function<bool(Call&)>& call) {
    Report(Call{.kind = kind, .first = first, .second = second}, call);
  }

  static bool IsRowWidthRefused(const std::string& told) {
    return Contains(told, "数据个数与明细字段数不符");
  }

  static bool IsInUse(const std::string& told) {
    const std::string inUse = server::InUseElsewhereText("");
    // The text names the holder's work between its two parts when it is known.
    const std::string head = inUse.substr(0, inUse.find(','));
    return told.rfind(head, 0) == 0 && !Contains(told, " / ");
  }

  // Changed or deleted since it was read, or audited since, as the refusals name them.
  static bool IsStale(const std::string& told) {
    if (Contains(told, " / ")) return false;
    for (const server::ChangeWords& words : {server::kBillWords, server::kRowWords})
      if (told == words.gone || (told.rfind(std::string(words.subject) + "已被", 0) == 0 &&
                                 Contains(told, "修改,请重新打开后再改!")))
        return true;
    return Contains(told, "审核,不能") || Contains(told, "审核,请重新打开后再改!");
  }

  bool OneOffDue(double progress) const {
    switch (args_.index) {
      case 0:
        return progress >= 1.0 / 3;
      case 1:
        return progress >= 1.0 / 2;
      case 2:
        return progress >= 2.0 / 3;
      default:
        return false;
    }
  }

  void OneOff() {
    switch (args_.index) {
      case 0:
        return Modify();
      case 1:
        return Settle();
      case 2:
        return Backup();
      default:
        return;
    }
  }

  // Every kind of work comes once or more in each round, in an order of the workstation's own.
  void Mixed(int i) {
    if (round_.empty()) {
      round_.assign(std::begin(kRound), std::end(kRound));
      std::shuffle(round_.begin(), round_.end(), random_);
    }
    const Step step = round_.back();
    round_.pop_back();
    switch (step) {
      case Step::Save:
        return Save(i);
      case Step::BillChange:
      case Step::Audit:
      case Step::Delete:
        return ChangeSharedBill(step, i);
      case Step::CodeTable:
        // The code table's rows in turn, from one of the workstation's own.
        return ChangeSharedRow(kSharedRows[(args_.index + codeTableTurn_++) % 3], i);
      case Step::ProductNode:
        return ChangeSharedRow(kSharedRows[3], i);
      case Step::Tree:
        return EditTree(i);
      case Step::Query:
        return Query();
    }
  }

  // A new purchase receipt as the bill window saves one, its quantities the call's own.
  void Save(int i) {
    Report(Kind::Save, 0, i, [&](Call& call) {
      const std::optional<Variant> answer = SaveReceipt(0, -1, SharedContent(args_.index, i), call);
      if (!answer) return false;
      call.first = answer->intList().at(0);
      return true;
    });
  }

  // The receipt as a bill window sends it, with the layout the window read: {number, version},
  // or nullopt when it was not saved.
  std::optional<Variant> SaveReceipt(int number, int readStamp, int quantity, Call& call) {
    BillSaveRecord record;
    record.IsNew = number == 0 ? 1 : 0;
    record.BillID = number;
    record.Date = BillDate();
    record.RecordMen = OperatorOf(args_.index);
    auto bills = com::CreateInstance<IBillTable>("Billcore.BillTable");
    const int fields = BodyFields();
    const Variant answer = bills->SaveBillDataStamped(
        kReceipt, record.ToVariant(), ReceiptGrid(fields - deliveredFields_, quantity),
        kReceiptHead, "", "", readStamp);
    if (bills.Failed() || !answer.isIntList() || answer.intList().size() != 2 ||
        answer.intList().at(0) <= 0) {
      call.layoutChanged = BodyFields() != fields;
      return std::nullopt;
    }
    return answer;
  }

  int BodyFields() {
    return definitions_
        .Execute("select count(*) from ta_tablestruct where L_tablenameID = $1", {kReceipt + 1})
        .Fields(0)
        .AsInt();
  }

  // A shared bill read as a window opens it: its version first, then the bill.
  BillView OpenBill(int bill) {
    BillView view;
    auto bills = com::CreateInstance<IBillTable>("Billcore.BillTable");
    const Variant stamp = bills->BillStamp(kReceipt, bill);
    if (bills.Failed() || !stamp.isInt()) return view;
    view.version = stamp.asInt();
    db::Recordset head = definitions_.Execute(
        "select count(*), coalesce(max(l_aid), 0), coalesce(max(rtrim(l_recordmen)), '')"
        " from ta_14 where l_billid = $1",
        {bill});
    view.exists = head.Fields(0).AsInt() > 0;
    view.audited = head.Fields(1).AsInt() > 0;
    view.madeHere = head.Fields(2).AsText() == OperatorOf(args_.index);
    view.digest = RowsDigest(definitions_, bill);
    view.known = true;
    return view;
  }

  // One of the shared bills, changed as it was read: saved over (or stored again once read as
  // deleted), audited, its audit withdrawn, or deleted.
  void ChangeSharedBill(Step step, int i) {
    const int bill = kSharedBills[std::uniform_int_distribution<size_t>(
        0, std::size(kSharedBills) - 1)(random_)];
    BillView& view = bills_[bill];
    if (!view.known) view = OpenBill(bill);
    if (!view.known) return;
    Call call{.first = bill, .read = view.version};
    if (!view.exists || (!view.audited && step == Step::BillChange)) {
      // Its rows are the call's own (SharedContent), and its maker this workstation's operator.
      call.kind = Kind::BillChange;
      call.second = i;
      call = Report(call, [&](Call& c) {
        const std::optional<Variant> answer =
            SaveReceipt(bill, view.version, SharedContent(args_.index, i), c);
        if (!answer) return false;
        c.after = answer->intList().at(1);
        return true;
      });
      if (call.answer == Answer::Done)
        view = {.known = true, .version = call.after, .exists = true, .madeHere = true};
    } else if (view.audited || step == Step::Audit) {
      // An audit is made on rows the window read.
      if (!view.audited && view.digest.empty()) view = OpenBill(bill);
      if (!view.known || !view.exists) return;
      // Its maker is not offered the audit.
      if (!view.audited && view.madeHere) return;
      // The state it leaves: 1 audited by this workstation, 0 withdrawn.
      call = {.kind = Kind::Audit,
              .first = bill,
              .second = view.audited ? 0 : 1,
              .read = view.version,
              .digest = view.digest};
      call = Report(call, [&](Call& c) {
        auto bills = com::CreateInstance<IBillTable>("Billcore.BillTable");
        const Variant answer =
            c.second ? bills->SetAidStamped(kReceipt, bill, OperatorOf(args_.index), view.version)
                     : bills->CanelAidStamped(kReceipt, bill, view.version);
        if (bills.Failed() || !answer.isInt()) return false;
        c.after = answer.asInt();
        return true;
      });
      if (call.answer == Answer::Done) {
        view.version = call.after;
        view.audited = call.second == 1;
      }
    } else {
      call.kind = Kind::Delete;
      call = Report(call, [&](Call& c) {
        auto bills = com::CreateInstance<IBillTable>("Billcore.BillTable");
        const Variant answer = bills->BillDelStamped(kReceipt, bill, view.version);
        if (bills.Failed() || !answer.isInt()) return false;
        c.after = answer.asInt();
        return true;
      });
      if (call.answer == Answer::Done)
        view = {.known = true, .version = call.after, .exists = false, .digest = "-"};
    }
    // Refused (as made on an old bill, say): the window reads it again.
    if (call.answer != Answer::Done) view.known = false;
  }

  // A shared row's cell as its window sends it, with the row's version the window read.
  void ChangeSharedRow(const SharedRow& row, int i) {
    const int32_t id = row.id ? row.id : args_.productNode;
    std::optional<int>& version = rowVersions_[{row.table, id}];
    if (!version) version = ReadRowVersion(row.table, id);
    if (!version) return;
    Call call{.kind = row.kind, .first = id, .second = i, .read = *version};
    call = Report(call, [&](Call& c) {
      auto table = com::CreateInstance<IAlterData>("Billcore.AlterData");
      const Variant answer =
          table->AlterStamped(row.table, "", row.column, id, CellTag(args_.index, i), 1, *version);
      if (table.Failed() || !answer.isIntList() || answer.intList().size() != 2 ||
          answer.intList().at(0) != 1)
        return false;
      c.after = answer.intList().at(1);
      return true;
    });
    // Refused as made on an old version: the window reads the list again; held elsewhere, the
    // row stays as read.
    if (call.answer == Answer::Done)
      version = call.after;
    else if (call.answer != Answer::InUse)
      version.reset();
  }

  // The version of a row as its window reads it with the list: nullopt when it could not be read.
  std::optional<int> ReadRowVersion(int32_t table, int32_t id) {
    auto alter = com::CreateInstance<IAlterData>("Billcore.AlterData");
    const Variant stamps = alter->RowStamps(table);
    if (alter.Failed() || !stamps.isIntList()) return std::nullopt;
    const std::vector<int32_t>& pairs = stamps.intList();
    for (size_t k = 0; k + 1 < pairs.size(); k += 2)
      if (pairs[k] == id) return pairs[k + 1];
    return 0;
  }

  // A product row added under the node, then renumbered, as the tree window does.
  void EditTree(int i) {
    if (treeRow_ == 0) {
      Report(Kind::Tree, 0, 0, [&](Call& call) {
        auto trees = com::CreateInstance<ITree>("Billcore.Tree");
        const Variant id = trees->FillTreeDetail(kProductTable, args_.productNode, 2);
        if (trees.Failed() || !id.isInt() || id.asInt() <= 0) return false;
        call.first = treeRow_ = id.asInt();
        return true;
      });
      return;
    }
    const int number = TreeNumber(args_.index, i);
    Report(Kind::Tree, treeRow_, number, [&](Call&) {
      auto trees = com::CreateInstance<ITree>("Billcore.Tree");
      const Variant took =
          trees->AlterTreeNumber(kProductTable, treeRow_, number, args_.productNode);
      return !trees.Failed() && took == Variant::Int(1);
    });
    treeRow_ = 0;
  }

  // Every line of the purchase receipts of the whole period, as the bill query window reads it.
  void Query() {
    Report(Kind::Query, 0, 0, [&](Call&) {
      auto bills = com::CreateInstance<IQueryBill>("Billcore.QueryBill");
      const Variant lines = bills->FillDataPage("1900-01-01", "2100-12-31", "", 0, 0, kReceipt + 1,
                                                "", kQueryHead, kQueryGrid, "", 0);
      return !bills.Failed() && !lines.isEmpty();
    });
  }

  // A field added to the bill the others save, as Formsmith asks and then applies it.
  void Modify() {
    db::Connection db;
    test::TestServer::Get().Open(db, args_.database);
    const std::vector<test::HeadField> head = test::DesignedHead(db, kReceipt);
    std::vector<test::Field> body = test::DesignedFields(db, kReceipt + 1);
    body.push_back({.name = kAddedField});
    std::optional<Variant> asked;
    Report(Kind::Modification, 0, 0, [&](Call&) {
      asked =
          test::ModifyBillAnswer(kReceipt, kReceiptName, head, body, 0, Variant(), kReceiptModule);
      return asked.has_value();
    });
    if (!asked) return;
    Report(Kind::Modification, 1, 0, [&](Call&) {
      return test::ModifyBillAnswer(kReceipt, kReceiptName, head, body, 1, *asked, kReceiptModule)
          .has_value();
    });
  }

  // The opening period settled, as the month-end window settles it.
  void Settle() {
    Report(Kind::Settlement, SettledYear(), 0, [&](Call&) {
      auto settlement = com::CreateInstance<IMonthSettle>("Billcore.MonthSettle");
      const Variant answer = settlement->Settle(SettledYear(), OpeningPeriod(), 0);
      return !settlement.Failed() && answer == Variant::Int(0);
    });
  }

  void Backup() {
    Report(Kind::Backup, 0, 0, [&](Call&) {
      auto vault = com::CreateInstance<IDatabase>("Vaultkeep.Database");
      vault->data(1, args_.database, args_.backupFile, "soak");
      return !vault.Failed();
    });
  }

  // What the shop's operators hold, as stored with them: the bills' rights, and the windows'
  // and functions' of the rest of their work (the shared rows, the settlement, the backup).
  std::string ShopRights() const {
    return test::BillRightsOf(args_.ztId) +
           test::FineRightsOf(args_.ztId, {kCodeTable, kProductNodeTable, server::kBackupFunction,
                                           server::kMonthEndFunction});
  }

  Args args_;
  std::mt19937 random_;
  ui::MessageRecorder messages_;
  db::Connection definitions_;  // read as a bill window opened for each save reads them
  int deliveredFields_ = 0;
  std::vector<Step> round_;
  std::map<int, BillView> bills_;
  std::map<std::pair<int32_t, int32_t>, std::optional<int>> rowVersions_;
  int codeTableTurn_ = 0;
  int treeRow_ = 0;
};

}  // namespace

int WorkstationMain(int argc, char** argv) {
  if (argc != 9) {
    std::fprintf(stderr, "a soak workstation takes 8 arguments, not %d\n", argc - 1);
    return 2;
  }
  Args args{.index = std::atoi(argv[1]),
            .seconds = std::atof(argv[2]),
            .calls = std::atoi(argv[3]),
            .ztId = std::atoi(argv[4]),
            .database = argv[5],
            .productNode = std::atoi(argv[6]),
            .backupFile = argv[7],
            .seed = static_cast<unsigned>(std::strtoul(argv[8], nullptr, 10))};
  return ShopWorkstation(args).Run();
}

}  // namespace koval::soak
