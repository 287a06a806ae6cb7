#include "platform/db/Pool.h"
#include "platform/db/Session.h"

#include <pqxx/connection>
#include <pqxx/errorhandler>
#include <pqxx/except>

#include <poll.h>

#include <atomic>
#include <condition_variable>
#include <map>
#include <mutex>
#include <thread>
#include <vector>

#include "platform/db/Error.h"
#include "platform/db/ErrorText.h"

namespace koval::db {
namespace {

constexpr size_t kIdleLimitPerKey = 8;
// The provider's pooled sessions were closed after a minute without use.
constexpr std::chrono::milliseconds kDefaultIdleTimeout{60000};
constexpr int kConnectTimeoutSeconds = 15;  // the provider's default login timeout
constexpr int kClientCheckMilliseconds = 1000;

// libpq keyword values: quoted, with quote and backslash escaped.
std::string Quoted(std::string_view value) {
  std::string out = "'";
  for (char c : value) {
    if (c == '\'' || c == '\\') out += '\\';
    out += c;
  }
  out += '\'';
  return out;
}

std::string ConnInfo(const Login& login, const std::string& database) {
  std::string info;
  if (!login.endpoint.host.empty()) info += "host=" + Quoted(login.endpoint.host) + " ";
  if (!login.endpoint.port.empty()) info += "port=" + Quoted(login.endpoint.port) + " ";
  info += "user=" + Quoted(login.user) + " ";
  info += "password=" + Quoted(login.password) + " ";
  info += "dbname=" + Quoted(database) + " ";
  info += "connect_timeout=" + std::to_string(kConnectTimeoutSeconds) + " ";
  info += "client_encoding='UTF8' application_name=" + Quoted(kPooledSessionName) + " ";
  // The server looks every second whether the program is still there while a statement runs: a
  // workstation killed in the middle of a long one (a month-end) leaves no session behind that
  // holds its locks until the statement would have ended. No compiling of statements (JIT): a
  // page of bill lines with a lookup per line passes the planner's threshold and then spends
  // hundreds of milliseconds compiling for a read of tens.
  info += "options='-c DateStyle=ISO,YMD -c jit=off -c client_connection_check_interval=" +
          std::to_string(kClientCheckMilliseconds) + "'";
  return info;
}

// Notices ("table does not exist, skipping") are no errors; nobody should see them.
class QuietNotices final : public pqxx::errorhandler {
 public:
  using pqxx::errorhandler::errorhandler;
  bool operator()(const char[]) noexcept override { return false; }
};

// A pooled session whose server went away is found out here, not by the caller's first statement:
// an idle session has nothing to read, so anything on its socket (the server's termination notice,
// or the end of the stream) means it is gone.
bool StillAlive(Session& session) {
  if (!session.conn().is_open()) return false;
  pollfd fd{session.conn().sock(), POLLIN, 0};
  int ready = ::poll(&fd, 1, 0);
  return ready == 0;
}

}  // namespace

using Clock = std::chrono::steady_clock;

struct IdleSession {
  std::unique_ptr<Session> session;
  Clock::time_point since;
};

struct Pool::Impl {
  std::mutex mutex;
  std::map<std::string, std::vector<IdleSession>> idle;
  bool enabled = true;
  std::atomic<int64_t> opened{0};
  std::chrono::milliseconds idleTimeout = kDefaultIdleTimeout;
  // The closer of sessions idle past the timeout, started with the first idle session.
  std::thread closer;
  std::condition_variable wake;
  bool stopping = false;

  // Takes the sessions idle past the timeout out of the pool (under the mutex); the caller closes
  // them after letting go of it, since a disconnect is a round trip.
  std::vector<std::unique_ptr<Session>> TakeExpired(Clock::time_point now) {
    std::vector<std::unique_ptr<Session>> expired;
    for (auto& [key, list] : idle)
      for (auto it = list.begin(); it != list.end();) {
        if (now - it->since >= idleTimeout) {
          expired.push_back(std::move(it->session));
          it = list.erase(it);
        } else {
          ++it;
        }
      }
    return expired;
  }

