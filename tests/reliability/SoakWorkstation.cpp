// A soak workstation: a process that logs in under a computer name of its own on the caller's
// installation and system database (the environment), writes "ready", waits for "go", then calls
// the middle tier until its time or its count is up, reporting each call (SoakCall.h), and
// writes "end". Its one-off work (a modification, a settlement, a backup) comes a third, a half
// and two thirds of the way through.
//
//   <program> <index> <seconds> <calls> <account set id> <account set database> <product node>
//             <code-table row> <backup file> <seed>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <iostream>
#include <optional>
#include <random>
#include <set>
#include <string>

#include "common/BillSaveRecord.h"
#include "common/serverframe/MethodFrame.h"
#include "platform/com/CreateObject.h"
#include "platform/db/Connection.h"
#include "platform/ui/MessageHook.h"
#include "server/admin/vaultkeep/IDatabase.h"
#include "server/billcore/IAlterData.h"
#include "server/bills/IBillTable.h"
#include "server/period/IMonthSettle.h"
#include "server/session/ICNewInfo.h"
#include "server/trees/IQueryBill.h"
#include "server/trees/ITree.h"
#include "tests/reliability/SoakCall.h"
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

struct Args {
  int index = 0;
  double seconds = 0;
  int calls = 0;
  int ztId = 0;
  std::string database;
  int productNode = 0;
  int codeRow = 0;
  std::string backupFile;
  unsigned seed = 0;
};

class ShopWorkstation {
 public:
  explicit ShopWorkstation(const Args& args) : args_(args), random_(args.seed) {}

  int Run() {
    const std::string computerName =
        "SOAK" + std::to_string(args_.index) + "-" + std::to_string(getpid());
    setenv("COMPUTERNAME", computerName.c_str(), 1);
    test::StoreLogin({.ztId = args_.ztId, .userName = "站" + std::to_string(args_.index)},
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
  // The call may fill in what the check needs of it once it is answered (a new number or id).
  void Report(Kind kind, int first, int second, const std::function<bool(Call&)>& call) {
    Call report{.kind = kind, .first = first, .second = second};
    messages_.Clear();
    const Clock::time_point start = Clock::now();
    const bool done = call(report);
    report.ms = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
    report.told = ToldText(messages_);
    if (done && report.told.empty())
      report.answer = Answer::Done;
    else if (!done && IsInUse(report.told))
      report.answer = Answer::InUse;
    else if (!done && report.layoutChanged && IsRowWidthRefused(report.told))
      report.answer = Answer::Outdated;
    else
      report.answer = Answer::Fault;
    Say(Line(report));
  }

  static bool IsRowWidthRefused(const std::string& told) {
    return told.find("数据个数与明细字段数不符") != std::string::npos;
  }

  static bool IsInUse(const std::string& told) {
    const std::string inUse = server::InUseElsewhereText("");
    // The text names the holder's work between its two parts when it is known.
    const std::string head = inUse.substr(0, inUse.find(','));
    return told.rfind(head, 0) == 0 && told.find(" / ") == std::string::npos;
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

  void Mixed(int i) {
    const int pick = std::uniform_int_distribution<int>(0, 99)(random_);
    if (pick < 40 || saved_.empty()) return Save(i);
    if (pick < 55) return Audit();
    if (pick < 70) return ChangeCell(i);
    if (pick < 80) return EditTree(i);
    return Query();
  }

  // A new purchase receipt as the bill window saves one, its maker the call's tag.
  void Save(int i) {
    Report(Kind::Save, 0, i, [&](Call& call) {
      BillSaveRecord record;
      record.IsNew = 1;
      record.Date = BillDate();
      record.RecordMen = SaveTag(args_.index, i);
      auto bills = com::CreateInstance<IBillTable>("Billcore.BillTable");
      const int fields = BodyFields();
      const Variant answer = bills->SaveBillDataStamped(kReceipt, record.ToVariant(),
                                                        ReceiptGrid(fields - deliveredFields_),
                                                        kReceiptHead, "", "", -1);
      if (bills.Failed() || !answer.isIntList() || answer.intList().at(0) <= 0) {
        call.layoutChanged = BodyFields() != fields;
        return false;
      }
      call.first = answer.intList().at(0);
      saved_.push_back(call.first);
      return true;
    });
  }

  int BodyFields() {
    return definitions_
        .Execute("select count(*) from ta_tablestruct where L_tablenameID = $1", {kReceipt + 1})
        .Fields(0)
        .AsInt();
  }

  // One of this workstation's bills audited, or its audit taken back.
  void Audit() {
    const int bill = saved_[std::uniform_int_distribution<size_t>(0, saved_.size() - 1)(random_)];
    const int state = audited_.count(bill) ? 0 : 1;
    Report(Kind::Audit, bill, state, [&](Call&) {
      auto bills = com::CreateInstance<IBillTable>("Billcore.BillTable");
      if (state)
        bills->SetAid(kReceipt, bill, "审核人");
      else
        bills->CanelAid(kReceipt, bill);
      if (bills.Failed()) return false;
      if (state)
        audited_.insert(bill);
      else
        audited_.erase(bill);
      return true;
    });
  }

  // This workstation's row of the warehouses' code table, its name changed as the code-table
  // window sends it, with the row's version the window read.
  void ChangeCell(int i) {
    Report(Kind::CodeTable, args_.codeRow, i, [&](Call&) {
      auto table = com::CreateInstance<IAlterData>("Billcore.AlterData");
      const Variant answer = table->AlterStamped(kCodeTable, "", kCodeColumn, args_.codeRow,
                                                 CellTag(args_.index, i), 1, cellStamp_);
      if (table.Failed() || !answer.isIntList() || answer.intList().at(0) != 1) return false;
      cellStamp_ = answer.intList().at(1);
      return true;
    });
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

  Args args_;
  std::mt19937 random_;
  ui::MessageRecorder messages_;
  std::vector<int> saved_;
  std::set<int> audited_;
  db::Connection definitions_;  // read as a bill window opened for each save reads them
  int deliveredFields_ = 0;
  int cellStamp_ = 0;
  int treeRow_ = 0;
};

}  // namespace

int WorkstationMain(int argc, char** argv) {
  if (argc != 10) {
    std::fprintf(stderr, "a soak workstation takes 9 arguments, not %d\n", argc - 1);
    return 2;
  }
  Args args{.index = std::atoi(argv[1]),
            .seconds = std::atof(argv[2]),
            .calls = std::atoi(argv[3]),
            .ztId = std::atoi(argv[4]),
            .database = argv[5],
            .productNode = std::atoi(argv[6]),
            .codeRow = std::atoi(argv[7]),
            .backupFile = argv[8],
            .seed = static_cast<unsigned>(std::strtoul(argv[9], nullptr, 10))};
  return ShopWorkstation(args).Run();
}

}  // namespace koval::soak
