// The exchange with the terminal: the files of the Pelmarix folder of the install folder and
// the terminal's library. File and driver errors go to the standard output, as the dBase
// driver's did; the terminal's statuses and a missing library are shown on the workstation.
#include "server/period/OperatPanDianJi.h"

#include <dlfcn.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>

#include "common/PanDianJiStatus.h"
#include "platform/system/SystemFolder.h"
#include "platform/text/Trim.h"
#include "platform/ui/MessageHook.h"
#include "server/base/ConnectData.h"
#include "standins/dbase/DbaseTable.h"
#include "standins/ht32dll/ht32dll.h"

namespace koval {
namespace {

namespace fs = std::filesystem;

constexpr const char* kLibraryFile = "libht32dll.so";
constexpr const char* kLoadFailed =
    "装载硬件盘点机关键性 dll(ht32dll.dll)失败，请与系统供应商联系!";
constexpr const char* kTemplateFolder = "data";
constexpr const char* kExportFile = "data.dbf";
constexpr const char* kCountFile = "data1.dbf";
constexpr const char* kCodeField = "bar";
// The fields of the exchange file, in the order of a TerminalRow.
constexpr const char* kExportFields[] = {"bar", "Name", "fk", "hd", "cd", "ys"};
constexpr int32_t kTerminalPort = 0;
constexpr int32_t kBaudRate = 57600;

// Pelmarix of the install folder; nullopt without an install folder.
std::optional<fs::path> ExchangeFolder() {
  server::ConnectData helper;
  helper.GetInstallPath();
  if (helper.InstallPath().empty()) return std::nullopt;
  return fs::path(helper.InstallPath()) / "Pelmarix";
}

void ReportFileError(const std::string& description, int code = 0) {
  std::printf("\n%s   Error:   %ld\r\n%s\r\n%s\r\n", "dBase", static_cast<long>(code),
              description.c_str(), code != 0 ? std::strerror(code) : "");
  std::fflush(stdout);
}

// The terminal's library, loaded from the system folder for one transfer.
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

// Brings the terminal's count file into the folder; false, with the reason shown, when it did
// not arrive.
bool FetchCountFile(const fs::path& folder) {
  TerminalLibrary library;
  // A library without the export cannot serve either.
  const ht32::TransferFunction exFGet = library.Export("ExFGet");
  if (!exFGet) {
    ui::ShowMessage("提示", kLoadFailed, ui::MessageIcon::Error);
    return false;
  }
  const std::string local = (folder / kCountFile).string();
  const int32_t status = exFGet(local.c_str(), kCountFile, kTerminalPort, kBaudRate, 0);
  if (status != 0) {
    ui::ShowMessage("提示", PanDianJiFailureText(status), ui::MessageIcon::Error);
    return false;
  }
  return true;
}

std::string Format(const char* format, auto value) {
  char text[64];
  std::snprintf(text, sizeof text, format, value);
  return text;
}

// A code as the driver answered its field: numbers "%d" (whole) or "%.8f", dates as grid dates
// (1900-01-01 empty), texts as stored, any other type empty.
std::string CodeText(const dbase::Table& counts, int record, int field) {
  const dbase::Field& type = counts.Fields()[static_cast<size_t>(field)];
  const std::string stored = counts.Text(record, field);
  if (stored.empty()) return stored;
  switch (type.type) {
    case dbase::FieldType::Character:
      return stored;
    case dbase::FieldType::Numeric:
      return type.decimals == 0 ? Format("%d", static_cast<int32_t>(std::atoll(stored.c_str())))
                                : Format("%.8f", std::strtod(stored.c_str(), nullptr));
    case dbase::FieldType::Date: {
      if (stored.size() != 8) return {};
      const std::string date =
          stored.substr(0, 4) + "-" + stored.substr(4, 2) + "-" + stored.substr(6, 2);
      return date == "1900-01-01" ? std::string() : date;
    }
    default:
      return {};
  }
}

// The code of every record of the count file, in file order.
std::vector<std::string> ReadCountCodes(const fs::path& file) {
  const dbase::Table counts = dbase::Table::Open(file);
  const int bar = counts.FieldIndex(kCodeField);
  if (bar < 0) throw dbase::Error("the count file has no field bar");
  std::vector<std::string> codes;
  for (int record = 0; record < counts.RecordCount(); ++record)
    if (!counts.IsDeleted(record)) codes.emplace_back(text::Trim(CodeText(counts, record, bar)));
  return codes;
}

// The position of each field of a TerminalRow in the exchange file.
std::vector<size_t> ExportPositions(const dbase::Table& list) {
  std::vector<size_t> positions;
  for (const char* name : kExportFields) {
    const int index = list.FieldIndex(name);
    if (index < 0) throw dbase::Error(std::string("the exchange file has no field ") + name);
    positions.push_back(static_cast<size_t>(index));
  }
  return positions;
}

}  // namespace

Variant OperatPanDianJi::AddData(int32_t /*tableID*/, int32_t /*Sort*/, const std::string& Code) {
  const std::optional<fs::path> folder = ExchangeFolder();
  if (!folder) {
    ReportFileError("no install folder: the exchange file has no place");
    return Variant();
  }
  try {
    const fs::path exported = *folder / kExportFile;
    // The list of an earlier export must not pass for this one when the copy fails.
    fs::remove(exported);
    fs::copy_file(*folder / kTemplateFolder / kExportFile, exported);
    dbase::Table list = dbase::Table::Open(exported, /*forWriting=*/true);
    const std::vector<size_t> positions = ExportPositions(list);
    const std::optional<std::vector<TerminalRow>> products = FillTerminalTable(Code);
    if (!products) return Variant();
    for (const TerminalRow& product : *products) {
      std::vector<std::string> values(list.Fields().size());
      for (size_t i = 0; i < positions.size(); ++i) values[positions[i]] = product[i];
      list.Append(values);
    }
  } catch (const fs::filesystem_error& e) {
    ReportFileError(e.what(), e.code().value());
  } catch (const dbase::Error& e) {
    ReportFileError(e.what());
  }
  return Variant();
}

Variant OperatPanDianJi::ReadData(int32_t tableID) {
  const std::optional<fs::path> folder = ExchangeFolder();
  if (!folder) {
    ReportFileError("no install folder: the count file has no place");
    return Variant();
  }
  if (!FetchCountFile(*folder)) return Variant();
  std::vector<std::string> codes;
  try {
    codes = ReadCountCodes(*folder / kCountFile);
  } catch (const dbase::Error& e) {
    ReportFileError(e.what());
    return Variant();
  }
  return BuildStockCountTable(codes, tableID);
}

}  // namespace koval
