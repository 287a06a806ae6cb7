// What every server call pays for the host record and its check: IDataBase::HostInfo, which reads
// the session row on every call, plus one Billcore frame call, as RunFrame does it, against the
// frame call with the host record already in hand.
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
  double frameAlone = bench::MicrosPerCall(n, [&] {
    server::ConnectData helper;
    Variant answer;
    if (!server::RunFrameWithHost(helper, *host, answer, {}, trivial)) std::abort();
  });
  double hostInfo = bench::MicrosPerCall(n, [] {
    auto database = com::CreateInstance<IDataBase>("Gatehouse.DataBase");
    if (!database->HostInfo(1).isString()) std::abort();
  });
  double everyCall = bench::MicrosPerCall(n, [&] {
    Variant answer;
    if (!server::RunFrame(answer, {}, trivial)) std::abort();
  });

  std::printf("frame with the host record in hand      %8.1f us\n", frameAlone);
  std::printf("HostInfo, the session row read          %8.1f us\n", hostInfo);
  std::printf("host record + check + frame (each call) %8.1f us   ratio %.2fx (target <= 1.5x)\n",
              everyCall, everyCall / frameAlone);
  return 0;
}
