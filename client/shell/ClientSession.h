#pragma once
// The session a window model works in, what it reads and writes of the client's state: the
// client-wide edit state that the main view's save questions rely on, the operator's name and
// rights, the login and start dates, the account set, the install folder, the opened module's
// layout flags and the operation log. AppSession binds it to the client's application object;
// LocalSession holds it as plain values, for a window without the client around it (tests,
// benchmarks, several sessions at once).
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace koval::client {

// A line of the operation log that a server call writes with its own work: who did what, where.
struct OperationLogLine {
  int32_t operatorId = 0;
  std::string operate;
  std::string computerName;
};

// The account set's database server and the login the session holds for it.
struct AccountSetServer {
  std::string server;
  std::string user;
  std::string password;
};

class ClientSession {
 public:
  virtual ~ClientSession() = default;

  // 0 nothing pending, 1 a new bill being added, 2 a bill of materials changed, 3 a bill changed.
  virtual int32_t EditState() const = 0;
  virtual void SetEditState(int32_t state) = 0;
  // Whether an operator is logged in, and whether as the super user.
  virtual bool LoggedIn() const = 0;
  virtual bool SuperUser() const = 0;
  // Whether the operator's RightIdList holds the id.
  virtual bool HoldsRight(int32_t rightId) const = 0;
  virtual std::string UserName() const = 0;
  virtual std::string StartDate() const = 0;  // the account set's start, "YYYY-MM-DD"
  virtual std::string LoginDate() const = 0;  // the login's working date, "YYYY-MM-DD"
  // The session row's login time, "YYYY-MM-DD" first (empty without a session).
  virtual std::string LoginTime() const = 0;
  virtual int32_t ZtId() const = 0;
  // The account set's database server and login; nothing without a session.
  virtual std::optional<AccountSetServer> Server() const = 0;
  // The session row's extra text (empty without a session).
  virtual std::string Extern() const = 0;
  virtual int32_t HostID() const = 0;
  virtual std::string SoftPath() const = 0;
  virtual bool TwoHeaderRows() const = 0;
  virtual int32_t ModuleOrderFlag() const = 0;
  virtual int32_t CurrentModuleKind() const = 0;
  // Rows copied from a bill query for pasting, and their six id lists.
  virtual std::string CopiedRows() const = 0;
  virtual std::vector<std::string> CopiedRowIds() const = 0;
  // A query's copy for pasting: the rows, and as many of the id lists as the session keeps.
  virtual void SetCopiedRows(const std::string& rows, const std::vector<std::string>& ids) = 0;
  // One line of the operation log (flag 1).
  virtual void WriteOperationLog(const std::string& text) = 0;
  // The line for `text` (flag 1) for a server call to write along with its own work, so the
  // command pays no call of its own for it; nothing where the session writes its lines itself,
  // or writes none: the caller then calls WriteOperationLog.
  virtual std::optional<OperationLogLine> LogLineForServer(const std::string& text) const {
    return std::nullopt;
  }

  // What the administration and master-data windows read.
  // The logged-in operator's id (kNoOperator without a session; 0 is the super user).
  virtual int32_t OperatorId() const = 0;
  // The account set's name (empty without a session).
  virtual std::string ZtName() const = 0;
};

// The client's own session: theApp.
class AppSession : public ClientSession {
 public:
  int32_t EditState() const override;
  void SetEditState(int32_t state) override;
  bool LoggedIn() const override;
  bool SuperUser() const override;
  bool HoldsRight(int32_t rightId) const override;
  std::string UserName() const override;
  std::string StartDate() const override;
  std::string LoginDate() const override;
  std::string LoginTime() const override;
  int32_t ZtId() const override;
  std::optional<AccountSetServer> Server() const override;
  std::string Extern() const override;
  int32_t HostID() const override;
  std::string SoftPath() const override;
  bool TwoHeaderRows() const override;
  int32_t ModuleOrderFlag() const override;
  int32_t CurrentModuleKind() const override;
  std::string CopiedRows() const override;
  std::vector<std::string> CopiedRowIds() const override;
  void SetCopiedRows(const std::string& rows, const std::vector<std::string>& ids) override;
  void WriteOperationLog(const std::string& text) override;
  std::optional<OperationLogLine> LogLineForServer(const std::string& text) const override;

  // What the administration and master-data windows read.
  int32_t OperatorId() const override;
  std::string ZtName() const override;
};

// A session held in plain values; its log lines are kept in `log`.
class LocalSession : public ClientSession {
 public:
  int32_t editState = 0;
  bool loggedIn = true;
  bool superUser = false;
  std::vector<int32_t> rightIds;
  std::string userName;
  std::string startDate;
  std::string loginDate;
  std::string loginTime;
  int32_t ztId = 0;
  std::optional<AccountSetServer> server;
  std::string extern_;
  int32_t hostId = 0;
  std::string softPath;
  bool twoHeaderRows = false;
  int32_t moduleOrderFlag = 0;
  int32_t currentModuleKind = 4;
  std::string copiedRows;
  std::vector<std::string> copiedRowIds;
  std::vector<std::string> log;

  // The values the client's session holds now (theApp), to go on without it.
  static LocalSession FromApp();

  int32_t EditState() const override { return editState; }
  void SetEditState(int32_t state) override { editState = state; }
  bool LoggedIn() const override { return loggedIn; }
  bool SuperUser() const override { return superUser; }
  bool HoldsRight(int32_t rightId) const override;
  std::string UserName() const override { return userName; }
  std::string StartDate() const override { return startDate; }
  std::string LoginDate() const override { return loginDate; }
  std::string LoginTime() const override { return loginTime; }
  int32_t ZtId() const override { return ztId; }
  std::optional<AccountSetServer> Server() const override { return server; }
  std::string Extern() const override { return extern_; }
  int32_t HostID() const override { return hostId; }
  std::string SoftPath() const override { return softPath; }
  bool TwoHeaderRows() const override { return twoHeaderRows; }
  int32_t ModuleOrderFlag() const override { return moduleOrderFlag; }
  int32_t CurrentModuleKind() const override { return currentModuleKind; }
  std::string CopiedRows() const override { return copiedRows; }
  std::vector<std::string> CopiedRowIds() const override { return copiedRowIds; }
  void SetCopiedRows(const std::string& rows, const std::vector<std::string>& ids) override;
  void WriteOperationLog(const std::string& text) override { log.push_back(text); }

  // What the administration and master-data windows read.
  int32_t operatorId = -1;  // none, as without a login
  std::string ztName;

  int32_t OperatorId() const override { return operatorId; }
  std::string ZtName() const override { return ztName; }
};

}  // namespace koval::client
