// makefinancedb [number]: makes what is missing of the finance program's side of the account set
// of that id (1 when none is given) for the current year: its entry in the finance directory and
// its finance database with the first operator, on the server and with the login of the install
// folder's SysSet.DAT.
#include <cstdio>
#include <ctime>

#include "common/serverframe/InstallLogin.h"
#include "platform/db/Error.h"
#include "platform/text/Figure.h"
#include "standins/financedb/FinanceAccountSet.h"
#include "standins/financedb/FinanceDatabase.h"

using namespace koval;

int main(int argc, char** argv) {
  const int ztId = argc > 1 ? text::ReadInteger(argv[1]).value_or(0) : 1;
  if (argc > 2 || ztId <= 0) {
    std::fprintf(stderr, "usage: makefinancedb [account-set id]\n");
    return 2;
  }
  const std::optional<server::InstallLogin> install = server::ReadInstallLogin("makefinancedb");
  if (!install) return 1;
  const server::SystemSettings& settings = install->settings;
  const db::ServerLogin login{install->connectString, settings.user, settings.password};
  const std::optional<std::string> name =
      server::ReadAccountSetName("makefinancedb", *install, ztId);
  if (!name) return 1;
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  try {
    const financedb::FinanceAccountSet finance{ztId, *name, settings.service, settings.user,
                                               local.tm_year + 1900};
    const bool made = financedb::MakeFinanceAccountSet(login, finance);
    std::printf("finance database %s %s\n",
                financedb::FinanceDatabaseName(finance.ztId, finance.year).c_str(),
                made ? "created" : "is there");
  } catch (const db::Error& e) {
    std::fprintf(stderr, "makefinancedb: %s\n", e.what());
    return 1;
  }
  return 0;
}
