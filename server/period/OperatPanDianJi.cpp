// The exchange with the terminal: the files of the Pelmarix folder of the install folder and
// the terminal's library. Every failure, of a file, the terminal or its library, is shown on
// the workstation and fails the call, so the caller never sends or reads a list that is not
// whole.
#include "server/period/OperatPanDianJi.h"

#include <cmath>
#include <cstdio>
#include <filesystem>

#include "common/PanDianJiStatus.h"
#include "common/serverframe/ConnectData.h"
#include "platform/com/CallStatus.h"
#include "platform/text/Figure.h"
#include "platform/text/RoundMoney.h"
#include "platform/text/Trim.h"
#include "platform/ui/MessageHook.h"
#include "standins/dbase/DbaseTable.h"
#include "standins/ht32dll/Ht32Transfer.h"

namespace koval {
namespace {

namespace fs = std::filesystem;

constexpr const char* kLoadFailed =
    "装载硬件盘点机关键性 dll(ht32dll.dll)失败，请与系统供应商联系!";
constexpr const char* kTemplateFolder = "data";
constexpr const char* kExportFile = "data.dbf";
constexpr const char* kCountFile = "data1.dbf";
constexpr const char* kCodeField = "bar";
// The fields of the exchange file, in the order of a TerminalRow.
constexpr const char* kExportFields[] = {"bar", "Name", "fk", "hd", "cd", "ys"};

// Pelmarix of the install folder; nullopt without an install folder.
std::optional<fs::path> ExchangeFolder() {
  server::ConnectData helper;
  helper.GetInstallPath();
  if (helper.InstallPath().empty()) return std::nullopt;
  return fs::path(helper.InstallPath()) / "Pelmarix";
}

constexpr const char* kNoInstallFolder = "找不到安装目录,无法交换盘点机数据!";
// The terminal's own statuses for a file it cannot read or write: the exchange files fail
// with the texts the terminal's failures show.
constexpr int32_t kReadFileError = -14;
constexpr int32_t kWriteFileError = -15;

// Shown as the other failures of the exchange are, and the call fails.
void ReportFailure(const std::string& text) {
  ui::ShowMessage("提示", text, ui::MessageIcon::Error);
  com::FailCall();
}

// Brings the terminal's count file into the folder; false, with the reason shown, when it did
// not arrive.
bool FetchCountFile(const fs::path& folder) {
  // A library without the export cannot serve either.
  const std::optional<int32_t> status =
      ht32::Transfer("ExFGet", (folder / kCountFile).string(), kCountFile);
  if (!status) {
    ReportFailure(kLoadFailed);
    return false;
  }
  if (*status != 0) {
    ReportFailure(PanDianJiFailureText(*status));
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
    case dbase::FieldType::Numeric: {
      // Read by the one rule of figures; a whole number keeps all its digits.
      const double value = text::ShownFigure(stored);
      return type.decimals == 0 ? Format("%lld", static_cast<long long>(std::trunc(value)))
                                : text::RoundMoneyText(value, 8);
    }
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
    ReportFailure(kNoInstallFolder);
    return Variant();
  }
  const fs::path exported = *folder / kExportFile;
  try {
    // The list of an earlier export must never pass for this one.
    fs::remove(exported);
  } catch (const fs::filesystem_error&) {
    ReportFailure(PanDianJiFailureText(kWriteFileError));
    return Variant();
  }
  // The frame has shown why the products could not be read, and failed the call.
  const std::optional<std::vector<TerminalRow>> products = FillTerminalTable(Code);
  if (!products) return Variant();
  try {
    fs::copy_file(*folder / kTemplateFolder / kExportFile, exported);
    dbase::Table list = dbase::Table::Open(exported, /*forWriting=*/true);
    const std::vector<size_t> positions = ExportPositions(list);
    for (const TerminalRow& product : *products) {
      std::vector<std::string> values(list.Fields().size());
      for (size_t i = 0; i < positions.size(); ++i) values[positions[i]] = product[i];
      list.Append(values);
    }
    return Variant();
  } catch (const fs::filesystem_error&) {
    ReportFailure(PanDianJiFailureText(kWriteFileError));
  } catch (const dbase::Error&) {
    ReportFailure(PanDianJiFailureText(kWriteFileError));
  }
  // A list cut short is no list to send.
  std::error_code ignored;
  fs::remove(exported, ignored);
  return Variant();
}

Variant OperatPanDianJi::ReadData(int32_t tableID) {
  const std::optional<fs::path> folder = ExchangeFolder();
  if (!folder) {
    ReportFailure(kNoInstallFolder);
    return Variant();
  }
  if (!FetchCountFile(*folder)) return Variant();
  const fs::path counts = *folder / kCountFile;
  std::vector<std::string> codes;
  try {
    codes = ReadCountCodes(counts);
  } catch (const dbase::Error&) {
    ReportFailure(PanDianJiFailureText(kReadFileError));
    return Variant();
  }
  return BuildStockCountTable(codes, tableID);
}

}  // namespace koval
