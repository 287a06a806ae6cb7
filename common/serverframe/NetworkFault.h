#pragma once
// Calls that failed for want of the database server (it stopped, restarted, or the network went):
// a network fault, which ends no login and loses nothing typed. While a NetworkFaultWatch stands,
// `heard` runs for each such call, on the thread that made it: a program can tell its operator
// once the server answers again.
#include <atomic>
#include <functional>

namespace koval::server {

class NetworkFaultWatch {
 public:
  explicit NetworkFaultWatch(std::function<void()> heard);
  ~NetworkFaultWatch();
  NetworkFaultWatch(const NetworkFaultWatch&) = delete;
  NetworkFaultWatch& operator=(const NetworkFaultWatch&) = delete;

  void Heard() const { heard_(); }

 private:
  std::function<void()> heard_;
};

// Whether a call made while it stands could not reach the database server: the operator has been
// told, and nothing is known of what the call asked about (a row neither changed nor went).
class NetworkFaultSeen {
 public:
  NetworkFaultSeen() : watch_([this] { seen_ = true; }) {}

  bool Seen() const { return seen_; }

 private:
  std::atomic<bool> seen_{false};
  NetworkFaultWatch watch_;
};

// Every watch standing hears of a call that could not reach the database server (the program's
// own, or one it reached before: a server it never reached has not gone away).
void TellNetworkFault();

}  // namespace koval::server
