#include "platform/db/HeldLock.h"

#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

#include <pqxx/nontransaction>

#include <vector>

#include "platform/db/ConnectionString.h"
#include "platform/db/Error.h"
#include "platform/db/ErrorText.h"
#include "platform/db/Session.h"
#include "platform/text/Trim.h"

namespace koval::db {
namespace {

// How often a lost session is tried again while the server does not answer.
constexpr int kRetryMs = 1000;

// The locks alive, for StopAllWatches.
std::mutex livingMutex;
std::vector<HeldLock*>& Living() {
  static auto* living = new std::vector<HeldLock*>;
  return *living;
}

}  // namespace

HeldLock::HeldLock(std::string connectionString, std::string user, std::string password,
                   int32_t key1, int32_t key2, std::string stillWanted)
    : connectionString_(std::move(connectionString)),
      user_(std::move(user)),
      password_(std::move(password)),
      key1_(key1),
      key2_(key2),
      stillWanted_(std::move(stillWanted)) {
  if (::pipe2(wake_, O_CLOEXEC) != 0) throw Error::FromLibrary("pipe");
  Take();
  {
    std::lock_guard lock(livingMutex);
    Living().push_back(this);
  }
  watch_ = std::thread([this] { Watch(); });
}

HeldLock::~HeldLock() {
  {
    std::lock_guard lock(livingMutex);
    std::erase(Living(), this);
  }
  Stop();
  held_ = false;
  session_.reset();
  for (int fd : wake_)
    if (fd >= 0) ::close(fd);
}

void HeldLock::StopAllWatches() {
  std::lock_guard lock(livingMutex);
  for (HeldLock* hold : Living()) hold->Stop();
}

void HeldLock::Stop() {
  if (!watch_.joinable()) return;
  stopping_ = true;
  const char byte = 0;
  [[maybe_unused]] const ssize_t written = ::write(wake_[1], &byte, 1);
  watch_.join();
}

bool HeldLock::Take() {
  held_ = false;
  session_.reset();
  try {
    Login login{ParseConnectionString(connectionString_), user_, password_};
    const std::string database = login.endpoint.initialCatalog.empty()
                                     ? std::string("postgres")
                                     : text::AsciiLower(login.endpoint.initialCatalog);
    auto session = std::make_unique<Session>(login, database);
    pqxx::nontransaction tx(session->conn());
    if (!stillWanted_.empty() && tx.exec_params(stillWanted_, key2_).empty()) {
      givenUp_ = true;
      return false;
    }
    // A workstation that went without a word (switched off, its network cut) is found by the
    // server within about a minute, and its lock let go.
    tx.exec("set tcp_keepalives_idle = 30");
    tx.exec("set tcp_keepalives_interval = 10");
    tx.exec("set tcp_keepalives_count = 3");
    tx.exec_params("select pg_advisory_lock($1, $2)", key1_, key2_);
    session_ = std::move(session);
    held_ = true;
    return true;
  } catch (const std::exception&) {
    return false;
  }
}

bool HeldLock::WaitFor(int ms, bool onSession) {
  pollfd fds[2] = {{wake_[0], POLLIN, 0}, {onSession ? session_->conn().sock() : -1, POLLIN, 0}};
  ::poll(fds, 2, ms);
  return stopping_ || (fds[0].revents & POLLIN);
}

void HeldLock::Watch() {
  for (;;) {
    if (held_) {
      // An idle session hears from the server only when it ends it (a shutdown, a termination)
      // or the connection breaks.
      if (WaitFor(-1, true)) return;
      bool lost = true;
      try {
        session_->conn().get_notifs();
        pollfd fd{session_->conn().sock(), POLLIN, 0};
        // Nothing more to read once what was there is read: the session stands.
        lost = !session_->conn().is_open() || ::poll(&fd, 1, 0) != 0;
      } catch (const std::exception&) {
        lost = true;
      }
      if (!lost) continue;
      held_ = false;
      session_->broken = true;
      session_.reset();
    }
    if (givenUp_) return;
    if (Take()) continue;
    if (givenUp_ || WaitFor(kRetryMs, false)) return;
  }
}

}  // namespace koval::db
