#pragma once
// Raw statements run on the server session the service's calls are given: the pool's idle session
// of this workstation's account set, in a frame of the service's own options. They then meet the
// same server process as the service's statements. On a session of its own they would not: a
// machine whose processors are shared with other machines may run one server process at half the
// speed of another for seconds at a time, and the two sides' ratio would show that instead of what
// the service adds.
#include <cstdio>
#include <cstdlib>

#include "bench/BenchClock.h"
#include "common/serverframe/MethodFrame.h"
#include "platform/com/Variant.h"
#include "platform/db/Connection.h"

namespace koval::bench {

// Milliseconds of `statement(db)` alone, the frame around it not counted; the session goes back to
// the pool after it for the service's next call.
template <class Statement>
double MillisOnServiceSession(Statement&& statement, const server::FrameOptions& options = {}) {
  double millis = -1;
  Variant answer;
  server::RunFrame(answer, options, [&](db::Connection& db, Variant&) {
    millis = MillisOf([&] { statement(db); });
  });
  if (millis < 0) {
    std::fprintf(stderr, "a raw statement failed on the service's session\n");
    std::exit(1);
  }
  return millis;
}

}  // namespace koval::bench
