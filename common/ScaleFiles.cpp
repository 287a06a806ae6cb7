/*
 * Writes text files for scales from answer grids, and reads such files and the scales' day files
 * back. On the way out, rows become lines, the lines are joined as UTF-8, turned into GBK in one
 * go and written. On the way in, ReadDayFile yields all lines of a file or none, and a collector
 * merges them, file after file, into one ScaleItemList. That list is kept as parallel vectors, so
 * a new entry must be pushed to each vector its collector uses. CollectPlu leaves received and
 * differences alone, so one list must not go through both collectors.
 */
#include "common/ScaleFiles.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <fstream>

#include "platform/text/Figure.h"
#include "platform/text/Gbk.h"

namespace koval::scalefiles {
namespace {

// Characters no file name of the folder may hold: the separators of both systems and the ones
// Windows reserves, where the scales' loading programs run.
bool Forbidden(unsigned char c) {
  // The parameter is unsigned because the bytes of Chinese names in UTF-8 would be negative as
  // signed chars and count as below 0x20.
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
  // An empty name also has nothing but dots in this test, so max raises its length from 0 to 1.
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
  // "70000" becomes "7" and "9999" becomes "0"; a text that reads as 0 or less, such as an empty
  // one, stays as it is.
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
  // "12345678" splits into "12" and "345678"; an id of six characters or fewer leaves the leading
  // part empty.
  const size_t split = itemId.size() > 6 ? itemId.size() - 6 : 0;
  // The order here is the order in the file. An entry left out would not fail to compile: the rest
  // would move up and the last field become empty.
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
  // TAB, CR and LF are the same bytes in GBK, so the layout survives converting the joined lines
  // at once.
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
  // Binary mode keeps CR LF as built; text mode on Windows would write CR CR LF.
  std::ofstream file(
      path, std::ios::binary | (mode == WriteMode::Append ? std::ios::app : std::ios::trunc));
  if (!file) return false;
  file.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  // Closed before the state is tested, because buffered bytes may fail to reach the disk only now.
  file.close();
  return static_cast<bool>(file);
}

std::optional<std::vector<std::vector<std::string>>> ReadScaleFile(std::string_view bytes,
                                                                   int fields) {
  std::vector<std::vector<std::string>> lines;
  while (!bytes.empty()) {
    // Cutting before the conversion works because the second byte of a GBK character is never CR
    // or LF. Empty input gives an empty list, not nullopt.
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
    // What follows the last TAB is a field even when empty: "a" and a TAB make two fields.
    cells.push_back(line.substr(start));
    if (static_cast<int>(cells.size()) != fields) return std::nullopt;
    lines.push_back(std::move(cells));
  }
  return lines;
}

}  // namespace koval::scalefiles

// --- Day files ---

namespace koval::scalefiles {
namespace {

// A number of a day file, read as every sent figure is (platform/text/Figure.h): a blank one is
// 0, thousands marks are read past; a field that is no figure, or one beyond the figures' bound,
// is none.
std::optional<text::TypedFigure> Decimal(std::string_view field) {
  text::TypedFigure figure = text::ReadFigure(field);
  if (!figure.IsFigure()) return std::nullopt;
  return figure;
}

std::optional<int32_t> Integer(std::string_view field) {
  const std::optional<text::TypedFigure> figure = Decimal(field);
  // The bound is tested before the cast, since casting a double outside int32 is undefined.
  // 2147483647 passes; -2147483648 does not.
  if (!figure || !figure->whole || std::fabs(figure->value) > 2147483647.0) return std::nullopt;
  return static_cast<int32_t>(figure->value);
}

// Why a field is no number of the line, naming it; empty when it is one.
std::string NumberReason(std::string_view field, std::string_view name) {
  switch (text::ReadFigure(field).reading) {
    case text::FigureReading::Figure:
      return {};
    case text::FigureReading::BeyondBound:
      return std::string(name) + "超出范围";
    case text::FigureReading::NotAFigure:
      break;
  }
  return std::string(name) + "不是数字";
}

std::vector<std::string_view> Fields(std::string_view line) {
  std::vector<std::string_view> fields;
  // The step runs after the push, while tab still marks the field's end. An empty line gives one
  // empty field.
  for (size_t tab; (tab = line.find('\t')) != std::string_view::npos; line.remove_prefix(tab + 1))
    fields.push_back(line.substr(0, tab));
  fields.push_back(line);
  return fields;
}

// The line's fields read as the layout wants them; a reason when one is missing or no number.
std::string ReadLine(std::string_view utf8, DayLayout layout, DayLine& line) {
  // The views in f point into utf8, so texts kept in the line are copied out as strings.
  const std::vector<std::string_view> f = Fields(utf8);
  if (layout == DayLayout::Plu) {
    if (f.size() < static_cast<size_t>(kPluFields)) return "字段不足";
    // The flag is everything after the seventh TAB.
    size_t after = 0;
    // Each of the seven rounds steps past one TAB. The field count checked above guarantees they
    // exist; otherwise npos + 1 would wrap to 0 and restart the search. Any further TAB stays in
    // the flag, for Integer to judge.
    for (int k = 0; k < kPluFields - 1; ++k) after = utf8.find('\t', after) + 1;
    const std::string_view flag = utf8.substr(after);
    const auto price = Decimal(f[1]);
    const auto quantity = Decimal(f[4]);
    const auto item = Integer(f[5]);
    const auto partner = Integer(f[6]);
    const auto mark = Integer(flag);
    // All fields are read first, so the order of these tests alone decides which reason is shown
    // when several are bad.
    if (!price) return NumberReason(f[1], "单价");
    if (!quantity) return NumberReason(f[4], "数量");
    if (!item || !partner || !mark) return "编号不是整数";
    line.name = std::string(f[0]);
    line.price = price->plain;
    // A written -2.5 becomes 2.5, while a positive figure turns negative and, unless converted as
    // a weight, is dropped by CollectPlu as below kLeastQuantity.
    line.quantity = -quantity->value;
    line.item = *item;
    line.partner = *partner;
    line.flag = *mark;
    return {};
  }
  // The fifth field is not read, and fields after the sixth are ignored.
  if (f.size() < 6) return "字段不足";
  const auto item = Integer(f[0]);
  const auto quantity = Decimal(f[2]);
  const auto received = Decimal(f[3]);
  const auto partner = Integer(f[5]);
  if (!item || !partner) return "编号不是整数";
  if (!quantity) return NumberReason(f[2], "数量");
  if (!received) return NumberReason(f[3], "数量");
  line.item = *item;
  line.name = std::string(f[1]);
  line.quantity = quantity->value;
  line.received = received->value;
  line.partner = *partner;
  return {};
}

// Ignores case, so "a.plu" matches ".PLU". The casts are needed because tolower is undefined for
// negative values.
bool SameExtension(const std::filesystem::path& path, std::string_view extension) {
  const std::string ext = path.extension().string();
  if (ext.size() != extension.size()) return false;
  for (size_t i = 0; i < ext.size(); ++i)
    if (std::tolower(static_cast<unsigned char>(ext[i])) !=
        std::tolower(static_cast<unsigned char>(extension[i])))
      return false;
  return true;
}

}  // namespace

DayFile ReadDayFile(std::string_view bytes, DayLayout layout) {
  DayFile file;
  bytes = bytes.substr(0, bytes.find('\0'));
  // Trimming the end keeps closing line ends from counting as an empty line, which would lack
  // fields and get the file refused.
  const size_t end = bytes.find_last_not_of(" \t\r\n");
  bytes = end == std::string_view::npos ? std::string_view() : bytes.substr(0, end + 1);
  if (bytes.empty()) {
    file.reason = "文件为空";
    return file;
  }
  int number = 0;
  while (!bytes.empty()) {
    // A line runs up to its CR, and the byte after that is stepped over with it. The last line has
    // no CR left after the trimming and takes the rest.
    const size_t cr = bytes.find('\r');
    const std::string_view raw = bytes.substr(0, cr);
    bytes = cr == std::string_view::npos ? std::string_view()
                                         : bytes.substr(std::min(cr + 2, bytes.size()));
    ++number;
    // The header is counted but not checked, so badLine still matches the line's place in the
    // file. A receipt file with only a header is read as having no lines.
    if (layout == DayLayout::Receipt && number == 1) continue;  // the header
    const std::string utf8 = text::GbkToUtf8(raw);
    DayLine line;
    line.number = number;
    // These three bytes are U+FFFD in UTF-8, the mark for text that could not be decoded; such a
    // line is refused before its fields are read.
    std::string reason = utf8.find("\xEF\xBF\xBD") != std::string::npos
                             ? "含有无法识别的字符"
                             : ReadLine(utf8, layout, line);
    if (!reason.empty()) {
      // Drops the lines already read, so that a refused file leaves nothing to import.
      file.lines.clear();
      file.badLine = number;
      file.reason = std::move(reason);
      return file;
    }
    file.lines.push_back(std::move(line));
  }
  return file;
}

bool CollectPlu(ScaleItemList& items, const std::vector<DayLine>& lines, bool firstFile,
                const CollectRule& rule) {
  // Works on a copy that replaces the list only at the end, so a weight that fails on a late line
  // leaves the caller's list unchanged.
  ScaleItemList added = items;
  for (const DayLine& line : lines) {
    double quantity = line.quantity;
    double weight = 0;
    // Comes before the tests below because kLeastQuantity applies to the converted quantity. With
    // 12.5 converted to 3, the entry gets weight 12.5 and quantity 3; other lines add weight 0.
    if (rule.convertWeight && line.flag == 0 && line.item == kWeighedItem) {
      const std::optional<double> converted = rule.convertWeight(quantity);
      if (!converted) return false;
      weight = quantity;
      quantity = *converted;
    }
    if (quantity < kLeastQuantity) continue;
    if (rule.partner && line.partner != *rule.partner) continue;
    const double price = text::ReadFigure(line.price).value;
    // When the first file of the other modes holds an item twice, it gets two entries, and later
    // files add to the earlier one, which find meets first.
    const bool addUp = rule.mode == CollectMode::Returns || !firstFile;
    const auto found =
        addUp ? std::find(added.ids.begin(), added.ids.end(), line.item) : added.ids.end();
    if (found != added.ids.end()) {
      const size_t i = static_cast<size_t>(found - added.ids.begin());
      added.quantities[i] += quantity;
      added.weights[i] += weight;
      // Each line counts at its own price while prices keeps that of the entry's first line: 2 at
      // 3 and then 1 at 4 give quantity 3, price 3, amount 10.
      added.amounts[i] += quantity * price;
      continue;
    }
    added.ids.push_back(line.item);
    added.names.push_back(line.name);
    added.quantities.push_back(quantity);
    added.weights.push_back(weight);
    added.prices.push_back(price);
    added.amounts.push_back(quantity * price);
  }
  items = std::move(added);
  return true;
}

// Changes the list in place, unlike CollectPlu, because no line here can make the file fail.
void CollectReceipts(ScaleItemList& items, const std::vector<DayLine>& lines, bool firstFile,
                     int32_t partner, const std::map<int32_t, double>& prices,
                     std::vector<std::string>& unpriced) {
  for (const DayLine& line : lines) {
    if (line.partner != partner || line.quantity < kLeastQuantity) continue;
    const auto price = prices.find(line.item);
    const double p = price == prices.end() ? 0 : price->second;
    const auto found =
        firstFile ? items.ids.end() : std::find(items.ids.begin(), items.ids.end(), line.item);
    if (found != items.ids.end()) {
      const size_t i = static_cast<size_t>(found - items.ids.begin());
      items.quantities[i] += line.quantity;
      items.received[i] += line.received;
      items.amounts[i] += line.quantity * p;
      // The difference is the amount due less the amount received: 10 at 2.5 with 20 received
      // gives 5, and without a price 0 - 20 = -20.
      items.differences[i] += line.quantity * p - line.received;
      continue;
    }
    // Compared by name, so two items of the same name are listed once.
    if (price == prices.end() &&
        std::find(unpriced.begin(), unpriced.end(), line.name) == unpriced.end())
      unpriced.push_back(line.name);
    items.ids.push_back(line.item);
    items.names.push_back(line.name);
    items.quantities.push_back(line.quantity);
    items.received.push_back(line.received);
    items.prices.push_back(p);
    items.amounts.push_back(line.quantity * p);
    items.differences.push_back(line.quantity * p - line.received);
    // Receipts carry no weight; the 0 keeps weights as long as ids.
    items.weights.push_back(0);
  }
}

std::vector<std::filesystem::path> DayFiles(const std::filesystem::path& folder, DayLayout layout) {
  std::vector<std::filesystem::path> files;
  std::error_code error;
  // With the error code, a folder that is missing or cannot be read gives an empty list instead of
  // an exception, and an error midway ends the walk with the files found so far. Subfolders are
  // not entered.
  for (std::filesystem::directory_iterator it(folder, error), end; !error && it != end;
       it.increment(error))
    if (it->is_regular_file(error) &&
        SameExtension(it->path(), layout == DayLayout::Plu ? ".PLU" : ".txt"))
      files.push_back(it->path());
  // The directory's own order is unspecified, and the collectors treat the first file differently,
  // so sorting makes the result repeatable.
  std::sort(files.begin(), files.end());
  return files;
}

}  // namespace koval::scalefiles
