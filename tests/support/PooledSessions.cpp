#include "tests/support/PooledSessions.h"

#include <libpq-fe.h>

#include <memory>
#include <optional>
#include <string>

#include "platform/db/Session.h"

namespace koval::test {
namespace {

// One statement on the raw session: its first value ("" when it answers no row), or nothing when
// it did not end well.
std::optional<std::string> Run(PGconn* conn, const char* sql) {
  PGresult* result = PQexec(conn, sql);
  const ExecStatusType status = PQresultStatus(result);
  std::optional<std::string> value;
  if (status == PGRES_COMMAND_OK || status == PGRES_TUPLES_OK)
    value = PQntuples(result) > 0 ? PQgetvalue(result, 0, 0) : "";
  PQclear(result);
  return value;
}

bool Reset(db::Session& session) {
  PGconn* conn = session.raw();
  // A session in a transaction (or in a failed one) must leave it before DISCARD ALL may run.
  if (!Run(conn, "ROLLBACK") || !Run(conn, "DISCARD ALL")) return false;
  if (PQtransactionStatus(conn) != PQTRANS_IDLE) return false;
  if (Run(conn,
          "select count(*) from pg_settings where source in ('database', 'user', "
          "'database user')") != "0")
    return false;
  PQconsumeInput(conn);
  while (PGnotify* notice = PQnotifies(conn)) PQfreemem(notice);
  // What the connection knew of the session's settings is gone with them.
  session.prepared.clear();
  session.preparedForTrips.clear();
  session.hasState = false;
  session.timeoutSeconds = -1;
  session.lockWaitMs = 0;
  session.sessionName = std::string(db::kPooledSessionName);
  return true;
}

}  // namespace

std::vector<int> ResetIdleSessions(const db::Login& login, const std::string& database) {
  db::Pool& pool = db::Pool::Instance();
  std::vector<std::unique_ptr<db::Session>> idle;
  while (std::unique_ptr<db::Session> session = pool.TakeIdle(login, database))
    idle.push_back(std::move(session));
  std::vector<int> kept;
  for (std::unique_ptr<db::Session>& session : idle) {
    if (!Reset(*session)) continue;  // closed as it goes
    kept.push_back(PQbackendPID(session->raw()));
    pool.Release(std::move(session));
  }
  return kept;
}

}  // namespace koval::test
