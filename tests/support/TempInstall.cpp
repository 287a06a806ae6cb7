#include "tests/support/TempInstall.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <iterator>

#include "common/serverframe/MethodFrame.h"
#include "common/serverframe/ServerLog.h"
#include "common/serverframe/SystemSettings.h"
#include "platform/com/CreateObject.h"
#include "platform/profile/PrivateProfile.h"
#include "platform/registry/Registry.h"
#include "tests/support/TestServer.h"

namespace koval::test {

TempInstall::TempInstall() : TempInstall(Options{}) {}

TempInstall::TempInstall(const Options& options) {
  std::string pattern = (std::filesystem::temp_directory_path() / "koval-install-XXXXXX").string();
  if (!mkdtemp(pattern.data())) throw std::runtime_error("cannot make a temp folder");
  folder_ = pattern;
  std::filesystem::create_directories(folder_ / "Pelmarix" / "SysParameter");

  if (const char* old = std::getenv("TOVRANE_REGISTRY")) {
    hadRegistry_ = true;
    previousRegistry_ = old;
  }
  setenv("TOVRANE_REGISTRY", registryFile().c_str(), 1);
  registry::SetValue(registry::kProductKey, "FilePath", folder_.string());

  // Another install is another workstation's setting: what the process kept of the last one's
  // login (its session row, whether its end was told) goes with it.
  server::ForgetFrameHost();
  if (options.writeConnectData) WriteConnectData("PostgreSQL", "dbmssocn");
  if (options.writeSystemSettings) {
    const TestServer& s = TestServer::Get();
    server::WriteSystemSettings(
        folder_.string(), server::SystemSettings{"SQLSERVER", s.Address(), s.user, s.password});
  }
  for (const std::string& library : options.libraries) {
    std::string whyNot;
    if (com::RegisterServerLibrary(LibraryPath(library), &whyNot) != 0)
      throw std::runtime_error("cannot register " + library + ": " + whyNot);
  }
}

TempInstall::~TempInstall() {
  if (hadRegistry_)
    setenv("TOVRANE_REGISTRY", previousRegistry_.c_str(), 1);
  else
    unsetenv("TOVRANE_REGISTRY");
  std::error_code ec;
  std::filesystem::remove_all(folder_, ec);
}

void TempInstall::WriteConnectData(const std::string& provider, const std::string& netlib) const {
  std::filesystem::path ini = folder_ / "Pelmarix" / "ConnectData.ini";
  profile::WriteString(ini, "PROVIDER", "name", provider);
  profile::WriteString(ini, "NETLIB", "name", netlib);
}

std::string TempInstall::ServerLog() const {
  std::ifstream log(server::ServerLogPath(folder_));
  return std::string(std::istreambuf_iterator<char>(log), std::istreambuf_iterator<char>());
}

std::string TempInstall::LibraryPath(const std::string& name) {
  const char* bin = std::getenv("KOVAL_BUILD_BIN");
  std::string folder = bin && *bin ? bin : KOVAL_DEFAULT_BIN_DIR;
  return folder + "/lib" + name + ".so";
}

}  // namespace koval::test
