#include "platform/db/Connection.h"

#include <pqxx/connection>
#include <pqxx/except>
#include <pqxx/nontransaction>
#include <pqxx/prepared_statement>
#include <pqxx/result>
#include <pqxx/strconv>

#include "platform/db/Error.h"
#include "platform/db/ErrorText.h"
#include "platform/db/RowStream.h"
#include "platform/db/Session.h"
#include "platform/db/StatementWatch.h"
#include "platform/text/Trim.h"

namespace pqxx {
// Bound parameters reach libpq as text; NULL stays NULL.
template <>
struct string_traits<koval::db::Param> {
  static constexpr const char* name() noexcept { return "koval::db::Param"; }
  static constexpr bool has_null() noexcept { return true; }
  static bool is_null(const koval::db::Param& p) { return p.isNull(); }
  static koval::db::Param null() { return koval::db::Param::Null(); }
  static void from_string(const char text[], koval::db::Param& p) { p = koval::db::Param(text); }
  static std::string to_string(const koval::db::Param& p) { return p.text(); }
};
}  // namespace pqxx

namespace koval::db {

Connection::Connection() = default;

Connection::~Connection() {
  Close();
}

void Connection::SetCommandTimeout(int seconds) {
  commandTimeout_ = seconds < 0 ? 0 : seconds;
}

namespace {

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

pqxx::result Connection::Run(const std::string& sql, const Params& params) {
  StatementWatch::Note(session_->database(), sql, params);
  return Guarded([&](pqxx::nontransaction& tx) {
    if (params.empty()) return tx.exec(sql);
    return tx.exec_params(sql, pqxx::prepare::make_dynamic_params(params));
  });
}

// Runs a statement on the session; every failure becomes a db::Error with the server's words.
template <class Statement>
pqxx::result Connection::Guarded(const Statement& statement) {
  RequireNoStream();
  ReadBeginAnswer();
  return Translated([&] {
    pqxx::nontransaction tx(session_->conn());
    return statement(tx);
  });
}

template <class Fn>
pqxx::result Connection::Translated(const Fn& fn) {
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
  } catch (const pqxx::deadlock_detected& e) {
    // The library files a statement the server cancelled in a deadlock under its failures, with
    // no SQLSTATE; the session is sound and only the transaction is gone.
    transactionFailed_ = inTransaction_;
    throw Error::FromServer(ErrorText(e.what()), kDeadlockState);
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

void Connection::SetLockWait(std::chrono::milliseconds wait) {
  lockWait_ = wait.count() < 0 ? std::chrono::milliseconds::zero() : wait;
}

void Connection::SetSessionName(std::string_view name) {
  sessionName_ = name.empty() ? std::string(kPooledSessionName) : std::string(name);
}

void Connection::ApplySessionSettings() {
  std::string sql;
  if (session_->timeoutSeconds != commandTimeout_)
    sql = "SET statement_timeout = " + std::to_string(commandTimeout_ * 1000LL) + ";";
  std::string configs;
  if (session_->lockWaitMs != lockWait_.count()) {
    // reset_val is what the database or the login sets (in milliseconds), 0 when neither does.
    configs = lockWait_.count() > 0
                  ? "set_config('lock_timeout', CASE WHEN reset_val = '0' THEN '" +
                        std::to_string(lockWait_.count()) + "' ELSE reset_val END, false)"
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
  session_->lockWaitMs = lockWait_.count();
  session_->sessionName = sessionName_;
}

Recordset Connection::ExecutePrepared(const std::string& name, std::string_view sql,
                                      const Params& params) {
  RequireOpen();
  if (!session_->prepared.count(name) && session_->prepared.size() >= kMostPrepared)
    return Execute(sql, params);
  ReadBeginAnswer();
  ApplySessionSettings();
  if (session_->prepared.insert(name).second) session_->conn().prepare(name, std::string(sql));
  StatementWatch::Note(session_->database(), sql, params);
  return Recordset(Guarded([&](pqxx::nontransaction& tx) {
    return tx.exec_prepared(name, pqxx::prepare::make_dynamic_params(params));
  }));
}

std::vector<Recordset> Connection::ExecuteInOneTrip(const std::vector<std::string>& statements) {
  RequireOpen();
  ApplySessionSettings();
  // Each is kept planned on the session under a name of its own, as a statement the client
  // library prepares is, and run by that name: the statements travel as one text, which the
  // library cannot send as prepared statements.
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
  std::vector<Recordset> answers;
  Guarded([&](pqxx::nontransaction& tx) {
    pqxx::pipeline line(tx);
    // Held back until all are in, so that they leave together.
    line.retain(static_cast<int>(statements.size()) + 1);
    std::vector<pqxx::pipeline::query_id> ids;
    for (size_t i = 0; i < statements.size(); ++i) {
      StatementWatch::Note(session_->database(), statements[i], {});
      ids.push_back(line.insert("EXECUTE " + names[i]));
    }
    line.resume();
    for (pqxx::pipeline::query_id id : ids) answers.emplace_back(line.retrieve(id));
    return pqxx::result();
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
  ReadBeginAnswer();
  ApplySessionSettings();
  if (!session_->prepared.count(name)) {
    // The client library prepares a statement when it first runs it, and it runs it by name here.
    session_->conn().prepare(name, std::string(sql));
    Translated([&] {
      session_->conn().prepare_now(name);
      return pqxx::result();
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
  return Recordset(Guarded([&](pqxx::nontransaction& tx) { return tx.exec(run); }));
}

Recordset Connection::Execute(std::string_view sql, const Params& params,
                              int64_t* recordsAffected) {
  RequireOpen();
  ApplySessionSettings();
  // A statement text that opens its own transaction leaves the session in a state the pool must
  // clear before anyone else gets it.
  std::string lead = text::AsciiLower(text::TrimLeft(sql).substr(0, 5));
  if (lead == "begin" || lead == "start") session_->hasState = true;
  pqxx::result result = Run(std::string(sql), params);
  if (recordsAffected) *recordsAffected = static_cast<int64_t>(result.affected_rows());
  return Recordset(std::move(result));
}

Recordset Connection::ExecuteStreamed(std::string_view sql, const Params& params) {
  RequireOpen();
  RequireNoStream();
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

void Connection::ReadBeginAnswer() {
  if (!session_->pendingBegin) return;
  // Taken off the session first: whatever the answer, the next statement has the session to
  // itself.
  std::unique_ptr<Session::PendingBegin> pending = std::move(session_->pendingBegin);
  Translated([&] { return pending->line.retrieve(pending->id); });
}

void Connection::SendBeginTrans() {
  RequireOpen();
  RequireNoStream();
  if (inTransaction_) throw Error("事务已经开始。");
  ApplySessionSettings();
  Translated([&] {
    session_->pendingBegin = std::make_unique<Session::PendingBegin>(session_->conn());
    return pqxx::result();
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
  Run("COMMIT", {});
  inTransaction_ = false;
}

void Connection::RollbackTrans() {
  RequireOpen();
  if (!inTransaction_) throw Error("没有活动的事务。");
  inTransaction_ = false;
  DropStream();
  // A SET made inside the transaction is undone with it.
  session_->timeoutSeconds = -1;
  session_->lockWaitMs = -1;
  session_->sessionName.reset();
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
    if (inTransaction_ && !session_->broken) Run("ROLLBACK", {});
    if (session_->hasState && !session_->broken) {
      if (!inTransaction_) Run("ROLLBACK", {});
      // DISCARD ALL forgets the prepared statements too; the client library must as well.
      try {
        for (const std::string& name : session_->prepared) session_->conn().unprepare(name);
      } catch (const std::exception&) {
        session_->broken = true;
      }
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
