#include "platform/db/StandingSession.h"

#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

#include <pqxx/errorhandler>
#include <pqxx/except>

#include <algorithm>
#include <cstdlib>

#include "platform/db/ConnectionString.h"
#include "platform/db/Error.h"
#include "platform/db/ErrorText.h"
#include "platform/db/HeldLock.h"
#include "platform/db/Listener.h"
#include "platform/db/PqCall.h"
#include "platform/db/Session.h"
#include "platform/text/Trim.h"

namespace koval::db {
namespace {

// How often a lost session, or a lock held elsewhere, is tried again.
constexpr std::chrono::milliseconds kRetry = kRetakeRetry;
// How long a look waits for a statement on the session to end.
constexpr std::chrono::milliseconds kLookWait{100};

std::mutex registryMutex;
// Never destroyed: the sessions are stopped at the program's end (StopAllWatches).
std::map<std::string, std::weak_ptr<StandingSession>>& Registry() {
  static auto* registry = new std::map<std::string, std::weak_ptr<StandingSession>>;
  return *registry;
}

}  // namespace

// Outside the statements run on it, the session hears from the server only when the server is
// about to end it (an administrator's termination, a shutdown).
class StandingSession::Alarm final : public pqxx::errorhandler {
 public:
  using pqxx::errorhandler::errorhandler;
  bool operator()(const char[]) noexcept override {
    if (!inStatement) raised = true;
    return true;
  }
  bool inStatement = false;
  bool raised = false;
};

std::shared_ptr<StandingSession> StandingSession::For(std::string_view connectionString,
                                                      std::string_view user,
                                                      std::string_view password) {
  static const bool stoppedAtExit = (std::atexit([] { StopAllWatches(); }), true);
  (void)stoppedAtExit;
  Login login{ParseConnectionString(connectionString), std::string(user), std::string(password)};
  const std::string database = login.endpoint.initialCatalog.empty()
                                   ? std::string("postgres")
                                   : text::AsciiLower(login.endpoint.initialCatalog);
  const std::string key = Session::KeyOf(login, database);
  std::lock_guard guard(registryMutex);
  std::weak_ptr<StandingSession>& entry = Registry()[key];
  std::shared_ptr<StandingSession> standing = entry.lock();
  if (!standing) {
    standing = std::make_shared<StandingSession>(Made{}, std::move(login), database);
    entry = standing;
  }
  return standing;
}

void StandingSession::StopAllWatches() {
  std::lock_guard guard(registryMutex);
  for (auto& [key, entry] : Registry())
    if (std::shared_ptr<StandingSession> standing = entry.lock()) standing->Stop();
}

StandingSession::StandingSession(Made, Login login, std::string database)
    : login_(std::move(login)), database_(std::move(database)) {
  if (::pipe2(wake_, O_CLOEXEC | O_NONBLOCK) != 0) throw Error::FromLibrary("pipe");
  watch_ = std::thread([this] { Watch(); });
}

StandingSession::~StandingSession() {
  Stop();
  {
    std::lock_guard guard(mutex_);
    Drop();
  }
  for (int fd : wake_)
    if (fd >= 0) ::close(fd);
}

std::unique_ptr<Session> StandingSession::Open(std::string* failure) const {
  try {
    auto session = std::make_unique<Session>(login_, database_);
    // A workstation that went without a word (switched off, its network cut) is found by the
    // server within about a minute, and its locks let go.
    PqExec(session->raw(),
           "set tcp_keepalives_idle = 30; set tcp_keepalives_interval = 10; "
           "set tcp_keepalives_count = 3; set application_name = " +
               session->conn().quote(std::string(kHoldingSessionName)));
    return session;
  } catch (const std::exception& e) {
    if (failure) *failure = ErrorText(e.what());
    return nullptr;
  }
}

template <class Work>
bool StandingSession::Run(Work&& work) {
  if (!session_) return false;
  alarm_->inStatement = true;
  try {
    work(session_->raw());
    alarm_->inStatement = false;
  } catch (const pqxx::broken_connection&) {
    Drop();
    return false;
  } catch (...) {
    alarm_->inStatement = false;
    if (!session_->conn().is_open()) {
      Drop();
      return false;
    }
    throw;
  }
  // What arrived with the answers is read now: nothing may wait in the client library unseen.
  Drain();
  return session_ != nullptr;
}

void StandingSession::Install(std::unique_ptr<Session> opened) {
  // Another thread's session may have come first: that one stands.
  if (session_ || !opened) return;
  session_ = std::move(opened);
  alarm_ = std::make_unique<Alarm>(session_->conn());
  ++sessionNumber_;
  name_ = kHoldingSessionName;
  TakeLocks();
  Wake();
}

void StandingSession::Drop() {
  if (!session_) return;
  // Closed first: what the session listened to goes with it, without a word to the server.
  try {
    session_->conn().disconnect();
  } catch (...) {
  }
  for (auto& [name, channel] : channels_) channel.listening = false;
  alarm_.reset();
  session_->broken = true;
  session_.reset();
  for (Lock* lock : locks_) lock->held = false;
  nextTry_ = Clock::now();
  // The thread polls the session's socket no more.
  Wake();
}

void StandingSession::Drain() {
  if (!session_) return;
  PGconn* conn = session_->raw();
  const bool read = PQconsumeInput(conn) == 1;
  while (PGnotify* notice = PQnotifies(conn)) {
    if (auto it = channels_.find(notice->relname); it != channels_.end() && it->second.listening)
      ++it->second.count;
    PQfreemem(notice);
  }
  if (!read || PQstatus(conn) == CONNECTION_BAD || alarm_->raised) Drop();
}

bool StandingSession::Pending() const {
  return std::any_of(locks_.begin(), locks_.end(),
                     [](const Lock* lock) { return !lock->held && !lock->givenUp; });
}

void StandingSession::TakeLocks() {
  for (Lock* lock : locks_) {
    if (lock->held || lock->givenUp) continue;
    bool taken = false;
    try {
      const bool standing = Run([&](PGconn* conn) {
        if (!lock->stillWanted.empty() &&
            PQntuples(PqExec(conn, lock->stillWanted, {lock->key2}).get()) == 0) {
          lock->givenUp = true;
          return;
        }
        const PqResult tried =
            PqExec(conn, "select pg_try_advisory_lock($1, $2)", {lock->key1, lock->key2});
        taken = std::string_view(PQgetvalue(tried.get(), 0, 0)) == "t";
      });
      if (!standing) return;
    } catch (const std::exception&) {
      // The lock's own statement failed (its table gone, say): tried again later.
    }
    lock->held = taken;
  }
  if (Pending()) nextTry_ = Clock::now() + kRetry;
}

void StandingSession::Hold(Lock& lock) {
  std::unique_lock guard(mutex_);
  locks_.push_back(&lock);
  // A session another thread opens now takes this lock too.
  if (!session_ && opening_ == 0) OpenAndInstall(guard);
  TakeLocks();
  guard.unlock();
  Wake();
}

void StandingSession::LetGo(Lock& lock) {
  std::lock_guard guard(mutex_);
  std::erase(locks_, &lock);
  if (lock.held) {
    try {
      Run([&](PGconn* conn) {
        PqExec(conn, "select pg_advisory_unlock($1, $2)", {lock.key1, lock.key2});
      });
    } catch (const std::exception&) {
    }
  }
  lock.held = false;
  CloseWhenUnused();
}

std::optional<StandingSession::Mark> StandingSession::ListenOn(const std::string& channel) {
  Channel& on = channels_[channel];
  if (!on.listening) {
    try {
      if (!Run([&](PGconn* conn) {
            PqExec(conn, "LISTEN " + session_->conn().quote_name(channel));
          }))
        return std::nullopt;
    } catch (const pqxx::sql_error& e) {
      throw Error::FromServer(ErrorText(e.what()), e.sqlstate());
    }
    on.listening = true;
    Name();
    if (!session_) return std::nullopt;
  }
  ++on.listeners;
  return Mark{sessionNumber_, on.count};
}

StandingSession::Mark StandingSession::Listen(const std::string& channel) {
  std::unique_lock guard(mutex_);
  if (session_)
    if (std::optional<Mark> mark = ListenOn(channel)) return *mark;
  std::string failure;
  if (!OpenAndInstall(guard, &failure)) throw Error::Unreachable(failure);
  if (session_)
    if (std::optional<Mark> mark = ListenOn(channel)) {
      guard.unlock();
      Wake();
      return *mark;
    }
  throw Error::Unreachable("the session was lost as it began to listen");
}

void StandingSession::Unlisten(const std::string& channel) {
  std::lock_guard guard(mutex_);
  auto it = channels_.find(channel);
  if (it == channels_.end()) return;
  if (--it->second.listeners <= 0) {
    if (session_ && it->second.listening) {
      try {
        Run([&](PGconn* conn) {
          PqExec(conn, "UNLISTEN " + session_->conn().quote_name(channel));
        });
      } catch (const std::exception&) {
        // A channel left listening on a session that stands hears notices nobody counts.
      }
    }
    channels_.erase(it);
    if (!CloseWhenUnused()) Name();
    return;
  }
  CloseWhenUnused();
}

Listener::Heard StandingSession::Look(const std::string& channel, Mark& mark) {
  // Busy with a statement (the server slow to answer): whatever came is not known without waiting.
  std::unique_lock guard(mutex_, kLookWait);
  if (!guard.owns_lock()) return Listener::Heard::Notified;
  if (!session_ || sessionNumber_ != mark.session) return Listener::Heard::Lost;
  Drain();
  if (!session_) return Listener::Heard::Lost;
  auto it = channels_.find(channel);
  const uint64_t count = it == channels_.end() ? mark.count : it->second.count;
  if (count == mark.count) return Listener::Heard::Nothing;
  mark.count = count;
  return Listener::Heard::Notified;
}

// Other sessions tell by its name what the session is for: an administrator, or a test that
// ends the listening session on purpose.
void StandingSession::Name() {
  const bool listening = std::any_of(channels_.begin(), channels_.end(), [](const auto& entry) {
    return entry.second.listening;
  });
  const std::string wanted = listening ? kListeningSessionName : kHoldingSessionName;
  if (!session_ || wanted == name_) return;
  try {
    if (Run([&](PGconn* conn) {
          PqExec(conn, "set application_name = " + session_->conn().quote(wanted));
        }))
      name_ = wanted;
  } catch (const std::exception&) {
  }
}

bool StandingSession::CloseWhenUnused() {
  if (!locks_.empty()) return false;
  for (const auto& [name, channel] : channels_)
    if (channel.listeners > 0) return false;
  Drop();
  return true;
}

void StandingSession::Wake() {
  const char byte = 0;
  [[maybe_unused]] const ssize_t written = ::write(wake_[1], &byte, 1);
}

void StandingSession::Stop() {
  {
    std::lock_guard guard(mutex_);
    stopping_ = true;
  }
  Wake();
  std::lock_guard once(stopMutex_);
  if (watch_.joinable()) watch_.join();
}

void StandingSession::Watch() {
  for (;;) {
    int fd = -1;
    int timeout = -1;
    {
      std::lock_guard guard(mutex_);
      if (stopping_) return;
      if (session_) fd = session_->conn().sock();
      // A session being opened by another thread wakes this one once it stands.
      if (Pending() && opening_ == 0) {
        const auto wait = std::chrono::ceil<std::chrono::milliseconds>(nextTry_ - Clock::now());
        timeout = static_cast<int>(std::clamp<int64_t>(wait.count(), 0, kRetry.count()));
      }
    }
    pollfd fds[2] = {{wake_[0], POLLIN, 0}, {fd, POLLIN, 0}};
    ::poll(fds, 2, timeout);
    if (fds[0].revents & POLLIN) {
      char bytes[64];
      while (::read(wake_[0], bytes, sizeof bytes) > 0) {
      }
    }
    std::unique_lock guard(mutex_);
    if (stopping_) return;
    // Input may have been read meanwhile by a statement on the session: a drain reads no more
    // than is there.
    if (session_ && fds[1].revents && session_->conn().sock() == fd) Drain();
    if (!Pending() || opening_ > 0 || Clock::now() < nextTry_) continue;
    if (session_)
      TakeLocks();
    else
      OpenAndInstall(guard);
  }
}

bool StandingSession::OpenAndInstall(std::unique_lock<std::timed_mutex>& guard,
                                     std::string* failure) {
  ++opening_;
  guard.unlock();
  std::unique_ptr<Session> opened = Open(failure);
  guard.lock();
  --opening_;
  if (stopping_) {
    // The process is ending: its end closes the session.
    (void)opened.release();
    return false;
  }
  if (!opened) {
    nextTry_ = Clock::now() + kRetry;
    Wake();
    return false;
  }
  Install(std::move(opened));
  return true;
}

}  // namespace koval::db
