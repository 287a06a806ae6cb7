/*
 * Lost and Answered are queued to the object's own thread, so they change waiting_ and the timer
 * there, while the blocking call runs on a worker thread. Lost starts the timer, each tick runs
 * Ask, and Answered ends the round.
 */
#include "client/shell/ServerReturn.h"

#include "platform/com/CreateObject.h"
#include "platform/system/ComputerName.h"
#include "server/session/ICNewInfo.h"

namespace koval::client {
namespace {

constexpr int kAskEveryMs = 2000;

}  // namespace

bool ServerAnswers() {
  auto info = com::CreateInstance<ICNewInfo>("gatehouse.CNewInfo");
  return info && info->GetTextInfo(sys::ComputerName()).isString();
}

ServerReturn::ServerReturn(std::function<void()> back) : back_(std::move(back)) {
  timer_.setInterval(kAskEveryMs);
  connect(&timer_, &QTimer::timeout, this, [this] { Ask(); });
  watch_ = std::make_unique<server::NetworkFaultWatch>([this] {
    QMetaObject::invokeMethod(
        this, [this] { Lost(); }, Qt::QueuedConnection);
  });
}

ServerReturn::~ServerReturn() {
  // The watch goes first so that no further fault is queued; the join waits out a running call,
  // whose thread still uses this object.
  watch_.reset();
  timer_.stop();
  if (asking_.joinable()) asking_.join();
}

void ServerReturn::Lost() {
  if (waiting_) return;
  waiting_ = true;
  timer_.start();
}

void ServerReturn::Ask() {
  if (asking_.joinable()) {
    // The last question is still out: asked again once it is answered.
    if (!asked_) return;
    asking_.join();
  }
  asked_ = false;
  asking_ = std::thread([this] {
    const bool reached = ServerAnswers();
    asked_ = true;
    QMetaObject::invokeMethod(
        this, [this, reached] { Answered(reached); }, Qt::QueuedConnection);
  });
}

void ServerReturn::Answered(bool reached) {
  // A tick may ask again before the first answer is delivered; the second answer then finds
  // waiting_ false and back_ is not run twice.
  if (!reached || !waiting_) return;
  waiting_ = false;
  timer_.stop();
  back_();
}

}  // namespace koval::client
