#include "client/admin/BackupModel.h"

#include <ctime>
#include <filesystem>

#include "client/admin/BackupFiles.h"
#include "client/admin/FineRight.h"
#include "client/admin/ListAnswer.h"
#include "client/admin/SetWorkstations.h"
#include "client/admin/ZtAidModel.h"
#include "client/widgets/Prompt.h"
#include "client/widgets/ServerAsk.h"
#include "client/widgets/WaitingProgram.h"
#include "common/serverframe/ConnectData.h"
#include "platform/system/ComputerName.h"
#include "platform/text/Trim.h"
#include "server/admin/vaultkeep/IDatabase.h"
#include "server/billcore/ICreateTable.h"
#include "server/billcore/IDeleteTable.h"
#include "server/trees/IQueryBill.h"

namespace koval::client {
namespace {

using ui::MessageIcon;

constexpr int32_t kBackupFunction = 10002;

ServerAsk<IDatabase> CreateVaultkeep() {
  return ServerAsk<IDatabase>("vaultkeep.Database");
}

// The day range a count covers when the clearing has none.
constexpr const char* kFirstDay = "1900-01-01";
constexpr const char* kLastDay = "9999-12-31";

}  // namespace

std::string RestoreQuestion(const std::string& file, const std::string& setName) {
  return "恢复备份将以备份文件\n" + file + "\n中的数据替换当前账套[" + setName +
         "]的全部数据!是否继续?";
}

const std::vector<std::string>& BackupModel::Headings() {
  static const std::vector<std::string> headings = {"",         "备份编码",   "账套名称",
                                                    "备份地址", "数据库名称", "备份时间"};
  return headings;
}

void BackupModel::OnInitDialog() {
  LoadList();
  ReadFineRights(kBackupFunction, {{"创建备份", &CreateRight},
                                   {"恢复备份", &RestoreRight},
                                   {"删除备份", &DeleteRight},
                                   {"清除单据", &ClearRight}});
}

void BackupModel::LoadList() {
  rows_.clear();
  auto database = CreateVaultkeep();
  if (!database) return;
  const std::optional<Variant> answer =
      database([&](IDatabase& d) { return d.Fillbill(session_.HostID()); });
  if (auto grid = ListAnswer(answer))
    for (int r = 0; r < grid->Rows(); ++r)
      rows_.push_back({text::LeadingInt(grid->Cell(r, 0)), grid->CellString(r, 2),
                       grid->CellString(r, 3), grid->CellString(r, 5), grid->CellString(r, 4)});
}

std::string BackupModel::CurrentDatabase() const {
  return server::AccountSetDatabaseName(session_.ZtId());
}

bool BackupModel::MayCreateBackup() const {
  return CheckFineRight(session_, CreateRight);
}

bool BackupModel::MayRestore() const {
  return CheckFineRight(session_, RestoreRight);
}

bool BackupModel::MayClearBills() const {
  return CheckFineRight(session_, ClearRight);
}

bool BackupModel::CreateBackup(const std::string& chosenPath) {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  const std::string time = BackupTimeText(local);
  const std::string file = BackupFileOf(chosenPath);
  const std::string databaseName = CurrentDatabase();
  // The number is the list's count with the new backup, as the list shows it.
  const auto number = static_cast<int32_t>(rows_.size()) + 1;
  auto database = CreateVaultkeep();
  if (!database) return false;
  const std::optional<FileIdentity> before = IdentityOf(file);
  // A backup takes a while: the waiting program shows meanwhile.
  WaitingProgram waiting("创建备份");
  const bool written = database(
      [&](IDatabase& d) { d.data(session_.HostID(), databaseName, file, BackupFileName(file)); });
  waiting.End();
  if (!written || !BackupWritten(before, file)) {
    Prompt("创建备份失败!", MessageIcon::Error);
    LoadList();
    return false;
  }
  const bool catalogued = database([&](IDatabase& d) {
    d.SaveData(session_.HostID(), number, session_.ZtName(), file, time, databaseName);
  });
  LoadList();
  if (!catalogued) return false;
  Prompt("创建备份成功!", MessageIcon::Information);
  session_.WriteOperationLog("执行创建备份操作");
  return true;
}

std::vector<std::string> BackupModel::OtherWorkstations() const {
  std::vector<std::string> others;
  for (const std::string& computer : WorkstationsInSet(session_.ZtId()))
    if (!text::EqualsNoCase(computer, sys::ComputerName())) others.push_back(computer);
  return others;
}

bool BackupModel::Restore(const std::string& file, const std::string& logText) {
  // What would refuse the restore anyway is told at once, in one box, before anything is asked:
  // a file that is not there or is no backup, and another workstation in the set.
  switch (LookAtBackupFile(file)) {
    case BackupFileFound::Missing:
      Prompt("备份文件不存在或被移动，恢复失败: " + file, MessageIcon::Warning);
      return false;
    case BackupFileFound::NotABackup:
      Prompt("所选的文件不是备份文件,不能恢复: " + file, MessageIcon::Warning);
      return false;
    case BackupFileFound::Backup:
      break;
  }
  if (const std::vector<std::string> others = OtherWorkstations(); !others.empty()) {
    Prompt("工作站 " + JoinedNames(others) + " 正在使用此账套,不能恢复!请先让其退出。",
           MessageIcon::Warning);
    return false;
  }
  auto database = CreateVaultkeep();
  if (!database) return false;
  // The login keeps a short copy of the set's name; the question names it whole.
  const std::optional<ZtAidValues> set = ZtAidModel::Read(session_.ZtId());
  if (!set) return false;
  if (Prompt(RestoreQuestion(file, set->ztName), MessageIcon::Question,
             ui::MessageButtons::YesNo) != ui::MessageResult::Yes)
    return false;
  // Always the current set's database, whatever a catalogue row names: the service replaces it
  // whole, or leaves it as it was when it fails. A backup of anything but an account set is
  // refused there; whatever refuses it, the service has told why, and that is the one answer.
  WaitingProgram waiting("恢复备份");
  const bool restored = database([&](IDatabase& d) {
    d.RestoreData(session_.HostID(), CurrentDatabase(), file, BackupFileName(file));
  });
  waiting.End();
  if (!restored) return false;
  Prompt("恢复成功!请立即重新登录软件!", MessageIcon::Information);
  session_.WriteOperationLog(logText);
  return true;
}

bool BackupModel::RestoreBackup(int row) {
  if (!MayRestore()) return false;
  if (row < 0 || row >= static_cast<int>(rows_.size())) {
    Prompt("请选择所要恢复的备份", MessageIcon::Warning);
    return false;
  }
  return Restore(rows_[row].file, "执行恢复备份操作");
}

bool BackupModel::RestoreFromFile(const std::string& path) {
  return Restore(path, "执行从指定文件恢复账套操作");
}

bool BackupModel::DeleteBackup(int row) {
  if (!CheckFineRight(session_, DeleteRight)) return false;
  if (row < 0 || row >= static_cast<int>(rows_.size())) return false;
  if (Prompt("您真的要删除此备份吗?", MessageIcon::Question, ui::MessageButtons::YesNo) !=
      ui::MessageResult::Yes)
    return false;
  auto database = CreateVaultkeep();
  if (!database) return false;
  const BackupRow backup = rows_[row];
  // The catalogue row first: a file that stays behind is harmless, a row without its file is not.
  if (!database([&](IDatabase& d) { d.Delete(session_.HostID(), backup.id); })) return false;
  rows_.erase(rows_.begin() + row);
  std::error_code failed;
  if (std::filesystem::exists(backup.file, failed) && !std::filesystem::remove(backup.file, failed))
    Prompt("备份文件无法删除: " + backup.file, MessageIcon::Warning);
  session_.WriteOperationLog("执行删除备份操作");
  return true;
}

std::optional<int> BackupModel::CountBills(const BillClearRequest& request) const {
  const bool byCondition = request.mode == 1;
  std::vector<int32_t> heads;
  if (byCondition && request.billTypeId != 0) {
    heads.push_back(request.billTypeId);
  } else {
    ServerAsk<ICreateTable> tables("Billcore.CreateTable");
    if (!tables) return std::nullopt;
    const std::optional<Variant> answer =
        tables([&](ICreateTable& c) { return c.TableNameByType("4,11"); });
    auto grid = ListAnswer(answer);
    if (!grid) return std::nullopt;
    for (int r = 0; r < grid->Rows(); ++r) heads.push_back(text::LeadingInt(grid->Cell(r, 0)));
  }
  const bool byDate = byCondition && request.dateRangeFlag != 0;
  const bool byNumber = byCondition && request.numberRangeFlag != 0;
  // Bill numbers start at 1; a range that ends below it holds none.
  if (byNumber && request.toNumber < std::max(request.fromNumber, 1)) return 0;
  const ServerAsk<IQueryBill> query("Billcore.QueryBill");
  if (!query) return std::nullopt;
  int count = 0;
  for (int32_t head : heads) {
    const std::optional<Variant> bills = query([&](IQueryBill& q) {
      return q.FillDataID(byDate ? request.fromDate : kFirstDay, byDate ? request.toDate : kLastDay,
                          "", byNumber ? std::max(request.fromNumber, 0) : 0,
                          byNumber ? request.toNumber : 0, head + 1, "");
    });
    auto grid = ListAnswer(bills);
    if (!grid) return std::nullopt;
    count += grid->Rows();
  }
  return count;
}

bool BackupModel::ClearBills(const BillClearRequest& request) {
  const std::optional<int> count = CountBills(request);
  if (!count) return false;
  if (request.mode == 1 && *count == 0) {
    Prompt("没有符合条件的单据!", MessageIcon::Warning);
    return false;
  }
  if (Prompt("此操作将删除当前账套内指定的单据内容(不包含基本数据),共" + std::to_string(*count) +
                 "张单据,\r\n 一旦执行该操作将不可恢复,请提前做好备份!是否继续?",
             MessageIcon::Question, ui::MessageButtons::YesNo) != ui::MessageResult::Yes)
    return false;
  WaitingProgram waiting("删除单据");
  // The waiting program ends before the failure is told (it would stand over the message).
  const ServerAsk<IDeleteTable> deleter("billcore.DeleteTable");
  if (!deleter) return false;
  const BillClearRequest& r = request;
  const std::optional<Variant> answer = deleter([&](IDeleteTable& d) {
    return r.mode == 1 ? d.DelFilterBillData(r.billTypeId, r.numberRangeFlag, r.fromNumber,
                                             r.toNumber, r.dateRangeFlag, r.fromDate, r.toDate)
                       : d.DelBillData();
  });
  waiting.End();
  // The service clears in one transaction: a failure leaves every bill in place, and the
  // service has told it.
  if (!answer || !answer->isInt()) return false;
  Prompt("删除数据成功!请重新登录!", MessageIcon::Information);
  session_.WriteOperationLog("执行删除账套单据内容操作");
  return true;
}

}  // namespace koval::client
