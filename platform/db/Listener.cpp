#include "platform/db/Listener.h"

#include <pqxx/errorhandler>
#include <pqxx/except>
#include <pqxx/notification>

#include <poll.h>

#include "platform/db/ConnectionString.h"
#include "platform/db/Error.h"
#include "platform/db/ErrorText.h"
#include "platform/db/Session.h"
#include "platform/text/Trim.h"

namespace koval::db {
namespace {

// Reading what is waiting may find more arriving meanwhile; after this many reads it counts as a
// notification, so a look never spins.
constexpr int kReadsPerLook = 3;

// Counts the notifications of the channel.
class Counter final : public pqxx::notification_receiver {
 public:
  using pqxx::notification_receiver::notification_receiver;
  void operator()(const std::string&, int) override { ++count; }
  int count = 0;
};

// A listening session runs no statements, so any message from the server is the reason it is
// about to close the session (an administrator's termination, a shutdown).
class Alarm final : public pqxx::errorhandler {
 public:
  using pqxx::errorhandler::errorhandler;
  bool operator()(const char[]) noexcept override {
    raised = true;
    return true;
  }
  bool raised = false;
};

bool NothingToRead(pqxx::connection& conn) {
  pollfd fd{conn.sock(), POLLIN, 0};
  return ::poll(&fd, 1, 0) == 0;
}

}  // namespace

struct Listener::Watch {
  Watch(pqxx::connection& conn, const std::string& channel) : alarm(conn), counter(conn, channel) {}
  Alarm alarm;
  Counter counter;
};

Listener::Listener(std::string_view connectionString, std::string_view user,
                   std::string_view password, const std::string& channel) {
  Login login{ParseConnectionString(connectionString), std::string(user), std::string(password)};
  const std::string database = login.endpoint.initialCatalog.empty()
                                   ? std::string("postgres")
                                   : text::AsciiLower(login.endpoint.initialCatalog);
  session_ = std::make_unique<Session>(login, database);
  try {
    // Registering the receiver sends LISTEN and waits for it.
    watch_ = std::make_unique<Watch>(session_->conn(), channel);
  } catch (const pqxx::sql_error& e) {
    throw Error::FromServer(ErrorText(e.what()), e.sqlstate());
  } catch (const std::exception& e) {
    throw Error::Unreachable(ErrorText(e.what()));
  }
}

Listener::~Listener() {
  // The receiver and the handler unregister from the connection the session still holds.
  try {
    watch_.reset();
  } catch (...) {
  }
}

Listener::Heard Listener::Look() {
  if (lost_) return Heard::Lost;
  pqxx::connection& conn = session_->conn();
  const int before = watch_->counter.count;
  try {
    for (int read = 0; read < kReadsPerLook; ++read) {
      // Takes in whatever the server sent without waiting; the end of the stream throws.
      conn.get_notifs();
      if (!conn.is_open() || watch_->alarm.raised) break;
      if (NothingToRead(conn))
        return watch_->counter.count == before ? Heard::Nothing : Heard::Notified;
    }
    if (conn.is_open() && !watch_->alarm.raised) return Heard::Notified;
  } catch (const std::exception&) {
  }
  lost_ = true;
  session_->broken = true;
  return Heard::Lost;
}

}  // namespace koval::db
