/*
 * Stores the chosen provider and network library names in an ini file under the install folder.
 * WriteConnectData asks InstallFolder for the place, empties the file, then writes one key into
 * each of two sections. The two name lists are built on first use and handed out by reference.
 */
#include "tools/linkpicker/ConnectDataFile.h"

#include <filesystem>
#include <fstream>

#include "platform/profile/PrivateProfile.h"
#include "platform/registry/Registry.h"

namespace koval::linkpicker {

const std::vector<std::string>& Providers() {
  static const std::vector<std::string> providers{"sqloledb", "PostgreSQL"};
  return providers;
}

const std::vector<std::string>& NetworkLibraries() {
  // TCP/IP; named pipes and shared memory reach the same server, by the local socket when the
  // address is the socket's folder.
  static const std::vector<std::string> libraries{"dbmssocn", "dbnmpntw", "dbmslpcn",
                                                  std::string(kNoNetworkLibrary)};
  return libraries;
}

std::optional<std::string> InstallFolder() {
  std::optional<std::string> folder = registry::GetValue(registry::kProductKey, "FILEPATH");
  if (!folder) return std::nullopt;
  // The empty check keeps back() off an empty string. "/opt/app/" becomes "/opt/app".
  if (!folder->empty() && (folder->back() == '\\' || folder->back() == '/')) folder->pop_back();
  return folder;
}

WriteResult WriteConnectData(const std::string& provider, const std::string& networkLibrary) {
  const std::optional<std::string> folder = InstallFolder();
  if (!folder) return WriteResult::NoInstallFolder;
  const std::filesystem::path file =
      std::filesystem::path(*folder) / "Pelmarix" / "ConnectData.ini";
  {
    // The inner block closes this stream before profile::WriteString works on the same path. The
    // open fails when the folder does not exist.
    std::ofstream emptied(file, std::ios::binary | std::ios::trunc);
    if (!emptied) return WriteResult::FileNotWritten;
  }
  const std::string library = networkLibrary == kNoNetworkLibrary ? std::string() : networkLibrary;
  // A failed first write skips the second, and the file's former content is already gone by then.
  const bool written = profile::WriteString(file, "PROVIDER", "name", provider) &&
                       profile::WriteString(file, "NETLIB", "name", library);
  return written ? WriteResult::Written : WriteResult::FileNotWritten;
}

}  // namespace koval::linkpicker
