/*
 * Takes a login from the choice of account set and user to a stored and published session.
 * FillAccountSets reads the sets and goes on to FillUsers, which reads the operators and ends in
 * OnUserChanged; that rebuilds block_, the record the login steps read and complete. OnLogin then
 * checks the choices, the designer, the data version and the password before it stores the row,
 * publishes the session and upgrades the account set. A refusal after the row is stored has to
 * withdraw it again.
 */
#include "client/shell/EnterModel.h"

#include <cstdio>
#include <cstring>

#include "addins/sitecard/IClientGloble.h"
#include "client/shell/CTradedeskApp.h"
#include "client/shell/SchemaUpgrade.h"
#include "client/shell/SessionRow.h"
#include "client/widgets/Prompt.h"
#include "client/widgets/ServerAsk.h"
#include "client/widgets/ShownTexts.h"
#include "common/serverframe/NetworkFault.h"
#include "platform/ipc/SharedMapping.h"
#include "platform/registry/Registry.h"
#include "platform/system/ComputerName.h"
#include "platform/text/Trim.h"
#include "server/admin/staffrights/ISetEmployee.h"
#include "server/period/IMonthSettle.h"
#include "server/session/ICLoginInfo.h"
#include "server/session/ICNewInfo.h"
#include "server/session/IEnter.h"

