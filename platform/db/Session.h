#pragma once
// A logged-in server session: owned by a Connection while in use, by the pool while idle.
// Only the db layer sees this header, so nothing else depends on the client library.
#include <libpq-fe.h>

#include <pqxx/connection>
#include <pqxx/errorhandler>

#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>

#include "platform/db/Pool.h"

namespace koval::db {

class RowStream;

class Session {
 public:
  Session(const Login& login, const std::string& database);
  ~Session();
  Session(const Session&) = delete;
  Session& operator=(const Session&) = delete;

  pqxx::connection& conn() { return *conn_; }
  // The client library's own handle of the session: every statement goes through it (PqCall,
  // RowStream), so each answer is owned the moment the library hands it over.
  PGconn* raw();
  // What sends the session's statement the server's cancel, from any thread; made once.
  std::shared_ptr<PGcancel> Canceller();
  const std::string& key() const { return key_; }
  const std::string& database() const { return database_; }

  // The statement timeout set on the server session, in seconds (0: none); -1 unknown.
  int timeoutSeconds = -1;
  // The lock wait (milliseconds; 0: the database's own) and the name set on it; -1 and none:
  // unknown (a SET undone with a rollback).
  int64_t lockWaitMs = 0;
  std::optional<std::string> sessionName = std::string(kPooledSessionName);
  // Set when the server session may carry state (temp tables, settings) a later user must not see.
  bool hasState = false;
  // Set when the connection failed; such a session is never pooled again.
  bool broken = false;
  // The statements prepared on this session, by name.
  std::set<std::string> prepared;
  // The statements Connection::ExecuteInOneTrip prepared here itself, by their text: the names
  // it gave them.
  std::map<std::string, std::string> preparedForTrips;

  // A BEGIN sent whose answer is not read yet (Connection::SendBeginTrans).
  bool pendingBegin = false;
  // The rows of a statement still arriving on the session (Connection::ExecuteStreamed).
  std::weak_ptr<RowStream> stream;

  static std::string KeyOf(const Login& login, const std::string& database);

 private:
  std::unique_ptr<pqxx::connection> conn_;
  std::shared_ptr<PGcancel> canceller_;
  std::unique_ptr<pqxx::errorhandler> notices_;  // released before the connection it serves
  std::string key_;
  std::string database_;
};

}  // namespace koval::db
