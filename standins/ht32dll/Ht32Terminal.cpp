/*
 * Plays the stocktaking terminal with a folder, moving dBase tables in and out of it as transfers
 * over a serial link. Receive and Send first go through Connect, which checks the arguments, finds
 * the folder and works out the stored file's path; Move then checks the source and copies it.
 * Failures found on the way are answered as status codes. The remaining functions create the
 * tables a terminal holds: its counts and its product list.
 */
#include "standins/ht32dll/Ht32Terminal.h"

#include <cstdlib>
#include <fstream>
#include <system_error>

#include "platform/text/Trim.h"

namespace koval::ht32 {
namespace {

namespace fs = std::filesystem;

constexpr int32_t kBaudRates[] = {9600, 19200, 38400, 57600, 115200};

bool ValidBaudRate(int32_t baudRate) {
  for (int32_t rate : kBaudRates)
    if (rate == baudRate) return true;
  return false;
}

bool Empty(const char* text) {
  return text == nullptr || *text == '\0';
}

// The terminal's own file system takes 8.3 names of letters, digits, "_" and "-".
bool ValidTerminalName(std::string_view name) {
  // "data1.dbf" splits into data1 and dbf. Without a dot, substr takes the whole name as the base
  // and the extension is empty; ".dbf" has no base and is refused.
  const size_t dot = name.find('.');
  const std::string_view base = name.substr(0, dot);
  const std::string_view extension = dot == std::string_view::npos ? "" : name.substr(dot + 1);
  if (base.empty() || base.size() > 8 || extension.size() > 3) return false;
  if (extension.find('.') != std::string_view::npos) return false;
  for (std::string_view part : {base, extension})
    for (char c : part) {
      // A slash is not among these characters, so an accepted name stays one entry directly in the
      // terminal's folder.
      const bool letter = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
      const bool digit = c >= '0' && c <= '9';
      if (!letter && !digit && c != '_' && c != '-') return false;
    }
  return true;
}

// A status the terminal's folder asks to reproduce; nullopt when it asks for none.
std::optional<int32_t> Fault(const fs::path& terminal) {
  std::ifstream in(terminal / kFaultFile);
  if (!in) return std::nullopt;
  std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  // A blank status file counts as no fault, so transfers go on as usual.
  if (text::Trim(text).empty()) return std::nullopt;
  return text::LeadingInt(text);
}

bool IsTable(const fs::path& path) {
  // Opening the table is the test. A dbase::Error means it is not one; other exceptions pass
  // through to the caller.
  try {
    dbase::Table::Open(path);
    return true;
  } catch (const dbase::Error&) {
    return false;
  }
}

// Copies whole or not at all: into a part file beside the target, then renamed over it.
bool CopyWhole(const fs::path& from, const fs::path& to) {
  // Staying in the target's folder keeps the rename within one file system. A part file left by a
  // broken copy is overwritten by the next.
  fs::path part = to;
  part += ".part";
  std::error_code ec;
  if (!fs::copy_file(from, part, fs::copy_options::overwrite_existing, ec)) {
    fs::remove(part, ec);
    return false;
  }
  fs::rename(part, to, ec);
  if (ec) fs::remove(part, ec);
  return !ec;
}

// The checks both directions make before anything moves; kOk when the transfer may start.
int32_t Connect(const char* localPath, const char* terminalName, int32_t port, int32_t baudRate,
                fs::path& stored) {
  // The order decides which status wins: missing names, baud rate and port come before the
  // terminal is looked for, and a status set in its folder hides a bad file name.
  if (Empty(localPath) || Empty(terminalName)) return kNoFileName;
  if (!ValidBaudRate(baudRate)) return kBadBaudRate;
  if (port != 0) return kPortNotOpen;
  const std::optional<fs::path> terminal = ConnectedTerminal();
  if (!terminal) return kPortOpenError;
  if (const std::optional<int32_t> fault = Fault(*terminal)) return *fault;
  if (!ValidTerminalName(terminalName)) return kBadFileName;
  // Names are stored in lower case, so "DATA.DBF" and "data.dbf" reach the same file.
  stored = *terminal / text::AsciiLower(terminalName);
  return kOk;
}

// Moves one table across the link; `missing` is the status when there is none to move.
int32_t Move(const fs::path& from, const fs::path& to, int32_t missing) {
  std::error_code ec;
  // The source is checked before the target is touched, so a missing file or one that is no table
  // leaves an earlier copy in place.
  if (!fs::is_regular_file(from, ec)) return missing;
  if (!IsTable(from)) return kReadError;
  return CopyWhole(from, to) ? kOk : kWriteError;
}

}  // namespace

std::optional<fs::path> ConnectedTerminal() {
  // The variable is read on every call, so connecting or removing the folder takes effect at the
  // next transfer.
  const char* folder = std::getenv(kTerminalVariable);
  std::error_code ec;
  if (Empty(folder) || !fs::is_directory(folder, ec)) return std::nullopt;
  return fs::path(folder);
}

int32_t Receive(const char* localPath, const char* terminalName, int32_t port, int32_t baudRate) {
  fs::path stored;
  const int32_t status = Connect(localPath, terminalName, port, baudRate, stored);
  // The terminal's file is the source here, so its absence is answered as -7; Send, where the
  // local file is the source, answers -8.
  return status != kOk ? status : Move(stored, localPath, kNoSuchTerminalFile);
}

int32_t Send(const char* localPath, const char* terminalName, int32_t port, int32_t baudRate) {
  fs::path stored;
  const int32_t status = Connect(localPath, terminalName, port, baudRate, stored);
  return status != kOk ? status : Move(localPath, stored, kFileNotOpen);
}

void RecordCount(const fs::path& terminal, const std::vector<std::string>& codes) {
  dbase::Table counts = dbase::Table::Create(
      terminal / kCountFile, {{.name = "bar", .type = dbase::FieldType::Character, .width = 20}});
  for (const std::string& code : codes) counts.Append({code});
}

const std::vector<dbase::Field>& ProductListFields() {
  using dbase::FieldType;
  // Built once and shared by reference. The bar field is 8 wide here but 20 in the count table.
  static const std::vector<dbase::Field> fields = {
      {.name = "bar", .type = FieldType::Character, .width = 8},
      {.name = "Name", .type = FieldType::Character, .width = 60},
      {.name = "fk", .type = FieldType::Character, .width = 20},
      {.name = "hd", .type = FieldType::Character, .width = 20},
      {.name = "cd", .type = FieldType::Character, .width = 20},
      {.name = "ys", .type = FieldType::Character, .width = 20},
  };
  return fields;
}

void WriteProductListTemplate(const fs::path& path) {
  // The returned table is dropped at once; creating it without appending leaves the empty
  // template.
  dbase::Table::Create(path, ProductListFields());
}

}  // namespace koval::ht32
