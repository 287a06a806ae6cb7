// Stock for the rows chosen in a picker, and the small unit and price lookups of the delivered
// bill set's products and customers. The chosen rows reach the account set's stock procedures
// in the work table ta_table_cpck.
#include <map>
#include <string>
#include <vector>

#include "common/CellText.h"
#include "platform/db/Error.h"
#include "platform/text/Trim.h"
#include "server/base/BillSetNumbers.h"
#include "server/base/ColumnRoom.h"
#include "server/base/FrameAnswers.h"
#include "server/base/IntListText.h"
#include "server/base/NextTableId.h"
#include "server/base/RowsBeyondBound.h"
#include "server/trees/Tree.h"
#include "server/trees/TreeSql.h"

namespace koval {
namespace {

namespace lookups = billset::treelookups;
namespace prices = billset::dwservices;
using showtable::ColumnName;
using showtable::TableName;

constexpr std::string_view kChosenRows = "ta_table_cpck";

// Empties the work table and puts into it the listed ids ("id,id,...") that are rows of the
// detail table; answers the list. The table is one for every workstation, so a call holds the
// table's lock from emptying it until its transaction, which reads the procedure's answer, ends.
std::vector<int32_t> FillChosenRows(db::Connection& db, const std::string& list,
                                    int32_t detailTable) {
  server::LockTableIds(db, kChosenRows);
  const std::string chosen = server::SqlName(kChosenRows);
  db.Execute("create table if not exists " + chosen + " (l_id int)");
  db.Execute("delete from " + chosen);
  if (text::Trim(list).empty()) return {};
  std::vector<int32_t> ids = server::ParseIntListText(list);
  db.Execute("insert into " + chosen + " (l_id) select l_id from " + TableName(detailTable) +
                 " where l_id = any($1::int[])",
             {db::Param::IntArray(ids)});
  return ids;
}

// The category of the node of a detail row; 0 when there is none.
int32_t CategoryOf(db::Connection& db, int32_t detailTable, int32_t row) {
  db::Recordset rs = db.Execute("select coalesce(n.l_type, 0) from " + TableName(detailTable - 1) +
                                    " as n where n.l_id = (select l_firstid from " +
                                    TableName(detailTable) + " where l_id = $1 limit 1)",
                                {row});
  return rs.IsEOF() ? 0 : rs.Fields(0).AsInt();
}

// The stock procedures run without a time limit.
const server::FrameOptions kStockCall{.transaction = true, .commandTimeout = 0};

// The price of each product at a price level, by product id.
std::map<int32_t, double> Prices(db::Connection& db, const std::string& level,
                                 const std::vector<int32_t>& products) {
  db::Recordset rs = db.Execute("select l_id, coalesce(" + level + ", 0) from " +
                                    TableName(prices::kProductTable) +
                                    " where l_id = any($1::int[]) order by l_id",
                                {db::Param::IntArray(products)});
  std::map<int32_t, double> found;
  for (; !rs.IsEOF(); rs.MoveNext()) found.emplace(rs.Fields(0).AsInt(), rs.Fields(1).AsDouble());
  return found;
}

// Product ids each followed by a comma; text after the last comma is not read.
std::vector<int32_t> ReadProductList(std::string_view list) {
  std::vector<int32_t> ids;
  for (size_t comma = list.find(','); comma != std::string_view::npos; comma = list.find(',')) {
    ids.push_back(text::LeadingInt(list.substr(0, comma)));
    list.remove_prefix(comma + 1);
  }
  return ids;
}

// The latest value as its type reads: a real with eight decimals, a text without trailing
// blanks; a NULL reads 0.
std::string LatestValueText(const db::Field& value) {
  switch (value.Kind()) {
    case db::FieldKind::Null:
      return "0";
    case db::FieldKind::Double:
    case db::FieldKind::Text:
      return CellText(value, CellRule::Billcore);
    default:
      return {};
  }
}

}  // namespace

// Products (category 0) are counted, everything else is measured by quantity; the first chosen
// row's category chooses for all.
Variant Tree::CPTreeDlgKC(const std::string& ETime, const std::string& TREEID,
                          int32_t DetailTreeID) {
  return server::frame::Run(Variant(), kStockCall, [&](db::Connection& db, Variant& answer) {
    const db::Param date = server::CheckedDate(ETime, "日期");
    const std::vector<int32_t> ids = FillChosenRows(db, TREEID, DetailTreeID);
    const bool products = CategoryOf(db, DetailTreeID, ids.empty() ? 0 : ids.front()) == 0;
    db::Recordset rs = server::NamingRowsBeyondBound(db, [&] {
      return db.Execute(std::string("select * from ") + (products ? "p_CPTreeKC" : "p_YLTreeKC") +
                            "($1::varchar)",
                        {date});
    });
    answer = GridFromRecordset(rs, 2, CellRule::Billcore);
  });
}

// ETime is not read.
Variant Tree::RQ_CPTreeDlgKC(const std::string& ETime, const std::string& TREEID,
                             int32_t DetailTreeID, int32_t XMID) {
  return server::frame::Run(Variant(), kStockCall, [&](db::Connection& db, Variant& answer) {
    FillChosenRows(db, TREEID, DetailTreeID);
    db::Recordset rs = server::NamingRowsBeyondBound(
        db, [&] { return db.Execute("select * from p_ckTreeKC($1::int)", {XMID}); });
    answer = GridFromRecordset(rs, 3, CellRule::Billcore);
  });
}

// SL in unit DWID as base units: the first unit holds rate 1 second units of rate 2 base units
// each, the second unit rate 2 base units; any other unit gives 0.
Variant Tree::CPZSL(int32_t CPID, double SL, int32_t DWID) {
  return server::frame::Run(Variant(), {}, [&](db::Connection& db, Variant& answer) {
    server::RequireFigure(SL, "数量");
    db::Recordset rs =
        db.Execute("select coalesce(" + ColumnName(lookups::kFirstUnitField) + ", 0), coalesce(" +
                       ColumnName(lookups::kFirstUnitRateField) + ", 0), coalesce(" +
                       ColumnName(lookups::kSecondUnitField) + ", 0), coalesce(" +
                       ColumnName(lookups::kSecondUnitRateField) + ", 0) from " +
                       TableName(lookups::kProductTable) + " where l_id = $1 limit 1",
                   {CPID});
    const bool found = !rs.IsEOF();
    const int32_t firstUnit = found ? rs.Fields(0).AsInt() : 0;
    const double firstRate = found ? rs.Fields(1).AsDouble() : 0;
    const int32_t secondUnit = found ? rs.Fields(2).AsInt() : 0;
    const double secondRate = found ? rs.Fields(3).AsDouble() : 0;
    double base = 0;
    if (DWID == firstUnit) base = SL * firstRate * secondRate;
    if (DWID == secondUnit) base = SL * secondRate;
    answer = Variant::Text(trees::SixDecimals(base));
  });
}

Variant Tree::DWCPDJ(int32_t CPID) {
  std::string levels;
  for (int32_t field : prices::kPriceLevelFields)
    levels += std::string(levels.empty() ? "" : ", ") + "coalesce(" + ColumnName(field) + ", 0)";
  return server::frame::GridAnswer(
      "select " + levels + " from " + TableName(prices::kProductTable) + " where l_id = $1", {CPID},
      4);
}

Variant Tree::DW_KHJB(int32_t KHID) {
  return server::frame::IntAnswer("select coalesce(" + ColumnName(lookups::kPriceLevelField) +
                                      ", 0) from " + TableName(lookups::kCustomerTable) +
                                      " where l_id = $1 limit 1",
                                  {KHID});
}

// One price ("%f"), or with CPArray a price followed by a comma per listed product (a lone comma
// for an unknown one).
Variant Tree::DW_KHDJ(int32_t CPID, int32_t KHJB, const std::string& CPArray) {
  return server::frame::Run(
      Variant(), {.transaction = true}, [&](db::Connection& db, Variant& answer) {
        if (KHJB < 0 || KHJB >= static_cast<int32_t>(std::size(prices::kPriceLevelFields)))
          throw db::Error("价格级别不正确: " + std::to_string(KHJB));
        const std::string level = ColumnName(prices::kPriceLevelFields[KHJB]);
        if (CPArray.empty()) {
          const std::map<int32_t, double> found = Prices(db, level, {CPID});
          answer = Variant::Text(found.empty() ? std::string()
                                               : trees::SixDecimals(found.begin()->second));
          return;
        }
        const std::vector<int32_t> products = ReadProductList(CPArray);
        const std::map<int32_t, double> found = Prices(db, level, products);
        std::string text;
        for (int32_t product : products) {
          auto price = found.find(product);
          text += (price == found.end() ? std::string() : trees::SixDecimals(price->second)) + ",";
        }
        answer = Variant::Text(text);
      });
}

// The value of the item's latest row up to the date (an empty date reads 1900-01-01); the empty
// text when it has none.
Variant Tree::VM_QGD(int32_t ID, const std::string& Date) {
  return server::frame::Run(Variant(), {}, [&](db::Connection& db, Variant& answer) {
    db::Recordset rs = db.Execute(
        "select " + server::SqlName(server::CompanionColumnName(lookups::kLatestValueField)) +
            " from " + TableName(lookups::kLatestValueTable) + " where " +
            ColumnName(lookups::kLatestValueItemField) +
            " = $1 and l_date <= coalesce(nullif(trim($2::text), ''), '1900-01-01')::timestamp "
            "order by l_date desc, l_billid desc limit 1",
        {ID, Date});
    answer = Variant::Text(rs.IsEOF() ? std::string() : LatestValueText(rs.Fields(0)));
  });
}

}  // namespace koval
