// What every server call pays for the host record and its check: IDataBase::HostInfo, which reads
// the session row on every call, plus one Billcore frame call, as RunFrame does it, against the
// frame call with the host record already in hand; for a frame of one statement, and for one in a
// transaction, as most methods run.
#include <cstdio>
#include <cstdlib>

#include "bench/BenchClock.h"
#include "platform/com/CreateObject.h"
#include "server/base/ConnectData.h"
#include "server/base/MethodFrame.h"
#include "server/session/IDataBase.h"
#include "tests/support/TestServer.h"
#include "tests/support/Workstation.h"

using namespace koval;

int main() {
  test::ScratchDatabase accountSet;
  test::Workstation workstation(accountSet.ztId());

  auto trivial = [](db::Connection& c, Variant& answer) {
    answer = Variant::Int(c.Execute("SELECT 1").Fields(0).AsInt());
  };
  server::ConnectData probe;
  std::optional<HostInfoRecord> host = probe.GetHostInfo(1);
  if (!host) {
    std::fprintf(stderr, "no host record: the workstation's login did not reach Gatehouse\n");
    return 1;
  }

  const int n = 3000;
  // Each pair: the frame with the host record in hand, then the same frame as every server call
  // runs it (HostInfo reads the session row, the frame follows on the record it answered).
  struct Figures {
    double frameAlone;
    double everyCall;
  };
  auto measure = [&](const server::FrameOptions& options) {
    Figures f{};
    f.frameAlone = bench::MicrosPerCall(n, [&] {
      server::ConnectData helper;
      Variant answer;
      if (!server::RunFrameWithHost(helper, *host, answer, options, trivial)) std::abort();
    });
    f.everyCall = bench::MicrosPerCall(n, [&] {
      Variant answer;
      if (!server::RunFrame(answer, options, trivial)) std::abort();
    });
    return f;
  };
  double hostInfo = bench::MicrosPerCall(n, [] {
    auto database = com::CreateInstance<IDataBase>("Gatehouse.DataBase");
    if (!database->HostInfo(1).isString()) std::abort();
  });
  const Figures plain = measure({});
  const Figures inTransaction = measure({.transaction = true});

  std::printf("HostInfo, the session row read                 %8.1f us\n", hostInfo);
  std::printf("one statement, frame with the host record      %8.1f us\n", plain.frameAlone);
  std::printf(
      "one statement, host record + check + frame     %8.1f us   ratio %.2fx (target <= 1.5x)\n",
      plain.everyCall, plain.everyCall / plain.frameAlone);
  std::printf("in a transaction, frame with the host record   %8.1f us\n",
              inTransaction.frameAlone);
  std::printf(
      "in a transaction, host record + check + frame  %8.1f us   ratio %.2fx (target <= 1.5x)\n",
      inTransaction.everyCall, inTransaction.everyCall / inTransaction.frameAlone);
  return 0;
}
