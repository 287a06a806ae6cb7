#pragma once
// The electronic-scale files written from ITree's answers for the scales' loading programs: the
// PLU files of a category's products (ScalePluFile, from ITree::AclasData) and the .txp label
// files (ScaleTxpFile, from ITree::AclasDorvaneData; the bill window writes the same line layout
// from its rows). GBK text, fields separated by one TAB, every line ended by CR LF, no header.
// Asking the operator whether an existing file is replaced or extended is the caller's; these
// build the lines, name the files under the install folder and write them.
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>

#include "common/PackedGrid.h"
#include "platform/text/Gbk.h"

namespace koval::scalefiles {

// The selections of ITree::AclasData, and the PLU file each is written to.
enum class PluKind { FinishedGoods = 0, RawMaterials = 1, BasicData = 3 };

inline std::filesystem::path PluFilePath(const std::filesystem::path& install, PluKind kind) {
  const char* name = kind == PluKind::FinishedGoods  ? "电子秤导出产成品文件.PLU"
                     : kind == PluKind::RawMaterials ? "电子秤导出原材料文件.PLU"
                                                     : "电子秤基本资料.PLU";
  return install / "Pelmarix" / name;
}

// The customer variant (and the bill window's file) marks field 17 with 2, the retail one with 0.
enum class TxpVariant { Customer, Retail };

inline std::filesystem::path TxpFilePath(const std::filesystem::path& install,
                                         std::string_view nodeName, TxpVariant variant) {
  const std::string name =
      std::string(nodeName) + (variant == TxpVariant::Retail ? "_零售称.txp" : ".txp");
  return install / "Pelmarix" / name;
}

// A PLU line from row r of AclasData's answer: name, price, 1, PLU code, 0, product id, the prefix
// row's id in ten thousands (the answered text when it is not above 0), weighed flag.
inline std::string PluLine(const PackedGrid& answer, int r) {
  const std::string prefixRow = answer.CellString(r, 6);
  const long prefixId = std::atol(prefixRow.c_str());
  const std::string prefix = prefixId > 0 ? std::to_string(prefixId / 10000) : prefixRow;
  std::string line;
  for (int c = 0; c < 8; ++c)
    line += (c > 0 ? "\t" : "") + (c == 6 ? prefix : answer.CellString(r, c));
  return line + "\r\n";
}

// The label description of the customer variant: width, thickness, length and colour with their
// units; of the retail variant: name and width.
inline std::string CustomerDescription(std::string_view width, std::string_view thickness,
                                       std::string_view length, std::string_view colour) {
  return std::string(width) + "mm " + std::string(thickness) + "mm " + std::string(length) + "m " +
         std::string(colour);
}
inline std::string RetailDescription(std::string_view name, std::string_view width) {
  return std::string(name) + " " + std::string(width) + "mm ";
}

// A label line of 19 fields: the item id is split into its last six characters (field 4) and
// what precedes them (field 8).
inline std::string TxpLine(std::string_view itemId, std::string_view description,
                           TxpVariant variant) {
  const size_t split = itemId.size() > 6 ? itemId.size() - 6 : 0;
  const std::string fields[] = {"0",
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
  for (const std::string& field : fields) line += (line.empty() ? "" : "\t") + field;
  return line + "\r\n";
}

// The file contents (GBK) of an AclasData answer, one line per row.
inline std::string PluFileBytes(const PackedGrid& answer) {
  std::string lines;
  for (int r = 0; r < answer.Rows(); ++r) lines += PluLine(answer, r);
  return text::Utf8ToGbk(lines);
}

// The file contents (GBK) of an AclasDorvaneData answer: id and fields 23 to 27 per row.
inline std::string TxpFileBytes(const PackedGrid& answer, TxpVariant variant) {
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

enum class WriteMode { Replace, Append };

// False when the file cannot be created or opened; Append adds after the old lines.
inline bool WriteScaleFile(const std::filesystem::path& path, std::string_view bytes,
                           WriteMode mode) {
  std::ofstream file(
      path, std::ios::binary | (mode == WriteMode::Append ? std::ios::app : std::ios::trunc));
  if (!file) return false;
  file.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  return static_cast<bool>(file.flush());
}

}  // namespace koval::scalefiles
