#pragma once
// The electronic-scale files written from ITree's answers for the scales' loading programs: the
// PLU files of a category's products (ScalePluFile, from ITree::AclasData) and the .txp label
// files (ScaleTxpFile, from ITree::AclasDorvaneData; the bill window writes the same line layout
// from its rows). GBK text, fields separated by one TAB, every line ended by CR LF, no header.
// Asking the operator whether an existing file is replaced or extended is the caller's; these
// build the lines, name the files under the install folder, write them and read them back.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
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

// --- Day files: what the scales' own software writes for each day and kind of movement ---
//
// "<root>/<yyyy-mm-dd>/<kind>/*.PLU" (TAB-separated lines: name, price, -, -, signed quantity,
// item, partner, flag) or, for 产品回款, "*.txt" (a header line, then item, name, quantity,
// received, -, partner). GBK, lines ended by CR LF, the text ending at its first NUL. A line
// that lacks a field or holds no number where one belongs makes the whole file refused.

enum class DayLayout { Plu, Receipt };

struct DayLine {
  int number = 0;  // the line's number in its file, from 1
  std::string name;
  std::string price;    // the figure as written (PLU), without thousands marks
  double quantity = 0;  // PLU: field 5 negated; receipt: as written
  int32_t item = 0;
  int32_t partner = 0;
  int32_t flag = 0;
  double received = 0;  // receipt
};

struct DayFile {
  std::vector<DayLine> lines;
  int badLine = 0;  // the first line refused; 0 when the file was read whole
  std::string reason;
  bool ok() const { return badLine == 0 && reason.empty(); }
};

// The lines of a day file's bytes. An empty file is refused as a whole (badLine 0, a reason).
DayFile ReadDayFile(std::string_view bytes, DayLayout layout);

// The collected items of one import, parallel lists in the order items were first collected.
// Figures are carried as numbers, added up as numbers and turned to text only where the bill
// shows them; an item without a price has 0.
struct ScaleItemList {
  std::vector<int32_t> ids;
  std::vector<std::string> names;
  std::vector<double> quantities, prices, amounts, weights;
  std::vector<double> received, differences;  // receipt lines
  size_t size() const { return ids.size(); }
};

// How lines are kept and added up: returns mode adds every line to the entry of its item; the
// other modes append the lines of the first file found each as an entry of its own and add
// later files' lines to the entry of their item.
enum class CollectMode { Returns, Partner, Materials };

struct CollectRule {
  CollectMode mode = CollectMode::Returns;
  std::optional<int32_t> partner;  // the partner number a line must carry; none: any
  // The weight rule: for item 50004 with flag 0 the quantity becomes the weight and the
  // converted value the quantity; nothing when it cannot be converted.
  std::function<std::optional<double>(double)> convertWeight;
};

inline constexpr int32_t kWeighedItem = 50004;
// Quantities below this are not imported.
inline constexpr double kLeastQuantity = 0.0009;

// The kept lines of one PLU file into the list; firstFile: the first file read for the list.
// False when a weight could not be converted (nothing of that file is then kept).
bool CollectPlu(ScaleItemList& items, const std::vector<DayLine>& lines, bool firstFile,
                const CollectRule& rule);
// The kept lines of one receipt file, priced from the item's price; an item without a price
// gets price 0, amount 0 and the received amount as its shortfall, and is named in `unpriced`.
void CollectReceipts(ScaleItemList& items, const std::vector<DayLine>& lines, bool firstFile,
                     int32_t partner, const std::map<int32_t, double>& prices,
                     std::vector<std::string>& unpriced);

// The day files of one folder matching the layout ("*.PLU", "*.txt"), in name order.
std::vector<std::filesystem::path> DayFiles(const std::filesystem::path& folder, DayLayout layout);

}  // namespace koval::scalefiles
