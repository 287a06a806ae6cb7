#pragma once
// A server session of its own, never pooled, that listens on one notification channel: a process
// that keeps something read from the server learns without a round trip that it may have
// changed. The session lives as long as the Listener; the pool's idle timeout never closes it.
//
//   db::Listener listener(connectionString, user, password, "l_curruser_changed");
//   if (listener.Look() != db::Listener::Heard::Nothing) ...  // read again
//
// Not thread-safe: one owner looks at a time.
#include <memory>
#include <string>
#include <string_view>

namespace koval::db {

class Session;

class Listener {
 public:
  enum class Heard {
    Nothing,   // the session is alive and nothing arrived since the last look
    Notified,  // a notification arrived (or input whose meaning is not known yet)
    Lost,      // the session is gone (closed, ended by the server, or it sent an error); for good
  };

  // Opens a session (connection string, user and password as Connection::Open takes them) and
  // listens on `channel` from the moment the constructor returns. Throws db::Error.
  Listener(std::string_view connectionString, std::string_view user, std::string_view password,
           const std::string& channel);
  ~Listener();
  Listener(const Listener&) = delete;
  Listener& operator=(const Listener&) = delete;

  // What arrived since the last look, read without waiting.
  Heard Look();

 private:
  struct Watch;
  std::unique_ptr<Session> session_;
  std::unique_ptr<Watch> watch_;
  bool lost_ = false;
};

}  // namespace koval::db
