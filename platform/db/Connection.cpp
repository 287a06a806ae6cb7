#include "platform/db/Connection.h"

#include <algorithm>
#include <chrono>
#include <cstdlib>

#include <pqxx/connection>
#include <pqxx/except>

#include "platform/db/Error.h"
#include "platform/db/ErrorText.h"
#include "platform/db/LockWaitWatch.h"
#include "platform/db/PqCall.h"
#include "platform/db/RowStream.h"
#include "platform/db/Session.h"
#include "platform/db/StatementWatch.h"
#include "platform/text/Trim.h"
#include "platform/text/Utf8.h"

namespace koval::db {

Connection::Connection() = default;

Connection::~Connection() {
  Close();
}

void Connection::SetCommandTimeout(int seconds) {
  commandTimeout_ = seconds < 0 ? 0 : seconds;
}

namespace {

// Every text a statement is given is UTF-8, as the database keeps its texts: bytes that are not
// (a file read in another code page, a caller's broken text) are refused before they are sent,
// quoting the characters before them, in place of the database's own refusal.
void RequireTextParams(const Params& params) {
  constexpr size_t kShownBytes = 40;
  for (const Param& param : params) {
    if (param.isNull()) continue;
    const std::string& text = param.text();
    const size_t valid = text::Utf8Prefix(text);
    if (valid == text.size()) continue;
    size_t from = valid > kShownBytes ? valid - kShownBytes : 0;
    while (from < valid && (static_cast<unsigned char>(text[from]) & 0xC0) == 0x80) ++from;
    const std::string where =
        valid == 0 ? std::string() : ",在\"" + text.substr(from, valid - from) + "\"之后";
    throw Error("有一段文字含有无效的字符(文字须为UTF-8编码)" + where + "!");
  }
}

std::string DatabaseOf(const Login& login) {
  return login.endpoint.initialCatalog.empty() ? std::string(Connection::kMaintenanceDatabase)
                                               : text::AsciiLower(login.endpoint.initialCatalog);
}

}  // namespace

void Connection::Open(std::string_view connectionString, std::string_view user,
                      std::string_view password) {
  Close();
  login_ = Login{ParseConnectionString(connectionString), std::string(user), std::string(password)};
  session_ = Pool::Instance().Acquire(login_, DatabaseOf(login_));
}

bool Connection::OpenIdle(std::string_view connectionString, std::string_view user,
                          std::string_view password) {
  Close();
  login_ = Login{ParseConnectionString(connectionString), std::string(user), std::string(password)};
  session_ = Pool::Instance().TakeIdle(login_, DatabaseOf(login_));
  return session_ != nullptr;
}

void Connection::SetDefaultDatabase(std::string_view name) {
  RequireOpen();
  if (inTransaction_) throw Error("事务中不能切换数据库。");
  std::string database = text::AsciiLower(text::Trim(name));
  if (database == session_->database()) return;
  // Acquire first: on failure the connection stays on its current database, as USE left it.
  std::unique_ptr<Session> next = Pool::Instance().Acquire(login_, database);
  ReleaseSession();
  session_ = std::move(next);
}

const std::string& Connection::DefaultDatabase() const {
  static const std::string none;
  return session_ ? session_->database() : none;
}

std::string Connection::Place() const {
  return login_.endpoint.host + " " + login_.endpoint.port + " " + DefaultDatabase();
}

void Connection::RequireOpen() const {
  if (!session_) throw Error("对象关闭时，不允许操作。");
}

PqResult Connection::Run(const std::string& sql, const Params& params) {
  RequireTextParams(params);
  StatementWatch::Note(session_->database(), sql, params);
  return Guarded([&](PGconn* conn) { return PqExec(conn, sql, params); });
}

namespace {

// Adds the time from its making to its end to a total, however the statement ends.
class TimeCharged {
 public:
  explicit TimeCharged(std::chrono::steady_clock::duration& total)
      : total_(total), started_(std::chrono::steady_clock::now()) {}
  ~TimeCharged() { total_ += std::chrono::steady_clock::now() - started_; }
  TimeCharged(const TimeCharged&) = delete;
  TimeCharged& operator=(const TimeCharged&) = delete;

