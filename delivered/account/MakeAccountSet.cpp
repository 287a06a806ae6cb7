// makeaccountset [number]: creates the account-set database of that number (1 when none is given,
// "nadrel0001") with the delivered bill set when it is missing, on the server and with the login
// of the install folder's SysSet.DAT. The account set's directory row comes with the system
// database.
#include <cstdio>

#include "common/serverframe/ConnectData.h"
#include "common/serverframe/InstallLogin.h"
#include "delivered/account/AccountSetDatabase.h"
#include "platform/db/Error.h"
#include "platform/text/Figure.h"
#include "platform/text/Trim.h"

using namespace koval;

int main(int argc, char** argv) {
  const int ztId = argc > 1 ? text::ReadInteger(argv[1]).value_or(0) : 1;
  if (argc > 2 || ztId <= 0) {
    std::fprintf(stderr, "usage: makeaccountset [account-set number]\n");
    return 2;
  }
  const std::optional<server::InstallLogin> install = server::ReadInstallLogin("makeaccountset");
  if (!install) return 1;
  const std::string name = text::AsciiLower(server::AccountSetDatabaseName(ztId));
  try {
    bool made = delivered::CreateAccountSetDatabase(
        {install->connectString, install->settings.user, install->settings.password}, name);
    std::printf("account set %s %s\n", name.c_str(), made ? "created" : "is there");
  } catch (const db::Error& e) {
    std::fprintf(stderr, "makeaccountset: %s\n", e.what());
    return 1;
  }
  return 0;
}
