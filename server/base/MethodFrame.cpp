#include "server/base/MethodFrame.h"

#include <mutex>

#include "platform/com/CallStatus.h"
#include "platform/db/Error.h"
#include "platform/ui/MessageHook.h"
#include "server/base/ConnectData.h"

namespace koval::server {
namespace {

void RollBackOwnTransaction(db::Connection& connection) {
  if (!connection.InTransaction()) return;
  try {
    connection.RollbackTrans();
  } catch (const std::exception&) {
    // The session is gone with the error; the server has already dropped the transaction.
  }
}

void ShowFrameMessage(const FrameOptions& options, const std::string& text) {
  ui::ShowMessage(options.caption, text, ui::MessageIcon::Error);
}

// The provider's name and the server's message, as the library's own box showed an error.
void ShowSourceAndDescription(const FrameOptions& options, const std::string& description) {
  ui::ShowMessage(options.caption, "Source : PostgreSQL \n Description : " + description + "\n");
}

// What a frame opens its connection with.
struct OpenArgs {
  std::string connectionString;
  std::string user;
  std::string password;
  bool operator==(const OpenArgs&) const = default;
};

OpenArgs ArgsOf(ConnectData& helper, const FrameTarget& target) {
  std::string connectionString = helper.GetConnectString(target.server);
  // The session is taken on the database at once, as selecting it after opening would have.
  if (!target.database.empty()) connectionString += ";initial catalog=" + target.database;
  return {std::move(connectionString), target.user, target.password};
}

// Where this process's last host-record frame connected. Only a hint of where to send a
// transaction's BEGIN while the session row is read: the work runs there only when the row read
// in the same call names that place again.
class LastPlace {
 public:
  std::optional<OpenArgs> Get() {
    std::lock_guard lock(mutex_);
    return args_;
  }
  void Set(const OpenArgs& args) {
    std::lock_guard lock(mutex_);
    args_ = args;
  }

 private:
  std::mutex mutex_;
  std::optional<OpenArgs> args_;
};

LastPlace& LastHostPlace() {
  static LastPlace place;
  return place;
}

// Opens `connection` on the last place on a pooled session and sends BEGIN there without waiting,
// so its round trip overlaps the session row's read; answers the place when it did. Nothing here
// is shown or fails the call.
std::optional<OpenArgs> BeginAtLastPlace(db::Connection& connection, const FrameOptions& options) {
  std::optional<OpenArgs> last = LastHostPlace().Get();
  if (!last) return std::nullopt;
  try {
    if (options.commandTimeout >= 0) connection.SetCommandTimeout(options.commandTimeout);
    if (connection.OpenIdle(last->connectionString, last->user, last->password)) {
      connection.SendBeginTrans();
      return last;
    }
  } catch (const std::exception&) {
  }
  connection.Close();
  return std::nullopt;
}

// The frame on `connection`: `open` opens it (and begins its transaction) unless it is open.
bool RunOn(db::Connection& connection, const std::function<void()>& open, Variant& answer,
           const FrameOptions& options, const FrameWork& work) {
  const Variant preset = answer;
  if (options.commandTimeout >= 0) connection.SetCommandTimeout(options.commandTimeout);
  try {
    if (open) open();
    work(connection, answer);
    if (options.transaction) connection.CommitTrans();
    return true;
  } catch (const db::Error& e) {
    if (options.report == ErrorReport::ProviderText) ShowFrameMessage(options, e.what());
    if (options.report == ErrorReport::FixedText) ShowFrameMessage(options, options.fixedText);
    if (options.report == ErrorReport::SourceAndDescription)
      ShowSourceAndDescription(options, e.what());
    RollBackOwnTransaction(connection);
  } catch (...) {
    if (!options.otherErrorText.empty()) ShowFrameMessage(options, options.otherErrorText);
    RollBackOwnTransaction(connection);
  }
  answer = preset;
  com::FailCall();
  return false;
}

}  // namespace

Variant Refuse(Variant answer) {
  com::FailCall();
  return answer;
}

void ReportDatabaseError(const std::string& text) {
  ui::ShowMessage("提示", text, ui::MessageIcon::Error);
}

std::optional<HostInfoRecord> FrameHost(ConnectData& helper) {
  std::optional<HostInfoRecord> host;
  try {
    host = helper.GetHostInfo(1);
  } catch (const std::exception&) {
    host.reset();
  }
  // No login on this workstation: nothing to connect to, and nothing to say; the call failed.
  if (!host) com::FailCall();
  return host;
}

bool RunFrame(Variant& answer, const FrameOptions& options, const FrameWork& work) {
  ConnectData helper;
  // A transaction's BEGIN travels while the session row is read; the work waits for the row.
  db::Connection early;
  std::optional<OpenArgs> begun;
  if (options.transaction) begun = BeginAtLastPlace(early, options);
  const std::optional<HostInfoRecord> host = FrameHost(helper);
  if (!host) return false;
  const OpenArgs args = ArgsOf(helper, HostTarget(helper, *host));
  LastHostPlace().Set(args);
  if (begun == args) return RunOn(early, nullptr, answer, options, work);
  early.Close();
  return RunFrameWithHost(helper, *host, answer, options, work);
}

FrameTarget HostTarget(ConnectData& helper, const HostInfoRecord& host) {
  return {host.server, host.serverUser, helper.DatabasePassword(),
          AccountSetDatabaseName(host.ztId)};
}

bool RunFrameWithHost(ConnectData& helper, const HostInfoRecord& host, Variant& answer,
                      const FrameOptions& options, const FrameWork& work) {
  return RunFrameOn(helper, HostTarget(helper, host), answer, options, work);
}

bool RunFrameOn(ConnectData& helper, const FrameTarget& target, Variant& answer,
                const FrameOptions& options, const FrameWork& work) {
  db::Connection connection;
  const auto open = [&] {
    const OpenArgs args = ArgsOf(helper, target);
    connection.Open(args.connectionString, args.user, args.password);
    if (options.transaction) connection.BeginTrans();
  };
  return RunOn(connection, open, answer, options, work);
}

}  // namespace koval::server
