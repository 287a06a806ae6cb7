#pragma once
// The frame every account-set method runs in: fetch this workstation's host block, open a
// connection to its account-set database, optionally in a transaction, run the method's own
// work, and on a database error tell the operator (ErrorReport) and roll back. A method body
// holds only its own work:
//
//   Variant ShowTable::ISUse(int32_t id) {
//     return frame::WithTransaction(Variant::Int(1), [&](db::Connection& db, Variant& answer) {
//       ...
//       answer = Variant::Int(0);
//     });
//   }
//
// One rule for every frame (Billcore's, Gatehouse's, the administration servers'): the answer
// counts only when the call completed, its transaction committed. A call that did not complete
// (no login, no connection, a statement or the commit refused, any other exception) is marked
// failed (com::FailCall) and answers its preset, whatever the work had set by then.
#include <chrono>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "common/HostInfoRecord.h"
#include "common/serverframe/WorkKind.h"
#include "platform/com/Variant.h"
#include "platform/db/Connection.h"
#include "platform/db/Error.h"

namespace koval::server {

class ConnectData;

// How long a call waits for rows or tables another workstation holds, and what the operator
// reads when they were not let go meanwhile: a few seconds are enough for any save or audit of
// another workstation, and the operator can try again once it is done.
inline constexpr std::chrono::milliseconds kLockWait{3000};
inline constexpr const char* kInUseElsewhere = "另一工作站正在使用此单据或数据表,请稍后重试!";
// Formsmith's change of a table's structure waits less: while it waits for the table, every later
// read or write of it queues behind the change, and those must not wait out their own bound.
inline constexpr std::chrono::milliseconds kModificationLockWait{2000};
// A month settlement or a backup, long work started once and waited for, waits longer for what
// others hold before it gives up.
inline constexpr std::chrono::milliseconds kLongWorkLockWait{10000};

// How a failure is shown. Whatever the form, the operator reads the system's own refusal as it
// stands, "网络异常,请稍后重试!" for a connection failure, and never the database's own text: in
// its place the fixed text of FixedText, else, for a value the database would not take (a text
// that is no number or date, a number or text too large for its field, a text that is no UTF-8,
// a field that is not there), what such a value must be, else kDatabaseFailed (the text itself
// goes to the server log).
enum class ErrorReport {
  ProviderText,  // caption "提示", error icon
  Silent,        // nothing is shown
  // Nothing is shown but a connection failure: a call that cannot go on for want of the network
  // says so even where its own failures are the caller's to tell.
  ConnectionOnly,
  FixedText,  // FrameOptions::fixedText in place of the database's text
  // "Source : <provider> \n Description : <message>\n" in the library's own box: caption
  // FrameOptions::caption, no icon.
  SourceAndDescription,
};

struct FrameOptions {
  bool transaction = false;
  // How long the call waits for rows, tables or a lock another workstation holds, its
  // statements together however many meet one; then the call fails, having stored nothing, and
  // the operator reads kInUseElsewhere with the kind of work that holds them. Longer work may
  // wait longer. A wait set for the database itself is kept.
  std::chrono::milliseconds lockWait = kLockWait;
  // Long work (a settlement, a backup) runs statements of minutes of their own: its bound is
  // each statement's, as the time of its work is no waiting.
  db::LockWaitScope lockWaitScope = db::LockWaitScope::Call;
  // What the call does, as the others see it; none: a change with a transaction, a query
  // without.
  std::optional<Work> work;
  ErrorReport report = ErrorReport::ProviderText;
  std::string fixedText;
  // Seconds, set before the connection opens; -1 keeps the provider's default, 0 is no limit.
  int commandTimeout = -1;
  // The caption of the error message; a few methods show theirs in the library's own box.
  std::string caption = "提示";
  // Shown when something other than a database error stops the method; empty: nothing is.
  std::string otherErrorText;
};

// Where a frame connects: a server address, a login, and the database to select (none when
// empty: the connection stays on the maintenance database).
struct FrameTarget {
  std::string server;
  std::string user;
  std::string password;
  std::string database;
};

using FrameWork = std::function<void(db::Connection&, Variant& answer)>;

// The whole frame. Answers true when the work ran to its end (and its transaction committed);
// otherwise answer holds its preset again and the call is marked failed. The work runs on the
// session row as FrameHost finds it.
bool RunFrame(Variant& answer, const FrameOptions& options, const FrameWork& work);

// This workstation's host block, as its session row in the system database stands; nullopt when
// there is no login here (or Gatehouse cannot tell), which fails the call. Every frame that needs
// the host record reads it here. A login this process saw (read or wrote) whose row has gone since
// (an administrator cleared it, the operator logged in elsewhere) has ended: the first call to
// find that tells the operator kSessionEnded, every such call leaves a line in the server log, and
// the SessionEndWatch standing hear of it.
//
// The process keeps the last row it read while a session of its own on the system database
// listens for the session table's change notice and has heard none since the read: such a call
// costs no round trip. A notice, a lost listening session, another system database or computer
// name, or a system database without the notice: the row is read again. A change made elsewhere
// is seen by the first call after its notice reached this process (within a millisecond on one
// server); a call made between the other side's commit and that moment still runs on the row as
// it was.
std::optional<HostInfoRecord> FrameHost(ConnectData& helper);

// Drops the row FrameHost keeps: this process has just written the session row itself, and its
// next call must not wait for the notice to find out.
void ForgetFrameHost();
// Forgets the system database too, with the session listening there, as a program just started
// knows none: the next call reads the row and starts listening anew.
void ForgetFrameHostPlace();

inline constexpr const char* kSessionEnded = "当前登录已经结束,请重新登录!";

// While it stands, `heard` runs (on the calling thread) for every call that finds this
// workstation's login ended: the program that logged in takes the operator back to its login.
class SessionEndWatch {
 public:
  explicit SessionEndWatch(std::function<void()> heard);
  ~SessionEndWatch();
  SessionEndWatch(const SessionEndWatch&) = delete;
  SessionEndWatch& operator=(const SessionEndWatch&) = delete;

