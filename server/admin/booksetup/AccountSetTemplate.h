#pragma once
// Where an installation keeps the account-set template backup that new account sets are
// restored from: the data folder of the install folder.
#include <filesystem>
#include <string>

namespace koval::booksetup {

inline std::filesystem::path DataFolder(const std::string& installFolder) {
  return std::filesystem::path(installFolder) / "Pelmarix" / "data";
}

inline std::filesystem::path TemplateBackupPath(const std::string& installFolder) {
  return DataFolder(installFolder) / "ZORVEKDATABASE";
}

}  // namespace koval::booksetup
