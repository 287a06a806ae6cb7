/*
 * Keeps the standing watches in one mutex-guarded list: construction enters a watch, destruction
 * removes it, and a reported fault runs their callbacks on the reporting thread.
 */
#include "common/serverframe/NetworkFault.h"

#include <algorithm>
#include <mutex>
#include <vector>

namespace koval::server {
namespace {

std::mutex faultWatchesMutex;
std::vector<const NetworkFaultWatch*>& FaultWatches() {
  // Never deleted, so a watch destroyed during program exit still finds the list.
  static auto* watches = new std::vector<const NetworkFaultWatch*>;
  return *watches;
}

}  // namespace

NetworkFaultWatch::NetworkFaultWatch(std::function<void()> heard) : heard_(std::move(heard)) {
  std::lock_guard lock(faultWatchesMutex);
  FaultWatches().push_back(this);
}

NetworkFaultWatch::~NetworkFaultWatch() {
  std::lock_guard lock(faultWatchesMutex);
  std::erase(FaultWatches(), this);
}

void TellNetworkFault() {
  // Held while the callbacks run: a callback that creates or destroys a watch would lock this
  // non-recursive mutex again.
  std::lock_guard lock(faultWatchesMutex);
  for (const NetworkFaultWatch* watch : FaultWatches()) watch->Heard();
}

}  // namespace koval::server
