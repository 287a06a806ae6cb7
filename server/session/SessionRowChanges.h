#pragma once
// Every change of the session rows (l_CurrUser) made on this workstation is counted here, across
// processes, after it is committed: a host record read before the count moved is still good.
#include "platform/ipc/SharedCounter.h"

namespace koval::gatehouse {

inline ipc::SharedCounter& SessionRowChanges() {
  static ipc::SharedCounter counter("session-rows");
  return counter;
}

}  // namespace koval::gatehouse
