#pragma once
// The finance-system login that the voucher-template window and the cashier window both carry
// (group "连接财务系统"): the finance account sets and their operators from the finance
// program's services, the accounting-period date, the check of the login, its records in the
// finance program (last login, online record) and the connection flag of the whole client, the
// named mutex "bbobrdgu-1383", which exists while some window holds it.
//
// No password is fetched from the finance program: the operator's password is checked by its
// operator service, and the database password is neither read nor sent (the finance services
// take it from the workstation's settings file).
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "client/finance/FinanceCommon.h"
#include "common/GlobalInfoBlock.h"
#include "platform/ipc/NamedMutex.h"

namespace koval::client {

struct FinanceAccountSetRecord {
  int32_t Number = 0;
  int32_t Code = 0;
  int32_t Property = 0;
  std::string Name;
  std::string Server;
  std::string ServerUser;
  std::string PeriodStart;
  std::string PeriodEnd;
  std::string DatabaseName;
  std::string Currency;
  std::string TradeName;
  std::string Extra;
  int32_t Listed = 0;
};

struct FinanceOperatorRecord {
  int32_t Id = 0;  // 0: "超级用户"
  std::string Name;
};

// What the owning window does around the login.
class FinanceLoginHooks {
 public:
  virtual ~FinanceLoginHooks() = default;
  // 0: not connected (working controls off); 1: connected by another window (login controls
  // off, working controls on).
  virtual void SetLoginState(int state) = 0;
  // The window's loads when it opens on an existing connection.
  virtual void LoadOnExistingConnection() = 0;
  // After a successful connect, before and after the message that says so.
  virtual void OnConnectedBeforeMessage() = 0;
  virtual void OnConnectedAfterMessage() = 0;
};

class FinanceLogin {
 public:
  static constexpr const char* kMutexName = "bbobrdgu-1383";

  explicit FinanceLogin(FinanceLoginHooks& hooks) : hooks_(hooks) {}

  void ProbeConnection();
  void LoadAccountSets();
  void SelectAccountSet(int index);
  void OnAccountSetChange();
  void SelectOperator(int index);
  void OnUserChange();
  // The login with the typed password; true when connected. A wrong password asks the view to
  // empty the password field (PasswordRefused).
  bool Connect(const std::string& typedPassword);
  void Release();

  // Whether the client is connected to the finance system (some window holds the mutex).
  static bool IsConnected();
  // The test of the bill window's reversal and voucher view: false after "请连接财务系统!".
  static bool ConnectedOrSay();

  const std::vector<FinanceAccountSetRecord>& AccountSets() const { return accountSets_; }
  int SelectedAccountSet() const { return selectedSet_; }
  const std::vector<FinanceOperatorRecord>& Operators() const { return operators_; }
  int SelectedOperator() const { return selectedOperator_; }
  // The accounting-period date (picker 1020).
  Day PeriodDate;
  int32_t FinanceConnected = 0;
  bool HoldsMutex() const { return mutex_ != nullptr; }
  bool ReleaseEnabled() const { return releaseEnabled_; }
  bool PasswordRefused() const { return passwordRefused_; }
  const std::string& RightFrom() const { return rightFrom_; }
  const std::string& RightTo() const { return rightTo_; }
  const GlobalInfoBlock& FinanceLoginBlock() const { return block_; }
  // The finance database of the chosen account set and the period's year.
  std::string DatabaseName() const;

 private:
  const FinanceAccountSetRecord* CurrentSet() const;
  const FinanceOperatorRecord* CurrentOperator() const;
  bool ConnectChecks();
  bool PasswordMatches(const std::string& typed);
  bool RecordLogin();

  FinanceLoginHooks& hooks_;
  std::vector<FinanceAccountSetRecord> accountSets_;
  int selectedSet_ = -1;
  std::vector<FinanceOperatorRecord> operators_;
  int selectedOperator_ = -1;
  std::unique_ptr<ipc::NamedMutex> mutex_;
  bool releaseEnabled_ = false;
  bool passwordRefused_ = false;
  std::string rightFrom_;
  std::string rightTo_;
  GlobalInfoBlock block_;
};

}  // namespace koval::client
