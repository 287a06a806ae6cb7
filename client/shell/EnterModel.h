#pragma once
// What the login dialog CEnterDlg computes and does, without widgets: the account sets and users
// it offers, the GlobalInfoBlock of the chosen login, and the login itself (checks, the
// data-version upgrade, the session row, its publication and the account set's schema upgrade).
// The operator's password is checked by the operator service, never here.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "common/GlobalInfoBlock.h"
#include "common/PackedGrid.h"
#include "common/SuperUser.h"

namespace koval::ipc {
class SharedMapping;
}

namespace koval::client {

class SessionRow;

// One account set of the directory, as Gatehouse lists them.
struct AccountSetItem {
  int32_t ZtID = 0;
  int32_t ZtNumber = 0;
  int32_t Property = 0;  // 1: the account set logs operations
  std::string ZtName;
  std::string Service;
  std::string ServiceUser;
  std::string ServicePassword;  // the list keeps the place empty; servers take SysSet.DAT's
  std::string StartDate;
  std::string PaybillDate;
  std::string DatabaseName;
  std::string Bwb;
  std::string TradeName;
  std::string Extern;

  // The account set's database; a set that names none is the first one's.
  std::string Database() const { return DatabaseName.empty() ? "Nadrel0001" : DatabaseName; }
};

struct UserItem {
  int32_t id = 0;  // 0: the super user
  std::string name;
};

class EnterModel {
 public:
  // What the dialog's controls hold when OK is pressed.
  struct LoginInput {
    std::string password;
    int year = 0, month = 0, day = 0;  // the login date
  };
  enum class LoginResult {
    Accepted,       // the session row is written and published, the account set upgraded
    Refused,        // the operator has been told why; the dialog stays open
    WrongPassword,  // the same, and the password box is to be emptied and focused
    // The lists could not be read when they were filled (the server out of reach) and have been
    // read again: they are to be shown anew for the operator to choose from.
    ListsReadAgain,
  };

  static constexpr std::string_view kSuperUserName = koval::kSuperUserName;
  static constexpr std::string_view kSuperUserRights = koval::kSuperUserRights;
  // The installation's manager, written into every session row.
  static constexpr std::string_view kManagerName = "系统管理员";

  // A login stores its row as `workstationRow` (this workstation's session row) and publishes
  // itself in `publication`, which keeps the mapping for as long as the client holds it.
  EnterModel(SessionRow& workstationRow, std::unique_ptr<ipc::SharedMapping>& publication);

  // The account sets (flag 1: all; 0: those in use) with the computer's last one chosen, then
  // its users.
  void FillAccountSets(int flag);
  // The users of the chosen account set with the computer's last one chosen, then that user.
  void FillUsers();
  // Whether the last filling of the lists could not read them (the server out of reach).
  bool ListsUnread() const { return listsUnread_; }
  void SelectAccountSet(int index);
  void SelectUser(int index);
  LoginResult OnLogin(const LoginInput& input);

  const std::vector<AccountSetItem>& AccountSets() const { return accountSets_; }
  const std::vector<UserItem>& Users() const { return users_; }
  int SelectedSet() const { return selectedSet_; }
  int SelectedUser() const { return selectedUser_; }
  const AccountSetItem* CurrentSet() const;
  const UserItem* CurrentUser() const;
  // An operator's password was changed here (the login dialog's 修改密码): a session of that
  // operator kept to be put back is proven by the new one from now on.
  void PasswordChanged(int32_t ztId, int32_t userId, const std::string& password);
  const GlobalInfoBlock& Block() const { return block_; }
  const std::string& ComputerName() const { return computerName_; }

  // The index of the computer's last account set, the one the login may choose while the design
  // platform runs; -1 when it is not listed.
  int PreselectedSetIndex = -1;
  // 0 at start-up, 1 for a re-login.
  int ReloginFlag = 0;

  static std::vector<AccountSetItem> AccountSetsOf(const PackedGrid& grid);
  // The first entry named `name` after entry `start`, searching to the end and then from the
  // top, as the combo boxes search; -1 when there is none.
  static int FindAfter(const std::vector<std::string>& names, int start, std::string_view name);

 private:
  void OnUserChanged();
  // The computer's last login (account-set and user names), when Gatehouse remembers one.
  bool LastLogin(std::string& ztName, std::string& userName);
  bool DesignerAllowsLogin();
  bool DataVersionReady();
  LoginResult CheckPassword(const std::string& typed);
  // The operator hears of his session on another workstation; his login goes on.
  void TellOtherWorkstation();
  bool DatesAllowLogin(int loginYear);
  void RememberLogin();
  bool StoreSession();
  void RemoveSession();
  void PublishSession();
  bool UpgradeAccountSet();

  SessionRow& workstationRow_;
  std::unique_ptr<ipc::SharedMapping>& publication_;
  std::string computerName_;
  std::vector<AccountSetItem> accountSets_;
  std::vector<UserItem> users_;
  int selectedSet_ = -1;
  int selectedUser_ = -1;
  GlobalInfoBlock block_;
  bool listsUnread_ = false;
  int listFlag_ = 0;
};

}  // namespace koval::client
