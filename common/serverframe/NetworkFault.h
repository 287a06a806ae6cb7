#pragma once
// Calls that failed for want of the database server (it stopped, restarted, or the network went):
// a network fault, which ends no login and loses nothing typed. While a NetworkFaultWatch stands,
// `heard` runs for each such call, on the thread that made it: a program can tell its operator
// once the server answers again.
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

// Every watch standing hears of a call that could not reach the database server.
void TellNetworkFault();

}  // namespace koval::server
