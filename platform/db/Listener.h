#pragma once
// Listening on one notification channel: a process that keeps something read from the server
// learns without a round trip that it may have changed. It listens on the program's standing
// session of that database, which the program's other listeners and its held locks share
// (StandingSession); the pool's idle timeout never closes it.
//
//   db::Listener listener(connectionString, user, password, "l_curruser_changed");
//   if (listener.Look() != db::Listener::Heard::Nothing) ...  // read again
#include <memory>
#include <string>
#include <string_view>

namespace koval::db {

// What the standing session calls itself on the server (application_name) while it listens.
inline constexpr const char* kListeningSessionName = "koval/listen";

class Listener {
 public:
  enum class Heard {
    Nothing,   // the session is alive and nothing arrived since the last look
    Notified,  // a notification arrived (or input whose meaning is not known yet)
    Lost,      // the session is gone (closed, ended by the server, or it sent an error); for good
  };

  // Listens on `channel` from the moment the constructor returns (connection string, user and
  // password as Connection::Open takes them). Throws db::Error.
  Listener(std::string_view connectionString, std::string_view user, std::string_view password,
           const std::string& channel);
  ~Listener();
  Listener(const Listener&) = delete;
  Listener& operator=(const Listener&) = delete;

  // What arrived since the last look, read without waiting.
  Heard Look();

 private:
  struct Listening;
  std::unique_ptr<Listening> listening_;
  bool lost_ = false;
};

}  // namespace koval::db
