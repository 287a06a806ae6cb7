// The exports of the terminal's library; the terminal itself is Ht32Terminal. The reserved
// argument is taken and not read, as the terminal's manual leaves it.
#include "standins/ht32dll/ht32dll.h"

#include "standins/ht32dll/Ht32Terminal.h"

#define HT32_EXPORT __attribute__((visibility("default")))

extern "C" {

HT32_EXPORT int32_t ExFGet(const char* localPath, const char* terminalName, int32_t port,
                           int32_t baudRate, int32_t /*reserved*/) {
  return koval::ht32::Receive(localPath, terminalName, port, baudRate);
}

HT32_EXPORT int32_t ExFPut(const char* localPath, const char* terminalName, int32_t port,
                           int32_t baudRate, int32_t /*reserved*/) {
  return koval::ht32::Send(localPath, terminalName, port, baudRate);
}

}  // extern "C"
