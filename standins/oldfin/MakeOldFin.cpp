// makeoldfin [id [year]]: makes what is missing of the older finance program's side of the
// account set of that id (1 when none is given) for the year (this year when none is given):
// the program's folder (oldfinance in the install folder) named by its file in the install
// folder (in KOVAL_SYSTEM_DIR when that is set), an account set of the program with the set's id as
// its number and the set's name, and that account set's ledger of the year. The set's name comes
// from the system database on the server and with the login of the install folder's SysSet.DAT.
#include <cstdio>
#include <ctime>

#include "common/serverframe/InstallLogin.h"
#include "platform/text/Figure.h"
#include "standins/oldfin/OldFinProgram.h"

using namespace koval;

int main(int argc, char** argv) {
  const int ztId = argc > 1 ? text::ReadInteger(argv[1]).value_or(0) : 1;
  int year = argc > 2 ? text::ReadInteger(argv[2]).value_or(0) : 0;
  if (argc > 3 || ztId <= 0 || (argc > 2 && (year < 1900 || year > 9999))) {
    std::fprintf(stderr, "usage: makeoldfin [account-set id [year]]\n");
    return 2;
  }
  if (year == 0) {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    year = local.tm_year + 1900;
  }
  const std::optional<server::InstallLogin> install = server::ReadInstallLogin("makeoldfin");
  if (!install) return 1;
  const std::optional<std::string> name = server::ReadAccountSetName("makeoldfin", *install, ztId);
  if (!name) return 1;
  try {
    const std::filesystem::path installFolder(install->installFolder);
    const oldfin::Installed made =
        oldfin::Install(oldfin::FolderFileDirectory(installFolder), installFolder / "oldfinance",
                        {std::to_string(ztId), *name}, year);
    std::printf("older finance program in %s, account set %d %s, ledger of %d %s\n",
                made.folder.c_str(), ztId, made.accountSet ? "added" : "is there", year,
                made.ledger ? "created" : "is there");
  } catch (const oldfin::AccessError& e) {
    std::fprintf(stderr, "makeoldfin: %s\n", e.what());
    return 1;
  }
  return 0;
}
