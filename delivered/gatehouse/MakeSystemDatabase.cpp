// makesysdb: creates this installation's system database from the delivered SQL when it is
// missing, on the server and with the login of the install folder's SysSet.DAT, and records that
// server and login (never the password) in the account-set directory, as the set-up tool does.
#include <cstdio>

#include "common/serverframe/InstallLogin.h"
#include "delivered/gatehouse/SystemDatabase.h"
#include "platform/db/Connection.h"
#include "platform/db/Error.h"

using namespace koval;

int main() {
  const std::optional<server::InstallLogin> install = server::ReadInstallLogin("makesysdb");
  if (!install) return 1;
  const server::SystemSettings& settings = install->settings;
  const std::string name = server::SystemDatabaseName();
  db::ServerLogin login{install->connectString, settings.user, settings.password};
  try {
    bool created = delivered::CreateSystemDatabase(login, name);
    // Sets without a server (the delivered one) get this installation's; done on every run, so
    // an interrupted first run is finished by the next.
    db::Connection connection;
    connection.Open(login.connectionString, login.user, login.password);
    connection.SetDefaultDatabase(name);
    delivered::RecordServer(connection, settings.service, settings.user);
    std::printf("system database %s %s\n", name.c_str(), created ? "created" : "is there");
  } catch (const db::Error& e) {
    std::fprintf(stderr, "makesysdb: %s\n", e.what());
    return 1;
  }
  return 0;
}