  void CloseExpiredUntilStopped() {
    std::unique_lock lock(mutex);
    while (!stopping) {
      wake.wait_for(lock, idleTimeout / 4);
      if (stopping) break;
      std::vector<std::unique_ptr<Session>> expired = TakeExpired(Clock::now());
      lock.unlock();
      expired.clear();
      lock.lock();
    }
  }
};

// libpqxx keeps the handle in a private member function; an explicit instantiation may name a
// private member, and the function defined in it hands the member out.
template <auto Member>
struct HandleOf {
  friend PGconn* RawHandle(const pqxx::connection_base& conn) { return (conn.*Member)(); }
};
PGconn* RawHandle(const pqxx::connection_base& conn);
template struct HandleOf<&pqxx::connection_base::raw_connection>;

PGconn* Session::raw() {
  return RawHandle(*conn_);
}

std::shared_ptr<PGcancel> Session::Canceller() {
  if (!canceller_) canceller_ = std::shared_ptr<PGcancel>(PQgetCancel(raw()), PQfreeCancel);
  return canceller_;
}

Session::Session(const Login& login, const std::string& database)
    : key_(KeyOf(login, database)), database_(database) {
  try {
    conn_ = std::make_unique<pqxx::connection>(ConnInfo(login, database));
    // A lost session must fail loudly; a silent reconnect would run the rest of a transaction's
    // statements outside it.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wdeprecated-declarations"
    conn_->inhibit_reactivation(true);
#pragma GCC diagnostic pop
    notices_ = std::make_unique<QuietNotices>(*conn_);
  } catch (const pqxx::broken_connection& e) {
    // The library says "broken" also when the server was reached and refused the login.
    const std::string text = ErrorText(e.what());
    if (LoginRefused(text)) throw Error::FromLibrary(text);
    throw Error::Unreachable(text);
  } catch (const pqxx::sql_error& e) {
    throw Error::FromServer(ErrorText(e.what()), e.sqlstate());
  } catch (const std::exception& e) {
    throw Error::FromLibrary(ErrorText(e.what()));
  }
}

Session::~Session() {
  if (!conn_) return;
  notices_.reset();
  try {
    conn_->disconnect();
  } catch (...) {
  }
}

std::string Session::KeyOf(const Login& login, const std::string& database) {
  // The password is part of the key: a session opened with one password must never serve a
  // caller who gave another.
  return ConnInfo(login, database);
}

Pool::Pool() : impl_(std::make_unique<Impl>()) {}

Pool::~Pool() {
  {
    std::lock_guard lock(impl_->mutex);
    impl_->stopping = true;
  }
  impl_->wake.notify_all();
  if (impl_->closer.joinable()) impl_->closer.join();
}

Pool& Pool::Instance() {
  static Pool pool;
  return pool;
}

std::unique_ptr<Session> Pool::TakeIdle(const Login& login, const std::string& database) {
  std::string key = Session::KeyOf(login, database);
  for (;;) {
    std::unique_ptr<Session> session;
    bool expired = false;
    {
      std::lock_guard lock(impl_->mutex);
      auto it = impl_->idle.find(key);
      if (it == impl_->idle.end() || it->second.empty()) return nullptr;
      expired = Clock::now() - it->second.back().since >= impl_->idleTimeout;
      session = std::move(it->second.back().session);
      it->second.pop_back();
    }
    if (!expired && StillAlive(*session)) return session;
  }
}

std::unique_ptr<Session> Pool::Acquire(const Login& login, const std::string& database) {
  if (std::unique_ptr<Session> session = TakeIdle(login, database)) return session;
  auto session = std::make_unique<Session>(login, database);
  ++impl_->opened;
  return session;
}

void Pool::Release(std::unique_ptr<Session> session) {
  if (!session || session->broken) return;
  // Never a session inside a transaction: its next user would work in a stranger's.
  if (PQtransactionStatus(session->raw()) != PQTRANS_IDLE) return;
  std::lock_guard lock(impl_->mutex);
  if (!impl_->enabled || impl_->stopping) return;
  auto& list = impl_->idle[session->key()];
  if (list.size() >= kIdleLimitPerKey) return;
  list.push_back({std::move(session), Clock::now()});
  if (!impl_->closer.joinable())
    impl_->closer = std::thread([impl = impl_.get()] { impl->CloseExpiredUntilStopped(); });
}

void Pool::CloseDatabase(std::string_view database) {
  std::vector<std::unique_ptr<Session>> closing;
  std::lock_guard lock(impl_->mutex);
  for (auto& [key, list] : impl_->idle) {
    for (auto it = list.begin(); it != list.end();) {
      if (it->session->database() == database) {
        closing.push_back(std::move(it->session));
        it = list.erase(it);
      } else {
        ++it;
      }
    }
  }
}

void Pool::Clear() {
  std::lock_guard lock(impl_->mutex);
  impl_->idle.clear();
}

void Pool::SetEnabled(bool enabled) {
  std::lock_guard lock(impl_->mutex);
  impl_->enabled = enabled;
  if (!enabled) impl_->idle.clear();
}

bool Pool::Enabled() const {
  std::lock_guard lock(impl_->mutex);
  return impl_->enabled;
}

int64_t Pool::SessionsOpened() const {
  return impl_->opened.load();
}

void Pool::SetIdleTimeout(std::chrono::milliseconds timeout) {
  {
    std::lock_guard lock(impl_->mutex);
    impl_->idleTimeout = timeout;
  }
  impl_->wake.notify_all();
}

}  // namespace koval::db