namespace koval::client {
namespace {

using ui::MessageIcon;

}  // namespace

// publication_ refers to the caller's pointer, so the mapping made at login can outlive this
// object and must not be owned here.
EnterModel::EnterModel(SessionRow& workstationRow, std::unique_ptr<ipc::SharedMapping>& publication)
    : workstationRow_(workstationRow),
      publication_(publication),
      computerName_(sys::ComputerName()) {}

std::vector<AccountSetItem> EnterModel::AccountSetsOf(const PackedGrid& grid) {
  std::vector<AccountSetItem> sets;
  for (int row = 0; row < grid.Rows(); ++row) {
    // Cells are read by position, so the column numbers below have to follow the order in which
    // the server packs the grid.
    auto cell = [&](int column) { return grid.CellString(row, column); };
    AccountSetItem set;
    set.ZtNumber = text::LeadingInt(cell(0));
    set.ZtName = cell(1);
    set.Service = cell(2);
    set.ServiceUser = cell(3);
    set.ServicePassword = cell(4);
    set.ZtID = text::LeadingInt(cell(5));
    set.StartDate = cell(6);
    set.PaybillDate = cell(7);
    set.DatabaseName = cell(8);
    set.Bwb = cell(9);
    set.Property = text::LeadingInt(cell(10));
    set.Extern = cell(11);
    sets.push_back(std::move(set));
  }
  return sets;
}

// Searches in a circle from the entry after start and looks at start itself last. With three names
// and start 1 the order is 2, 0, 1, so of two equal names the first one in that order wins. The
// second modulo keeps the index from going negative when start is negative, and an empty list
// skips the loop and gives -1.
int EnterModel::FindAfter(const std::vector<std::string>& names, int start, std::string_view name) {
  const int n = static_cast<int>(names.size());
  for (int k = 1; k <= n; ++k) {
    const int i = ((start + k) % n + n) % n;
    if (names[static_cast<size_t>(i)] == name) return i;
  }
  return -1;
}

// Null means nothing is chosen. The pointer goes into accountSets_, so it must not be kept across
// FillAccountSets, which clears that list.
const AccountSetItem* EnterModel::CurrentSet() const {
  if (selectedSet_ < 0 || selectedSet_ >= static_cast<int>(accountSets_.size())) return nullptr;
  return &accountSets_[static_cast<size_t>(selectedSet_)];
}

const UserItem* EnterModel::CurrentUser() const {
  if (selectedUser_ < 0 || selectedUser_ >= static_cast<int>(users_.size())) return nullptr;
  return &users_[static_cast<size_t>(selectedUser_)];
}

// On false both names are left as the caller passed them.
bool EnterModel::LastLogin(std::string& ztName, std::string& userName) {
  const std::optional<Variant> answer = AskServer<ICLoginInfo>(
      "gatehouse.clogininfo", [&](ICLoginInfo& c) { return c.LoginInfo(computerName_); });
  if (!answer) return false;
  auto grid = PackedGrid::FromVariant(*answer);
  if (!grid || grid->Rows() == 0) return false;
  ztName = grid->CellString(0, 1);
  userName = grid->CellString(0, 2);
  return true;
}

void EnterModel::FillAccountSets(int flag) {
  accountSets_.clear();
  selectedSet_ = -1;
  // The flag is kept so that OnLogin can read the same kind of list again after a failure.
  listFlag_ = flag;
  const std::optional<Variant> sets = AskServer<IEnter>("gatehouse.Enter", [&](IEnter& e) {
    return flag == 1 ? e.NewAccount() : e.NewAccountIsUse();
  });
  listsUnread_ = !sets;
  if (!sets) return;
  if (auto grid = PackedGrid::FromVariant(*sets)) accountSets_ = AccountSetsOf(*grid);
  if (!accountSets_.empty()) selectedSet_ = 0;

  std::string ztName, userName;
  if (LastLogin(ztName, userName)) {
    std::vector<std::string> names;
    for (const AccountSetItem& set : accountSets_) names.push_back(set.ZtName);
    // Index 2 is looked at first, which matters only when two sets share a name.
    const int found = FindAfter(names, 1, ztName);
    if (found >= 0) {
      selectedSet_ = found;
      // DesignerAllowsLogin compares against this index, so it records the preselection and does
      // not follow later choices of the operator.
      PreselectedSetIndex = found;
    }
  }
  FillUsers();
}

void EnterModel::FillUsers() {
  // The super user stands at index 0 whatever the server answers. OnUserChanged recognises him by
  // that position, so nothing may be put before him.
  users_ = {UserItem{0, std::string(kSuperUserName)}};
  if (const AccountSetItem* set = CurrentSet()) {
    const std::optional<Variant> operators = AskServer<ISetEmployee>(
        "staffrights.SetEmployee",
        [&](ISetEmployee& e) {
          return e.ZtOperate(set->Service, set->ServiceUser, set->Database(), set->ServicePassword);
        },
        CreationFailure::Silent());
    // A failure here is added to the flag and a success does not clear it. Only FillAccountSets
    // resets it, so sets that could not be read stay marked after a later FillUsers.
    listsUnread_ = listsUnread_ || !operators;
    if (operators) {
      if (auto grid = PackedGrid::FromVariant(*operators)) {
        for (int row = 0; row < grid->Rows(); ++row)
          users_.push_back(
              UserItem{text::LeadingInt(grid->Cell(row, 0)), grid->CellString(row, 1)});
      }
    }
  }
  selectedUser_ = 0;
  std::string ztName, userName;
  if (LastLogin(ztName, userName)) {
    std::vector<std::string> names;
    for (const UserItem& user : users_) names.push_back(user.name);
    // A remembered name that is not found gives -1, which max turns into 0, the super user.
    selectedUser_ = std::max(0, FindAfter(names, 1, userName));
  }
  OnUserChanged();
}

// Choosing another set discards the user choice, as operators belong to a set. The index is not
// checked here; one out of range counts as no choice in CurrentSet.
void EnterModel::SelectAccountSet(int index) {
  selectedSet_ = index;
  FillUsers();
}

void EnterModel::SelectUser(int index) {
  selectedUser_ = index;
  OnUserChanged();
}

void EnterModel::OnUserChanged() {
  // Starting from an empty block keeps rights and set data of the previous choice from surviving
  // when one of the steps below returns early.
  block_ = GlobalInfoBlock{};
  const AccountSetItem* set = CurrentSet();
  const UserItem* user = CurrentUser();
  if (set) {
    block_.ztId = set->ZtID;
    block_.ztName = set->ZtName;
    block_.server = set->Service;
    block_.serverUser = set->ServiceUser;
    block_.startDate = set->StartDate;
    block_.payBillDate = set->PaybillDate;
    block_.bwb = set->Bwb;
    block_.tradeName = set->TradeName;
    block_.extern_ = set->Extern;
    block_.property = set->Property;
  }
  if (!user) return;
  block_.userId = user->id;
  block_.userName = user->name;
  // The super user's rights are fixed and need no server call, so they are there even when the
  // operators could not be read.
  if (selectedUser_ == 0) {
    block_.rights = std::string(kSuperUserRights);
    return;
  }
  // An operator whose rights cannot be read gets none, never the previous choice's.
  if (!set) return;
  ServerAsk<ISetEmployee> employee("staffrights.SetEmployee", CreationFailure::Silent());
  if (!employee) return;
  const std::optional<Variant> info = employee([&](ISetEmployee& s) {
    return s.OperateInfo(set->Service, set->ServiceUser, set->Database(), set->ServicePassword,
                         user->id);
  });
  auto grid = !info ? std::nullopt : PackedGrid::FromVariant(*info);
  if (grid && grid->Rows() > 0) block_.rights = grid->CellString(0, 1);
}

EnterModel::LoginResult EnterModel::OnLogin(const LoginInput& input) {
  // Lists read while the server was out of reach are read again first: the operator chooses
  // from what they hold.
  if (listsUnread_) {
    // Stands before the read so that it can notice a network fault during it.
    const server::NetworkFaultSeen fault;
    FillAccountSets(listFlag_);
    // A successful read ends this attempt without logging in, since the selections were reset and
    // the operator has to confirm them. If only the operators stay unread for a reason other than
    // the network, the login goes on, as the super user is still in the list.
    if (!listsUnread_) return LoginResult::ListsReadAgain;
    // Still out of reach: the server has said so, and there is nothing to choose from.
    if (fault.Seen()) return LoginResult::Refused;
  }
  // The choices come first: every later step works on the chosen account set and user.
  if (!CurrentSet()) {
    Prompt("请选择账套", MessageIcon::Warning);
    return LoginResult::Refused;
  }
  if (!CurrentUser()) {
    Prompt("请选择用户", MessageIcon::Warning);
    return LoginResult::Refused;
  }
  // The designer check has to stand first: DataVersionReady may update databases, and || skips it
  // after a refusal.
  if (!DesignerAllowsLogin() || !DataVersionReady()) return LoginResult::Refused;
  block_.managerId = 0;
  block_.managerName = std::string(kManagerName);
  if (LoginResult password = CheckPassword(input.password); password != LoginResult::Accepted)
    return password;
  TellOtherWorkstation();
  block_.loginTime = DateText(input.year, input.month, input.day);
  block_.computerName = computerName_;
  // With ReloginFlag 1 the dates are checked before RememberLogin and StoreSession, so a refusal
  // leaves the session in force untouched. With 0 they are checked after the row is stored, and
  // the refusal must remove it.
  if (ReloginFlag == 1 && !DatesAllowLogin(input.year)) return LoginResult::Refused;

  RememberLogin();
  // The typed password goes with the row as the login's proof to the middle tier, and no
  // further: the block keeps none once it is sent.
  block_.password = input.password;
  const bool stored = StoreSession();
  block_.password.clear();
  if (!stored) return LoginResult::Refused;
  PublishSession();
  if (ReloginFlag == 0 && !DatesAllowLogin(input.year)) {
    // A refused login leaves no session row behind.
    RemoveSession();
    return LoginResult::Refused;
  }
  if (!UpgradeAccountSet()) {
    RemoveSession();
    return LoginResult::Refused;
  }
  // Confirm comes last because no later step can refuse; until then the row can still be
  // withdrawn.
  workstationRow_.Confirm();
  return LoginResult::Accepted;
}

bool EnterModel::DesignerAllowsLogin() {
  switch (ProbeDesigner()) {
    case DesignerState::ProbeFailed:
      return false;
    case DesignerState::Running:
      // While the designer runs, only the preselected account set may log in.
      if (selectedSet_ == PreselectedSetIndex) return true;
      Prompt("Koval设计平台正在运行,暂时不能切换账套!", MessageIcon::Warning);
      return false;
    case DesignerState::NotRunning:
      break;
  }
  return true;
}

bool EnterModel::DataVersionReady() {
  const int version =
      text::LeadingInt(registry::GetValue(registry::kProductKey, "Ver").value_or(""));
  // A version of 0 counts as unreadable, because there is then nothing to compare the database
  // with.
  if (version == 0) {
    Prompt("读取注册表信息失败!程序不能登录，请与软件供应商联系!", MessageIcon::Warning);
    return false;
  }
  ServerAsk<ICLoginInfo> login("gatehouse.clogininfo");
  if (!login) return false;
  const std::optional<Variant> behind =
      login([&](ICLoginInfo& c) { return c.Ver(block_.ztId, version); });
  // A version that could not be compared is no version to log in with.
  if (!behind) {
    Prompt("更新数据库过程中出现异常!", MessageIcon::Error);
    return false;
  }
  // An answer of 0 means no update is needed; other values lead to both updates below.
  if (behind->asInt() == 0) return true;
  const ServerAsk<ICLoginInfo> upgrade("gatehouse.clogininfo");
  if (!upgrade) return false;
  const auto upgraded = [](const std::optional<Variant>& answer) {
    return answer && answer->asInt() != 0;
  };
  // The account set is updated before the system data, and a failure of the first skips the
  // second.
  if (!upgraded(upgrade([&](ICLoginInfo& l) { return l.UpdateData(block_.ztId); })) ||
      !upgraded(upgrade([](ICLoginInfo& l) { return l.UpdateSystemData(); }))) {
    Prompt("更新数据库过程中出现异常!", MessageIcon::Error);
    return false;
  }
  return true;
}

// Needs a chosen set and user, which OnLogin has made sure of; both are dereferenced unchecked.
EnterModel::LoginResult EnterModel::CheckPassword(const std::string& typed) {
  const AccountSetItem& set = *CurrentSet();
  ServerAsk<ISetEmployee> employee("staffrights.SetEmployee");
  if (!employee) return LoginResult::Refused;
  const server::NetworkFaultSeen fault;
  const std::optional<Variant> accepted = employee([&](ISetEmployee& s) {
    return s.CheckPassword(set.Service, set.ServiceUser, set.Database(), set.ServicePassword,
                           CurrentUser()->id, typed);
  });
  // No answer, or one that is not an integer, means the check did not take place and is kept apart
  // from a wrong password. Of the integers only 1 lets the user in.
  if (!accepted || !accepted->isInt()) {
    // The password could not be checked: no login without it. A server out of reach has said so
    // itself.
    if (!fault.Seen()) Prompt("数据库没有打开", MessageIcon::Warning);
    return LoginResult::Refused;
  }
  if (accepted->asInt() == 1) return LoginResult::Accepted;
  Prompt("密码错误", MessageIcon::Warning);
  return LoginResult::WrongPassword;
}

void EnterModel::TellOtherWorkstation() {
  // Only the operator is told: sharing a login is allowed, but he should know of the other
  // session before both work on the same bills. The super user is everyone's administrator.
  if (block_.userId == 0) return;
  ServerAsk<ICNewInfo> info("gatehouse.cnewinfo");
  // This step only informs, so failures end it quietly and the login goes on.
  if (!info) return;
  const std::optional<Variant> other = info([&](ICNewInfo& c) {
    return c.OtherComputerOfUser(computerName_, block_.userId, block_.ztId);
  });
  if (!other || !other->isString() || other->str().empty()) return;
  Prompt("操作员" + block_.userName + "已在工作站" + other->str() + "登录!",
         MessageIcon::Information);
}

bool EnterModel::DatesAllowLogin(int loginYear) {
  // Relies on StartDate beginning with the year. With a start year of 2020, a login for 2019 is
  // refused, 2020 passes without asking the server, and 2021 depends on IsCanEnter.
  const int startYear = text::LeadingInt(CurrentSet()->StartDate);
  if (loginYear < startYear) {
    Prompt("登录日期不正确!", MessageIcon::Warning);
    return false;
  }
  if (loginYear == startYear) return true;
  ServerAsk<IMonthSettle> settle("billcore.MonthSettle",
                                 CreationFailure::Text("创建中间层组件失败"));
  if (!settle) return false;
  const std::optional<Variant> closed =
      settle([&](IMonthSettle& m) { return m.IsCanEnter(loginYear); });
  // Billcore has told why the closing of the earlier years could not be read.
  if (!closed || !closed->isInt()) return false;
  if (closed->asInt() != 0) return true;
  Prompt("本年度不能登录,请把之前所有年份的数据进行结账!", MessageIcon::Warning);
  return false;
}

// A failure is told but does not stop the login. This runs before the row is stored, so a login
// refused later has already been remembered.
void EnterModel::RememberLogin() {
  ServerAsk<ICLoginInfo> login("gatehouse.clogininfo");
  if (!login) return;
  const std::optional<Variant> remembered = login([&](ICLoginInfo& c) {
    return c.AddToLoginInfo(computerName_, block_.ztName, block_.userName, block_.loginTime);
  });
  if (!remembered || *remembered != Variant::Int(1)) Prompt("更新失败", MessageIcon::Error);
}

void EnterModel::PasswordChanged(int32_t ztId, int32_t userId, const std::string& password) {
  workstationRow_.PasswordChanged(ztId, userId, password);
}

bool EnterModel::StoreSession() {
  switch (workstationRow_.Store(block_)) {
    case SessionRow::Stored::Yes:
      return true;
    // These two results end the login without a message from here; only NotWritten goes on to the
    // texts below.
    case SessionRow::Stored::OldRowStays:
    case SessionRow::Stored::Refused:
      return false;
    case SessionRow::Stored::NotWritten:
      break;
  }
  if (block_.userId == 0)
    ui::ShowMessage("错误", "写入数据失败", MessageIcon::Warning);
  else
    Prompt("写入数据失败", MessageIcon::Error);
  return false;
}

void EnterModel::RemoveSession() {
  // A re-login's refusal gives the session in force its own row back.
  workstationRow_.Withdraw();
}

void EnterModel::PublishSession() {
  // A mapping kept from an earlier login goes first: the new one starts from the new login.
  publication_.reset();
  publication_ = ipc::SharedMapping::Create(kLoginMapping, kLoginMappingSize);
  // The login goes on without a mapping; publication_ is then null.
  if (!publication_) return;
  const int32_t hostId = 1;
  // The mapping starts with the host id as four bytes in the machine's own byte order, so a reader
  // has to take it as an int32_t at offset 0.
  std::string bytes(sizeof hostId, '\0');
  std::memcpy(bytes.data(), &hostId, sizeof hostId);
  publication_->Write(0, bytes);
}

bool EnterModel::UpgradeAccountSet() {
  auto upgrade = CreateSchemaUpgrade();
  if (!upgrade) return false;
  // Only a failure to create the upgrade object refuses the login. What AddField answers is passed
  // on to be told and does not change the result.
  TellSchemaUpgrade(upgrade([](IAddDataBaseField& u) { return u.AddField(0); }));
  return true;
}

}  // namespace koval::client
