#pragma once
// A database connection as the servers used the provider's: Open with a connection string, user
// and password; select a default database; Execute statements (with bound parameters); explicit
// transactions; Close. Server sessions come from the process's pool, so opening one per method
// call is cheap. Every failure throws db::Error with the server's message.
#include <chrono>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/db/Param.h"
#include "platform/db/Pool.h"
#include "platform/db/Recordset.h"

namespace koval::db {

class LockWaitWatch;

// What a lock wait bounds: each statement on its own, or the connection's statements together,
// as one call of a method runs them.
enum class LockWaitScope { Statement, Call };

class Connection {
 public:
  // The provider's default command timeout.
  static constexpr int kDefaultCommandTimeout = 30;
  // Where a connection lands before a default database is chosen.
  static constexpr std::string_view kMaintenanceDatabase = "postgres";

  Connection();
  ~Connection();
  Connection(const Connection&) = delete;
  Connection& operator=(const Connection&) = delete;

  // Seconds a statement may run; 0 means no limit. Applies to statements run after it is set.
  void SetCommandTimeout(int seconds);
  int CommandTimeout() const { return commandTimeout_; }

  void Open(std::string_view connectionString, std::string_view user, std::string_view password);
  // As Open, but only on a session the pool holds idle; answers false (and stays closed) when it
  // holds none, so it never waits on a new login.
  bool OpenIdle(std::string_view connectionString, std::string_view user,
                std::string_view password);
  bool IsOpen() const { return session_ != nullptr; }

  // Database names are kept in lower case, as the databases were created.
  void SetDefaultDatabase(std::string_view name);
  const std::string& DefaultDatabase() const;
  // The server and database the connection is on ("host port database"): what a process keeps
  // read from a database is kept under it.
  std::string Place() const;

  // Statements without parameters may hold several commands; the last one's rows are answered.
  Recordset Execute(std::string_view sql, const Params& params = {},
                    int64_t* recordsAffected = nullptr);
  // As Execute for one statement, whose rows the recordset reads as the server sends them instead
  // of holding them all: for an answer of any size, packed while the server still produces it.
  // Until its rows are read (or the recordset is closed) the connection runs no other statement
  // and throws if asked to; a rollback and Close drop the rows left.
  Recordset ExecuteStreamed(std::string_view sql, const Params& params = {});
  // A statement the server session keeps parsed and planned under `name` once it ran there: for
  // the few statements every call runs. One name always stands for one text. A session keeps at
  // most kMostPrepared of them (each holds server memory for the session's life); beyond that a
  // new name runs as Execute does.
  Recordset ExecutePrepared(const std::string& name, std::string_view sql, const Params& params);
  static constexpr size_t kMostPrepared = 64;
  // As ExecutePrepared, run with the one plan the session keeps for any values instead of one
  // made for these: for a statement whose plan for any values serves every run as well as its
  // own would, where the server would plan it again at each run. In a transaction, and beyond
  // kMostPrepared, it runs as ExecutePrepared does.
  Recordset ExecutePreparedOnePlan(const std::string& name, std::string_view sql,
                                   const Params& params);

  // Statements without parameters sent to the server in one round trip and run there one after
  // the other, each seeing what committed before it started (a lock the first one waited for
  // holds for the rest); the rows of each, in order. The first that fails throws and the rest do
  // not run.
  std::vector<Recordset> ExecuteInOneTrip(const std::vector<std::string>& statements);

  // How long a statement waits for a lock another session holds before it gives up (SQLSTATE
  // 55P03); zero: as the database or the login is set (without limit unless set). A wait set for
  // the database or the login itself is kept. Applies to statements run after it is set. With
  // the scope Call the wait bounds the statements from here on together: each may wait what the
  // ones before it left of it, their time counted as it passes (a statement that waits for
  // nothing waits no longer for a bound used up: it only gives up where it would wait).
  void SetLockWait(std::chrono::milliseconds wait, LockWaitScope scope = LockWaitScope::Statement);
  // The name other sessions see this one under (the server keeps printable ASCII only), so that
  // one kept waiting can tell what holds it; empty: the pool's own. Applies as SetLockWait.
  void SetSessionName(std::string_view name);

  void BeginTrans();
  // As BeginTrans, without waiting for the server's answer: the next statement, commit or rollback
  // reads it first, so the caller may do a round trip to another server meanwhile.
  void SendBeginTrans();
  // Throws when the transaction had already failed: the server rolled it back instead.
  void CommitTrans();
  void RollbackTrans();
  bool InTransaction() const { return inTransaction_; }

  // Leaves any open transaction rolled back and gives the session back to the pool.
  void Close();

  // Call after creating temp tables or changing settings: the session is reset before reuse.
  void MarkSessionState();

  // Generated identifiers (table and view names built from ids and definitions).
  static std::string QuoteIdentifier(std::string_view name);

 private:
  void RequireOpen() const;
  // The command timeout, lock wait and session name, where the session has others.
  void ApplySessionSettings();
  // The lock wait the next statement is given, in milliseconds (0: the database's own).
  int64_t LockWaitLeftMs() const;
  // A watch over the next statement's lock waits past what is left of the call's bound; none
  // where the bound is each statement's.
  std::unique_ptr<LockWaitWatch> WatchLockWait();
  std::shared_ptr<const pg_result> Run(const std::string& sql, const Params& params);
  template <class Statement>
  std::shared_ptr<const pg_result> Guarded(const Statement& statement);
  template <class Fn>
  std::shared_ptr<const pg_result> Translated(const Fn& fn);
  void ReadBeginAnswer();
  // Takes the transaction state from the server's answer to the last statement.
  void FollowServerTransaction();
  // The settings the session is known to have are known no more (a SET undone by a rollback).
  void ForgetSessionSettings();
  // Refuses a statement while streamed rows are still coming in.
  void RequireNoStream() const;
  // Drops the streamed rows still coming in.
  void DropStream();
  void ReleaseSession();

  Login login_;
  std::unique_ptr<Session> session_;
  bool inTransaction_ = false;
  bool transactionFailed_ = false;
  int commandTimeout_ = kDefaultCommandTimeout;
  std::chrono::milliseconds lockWait_{0};
  LockWaitScope lockWaitScope_ = LockWaitScope::Statement;
  // What the statements since the lock wait was set took, together.
  std::chrono::steady_clock::duration spent_{};
  std::string sessionName_ = kPooledSessionName;
};

}  // namespace koval::db
