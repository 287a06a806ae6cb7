#pragma once
// One file moved between this computer and the stocktaking terminal, as its callers (the product
// window's export, the middle tier's count import) do it: the terminal's library loaded from the
// system folder for that one transfer, on the port the terminal is on.
#include <dlfcn.h>

#include <cstdint>
#include <optional>
#include <string>

#include "platform/system/SystemFolder.h"
#include "standins/ht32dll/ht32dll.h"

namespace koval::ht32 {

inline constexpr const char* kLibraryFile = "libht32dll.so";
inline constexpr int32_t kTerminalPort = 0;  // the port the terminal is on
inline constexpr int32_t kBaudRate = 57600;

// `exportName` ("ExFGet" or "ExFPut") called for the two paths: its status, or nothing when the
// library or its export could not be loaded.
inline std::optional<int32_t> Transfer(const char* exportName, const std::string& localPath,
                                       const std::string& terminalName) {
  void* library = dlopen((system::SystemFolder() / kLibraryFile).c_str(), RTLD_NOW | RTLD_LOCAL);
  if (!library) return std::nullopt;
  const auto transfer = reinterpret_cast<TransferFunction>(dlsym(library, exportName));
  std::optional<int32_t> status;
  if (transfer)
    status = transfer(localPath.c_str(), terminalName.c_str(), kTerminalPort, kBaudRate, 0);
  dlclose(library);
  return status;
}

}  // namespace koval::ht32
