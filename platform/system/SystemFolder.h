#pragma once
// The folder that stands for the Windows system folder, where device libraries (the stocktaking
// terminal's) and outside programs' marker files were installed: KOVAL_SYSTEM_DIR when it is
// set, else the folder of the running program, beside which the deliverables are installed.
#include <cstdlib>
#include <filesystem>
#include <system_error>

namespace koval::system {

inline std::filesystem::path SystemFolder() {
  if (const char* folder = std::getenv("KOVAL_SYSTEM_DIR"); folder && *folder) return folder;
  std::error_code ec;
  const std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe", ec);
  return ec ? std::filesystem::path() : program.parent_path();
}

}  // namespace koval::system
