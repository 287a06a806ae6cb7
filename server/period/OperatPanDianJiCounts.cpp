// The account-set side of the terminal exchange: the products exported, and the codes read
// counted in the work tables TA_a (one row per code) and TA_b (one row per product and weight).
// The work tables are TEMP tables of the call, so two counts never meet in them.
#include <algorithm>
#include <cstdio>
#include <limits>
#include <optional>
#include <span>

#include "common/CellText.h"
#include "common/PackedGrid.h"
#include "platform/db/Error.h"
#include "platform/text/Figure.h"
#include "platform/text/Trim.h"
#include "server/base/BillSetNumbers.h"
#include "server/base/DefinitionNames.h"
#include "server/base/FrameAnswers.h"
#include "server/period/OperatPanDianJi.h"

namespace koval {
namespace {

namespace st = billset::stocktaking;

// A terminal code: the product id in its first 8 characters, the weight in tenths in the next 4;
// what follows the 12th character does not count.
constexpr size_t kIdLength = 8;
constexpr size_t kCodeLength = 12;

using server::quoted::Column;
using server::quoted::Table;

// What a cell of a counted row shows: 0, nothing, the product's five texts, the number of reads,
// the weight read times that number, the product's model text (规格), its unit's name, its id, its
// unit's id.
enum class Cell {
  Zero,
  Empty,
  Name,
  Width,
  Thickness,
  Length,
  Colour,
  Count,
  Quantity,
  ModelText,
  UnitName,
  Item,
  Unit
};

using enum Cell;
// The body layouts of the stocktaking bills, cell by cell.
const std::vector<Cell> kLayout23 = {Zero,      Zero,     Name,  Width,    Thickness, Length,
                                     Colour,    Count,    Empty, Quantity, Zero,      Zero,
                                     ModelText, UnitName, Empty, Item,     Item,      Item,
                                     Item,      Item,     Zero,  Item,     Unit};
const std::vector<Cell> kLayout24 = {Zero,   Zero,      Name,     Width,    Thickness, Length,
                                     Colour, Count,     Empty,    Quantity, Zero,      Zero,
                                     Zero,   ModelText, UnitName, Empty,    Item,      Item,
                                     Item,   Item,      Item,     Zero,     Item,      Unit};
const std::vector<Cell> kLayout21 = {Zero,  Zero,  Name,     Width, Thickness, Length,    Colour,
                                     Count, Empty, Quantity, Zero,  Zero,      ModelText, Empty,
                                     Item,  Item,  Item,     Item,  Item,      Zero,      Item};

bool Among(std::span<const int32_t> bills, int32_t tableID) {
  for (int32_t bill : bills)
    if (bill == tableID) return true;
  return false;
}

const std::vector<Cell>* LayoutFor(int32_t tableID) {
  if (Among(st::kLayout23Bills, tableID)) return &kLayout23;
  if (Among(st::kLayout24Bills, tableID)) return &kLayout24;
  if (Among(st::kLayout21Bills, tableID)) return &kLayout21;
  return nullptr;
}

// The product is i (its first row of the item table), its unit u.
std::string CellSql(Cell cell) {
  switch (cell) {
    case Zero:
      return "0";
    case Empty:
      return "''";
    case Name:
    case Width:
    case Thickness:
    case Length:
    case Colour:
      return "i." + Column(st::kItemTextFields[static_cast<int>(cell) - static_cast<int>(Name)]);
    case Count:
      return "b.l_count";
    case Quantity:
      return "b.l_count * b.l_ZL";
    case ModelText:
      return "i." + Column(st::kItemSpecField);
    case UnitName:
      return "u." + Column(st::kUnitNameField);
    case Item:
      return "b.l_codeid";
    case Unit:
      return "i." + Column(st::kItemUnitField);
  }
  return "null";
}

std::string CountedRowsSql(const std::vector<Cell>& layout) {
  std::string cells;
  for (Cell cell : layout) cells += (cells.empty() ? "" : ", ") + CellSql(cell);
  return "select " + cells + " from TA_b b" + " left join lateral (select * from " +
         Table(st::kItemTable) +
         " where l_id = b.l_codeid limit 1) i on true"
         " left join lateral (select * from " +
         Table(st::kUnitTable) + " where l_id = i." + Column(st::kItemUnitField) +
         " limit 1) u on true"
         " order by b.l_number, b.l_number1, b.l_codeid, b.l_ZL";
}

// What a code names: its product (characters 1 to 8) and its weight in tenths (characters 9 to
// 12), each read as every sent figure is (platform/text/Figure.h): a blank part is 0, and a part
// that is no whole figure makes the code unreadable. What follows the 12th character does not
// count.
struct CodeRead {
  int32_t item = 0;
  double weight = 0;
};

std::optional<CodeRead> ReadCode(std::string_view code) {
  const text::TypedFigure item = text::ReadFigure(code.substr(0, kIdLength));
  const text::TypedFigure tenths =
      text::ReadFigure(code.size() > kIdLength ? code.substr(kIdLength, kCodeLength - kIdLength)
                                               : std::string_view());
  if (!item.IsFigure() || !item.whole || !tenths.IsFigure() || !tenths.whole ||
      item.value < std::numeric_limits<int32_t>::min() ||
      item.value > std::numeric_limits<int32_t>::max())
    return std::nullopt;
  return CodeRead{static_cast<int32_t>(item.value), tenths.value / 10.0};
}

// At most this many codes are named in a refusal; the rest are counted.
constexpr size_t kNamedCodes = 10;

// The refusal naming each of the codes once.
[[noreturn]] void RefuseCodes(std::string text, const std::vector<std::string>& codes) {
  std::vector<std::string> named;
  for (const std::string& code : codes) {
    const std::string shown = code.empty() ? "(空)" : code;
    if (std::find(named.begin(), named.end(), shown) == named.end()) named.push_back(shown);
  }
  for (size_t i = 0; i < named.size() && i < kNamedCodes; ++i) text += "\n" + named[i];
  if (named.size() > kNamedCodes) text += "\n等共 " + std::to_string(named.size()) + " 个条码";
  throw db::Error(text);
}

// The codes read, each as what it names. Codes that cannot be read (a label of another kind),
// or that name no item (a mistyped code, a label of another shop, an item since deleted), would
// become rows of nothing or of a weight never read: the whole count is refused, naming them,
// and nothing is counted.
std::vector<CodeRead> ReadCodes(db::Connection& db, const std::vector<std::string>& codes) {
  std::vector<CodeRead> reads;
  std::vector<std::string> unreadable;
  for (const std::string& code : codes) {
    const std::optional<CodeRead> read = ReadCode(code);
    if (!read) unreadable.push_back(code);
    reads.push_back(read.value_or(CodeRead{}));
  }
  if (!unreadable.empty()) RefuseCodes("以下条码格式不正确,盘点数据没有导入:", unreadable);
  std::vector<int32_t> items;
  for (const CodeRead& read : reads) items.push_back(read.item);
  std::vector<int32_t> missing;
  for (db::Recordset rs = db.Execute("select distinct c.item from unnest($1::int[]) as c(item)"
                                     " where not exists (select 1 from " +
                                         Table(st::kItemTable) + " i where i.l_id = c.item)",
                                     {db::Param::IntArray(items)});
       !rs.IsEOF(); rs.MoveNext())
    missing.push_back(rs.Fields(0).AsInt());
  if (missing.empty()) return reads;
  std::vector<std::string> noItem;
  for (size_t i = 0; i < codes.size(); ++i)
    if (std::find(missing.begin(), missing.end(), reads[i].item) != missing.end())
      noItem.push_back(codes[i]);
  RefuseCodes("以下条码不是产品,盘点数据没有导入:", noItem);
}

// One TA_a row per code read, with the count 1.
void RecordReads(db::Connection& db, const std::vector<CodeRead>& reads) {
  std::vector<int32_t> items;
  std::string weights = "{";
  for (const CodeRead& read : reads) {
    items.push_back(read.item);
    char weight[32];
    std::snprintf(weight, sizeof weight, "%.17g", read.weight);
    weights += (weights.size() > 1 ? "," : "") + std::string(weight);
  }
  weights += "}";
  db.Execute(
      "insert into TA_a (l_codeid, l_ZL, l_count)"
      " select item, weight, 1 from unnest($1::int[], $2::float8[]) as c(item, weight)",
      {db::Param::IntArray(items), weights});
}

// One TA_b row per product and weight, with the category code and the product's order in it.
void SumReads(db::Connection& db) {
  db.Execute(
      "insert into TA_b (l_codeid, l_ZL, l_count, l_number, l_number1)"
      " select l_codeid, l_ZL, sum(l_count), '', 0 from TA_a group by l_codeid, l_ZL");
  db.Execute("update TA_b b set l_number = coalesce((select c.l_code from " + Table(st::kItemTree) +
             " c where c.l_id = (select i.l_firstid from " + Table(st::kItemTable) +
             " i where i.l_id = b.l_codeid limit 1) limit 1), ''),"
             " l_number1 = coalesce((select i.l_number from " +
             Table(st::kItemTable) + " i where i.l_id = b.l_codeid limit 1), 0)");
}

}  // namespace

std::optional<std::vector<OperatPanDianJi::TerminalRow>> OperatPanDianJi::FillTerminalTable(
    const std::string& Code) {
  std::vector<TerminalRow> products;
  if (Code.empty()) return products;
  std::string texts;
  for (int32_t field : st::kItemTextFields)
    texts += ", coalesce(i." + Column(field) + "::text, '')";
  Variant unused;
  const bool read =
      server::RunFrame(unused, {.transaction = true}, [&](db::Connection& db, Variant&) {
        db::Recordset rs =
            db.Execute("select i.l_id" + texts + " from " + Table(st::kItemTable) + " i join " +
                           Table(st::kItemTree) +
                           " c on c.l_id = i.l_firstid"
                           " where starts_with(lower(c.l_code), lower($1)) and c.l_isdetail = 1"
                           " order by i.l_id",
                       {Code});
        for (; !rs.IsEOF(); rs.MoveNext()) {
          TerminalRow product;
          char id[16];
          std::snprintf(id, sizeof id, "%08d", rs.Fields(0).AsInt());
          product[0] = id;
          for (size_t i = 1; i < product.size(); ++i)
            product[i] = text::TrimRight(rs.Fields(static_cast<int>(i)).AsText());
          products.push_back(std::move(product));
        }
      });
  if (!read) return std::nullopt;
  return products;
}

Variant OperatPanDianJi::BuildStockCountTable(const std::vector<std::string>& codes,
                                              int32_t tableID) {
  return server::frame::AnswerIfCompleted(
      {.transaction = true}, [&](db::Connection& db, Variant& answer) {
        const std::vector<Cell>* layout = LayoutFor(tableID);
        if (!layout) throw db::Error("此单据不能导入盘点机数据!");
        db.Execute(
            "drop table if exists pg_temp.TA_a, pg_temp.TA_b;"
            " create temp table TA_a (l_codeid int null, l_ZL float8 null, l_count float8 null)"
            " on commit drop;"
            " create temp table TA_b (l_codeid int null, l_ZL float8 null, l_count float8 null,"
            " l_number varchar(50), l_number1 int null) on commit drop");
        RecordReads(db, ReadCodes(db, codes));
        SumReads(db);
        db::Recordset rs = db.Execute(CountedRowsSql(*layout));
        PackedGridWriter rows(static_cast<int>(layout->size()));
        for (; !rs.IsEOF(); rs.MoveNext())
          for (int c = 0; c < static_cast<int>(layout->size()); ++c)
            rows.AddCell(text::Trim(CellText(rs.Fields(c), CellRule::Billcore)));
        answer = rows.Finish();
      });
}

}  // namespace koval
