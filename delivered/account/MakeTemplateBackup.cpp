// maketemplatebackup: writes the account-set template backup (Pelmarix/data/ZORVEKDATABASE of the
// install folder) when it is missing: the delivered account set is built in a database of its
// own, dumped and dropped again, on the server and with the login of the install folder's
// SysSet.DAT. New account sets are restored from this file.
#include <cstdio>
#include <filesystem>

#include "common/serverframe/InstallLogin.h"
#include "delivered/account/AccountSetDatabase.h"
#include "platform/db/ConnectionString.h"
#include "platform/db/Error.h"
#include "server/admin/booksetup/AccountSetTemplate.h"
#include "server/admin/vaultkeep/DatabaseDump.h"

using namespace koval;

namespace {

// The database the template is built in while the backup is made.
constexpr const char* kBuildDatabase = "zorvekdatabase";

}  // namespace

int main(int argc, char**) {
  if (argc > 1) {
    std::fprintf(stderr, "usage: maketemplatebackup\n");
    return 2;
  }
  const std::optional<std::string> folder = server::ReadInstallFolder("maketemplatebackup");
  if (!folder) return 1;
  const std::filesystem::path backup = booksetup::TemplateBackupPath(*folder);
  if (std::filesystem::exists(backup)) {
    std::printf("template backup %s is there\n", backup.c_str());
    return 0;
  }
  const std::optional<server::InstallLogin> install =
      server::ReadInstallLogin("maketemplatebackup");
  if (!install) return 1;
  const server::SystemSettings& settings = install->settings;
  try {
    std::filesystem::create_directories(backup.parent_path());
    const vaultkeep::ServerLogin login{db::ParseConnectionString(install->connectString),
                                       settings.user, settings.password};
    db::Connection admin;
    admin.Open(install->connectString, settings.user, settings.password);
    // A build left by an interrupted run may be of an older bill set.
    vaultkeep::DropDatabase(admin, kBuildDatabase);
    delivered::CreateAccountSetDatabase({install->connectString, settings.user, settings.password},
                                        kBuildDatabase);
    vaultkeep::DatabaseUnderConstruction build(admin, kBuildDatabase);
    vaultkeep::DumpDatabase(login, kBuildDatabase, backup.string());
    std::printf("template backup %s written\n", backup.c_str());
  } catch (const std::exception& e) {
    std::fprintf(stderr, "maketemplatebackup: %s\n", e.what());
    return 1;
  }
  return 0;
}
