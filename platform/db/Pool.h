#pragma once
// The per-process connection pool, in the place of the provider's session pooling: a method
// opens "a new connection" for every call, and the pool hands it a server session that is
// already logged in, keyed by server, user (with password) and database. A session left idle
// longer than the idle timeout is closed, as the provider closed its pooled sessions, so an idle
// workstation holds no session on a database someone else must drop, rename or restore.
#include <chrono>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "platform/db/ConnectionString.h"

namespace koval::db {

struct Login {
  Endpoint endpoint;
  std::string user;
  std::string password;
};

// The name every session the pool opens shows the server until a connection names it otherwise.
inline constexpr const char* kPooledSessionName = "koval";

// One logged-in server session (defined in Session.h, which only the db layer includes).
class Session;

class Pool {
 public:
  static Pool& Instance();

  // An idle session of that login and database, or a new one. Throws db::Error when the server
  // cannot be reached or refuses the login.
  std::unique_ptr<Session> Acquire(const Login& login, const std::string& database);
  // A live idle session of that login and database, or nullptr: never opens one.
  std::unique_ptr<Session> TakeIdle(const Login& login, const std::string& database);
  // Takes a session back; a broken one or one beyond the idle limit is closed.
  void Release(std::unique_ptr<Session> session);

  // Closes every idle session on a database (before it is dropped or restored).
  void CloseDatabase(std::string_view database);
  void Clear();

  // Without pooling every Acquire opens a server session and every Release closes it.
  void SetEnabled(bool enabled);
  bool Enabled() const;

  // Server sessions opened by this process so far.
  int64_t SessionsOpened() const;

  // How long a session may stay idle in the pool (60 seconds unless set).
  void SetIdleTimeout(std::chrono::milliseconds timeout);

  ~Pool();

 private:
  Pool();
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace koval::db
