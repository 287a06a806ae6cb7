#include "common/ScaleFiles.h"

#include <algorithm>
#include <cstdlib>
#include <fstream>

#include "platform/text/Gbk.h"

namespace koval::scalefiles {
namespace {

// Characters no file name of the folder may hold: the separators of both systems and the ones
// Windows reserves, where the scales' loading programs run.
bool Forbidden(unsigned char c) {
  return c < 0x20 || c == 0x7f || c == '/' || c == '\\' || c == ':' || c == '*' || c == '?' ||
         c == '"' || c == '<' || c == '>' || c == '|';
}

}  // namespace

std::filesystem::path PluFilePath(const std::filesystem::path& install, PluKind kind) {
  const char* name = kind == PluKind::FinishedGoods  ? "电子秤导出产成品文件.PLU"
                     : kind == PluKind::RawMaterials ? "电子秤导出原材料文件.PLU"
                                                     : "电子秤基本资料.PLU";
  return install / "Pelmarix" / name;
}

std::string FileNameOf(std::string_view name) {
  std::string file;
  for (char c : name) file += Forbidden(static_cast<unsigned char>(c)) ? '_' : c;
  if (file.find_first_not_of('.') == std::string::npos)
    file.assign(std::max<size_t>(file.size(), 1), '_');
  return file;
}

std::filesystem::path TxpFilePath(const std::filesystem::path& install, std::string_view nodeName,
                                  TxpVariant variant) {
  const std::string name =
      FileNameOf(nodeName) + (variant == TxpVariant::Retail ? "_零售称.txp" : ".txp");
  return install / "Pelmarix" / name;
}

std::string PluLine(const PackedGrid& answer, int r) {
  const std::string prefixRow = answer.CellString(r, 6);
  const long prefixId = std::atol(prefixRow.c_str());
  const std::string prefix = prefixId > 0 ? std::to_string(prefixId / 10000) : prefixRow;
  std::string line;
  for (int c = 0; c < kPluFields; ++c)
    line += (c > 0 ? "\t" : "") + (c == 6 ? prefix : answer.CellString(r, c));
  return line + "\r\n";
}

std::string CustomerDescription(std::string_view width, std::string_view thickness,
                                std::string_view length, std::string_view colour) {
  return std::string(width) + "mm " + std::string(thickness) + "mm " + std::string(length) + "m " +
         std::string(colour);
}

std::string RetailDescription(std::string_view name, std::string_view width) {
  return std::string(name) + " " + std::string(width) + "mm ";
}

std::string TxpLine(std::string_view itemId, std::string_view description, TxpVariant variant) {
  const size_t split = itemId.size() > 6 ? itemId.size() - 6 : 0;
  const std::string fields[kTxpFields] = {"0",
                                          std::string(description),
                                          "0",
                                          std::string(itemId.substr(split)),
                                          "6",
                                          "1000",
                                          "4",
                                          std::string(itemId.substr(0, split)),
                                          "0.000",
                                          "15",
                                          "0",
                                          "0.000",
                                          "5",
                                          "0",
                                          "0",
                                          "0",
                                          variant == TxpVariant::Retail ? "0" : "2",
                                          "0",
                                          "0"};
  std::string line;
  for (int f = 0; f < kTxpFields; ++f) line += (f > 0 ? "\t" : "") + fields[f];
  return line + "\r\n";
}

std::string PluFileBytes(const PackedGrid& answer) {
  std::string lines;
  for (int r = 0; r < answer.Rows(); ++r) lines += PluLine(answer, r);
  return text::Utf8ToGbk(lines);
}

std::string TxpFileBytes(const PackedGrid& answer, TxpVariant variant) {
  std::string lines;
  for (int r = 0; r < answer.Rows(); ++r) {
    const std::string description = variant == TxpVariant::Retail
                                        ? RetailDescription(answer.Cell(r, 1), answer.Cell(r, 2))
                                        : CustomerDescription(answer.Cell(r, 2), answer.Cell(r, 3),
                                                              answer.Cell(r, 4), answer.Cell(r, 5));
    lines += TxpLine(answer.Cell(r, 0), description, variant);
  }
  return text::Utf8ToGbk(lines);
}

bool WriteScaleFile(const std::filesystem::path& path, std::string_view bytes, WriteMode mode) {
  std::ofstream file(
      path, std::ios::binary | (mode == WriteMode::Append ? std::ios::app : std::ios::trunc));
  if (!file) return false;
  file.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  file.close();
  return static_cast<bool>(file);
}

std::optional<std::vector<std::vector<std::string>>> ReadScaleFile(std::string_view bytes,
                                                                   int fields) {
  std::vector<std::vector<std::string>> lines;
  while (!bytes.empty()) {
    const size_t end = bytes.find("\r\n");
    if (end == std::string_view::npos) return std::nullopt;
    const std::string line = text::GbkToUtf8(bytes.substr(0, end));
    bytes.remove_prefix(end + 2);
    std::vector<std::string> cells;
    size_t start = 0;
    for (size_t tab = line.find('\t'); tab != std::string::npos; tab = line.find('\t', start)) {
      cells.push_back(line.substr(start, tab - start));
      start = tab + 1;
    }
    cells.push_back(line.substr(start));
    if (static_cast<int>(cells.size()) != fields) return std::nullopt;
    lines.push_back(std::move(cells));
  }
  return lines;
}

}  // namespace koval::scalefiles
