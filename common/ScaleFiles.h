#pragma once
// The electronic-scale files written from ITree's answers for the scales' loading programs: the
// PLU files of a category's products (ScalePluFile, from ITree::AclasData) and the .txp label
// files (ScaleTxpFile, from ITree::AclasDorvaneData; the bill window writes the same line layout
// from its rows). GBK text, fields separated by one TAB, every line ended by CR LF, no header.
// Asking the operator whether an existing file is replaced or extended is the caller's; these
// build the lines, name the files under the install folder, write them and read them back.
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "common/PackedGrid.h"

namespace koval::scalefiles {

// The selections of ITree::AclasData, and the PLU file each is written to.
enum class PluKind { FinishedGoods = 0, RawMaterials = 1, BasicData = 3 };

inline constexpr int kPluFields = 8;
inline constexpr int kTxpFields = 19;

std::filesystem::path PluFilePath(const std::filesystem::path& install, PluKind kind);

// The customer variant (and the bill window's file) marks field 17 with 2, the retail one with 0.
enum class TxpVariant { Customer, Retail };

// A name an operator gave (a category, a bill head field) as one file name inside its folder:
// path separators, control characters and the characters file systems reserve become "_", and
// a name of dots alone ("." or "..") becomes as many "_". An empty name is "_".
std::string FileNameOf(std::string_view name);

// "<install>/Pelmarix/<node name>.txp" or "…_零售称.txp", the node name made a file name of the
// folder whatever it holds.
std::filesystem::path TxpFilePath(const std::filesystem::path& install, std::string_view nodeName,
                                  TxpVariant variant);

// A PLU line from row r of AclasData's answer: name, price, 1, PLU code, 0, product id, the prefix
// row's id in ten thousands (the answered text when it is not above 0), weighed flag.
std::string PluLine(const PackedGrid& answer, int r);

// The label description of the customer variant: width, thickness, length and colour with their
// units; of the retail variant: name and width.
std::string CustomerDescription(std::string_view width, std::string_view thickness,
                                std::string_view length, std::string_view colour);
std::string RetailDescription(std::string_view name, std::string_view width);

// A label line of 19 fields: the item id is split into its last six characters (field 4) and
// what precedes them (field 8).
std::string TxpLine(std::string_view itemId, std::string_view description, TxpVariant variant);

// The file contents (GBK) of an AclasData answer, one line per row.
std::string PluFileBytes(const PackedGrid& answer);

// The file contents (GBK) of an AclasDorvaneData answer: id and fields 23 to 27 per row.
std::string TxpFileBytes(const PackedGrid& answer, TxpVariant variant);

enum class WriteMode { Replace, Append };

// False when the file cannot be created or opened, or the bytes cannot all be written and the
// file closed; Append adds after the old lines.
bool WriteScaleFile(const std::filesystem::path& path, std::string_view bytes, WriteMode mode);

// The lines of a scale file (GBK bytes) as UTF-8 fields; nullopt for a file one of whose lines
// lacks its CR LF or holds another number of fields than `fields`.
std::optional<std::vector<std::vector<std::string>>> ReadScaleFile(std::string_view bytes,
                                                                   int fields);

}  // namespace koval::scalefiles
