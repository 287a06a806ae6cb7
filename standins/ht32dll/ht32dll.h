#pragma once
// The stocktaking terminal's library (libht32dll.so, loaded from the system folder for one
// transfer): two exports that move one file between this computer and the terminal. Both take
// the local path, the file's name on the terminal, the serial port (0: the port the terminal is
// on), the baud rate and a reserved 0, and answer a status: 0 when the file has arrived, a
// negative code of koval::ht32::Status otherwise.
#include <cstdint>

extern "C" {
// From the terminal to the local path.
int32_t ExFGet(const char* localPath, const char* terminalName, int32_t port, int32_t baudRate,
               int32_t reserved);
// From the local path to the terminal.
int32_t ExFPut(const char* localPath, const char* terminalName, int32_t port, int32_t baudRate,
               int32_t reserved);
}

namespace koval::ht32 {
using TransferFunction = int32_t (*)(const char*, const char*, int32_t, int32_t, int32_t);
}
