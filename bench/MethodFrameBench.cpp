// The method frame's round trip against a bare statement on an open connection.
//
//   bench_method_frame [calls]        (3000 when not given)
#include <pqxx/connection>
#include <pqxx/nontransaction>

#include <cstdio>

#include "bench/BenchClock.h"
#include "common/serverframe/ConnectData.h"
#include "common/serverframe/MethodFrame.h"
#include "platform/db/Pool.h"
#include "tests/support/TempInstall.h"
#include "tests/support/TestServer.h"

using namespace koval;

// Times one SELECT 1 four ways: directly through libpqxx on a connection opened beforehand, then
// through RunFrameWithHost with default options, with a transaction, and with the pool switched
// off. Each frame call builds its own ConnectData and Variant, so their cost is in the figure. The
// three frame figures are printed as ratios to the direct one.
int main(int argc, char** argv) {
  const test::TestServer& server = test::TestServer::Get();
  test::TempInstall install;
  test::ScratchDatabase db;

  HostInfoRecord host;
  host.ztId = db.ztId();
  host.server = server.Address();
  host.serverUser = server.user;
  auto trivial = [](db::Connection& c, Variant& answer) {
    answer = Variant::Int(c.Execute("SELECT 1").Fields(0).AsInt());
  };
  // The returned callable keeps its own copy of options, which would otherwise dangle; a failed
  // frame aborts the run, so no failure enters a figure.
  auto frame = [&](server::FrameOptions options) {
    return [&, options] {
      server::ConnectData helper;
      Variant answer;
      if (!server::RunFrameWithHost(helper, host, answer, options, trivial)) std::abort();
    };
  };

  const int n = static_cast<int>(bench::SizeArgument(argc, argv, 3000));
  pqxx::connection bare("host=" + server.host + " port=" + server.port + " user=" + server.user +
                        " password=" + server.password + " dbname=" + db.name());
  double bareMicros = bench::MicrosPerCall(n, [&] {
    // A nontransaction sends no BEGIN or COMMIT, so this baseline is a single statement.
    pqxx::nontransaction tx(bare);
    tx.exec("SELECT 1");
  });
  double framed = bench::MicrosPerCall(n, frame({}));
  double framedTx = bench::MicrosPerCall(n, frame({.transaction = true}));
  db::Pool::Instance().SetEnabled(false);
  // Integer division: the default 3000 calls become 150 here.
  double unpooled = bench::MicrosPerCall(n / 20, frame({}));
  db::Pool::Instance().SetEnabled(true);

  std::printf("bare SELECT 1 on an open connection   %8.1f us\n", bareMicros);
  std::printf("frame, pooled, no transaction         %8.1f us   ratio %.2fx (target <= 2x)\n",
              framed, framed / bareMicros);
  std::printf(
      "frame, pooled, with transaction       %8.1f us   ratio %.2fx (BEGIN and COMMIT are two more "
      "round trips)\n",
      framedTx, framedTx / bareMicros);
  std::printf("frame, without the pool               %8.1f us   ratio %.2fx\n", unpooled,
              unpooled / bareMicros);
  return 0;
}
