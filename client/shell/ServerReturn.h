#pragma once
// After a call failed for want of the database server (a network fault: the windows and what was
// typed stay), the server is asked again every few seconds, away from the windows' thread, until
// it answers; then `back` runs once on the thread that made the object, and the operator can save
// what he typed. A fault heard while the server is being asked changes nothing.
#include <QObject>
#include <QTimer>
#include <atomic>
#include <functional>
#include <memory>
#include <thread>

#include "common/serverframe/NetworkFault.h"

namespace koval::client {

// What the operator reads once the server answers again.
inline constexpr const char* kServerBack = "数据库服务器已经恢复,可以继续操作!";

class ServerReturn : public QObject {
 public:
  explicit ServerReturn(std::function<void()> back);
  ~ServerReturn() override;

  // Whether the server is being asked (a fault was heard and it has not answered since).
  bool Waiting() const { return waiting_; }

 private:
  void Lost();
  void Ask();
  void Answered(bool reached);

  std::function<void()> back_;
  QTimer timer_;
  bool waiting_ = false;
  std::thread asking_;
  std::atomic<bool> asked_{false};  // an answer is in
  std::unique_ptr<server::NetworkFaultWatch> watch_;
};

// Whether the system database answers a call now (the workstation's settings read).
bool ServerAnswers();

}  // namespace koval::client
