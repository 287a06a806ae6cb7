#include "common/serverframe/MethodFrame.h"

#include <mutex>
#include <set>

#include "common/serverframe/ConnectData.h"
#include "common/serverframe/NetworkFault.h"
#include "common/serverframe/ServerLog.h"
#include "platform/com/CallStatus.h"
#include "platform/db/Error.h"
#include "platform/text/Trim.h"
#include "platform/ui/MessageHook.h"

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

// The servers this program has reached since it started, by address.
std::mutex reachedMutex;
std::set<std::string>& Reached() {
  static auto* reached = new std::set<std::string>;
  return *reached;
}

std::string AddressKey(std::string_view server) {
  return text::AsciiLower(text::Trim(server));
}

void NoteReached(const FrameTarget& target) {
  std::lock_guard lock(reachedMutex);
  Reached().insert(AddressKey(target.server));
}

// Whether a server out of reach is an outage this program waits out: the one its settings name,
// or one it has reached before. A server a caller named and the program never reached (a new
// set's, a login test's) has not gone away: that call failed, nothing comes back.
bool IsOutage(ConnectData& helper, const FrameTarget& target) {
  const std::string key = AddressKey(target.server);
  const std::optional<FrameTarget> own = SystemTarget(helper);
  if (!own || AddressKey(own->server) == key) return true;
  std::lock_guard lock(reachedMutex);
  return Reached().contains(key);
}

void ShowFrameMessage(const FrameOptions& options, const std::string& text) {
  ui::ShowMessage(options.caption, text, ui::MessageIcon::Error);
}

// The provider's name and the message, as the library's own box showed an error.
void ShowSourceAndDescription(const FrameOptions& options, const std::string& description) {
  ui::ShowMessage(options.caption, "Source : PostgreSQL \n Description : " + description + "\n");
}

// What a caller is told of a value the database would not take, where the method did not look at
// it first and name it: what such a value must be, so that the caller can correct it (the
// database's own words, naming the value, go to the server log). Empty for any other failure.
std::string_view CallerValueText(std::string_view sqlState) {
  struct Told {
    std::string_view state, text;
  };
  static constexpr Told kTold[] = {
      {"22P02", "有一个值不是它的字段所要的数字或格式,请更正后再试!"},
      {"22003", "有一个数值超出它的字段所能容纳的范围,请更正后再试!"},
      {"22021", "有一段文字含有无效的字符(文字须为UTF-8编码),请更正后再试!"},
      {"22007", "有一个日期不是有效的日期(须为 年-月-日),请更正后再试!"},
      {"22008", "有一个日期不是有效的日期(须为 年-月-日),请更正后再试!"},
      {"42703", "所指的字段不存在,请更正字段编号后再试!"},
      {"22001", "有一段文字超出它的字段所能容纳的长度,请更正后再试!"},
  };
  for (const Told& told : kTold)
    if (told.state == sqlState) return told.text;
  return {};
}

// The one rule for what a failed call tells the operator, whichever server failed it: the
// system's own refusal as it stands; a connection failure as a network fault; the database's
// own text never, but the method's fixed message where it has one, else what a value the
// database refused must be, else the system's, the text itself going to the server log.
void ReportFailure(const FrameOptions& options, std::string_view database, const db::Error& e,
                   std::string_view holderWork = {}) {
  if (e.origin() != db::ErrorOrigin::System) LogServerError(database, e);
  if (options.report == ErrorReport::Silent) return;
  if (options.report == ErrorReport::ConnectionOnly && e.origin() != db::ErrorOrigin::Connection)
    return;
  std::string text;
  switch (e.origin()) {
    case db::ErrorOrigin::System:
      text = e.what();
      break;
    case db::ErrorOrigin::Connection:
      text = kNetworkFailed;
      break;
    case db::ErrorOrigin::Database:
      if (e.sqlState() == db::kDiskFullState)
        text = kDiskFull;
      else if (db::HeldElsewhere(e))
        text = InUseElsewhereText(holderWork);
      else if (options.report == ErrorReport::FixedText)
        text = options.fixedText;
      else if (const std::string_view told = CallerValueText(e.sqlState()); !told.empty())
        text = told;
      else
        text = kDatabaseFailed;
      break;
  }
  if (options.report == ErrorReport::SourceAndDescription)
    ShowSourceAndDescription(options, text);
  else
    ShowFrameMessage(options, text);
}

}  // namespace

Variant Refuse(Variant answer) {
  com::FailCall();
  return answer;
}

void ReportDatabaseError(std::string_view database, const db::Error& error) {
  ReportFailure(FrameOptions{}, database, error);
}

bool RunFrame(Variant& answer, const FrameOptions& options, const FrameWork& work) {
  ConnectData helper;
  const std::optional<HostInfoRecord> host = FrameHost(helper);
  if (!host) return false;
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

std::string TargetConnectString(ConnectData& helper, const FrameTarget& target) {
  std::string connectionString = helper.GetConnectString(target.server);
  // The session is taken on the database at once, as selecting it after opening would have.
  if (!target.database.empty()) connectionString += ";initial catalog=" + target.database;
  return connectionString;
}

bool RunFrameOn(ConnectData& helper, const FrameTarget& target, Variant& answer,
                const FrameOptions& options, const FrameWork& work) {
  const Variant preset = answer;
  db::Connection connection;
  if (options.commandTimeout >= 0) connection.SetCommandTimeout(options.commandTimeout);
  connection.SetLockWait(options.lockWait, options.lockWaitScope);
  connection.SetSessionName(
      SessionNameOf(options.work.value_or(options.transaction ? Work::Change : Work::Query)));
  try {
    connection.Open(TargetConnectString(helper, target), target.user, target.password);
    NoteReached(target);
    if (options.transaction) connection.BeginTrans();
    work(connection, answer);
    if (options.transaction) connection.CommitTrans();
    return true;
  } catch (const db::Error& e) {
    RollBackOwnTransaction(connection);
    if (e.origin() == db::ErrorOrigin::Connection && IsOutage(helper, target)) TellNetworkFault();
    std::string holderWork;
    if (db::HeldElsewhere(e) && connection.IsOpen())
      holderWork = LockHolderWork(connection, connection.DefaultDatabase());
    ReportFailure(options, target.database, e, holderWork);
  } catch (...) {
    if (!options.otherErrorText.empty()) ShowFrameMessage(options, options.otherErrorText);
    RollBackOwnTransaction(connection);
  }
  answer = preset;
  com::FailCall();
  return false;
}

}  // namespace koval::server
