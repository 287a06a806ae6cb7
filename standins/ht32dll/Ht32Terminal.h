#pragma once
// The handheld stocktaking terminal behind libht32dll.so. Its file store is a folder: the folder
// that KOVAL_HT32_TERMINAL names is the terminal on the serial port; with no such folder nothing
// is connected. The terminal keeps dBase tables only: the product list it is loaded with
// (data.dbf) and the counts it records (data1.dbf, one record per code read, in field bar).
// A file named "status" in that folder holding a status code makes every transfer answer it,
// which reproduces the link faults of a real terminal.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "standins/dbase/DbaseTable.h"

namespace koval::ht32 {

inline constexpr const char* kTerminalVariable = "KOVAL_HT32_TERMINAL";
inline constexpr const char* kFaultFile = "status";
inline constexpr const char* kCountFile = "data1.dbf";

// The codes the library answers.
enum Status : int32_t {
  kOk = 0,
  kTimeout = -1,
  kLinkError = -2,
  kPacketTooLong = -3,
  kPortNotOpen = -4,
  kBadBaudRate = -5,
  kCancelled = -6,
  kNoSuchTerminalFile = -7,
  kFileNotOpen = -8,
  kFileTruncated = -9,
  kFileAlreadyOpen = -10,
  kBadFileName = -11,
  kPortOpenError = -12,
  kError = -13,
  kReadError = -14,
  kWriteError = -15,
  kNoFileName = -16,
};

// The folder of the connected terminal; nullopt when none is connected.
std::optional<std::filesystem::path> ConnectedTerminal();

// ExFGet and ExFPut.
int32_t Receive(const char* localPath, const char* terminalName, int32_t port, int32_t baudRate);
int32_t Send(const char* localPath, const char* terminalName, int32_t port, int32_t baudRate);

// What the terminal holds after a count: data1.dbf with one record per code read, in order.
void RecordCount(const std::filesystem::path& terminal, const std::vector<std::string>& codes);

// The layout of the product list the terminal is loaded with (data.dbf): bar, Name, fk, hd, cd,
// ys; and an empty table of it, the template an installation places in Pelmarix/data.
const std::vector<dbase::Field>& ProductListFields();
void WriteProductListTemplate(const std::filesystem::path& path);

}  // namespace koval::ht32
