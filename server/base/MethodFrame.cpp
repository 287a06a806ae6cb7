#include "server/base/MethodFrame.h"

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

}  // namespace

void ReportDatabaseError(const std::string& text) {
  ui::ShowMessage("提示", text, ui::MessageIcon::Error);
}

bool RunFrame(Variant& answer, const FrameOptions& options, const FrameWork& work) {
  ConnectData helper;
  std::optional<HostInfoRecord> host;
  try {
    host = helper.GetHostInfo(1);
  } catch (const std::exception&) {
    host.reset();
  }
  // No login on this workstation: nothing to connect to, and nothing to say.
  if (!host) return false;
  return RunFrameWithHost(helper, *host, answer, options, work);
}

bool RunFrameWithHost(ConnectData& helper, const HostInfoRecord& host, Variant& answer,
                      const FrameOptions& options, const FrameWork& work) {
  db::Connection connection;
  if (options.commandTimeout >= 0) connection.SetCommandTimeout(options.commandTimeout);
  try {
    std::string connectionString = helper.GetConnectString(host.server);
    connection.Open(connectionString, host.serverUser, helper.DatabasePassword());
    connection.SetDefaultDatabase(AccountSetDatabaseName(host.ztId));
    if (options.transaction) connection.BeginTrans();
    work(connection, answer);
    if (options.transaction) connection.CommitTrans();
    return true;
  } catch (const db::Error& e) {
    if (options.report == ErrorReport::ProviderText) ReportDatabaseError(e.what());
    if (options.report == ErrorReport::FixedText) ReportDatabaseError(options.fixedText);
    RollBackOwnTransaction(connection);
  } catch (...) {
    RollBackOwnTransaction(connection);
  }
  return false;
}

}  // namespace koval::server