  void Heard() const { heard_(); }

 private:
  std::function<void()> heard_;
};

// The channel the system database announces every change of the session table on.
inline constexpr const char* kSessionRowChannel = "l_curruser_changed";

// Where a host block's frame connects: its server and login (the password from this
// workstation's settings) and its account-set database.
FrameTarget HostTarget(ConnectData& helper, const HostInfoRecord& host);

// The system database with the login of this workstation's SysSet.DAT; nullopt when the file
// cannot be read.
std::optional<FrameTarget> SystemTarget(ConnectData& helper);

// The connection string a frame opens for a target.
std::string TargetConnectString(ConnectData& helper, const FrameTarget& target);

// The frame from the connection on, for a host block already in hand.
bool RunFrameWithHost(ConnectData& helper, const HostInfoRecord& host, Variant& answer,
                      const FrameOptions& options, const FrameWork& work);

// The frame from the connection on, for any target (Gatehouse connects to the system database).
bool RunFrameOn(ConnectData& helper, const FrameTarget& target, Variant& answer,
                const FrameOptions& options, const FrameWork& work);

namespace frame {

// The answer of a call: what the work set once the call completed, the preset otherwise.
inline Variant Run(Variant preset, const FrameOptions& options, const FrameWork& work) {
  RunFrame(preset, options, work);
  return preset;
}

inline Variant WithTransaction(Variant preset, const FrameWork& work) {
  return Run(std::move(preset), FrameOptions{.transaction = true}, work);
}

// A transaction that writes rows another workstation may hold.
inline Variant Writing(Variant preset, const FrameWork& work) {
  return Run(std::move(preset), FrameOptions{.transaction = true}, work);
}

// A transaction that changes the structure of tables (Formsmith's definitions).
inline Variant Modifying(Variant preset, const FrameWork& work) {
  return Run(
      std::move(preset),
      FrameOptions{
          .transaction = true, .lockWait = kModificationLockWait, .work = Work::Modification},
      work);
}

inline Variant WithoutTransaction(Variant preset, const FrameWork& work) {
  return Run(std::move(preset), FrameOptions{}, work);
}

}  // namespace frame

// A call refused before or without a frame (an argument, a file or a record that is not what it
// must be): marked failed, answering `answer`.
Variant Refuse(Variant answer = {});

// Tells the operator of a database error as the frame does (caption "提示", error icon), the
// database's own text going to the server log.
void ReportDatabaseError(std::string_view database, const db::Error& error);

// What the operator reads in place of the database's own text, and of a connection failure.
inline constexpr const char* kDatabaseFailed = "数据库操作失败,原因已记入错误日志!";
inline constexpr const char* kNetworkFailed = "网络异常,请稍后重试!";
// What the operator reads when the disk the database server or a backup writes to is full: the
// one fault the operator can mend, so it is named.
inline constexpr const char* kDiskFull = "磁盘空间不足,本次操作没有完成!请清理磁盘后重试。";

}  // namespace koval::server
