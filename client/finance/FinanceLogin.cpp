/*
 * Logs the client in to the finance system: it offers account sets and operators, checks the
 * choice and the password, records the login and holds a named mutex as the sign of the
 * connection. Choices cascade: a new account set refills the operators, and a new operator
 * rebuilds the login block and the rights. Connect sends that block, so the choices must stand
 * before it runs. Whether the client is connected is read from the mutex name already existing, so
 * each probe has to let go of its own handle.
 */
#include "client/finance/FinanceLogin.h"

#include <cstdio>

#include "client/shell/DispatchDriver.h"
#include "client/widgets/Prompt.h"
#include "common/PackedGrid.h"
#include "platform/ipc/RuntimeFolder.h"
#include "platform/system/ComputerName.h"

namespace koval::client {
namespace {

using ui::MessageIcon;

constexpr const char* kSuperUserName = "超级用户";
constexpr int kAccountSetColumns = 14;

// Creates a finance object for a call; when it cannot be made the operator is told `failure`
// (nothing when it is empty).
bool Create(DispatchDriver& driver, std::string_view progId, const char* failure) {
  if (driver.CreateDispatch(progId)) return true;
  if (*failure) Prompt(failure, MessageIcon::Error);
  return false;
}

// An empty text gives nullopt just as an unreadable one does, and the callers then skip the test
// that needs this day.
std::optional<Day> DayOf(const std::string& text) {
  return text.empty() ? std::nullopt : ParseDay(text);
}

// This computer's last finance login, when the finance program knows one.
std::optional<PackedGrid> LastLogin() {
  DispatchDriver loginfo;
  if (!Create(loginfo, "Fiscalgate.ToKovalLoginfo", "创建中间层失败")) return std::nullopt;
  const std::optional<Variant> answer =
      loginfo.Ask("LastLoginInfo", {Variant::Text(sys::ComputerName())});
  if (!answer) return std::nullopt;
  std::optional<PackedGrid> grid = PackedGrid::FromVariant(*answer);
  // A grid without rows counts as no login, so callers can read row Rows() - 1 without a test of
  // their own.
  if (!grid || grid->Rows() == 0) return std::nullopt;
  return grid;
}

}  // namespace

// Null when nothing is chosen. The pointer leads into accountSets_, so it must not be kept across
// a reload of the list.
const FinanceAccountSetRecord* FinanceLogin::CurrentSet() const {
  return selectedSet_ >= 0 && selectedSet_ < static_cast<int>(accountSets_.size())
             ? &accountSets_[selectedSet_]
             : nullptr;
}

const FinanceOperatorRecord* FinanceLogin::CurrentOperator() const {
  return selectedOperator_ >= 0 && selectedOperator_ < static_cast<int>(operators_.size())
             ? &operators_[selectedOperator_]
             : nullptr;
}

std::string FinanceLogin::DatabaseName() const {
  const FinanceAccountSetRecord* set = CurrentSet();
  if (!set) return {};
  char name[48];
  // Both numbers are padded to four digits: set 3 with a period date in 2025 ends in 00032025. The
  // year comes from PeriodDate, so moving the date into another year names another database.
  std::snprintf(name, sizeof name, "Ferrowsoft%04d%04d", set->Number, PeriodDate.year);
  return name;
}

bool FinanceLogin::IsConnected() {
  // Where nobody held the name, the probe itself creates it and gives it up on return, so asking
  // does not leave the client connected.
  ipc::NamedMutex probe(kMutexName);
  return probe.state() == ipc::NamedMutex::State::AlreadyExists;
}

bool FinanceLogin::ConnectedOrSay() {
  ipc::NamedMutex probe(kMutexName);
  switch (probe.state()) {
    case ipc::NamedMutex::State::Failed:
      Prompt(ipc::WithRuntimeFolderFault("创建互斥变量失败，程序将自动关闭!"),
             MessageIcon::Warning);
      return false;
    case ipc::NamedMutex::State::AlreadyExists:
      return true;
    // Owned means the name was free until this probe took it, so no window is connected.
    case ipc::NamedMutex::State::Owned:
      break;
  }
  Prompt("请连接财务系统!", MessageIcon::Warning);
  return false;
}

// Looks for a connection when there may already be one. The online query comes first: without a
// text answer the account sets are not loaded and SetLoginState is not called.
void FinanceLogin::ProbeConnection() {
  {
    DispatchDriver online;
    if (!Create(online, "Fiscalgate.ToKovalNewInfo", "创建中间层失败")) return;
    const std::optional<Variant> reached =
        online.Ask("OnlineInfo", {Variant::Text(sys::ComputerName())});
    if (!reached || !reached->isString()) {
      Prompt("您选择的数据库没有打开!", MessageIcon::Error);
      return;
    }
  }
  ipc::NamedMutex::State state;
  {
    // The probe's own handle goes at once: only another holder makes the client connected.
    ipc::NamedMutex probe(kMutexName);
    state = probe.state();
  }
  if (state == ipc::NamedMutex::State::Failed) {
    Prompt(ipc::WithRuntimeFolderFault("创建互斥变量失败，程序将自动关闭!"), MessageIcon::Warning);
    return;
  }
  LoadAccountSets();
  if (state == ipc::NamedMutex::State::AlreadyExists) {
    // FinanceConnected is set before the window loads its data, so those loads see a connected
    // client. releaseEnabled_ is not set here, because the mutex belongs to another holder and is
    // not this object's to release.
    hooks_.SetLoginState(1);
    FinanceConnected = 1;
    hooks_.LoadOnExistingConnection();
    return;
  }
  hooks_.SetLoginState(0);
}

void FinanceLogin::LoadAccountSets() {
  accountSets_.clear();
  selectedSet_ = -1;
  {
    DispatchDriver enter;
    if (!Create(enter, "Fiscalgate.ToKovalEnter", "创建中间层组件失败")) return;
    const std::optional<Variant> answer = enter.Ask("AccountSets", {});
    if (!answer) return;
    const std::optional<PackedGrid> sets = PackedGrid::FromVariant(*answer);
    // No answer at all returns silently above; an answer that is empty, not a text or not a
    // readable grid brings the message.
    if (!answer->isString() || answer->str().empty() || !sets) {
      Prompt("请先创建数据库!", MessageIcon::Warning);
      return;
    }
    // The column test stands in the loop condition so that a narrower grid yields no sets, instead
    // of cells being read that it does not have.
    for (int r = 0; r < sets->Rows() && sets->Columns() >= kAccountSetColumns; ++r) {
      FinanceAccountSetRecord record;
      record.Code = sets->IntCell(r, 0);
      record.Name = sets->CellString(r, 1);
      record.Server = sets->CellString(r, 2);
      record.ServerUser = sets->CellString(r, 3);
      // Column 4, a database password, is not kept: no window needs one.
      record.Number = sets->IntCell(r, 5);
      record.PeriodStart = sets->CellString(r, 6);
      record.PeriodEnd = sets->CellString(r, 7);
      record.DatabaseName = sets->CellString(r, 8);
      record.Currency = sets->CellString(r, 9);
      record.Property = sets->IntCell(r, 10);
      record.Extra = sets->CellString(r, 11);
      record.TradeName = sets->CellString(r, 12);
      record.Listed = sets->IntCell(r, 13);
      // Unlisted sets are dropped, so selectedSet_ counts positions in accountSets_, not rows of
      // the answer.
      if (record.Listed != 0) accountSets_.push_back(std::move(record));
    }
  }
  const std::optional<PackedGrid> last = LastLogin();
  selectedSet_ = accountSets_.empty() ? -1 : 0;
  if (last) {
    // The last row of the login grid is the one used. Its column 1 is matched against the set
    // names; without a match the first set stays chosen.
    const std::string name = last->CellString(last->Rows() - 1, 1);
    for (size_t i = 0; i < accountSets_.size(); ++i)
      if (accountSets_[i].Name == name) {
        selectedSet_ = static_cast<int>(i);
        break;
      }
  }
  // Today is only a starting value: OnAccountSetChange moves it when it lies outside the set's
  // periods, so it has to be set first.
  PeriodDate = Today();
  OnAccountSetChange();
}

void FinanceLogin::SelectAccountSet(int index) {
  // An index outside the list becomes -1, no choice, and OnAccountSetChange then leaves just the
  // super user to choose.
  selectedSet_ = index >= 0 && index < static_cast<int>(accountSets_.size()) ? index : -1;
  OnAccountSetChange();
}

void FinanceLogin::OnAccountSetChange() {
  const FinanceOperatorRecord* chosen = CurrentOperator();
  // The name is copied because chosen points into operators_, which the next statement replaces.
  const std::string remembered = chosen ? chosen->Name : std::string();
  // The super user is entry 0 with id 0, whatever the operator service answers; ConnectChecks
  // recognises it by both.
  operators_ = {{0, kSuperUserName}};
  selectedOperator_ = 0;
  FinanceAccountSetRecord* set = selectedSet_ >= 0 ? &accountSets_[selectedSet_] : nullptr;
  if (!set) {
    OnUserChange();
    return;
  }
  // The period date stays inside the account set's periods; the database is the set's own for
  // the period's year.
  const std::optional<Day> start = DayOf(set->PeriodStart);
  const std::optional<Day> end = DayOf(set->PeriodEnd);
  // A date on either side goes to the first day, not to the nearer end: with periods from
  // 2025-01-01 to 2025-12-31, 2026-02-10 becomes 2025-01-01. Without a start date nothing is
  // moved.
  if (start && (PeriodDate < *start || (end && *end < PeriodDate))) PeriodDate = *start;
  // This must follow the move of the date, since the name contains its year and the operator list
  // is asked of that database.
  set->DatabaseName = DatabaseName();

  DispatchDriver operate;
  // The empty text keeps a failure silent: the super user remains the only entry, and the block is
  // still rebuilt for it.
  if (!Create(operate, "Permhall.ToKovalOperate", "")) return OnUserChange();
  const std::optional<Variant> list =
      operate.Ask("OperatorList", {Variant::Text(set->Server), Variant::Text(set->ServerUser),
                                   Variant::Text(set->DatabaseName), Variant::Text("")});
  operate.ReleaseDispatch();
  const std::optional<PackedGrid> grid = list ? PackedGrid::FromVariant(*list) : std::nullopt;
  if (grid)
    for (int r = 0; r < grid->Rows(); ++r)
      operators_.push_back({grid->IntCell(r, 0), grid->CellString(r, 1)});

  const std::optional<PackedGrid> last = LastLogin();
  if (last) {
    int byRemembered = -1, byLast = -1;
    const std::string lastName = last->CellString(last->Rows() - 1, 2);
    for (size_t i = 0; i < operators_.size(); ++i) {
      if (!remembered.empty() && operators_[i].Name == remembered)
        byRemembered = static_cast<int>(i);
      if (byLast < 0 && operators_[i].Name == lastName) byLast = static_cast<int>(i);
    }
    // The operator chosen before the change comes first, then the one of the last login, then the
    // super user.
    selectedOperator_ = byRemembered >= 0 ? byRemembered : byLast >= 0 ? byLast : 0;
  }
  OnUserChange();
}

void FinanceLogin::SelectOperator(int index) {
  selectedOperator_ = index >= 0 && index < static_cast<int>(operators_.size()) ? index : -1;
  OnUserChange();
}

// Rebuilds the login block and the rights for the current set and operator. It must run after
// every change of either, because ConnectChecks and RecordLogin read what it leaves here.
void FinanceLogin::OnUserChange() {
  // Nothing of an earlier choice may stand for this one: its rights, their period, its manager.
  block_ = GlobalInfoBlock{};
  rightFrom_.clear();
  rightTo_.clear();
  const FinanceAccountSetRecord* set = CurrentSet();
  const FinanceOperatorRecord* chosen = CurrentOperator();
  if (!set || !chosen) return;
  block_.ztName = set->Name;
  block_.server = set->Server;
  block_.serverUser = set->ServerUser;
  block_.ztId = set->Number;
  block_.startDate = set->PeriodStart;
  block_.payBillDate = set->PeriodEnd;
  block_.bwb = set->Currency;
  block_.extern_ = set->Extra;
  block_.tradeName = set->TradeName;
  block_.property = set->Property;
  block_.userId = chosen->Id;
  block_.userName = chosen->Name;
  // The super user has no rights to ask for; its block carries the set and the name alone.
  if (chosen->Id == 0) return;

  DispatchDriver operate;
  if (!Create(operate, "Permhall.ToKovalOperate", "")) return;
  const std::optional<Variant> rights =
      operate.Ask("OperatorRight",
                  {Variant::Text(set->Server), Variant::Text(set->ServerUser),
                   Variant::Text(DatabaseName()), Variant::Text(""), Variant::Int(chosen->Id)});
  if (!rights) return;
  const std::optional<PackedGrid> grid = PackedGrid::FromVariant(*rights);
  if (!grid) return;
  // Each row overwrites the one before, so the last row's rights, period and manager stand.
  for (int r = 0; r < grid->Rows(); ++r) {
    block_.rights = grid->CellString(r, 1);
    rightFrom_ = grid->CellString(r, 2);
    rightTo_ = grid->CellString(r, 3);
    block_.managerId = grid->IntCell(r, 4);
    block_.managerName = grid->CellString(r, 5);
  }
}

// Tests the choices before any password goes to the service, and tells the operator the first
// reason for a refusal. Success also guarantees a current set and operator, which PasswordMatches
// dereferences without a test.
bool FinanceLogin::ConnectChecks() {
  const FinanceOperatorRecord* chosen = CurrentOperator();
  if (chosen && chosen->Id == 0 && selectedOperator_ == 0) {
    Prompt("超级用户不能转凭证!请选择其他用户登录!", MessageIcon::Warning);
    return false;
  }
  const FinanceAccountSetRecord* set = CurrentSet();
  if (!set) {
    Prompt("请选择财务账套", MessageIcon::Warning);
    return false;
  }
  const std::optional<Day> start = DayOf(set->PeriodStart);
  const std::optional<Day> end = DayOf(set->PeriodEnd);
  // Both ends belong to the period: with an end of 2025-12-31 that day passes and 2026-01-01 is
  // refused. If either end is missing, the test is left out.
  if (start && end && (PeriodDate < *start || *end < PeriodDate)) {
    char text[128];
    std::snprintf(text, sizeof text, "合法会计期间为%4d年%02d月%02d日至%4d年%02d月%02d日",
                  start->year, start->month, start->day, end->year, end->month, end->day);
    Prompt(text, MessageIcon::Warning);
    // The date is put right along with the refusal, so the next attempt starts from a valid day.
    PeriodDate = *start;
    return false;
  }
  if (!rightFrom_.empty() || !rightTo_.empty()) {
    const std::optional<Day> from = DayOf(rightFrom_);
    const std::optional<Day> to = DayOf(rightTo_);
    // Each side counts for itself, so rights with only an end date are open towards the past.
    if ((from && PeriodDate < *from) || (to && *to < PeriodDate)) {
      Prompt("权限过期", MessageIcon::Warning);
      return false;
    }
  }
  if (!chosen) {
    Prompt("请选择用户", MessageIcon::Warning);
    return false;
  }
  return true;
}

// Needs a current set and operator, as ConnectChecks ensures. The comparison is the operator
// service's; only the answer 1 lets the login go on.
bool FinanceLogin::PasswordMatches(const std::string& typed) {
  const FinanceAccountSetRecord& set = *CurrentSet();
  DispatchDriver operate;
  if (!Create(operate, "Permhall.ToKovalOperate", "创建中间层失败")) return false;
  const std::optional<Variant> answer =
      operate.Ask("CheckPassword", {Variant::Text(set.Server), Variant::Text(set.ServerUser),
                                    Variant::Text(DatabaseName()), Variant::Text(""),
                                    Variant::Int(CurrentOperator()->Id), Variant::Text(typed)});
  if (!answer || !answer->isInt()) {
    // The password could not be checked: no login without it.
    Prompt("数据库没有打开", MessageIcon::Warning);
    return false;
  }
  if (answer->asInt() == 1) return true;
  Prompt("密码错误", MessageIcon::Warning);
  // Set only for a wrong password, so that the view empties the field; when the service cannot
  // answer, the typed text stays.
  passwordRefused_ = true;
  return false;
}

// The login's records in the finance program: the last login, then the online record anew.
bool FinanceLogin::RecordLogin() {
  const std::string computer = sys::ComputerName();
  {
    DispatchDriver loginfo;
    if (!Create(loginfo, "Fiscalgate.ToKovalLoginfo", "创建中间层失败")) return false;
    const std::optional<Variant> written = loginfo.Ask(
        "WriteLoginInfo", {Variant::Text(computer), Variant::Text(block_.ztName),
                           Variant::Text(block_.userName), Variant::Text(block_.loginTime)});
    // A missing answer, one that is not a number and 0 all count as failure, and the online record
    // is then left untouched.
    if (!written || !written->isInt() || written->asInt() == 0) {
      Prompt("更新失败", MessageIcon::Error);
      return false;
    }
  }
  {
    DispatchDriver online;
    if (!Create(online, "Fiscalgate.ToKovalNewInfo", "创建中间层失败 ")) return false;
    // The answer is not looked at; the login depends on the new record being written below.
    online.Invoke("RemoveOnlineInfo", {Variant::Text(computer)});
  }
  DispatchDriver online;
  if (!Create(online, "Fiscalgate.ToKovalNewInfo", "创建中间层失败 ")) return false;
  const std::optional<Variant> added = online.Ask("AddOnlineInfo", {block_.ToVariant()});
  if (!added || !added->isInt() || added->asInt() == 0) {
    Prompt("写入数据失败", MessageIcon::Error);
    return false;
  }
  return true;
}

bool FinanceLogin::Connect(const std::string& typedPassword) {
  passwordRefused_ = false;
  if (!ConnectChecks() || !PasswordMatches(typedPassword)) return false;
  // OnUserChange resets the whole block, so computer and login time are filled in only now, after
  // the checks and before RecordLogin sends them.
  block_.computerName = sys::ComputerName();
  block_.loginTime = DayText(PeriodDate);
  // The block goes out whole in the online record, so its password field is emptied first.
  block_.password.clear();
  if (!RecordLogin()) return false;
  // A repeated connect lets its earlier handle go first, so a release ends the connection.
  mutex_.reset();
  auto mutex = std::make_unique<ipc::NamedMutex>(kMutexName);
  if (mutex->state() == ipc::NamedMutex::State::Failed) {
    Prompt(ipc::WithRuntimeFolderFault("创建互斥变量失败，程序将自动关闭!"), MessageIcon::Warning);
    return false;
  }
  // Held by another window already, the client is connected all the same.
  if (mutex->owned()) mutex_ = std::move(mutex);
  // The two hooks see different states: FinanceConnected and releaseEnabled_ are set only once the
  // message is closed, so work that needs them belongs in OnConnectedAfterMessage.
  hooks_.OnConnectedBeforeMessage();
  Prompt("连接财务帐套成功，可以进行转凭证操作!", MessageIcon::Information);
  FinanceConnected = 1;
  releaseEnabled_ = true;
  hooks_.OnConnectedAfterMessage();
  return true;
}

void FinanceLogin::Release() {
  // mutex_ is null when Connect found the name held by another window; the reset then does
  // nothing, and IsConnected stays true as long as that window holds it.
  mutex_.reset();
  releaseEnabled_ = false;
  hooks_.SetLoginState(0);
  FinanceConnected = 0;
}

}  // namespace koval::client
