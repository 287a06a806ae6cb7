#pragma once
// The stocktaking terminal's library, loaded from the system folder for one transfer: ExFPut
// sends a file to the terminal and answers its status (0 when the file has arrived).
#include <cstdint>
#include <optional>
#include <string>

namespace koval::client::master {

// The status of ExFPut(localPath, terminalName, 0, 57600, 0); nullopt when the library or its
// export cannot be loaded. The library is unloaded again before this answers.
std::optional<int32_t> SendToTerminal(const std::string& localPath,
                                      const std::string& terminalName);

inline constexpr const char* kTerminalLoadFailed =
    "装载硬件盘点机关键性 dll(ht32dll.dll)失败，请与系统供应商联系!";

}  // namespace koval::client::master
