// What a login costs on an account set that is already current: the schema upgrade the login
// runs through the middle tier (Quotawatch.AddDataBaseField's AddField, host record, connection
// and all) against the least a login can do, a bare connect to a system database that writes a
// session row. Both are measured in turns, so a busy moment of the shared machine weighs on both
// alike; each figure is the median of its rounds.
//
// Both sides take pooled sessions, each on a system database of its own: on one database they
// would share its pooled session, each side setting its own lock wait and name on it again in
// every round, and every session row written would announce a change that makes the login read
// its host record again, which a login does once after writing its own row, not at its upgrade.
//
//   bench_login_upgrade [rounds]        (300 when not given)
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "bench/BenchClock.h"
#include "platform/com/CreateObject.h"
#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"
#include "server/admin/quotawatch/IAddDataBaseField.h"
#include "tests/support/AccountSet.h"
#include "tests/support/SystemDatabaseCopy.h"
#include "tests/support/Workstation.h"

using namespace koval;

namespace {

constexpr const char* kBareComputer = "BENCH-BARE-LOGIN";

[[noreturn]] void Fail(const char* what) {
  std::fprintf(stderr, "bench_login_upgrade: %s\n", what);
  std::exit(1);
}

void Upgrade() {
  auto upgrade = com::CreateInstance<IAddDataBaseField>("Quotawatch.AddDataBaseField");
  if (!upgrade || upgrade->AddField(0) != Variant::Int(1)) Fail("the login upgrade failed");
}

}  // namespace

int main(int argc, char** argv) {
  const int rounds = static_cast<int>(bench::SizeArgument(argc, argv, 300));
  test::AccountSet accountSet;
  // Made before the workstation's, so Gatehouse works on the workstation's while both live.
  const test::SystemDatabaseCopy bareSystem;
  // The login proves its operator: a stored one, as the tests log in; the bare session row names
  // the same.
  test::Workstation workstation({.ztId = accountSet.ztId(), .userName = "测试员"},
                                {"Billcore", "Gatehouse", "Quotawatch"});
  const std::vector<std::string> stored = [&] {
    db::Connection c;
    accountSet.Open(c);
    db::Recordset rs = c.Execute(
        "select l_ID, rtrim(l_Name) from TA_EnterEmployee where rtrim(l_Name) = '测试员'");
    if (rs.IsEOF()) Fail("the operator was not stored");
    return std::vector<std::string>{rs.Fields(0).AsText(), rs.Fields(1).AsText()};
  }();
  // The first login brings the set to what this build gives it; the ones measured find it so.
  const double first = bench::MillisOf(Upgrade);

  const auto bare = [&] {
    db::Connection c;
    bareSystem.Open(c);
    c.Execute(
        "insert into l_CurrUser (l_ZtID, l_UserID, l_UserName, l_LoginTime, l_ComputerName)"
        " values ($1, $2::int, $3, localtimestamp, $4)",
        {accountSet.ztId(), stored[0], stored[1], kBareComputer});
  };
  const auto [login, connect] = bench::InTurns(rounds, Upgrade, bare);

  std::printf("%-58s %8.2f ms\n", "first login after the build (the upgrade's steps)", first);
  std::printf("%-58s %8.2f ms\n", "bare connect to the system database + a session row", connect);
  std::printf("%-58s %8.2f ms   ratio %.2fx (target <= 2x)\n",
              "login upgrade on a current account set (middle tier)", login, login / connect);
  bench::Figure("login_upgrade_current_set", login, "ms");
  bench::Figure("bare_connect_session_row", connect, "ms");
  return 0;
}
