// What every server call pays for the host record and its check: RunFrame, which finds the session
// row through FrameHost (the row kept while the system database announces no change of the
// session table, read through IDataBase::HostInfo otherwise), against the frame call with the host
// record already in hand; for a frame of one statement, and for one in a transaction, as most
// methods run. The read itself (HostInfo) is printed too: what a call pays after a change; and how
// long after another session's commit of a change of the session table this process hears of it.
//
//   bench_host_info [calls]        (200 calls a round when not given)
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "bench/BenchClock.h"
#include "common/serverframe/ConnectData.h"
#include "common/serverframe/IDataBase.h"
#include "common/serverframe/MethodFrame.h"
#include "platform/com/CreateObject.h"
#include "platform/db/Listener.h"
#include "tests/support/TestServer.h"
#include "tests/support/Workstation.h"

using namespace koval;

int main(int argc, char** argv) {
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

  // The machine is shared: the two frames are measured in turns, a few hundred calls each, and
  // each figure is the median of its turns, so a busy moment weighs on both alike.
  const int rounds = 15, n = static_cast<int>(bench::SizeArgument(argc, argv, 200));
  struct Figures {
    double frameAlone;
    double everyCall;
  };
  auto median = [](std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
  };
  auto measure = [&](const server::FrameOptions& options) {
    std::vector<double> alone, every;
    for (int round = 0; round < rounds; ++round) {
      alone.push_back(bench::MicrosPerCall(n, [&] {
        server::ConnectData helper;
        Variant answer;
        if (!server::RunFrameWithHost(helper, *host, answer, options, trivial)) std::abort();
      }));
      every.push_back(bench::MicrosPerCall(n, [&] {
        Variant answer;
        if (!server::RunFrame(answer, options, trivial)) std::abort();
      }));
    }
    return Figures{median(alone), median(every)};
  };
  double hostInfo = bench::MicrosPerCall(rounds * n, [] {
    auto database = com::CreateInstance<IDataBase>("Gatehouse.DataBase");
    if (!database->HostInfo(1).isString()) std::abort();
  });
  // From the moment another session's COMMIT returned until a listener here has the notice.
  auto noticeDelay = [&] {
    const test::TestServer& s = test::TestServer::Get();
    db::Listener listener(
        s.ConnectionString() + ";initial catalog=" + workstation.systemDatabase().name(), s.user,
        s.password, server::kSessionRowChannel);
    db::Connection other;
    workstation.systemDatabase().Open(other);
    std::vector<double> delays;
    for (int i = 0; i < 200; ++i) {
      other.Execute("UPDATE l_CurrUser SET l_Right = l_Right WHERE l_ComputerName = 'NOBODY'");
      const auto committed = std::chrono::steady_clock::now();
      while (listener.Look() == db::Listener::Heard::Nothing) {
      }
      delays.push_back(
          std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - committed)
              .count());
    }
    return median(delays);
  };
  const double heard = noticeDelay();
  const Figures plain = measure({});
  const Figures inTransaction = measure({.transaction = true});

  auto line = [](const char* what, double micros) {
    std::printf("%-50s %8.1f us\n", what, micros);
  };
  auto ratio = [](const char* what, const Figures& f) {
    std::printf("%-50s %8.1f us   ratio %.2fx (target <= 1.5x)\n", what, f.everyCall,
                f.everyCall / f.frameAlone);
  };
  line("HostInfo: the session row read (after a change)", hostInfo);
  line("one statement, frame with the host record", plain.frameAlone);
  ratio("one statement, host record + check + frame", plain);
  line("in a transaction, frame with the host record", inTransaction.frameAlone);
  ratio("in a transaction, host record + check + frame", inTransaction);
  line("a change elsewhere heard here after (median)", heard);
  return 0;
}
