#include "client/master/TerminalExport.h"

#include <dlfcn.h>

#include "platform/system/SystemFolder.h"
#include "standins/ht32dll/ht32dll.h"

namespace koval::client::master {
namespace {

constexpr const char* kLibraryFile = "libht32dll.so";
constexpr int32_t kTerminalPort = 0;
constexpr int32_t kBaudRate = 57600;

class TerminalLibrary {
 public:
  TerminalLibrary()
      : handle_(dlopen((system::SystemFolder() / kLibraryFile).c_str(), RTLD_NOW | RTLD_LOCAL)) {}
  ~TerminalLibrary() {
    if (handle_) dlclose(handle_);
  }
  TerminalLibrary(const TerminalLibrary&) = delete;
  TerminalLibrary& operator=(const TerminalLibrary&) = delete;

  ht32::TransferFunction Export(const char* name) const {
    return handle_ ? reinterpret_cast<ht32::TransferFunction>(dlsym(handle_, name)) : nullptr;
  }

 private:
  void* handle_;
};

}  // namespace

std::optional<int32_t> SendToTerminal(const std::string& localPath,
                                      const std::string& terminalName) {
  const TerminalLibrary library;
  const ht32::TransferFunction exFPut = library.Export("ExFPut");
  if (!exFPut) return std::nullopt;
  return exFPut(localPath.c_str(), terminalName.c_str(), kTerminalPort, kBaudRate, 0);
}

}  // namespace koval::client::master
