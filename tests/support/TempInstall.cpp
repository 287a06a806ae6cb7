#include "tests/support/TempInstall.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <map>
#include <mutex>

#include "common/serverframe/MethodFrame.h"
#include "common/serverframe/ServerLog.h"
#include "common/serverframe/SystemSettings.h"
#include "platform/com/CreateObject.h"
#include "platform/profile/PrivateProfile.h"
#include "platform/registry/Registry.h"
#include "tests/support/TestServer.h"

namespace koval::test {
namespace {

std::filesystem::path NewTempFolder(const char* prefix) {
  std::string pattern = (std::filesystem::temp_directory_path() / prefix).string() + "-XXXXXX";
  if (!mkdtemp(pattern.data())) throw std::runtime_error("cannot make a temp folder");
  return pattern;
}

std::string FileText(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// What registering the libraries writes into an empty registry, in the order it writes it. Leaves
// TOVRANE_REGISTRY for the caller to set.
std::string RegisteringText(const std::vector<std::string>& paths) {
  if (paths.empty()) return {};
  const std::filesystem::path folder = NewTempFolder("koval-registry");
  const std::filesystem::path file = folder / "registry.ini";
  setenv("TOVRANE_REGISTRY", file.c_str(), 1);
  std::string failed, whyNot;
  for (const std::string& path : paths)
    if (com::RegisterServerLibrary(path, &whyNot) != 0) {
      failed = path;
      break;
    }
  const std::string text = FileText(file);
  std::error_code ec;
  std::filesystem::remove_all(folder, ec);
  if (!failed.empty()) throw std::runtime_error("cannot register " + failed + ": " + whyNot);
  return text;
}

// Registering loads each library and rewrites the registry file once per library: a test
// program does it once per set of libraries, in a registry of its own, and every later install
// starts from the text it left.
const std::string& RegisteredText(const std::vector<std::string>& paths) {
  static std::mutex mutex;
  static std::map<std::vector<std::string>, std::string> texts;
  std::lock_guard lock(mutex);
  auto it = texts.find(paths);
  if (it == texts.end()) it = texts.emplace(paths, RegisteringText(paths)).first;
  return it->second;
}

}  // namespace

TempInstall::TempInstall() : TempInstall(Options{}) {}

TempInstall::TempInstall(const Options& options) {
  std::vector<std::string> libraries;
  for (const std::string& library : options.libraries) libraries.push_back(LibraryPath(library));
  if (const char* old = std::getenv("TOVRANE_REGISTRY")) {
    hadRegistry_ = true;
    previousRegistry_ = old;
  }
  std::string registered;
  try {
    registered = RegisteredText(libraries);
  } catch (...) {
    RestoreRegistry();
    throw;
  }
  folder_ = NewTempFolder("koval-install");
  std::filesystem::create_directories(folder_ / "Pelmarix" / "SysParameter");

  // The install's own registry: FilePath first, then the libraries' keys, as registering them
  // after it leaves the file.
  setenv("TOVRANE_REGISTRY", registryFile().c_str(), 1);
  registry::SetValue(registry::kProductKey, "FilePath", folder_.string());
  std::ofstream(registryFile(), std::ios::binary | std::ios::app) << registered;

  // Another install is another workstation's setting: what the process kept of the last one's
  // login (its session row, whether its end was told) goes with it.
  server::ForgetFrameHost();
  if (options.writeConnectData) WriteConnectData("PostgreSQL", "dbmssocn");
  if (options.writeSystemSettings) {
    const TestServer& s = TestServer::Get();
    server::WriteSystemSettings(
        folder_.string(), server::SystemSettings{"SQLSERVER", s.Address(), s.user, s.password});
  }
}

TempInstall::~TempInstall() {
  RestoreRegistry();
  std::error_code ec;
  std::filesystem::remove_all(folder_, ec);
}

void TempInstall::RestoreRegistry() const {
  if (hadRegistry_)
    setenv("TOVRANE_REGISTRY", previousRegistry_.c_str(), 1);
  else
    unsetenv("TOVRANE_REGISTRY");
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