 private:
  std::chrono::steady_clock::duration& total_;
  std::chrono::steady_clock::time_point started_;
};

// A bound for the call is set again only once what is left of it is this much below what the
// session has, so that a call of quick statements sets it once.
constexpr int64_t kLockWaitSlackMs = 100;

}  // namespace

// Runs a statement on the session; every failure becomes a db::Error with the server's words. A
// statement cancelled for waiting past its call's bound fails as one that waited its bound.
template <class Statement>
PqResult Connection::Guarded(const Statement& statement) {
  RequireNoStream();
  ReadBeginAnswer();
  const std::unique_ptr<LockWaitWatch> watch = WatchLockWait();
  const TimeCharged charged(spent_);
  // Whatever the statement's text did to the transaction, and however it ended.
  struct Following {
    Connection& connection;
    ~Following() { connection.FollowServerTransaction(); }
  } following{*this};
  try {
    return Translated([&] { return statement(session_->raw()); });
  } catch (const Error& e) {
    if (!watch || !watch->Cancelled() || e.sqlState() != kQueryCanceledState) throw;
    throw Error::FromServer("lock timeout of the call's bound: " + std::string(e.what()),
                            kLockNotAvailableState);
  }
}

std::unique_ptr<LockWaitWatch> Connection::WatchLockWait() {
  if (lockWaitScope_ != LockWaitScope::Call || lockWait_.count() == 0) return nullptr;
  // The session that asks the server about this one never sits on a database someone may drop.
  return std::make_unique<LockWaitWatch>(
      login_, std::string(kMaintenanceDatabase), PQbackendPID(session_->raw()),
      session_->Canceller(),
      std::chrono::steady_clock::now() + std::chrono::milliseconds(LockWaitLeftMs()));
}

template <class Fn>
PqResult Connection::Translated(const Fn& fn) {
  try {
    return fn();
  } catch (const pqxx::broken_connection& e) {
    session_->broken = true;
    transactionFailed_ = inTransaction_;
    throw Error::Unreachable(ErrorText(e.what()));
  } catch (const pqxx::sql_error& e) {
    // The server aborts the whole transaction on any error in it.
    transactionFailed_ = inTransaction_;
    throw Error::FromServer(ErrorText(e.what()), e.sqlstate());
  } catch (const pqxx::failure& e) {
    // In doubt whether the session is still usable: never pool it again.
    session_->broken = true;
    transactionFailed_ = inTransaction_;
    throw Error::Unreachable(ErrorText(e.what()));
  } catch (const pqxx::usage_error& e) {
    transactionFailed_ = inTransaction_;
    throw Error::FromLibrary(ErrorText(e.what()));
  }
}

void Connection::SetLockWait(std::chrono::milliseconds wait, LockWaitScope scope) {
  lockWait_ = wait.count() < 0 ? std::chrono::milliseconds::zero() : wait;
  lockWaitScope_ = scope;
  spent_ = {};
}

int64_t Connection::LockWaitLeftMs() const {
  if (lockWait_.count() == 0 || lockWaitScope_ == LockWaitScope::Statement)
    return lockWait_.count();
  const int64_t left =
      (lockWait_ - std::chrono::duration_cast<std::chrono::milliseconds>(spent_)).count();
  // 0 would be no bound at all: a bound used up leaves the least wait the server takes.
  return std::max<int64_t>(left, 1);
}

void Connection::SetSessionName(std::string_view name) {
  sessionName_ = name.empty() ? std::string(kPooledSessionName) : std::string(name);
}

void Connection::ApplySessionSettings() {
  // A failed transaction runs nothing but its rollback (to a savepoint): the settings wait for
  // the statement after it.
  if (transactionFailed_) return;
  std::string sql;
  if (session_->timeoutSeconds != commandTimeout_)
    sql = "SET statement_timeout = " + std::to_string(commandTimeout_ * 1000LL) + ";";
  std::string configs;
  const int64_t lockWait = LockWaitLeftMs();
  const int64_t slack = lockWaitScope_ == LockWaitScope::Call ? kLockWaitSlackMs : 0;
  const bool setLockWait =
      session_->lockWaitMs < lockWait || session_->lockWaitMs > lockWait + slack;
  if (setLockWait) {
    // reset_val is what the database or the login sets (in milliseconds), 0 when neither does.
    configs = lockWait > 0 ? "set_config('lock_timeout', CASE WHEN reset_val = '0' THEN '" +
                                 std::to_string(lockWait) + "' ELSE reset_val END, false)"
                           : "set_config('lock_timeout', reset_val, false)";
  }
  if (session_->sessionName != sessionName_) {
    if (!configs.empty()) configs += ", ";
    configs +=
        "set_config('application_name', " + session_->conn().quote(sessionName_) + ", false)";
  }
  if (!configs.empty())
    sql += "SELECT " + configs + " FROM pg_settings WHERE name = 'lock_timeout'";
  if (sql.empty()) return;
  Run(sql, {});
  session_->timeoutSeconds = commandTimeout_;
  if (setLockWait) session_->lockWaitMs = lockWait;
  session_->sessionName = sessionName_;
}

Recordset Connection::ExecutePrepared(const std::string& name, std::string_view sql,
                                      const Params& params) {
  RequireOpen();
  if (!session_->prepared.count(name) && session_->prepared.size() >= kMostPrepared)
    return Execute(sql, params);
  ReadBeginAnswer();
  ApplySessionSettings();
  RequireTextParams(params);
  StatementWatch::Note(session_->database(), sql, params);
  return Recordset(Guarded([&](PGconn* conn) {
    if (!session_->prepared.count(name)) {
      PqPrepare(conn, name, std::string(sql));
      session_->prepared.insert(name);
    }
    return PqExecPrepared(conn, name, params);
  }));
}

std::vector<Recordset> Connection::ExecuteInOneTrip(const std::vector<std::string>& statements) {
  RequireOpen();
  ApplySessionSettings();
  // Each is kept planned on the session under a name of its own, as a prepared statement is, and
  // run by that name: the statements travel as one text, which cannot carry prepared statements.
  std::vector<std::string> names;
  for (const std::string& sql : statements) {
    auto [kept, added] = session_->preparedForTrips.try_emplace(
        sql, "koval_trip_" + std::to_string(session_->preparedForTrips.size() + 1));
    if (added) {
      try {
        Run("PREPARE " + kept->second + " AS " + sql, {});
      } catch (...) {
        session_->preparedForTrips.erase(kept);
        throw;
      }
    }
    names.push_back(kept->second);
  }
  // One text, so that they leave together.
  std::string text;
  for (size_t i = 0; i < statements.size(); ++i) {
    StatementWatch::Note(session_->database(), statements[i], {});
    text += "EXECUTE " + names[i] + ";";
  }
  std::vector<Recordset> answers;
  Guarded([&](PGconn* conn) {
    PqSend(conn, text);
    for (PqResult& result : PqReadSent(conn, text)) answers.push_back(Recordset(std::move(result)));
    return PqResult();
  });
  return answers;
}

Recordset Connection::ExecutePreparedOnePlan(const std::string& name, std::string_view sql,
                                             const Params& params) {
  RequireOpen();
  RequireNoStream();
  if (inTransaction_ ||
      (!session_->prepared.count(name) && session_->prepared.size() >= kMostPrepared))
    return ExecutePrepared(name, sql, params);
  RequireTextParams(params);
  ReadBeginAnswer();
  ApplySessionSettings();
  if (!session_->prepared.count(name)) {
    Translated([&] {
      PqPrepare(session_->raw(), name, std::string(sql));
      return PqResult();
    });
    session_->prepared.insert(name);
  }
  StatementWatch::Note(session_->database(), sql, params);
  // The setting goes in one message with the run, and the statements of a message end together:
  // it lasts no longer than the run, however the run ends, and costs no round trip of its own.
  // The values go quoted by the client library, as texts the statement reads as it reads bound
  // ones.
  pqxx::connection& conn = session_->conn();
  std::string run =
      "set local plan_cache_mode = force_generic_plan; execute " + conn.quote_name(name);
  for (size_t i = 0; i < params.size(); ++i)
    run += (i == 0 ? "(" : ", ") + (params[i].isNull() ? "null" : conn.quote(params[i].text()));
  if (!params.empty()) run += ")";
  return Recordset(Guarded([&](PGconn* conn) { return PqExec(conn, run); }));
}

Recordset Connection::Execute(std::string_view sql, const Params& params,
                              int64_t* recordsAffected) {
  RequireOpen();
  ApplySessionSettings();
  PqResult result = Run(std::string(sql), params);
  if (recordsAffected)
    *recordsAffected = std::atoll(PQcmdTuples(const_cast<PGresult*>(result.get())));
  return Recordset(std::move(result));
}

Recordset Connection::ExecuteStreamed(std::string_view sql, const Params& params) {
  RequireOpen();
  RequireNoStream();
  RequireTextParams(params);
  ApplySessionSettings();
  ReadBeginAnswer();
  StatementWatch::Note(session_->database(), sql, params);
  auto stream =
      std::make_shared<RowStream>(session_->raw(), std::string(sql), params, [this](bool broken) {
        transactionFailed_ = inTransaction_;
        if (broken) session_->broken = true;
      });
  session_->stream = stream;
  return Recordset(std::move(stream));
}

void Connection::RequireNoStream() const {
  if (const auto stream = session_->stream.lock(); stream && stream->Pending())
    throw Error("连接上还有没有读完的记录集，不能执行另一条语句。");
}

void Connection::DropStream() {
  if (const auto stream = session_->stream.lock()) stream->Drain();
  session_->stream.reset();
}

void Connection::FollowServerTransaction() {
  if (!session_ || session_->broken || session_->pendingBegin) return;
  const PGTransactionStatusType status = PQtransactionStatus(session_->raw());
  if (status != PQTRANS_IDLE && status != PQTRANS_INTRANS && status != PQTRANS_INERROR) return;
  const bool inServer = status != PQTRANS_IDLE;
  if (inServer) transactionFailed_ = status == PQTRANS_INERROR;
  if (inServer == inTransaction_) return;
  // A statement's text opened or ended the transaction (the connection's own ends are taken off
  // before they run); a SET made inside one that ended may have been undone with it.
  inTransaction_ = inServer;
  if (!inServer) ForgetSessionSettings();
}

void Connection::ForgetSessionSettings() {
  session_->timeoutSeconds = -1;
  session_->lockWaitMs = -1;
  session_->sessionName.reset();
}

void Connection::ReadBeginAnswer() {
  if (!session_->pendingBegin) return;
  // Taken off the session first: whatever the answer, the next statement has the session to
  // itself.
  session_->pendingBegin = false;
  Translated([&] {
    PqReadSent(session_->raw(), "BEGIN");
    return PqResult();
  });
}

void Connection::SendBeginTrans() {
  RequireOpen();
  RequireNoStream();
  if (inTransaction_) throw Error("事务已经开始。");
  ApplySessionSettings();
  Translated([&] {
    PqSend(session_->raw(), "BEGIN");
    session_->pendingBegin = true;
    return PqResult();
  });
  inTransaction_ = true;
  transactionFailed_ = false;
}

void Connection::BeginTrans() {
  RequireOpen();
  if (inTransaction_) throw Error("事务已经开始。");
  ApplySessionSettings();
  Run("BEGIN", {});
  inTransaction_ = true;
  transactionFailed_ = false;
}

void Connection::CommitTrans() {
  RequireOpen();
  if (!inTransaction_) throw Error("没有活动的事务。");
  // The server would answer COMMIT of a failed transaction by rolling it back: never let that
  // pass as a commit.
  if (transactionFailed_) {
    RollbackTrans();
    throw Error("事务中的语句已失败，事务已回滚，提交没有完成。");
  }
  // Ended whether the COMMIT succeeds or fails.
  inTransaction_ = false;
  Run("COMMIT", {});
}

void Connection::RollbackTrans() {
  RequireOpen();
  if (!inTransaction_) throw Error("没有活动的事务。");
  inTransaction_ = false;
  DropStream();
  // A SET made inside the transaction is undone with it.
  ForgetSessionSettings();
  try {
    ReadBeginAnswer();
  } catch (const Error&) {
    // A BEGIN the server refused leaves nothing to keep; the ROLLBACK below still clears it.
  }
  Run("ROLLBACK", {});
}

void Connection::MarkSessionState() {
  if (session_) session_->hasState = true;
}

void Connection::ReleaseSession() {
  if (!session_) return;
  DropStream();
  try {
    // The server's word, not the connection's: a transaction a streamed text opened is ended too.
    const bool open = inTransaction_ || (!session_->broken &&
                                         PQtransactionStatus(session_->raw()) != PQTRANS_IDLE);
    if (open && !session_->broken) {
      inTransaction_ = false;
      Run("ROLLBACK", {});
      ForgetSessionSettings();
    }
    if (session_->hasState && !session_->broken) {
      // DISCARD ALL forgets the prepared statements too.
      session_->prepared.clear();
      session_->preparedForTrips.clear();
      Run("DISCARD ALL", {});
      session_->hasState = false;
      session_->timeoutSeconds = -1;
      session_->lockWaitMs = 0;
      session_->sessionName = std::string(kPooledSessionName);
    }
  } catch (const Error&) {
    session_->broken = true;
  }
  inTransaction_ = false;
  Pool::Instance().Release(std::move(session_));
}

void Connection::Close() {
  ReleaseSession();
}

std::string Connection::QuoteIdentifier(std::string_view name) {
  std::string out = "\"";
  for (char c : name) {
    if (c == '"') out += '"';
    out += c;
  }
  out += '"';
  return out;
}

}  // namespace koval::db
