// The DW bill set's other services on its fixed tables: the price levels of products, a number
// kept in a bill's head, whether an order has been carried further down its chain, undoing the
// bills made from an order, the quantities of a delivery and the products of one category.
#include <iterator>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/db/Error.h"
#include "platform/text/Trim.h"
#include "server/base/BillSetNumbers.h"
#include "server/base/ColumnRoom.h"
#include "server/base/FrameAnswers.h"
#include "server/base/HeldRights.h"
#include "server/base/IntListText.h"
#include "server/bills/BillChange.h"
#include "server/bills/BillTable.h"
#include "server/bills/BillTableSql.h"

namespace koval {
namespace {

namespace chains = billset::orderchains;
namespace dw = billset::dwservices;
using billtable::Column;
using billtable::Table;
using server::RowField;
using server::frame::WithTransaction;

constexpr size_t kLevels = std::size(dw::kPriceLevelFields);

// One group of DW_TJD's text: a product and its price levels.
struct PriceLevels {
  int32_t product = 0;
  double prices[kLevels] = {};
};

// Groups closed by ";", each the product id and the four price levels, every value closed by
// ",". A value is its whole figure (a blank one 0); a missing one reads 0, and so do the values
// after it. Values beyond the four prices are not read. A value that is no figure, one left
// without its closing ",", and a group left without its closing ";" (text after the last one
// that is not blank) are refused, naming the group and place: no price is stored then.
std::vector<PriceLevels> ReadPriceLevels(std::string_view text) {
  std::vector<PriceLevels> groups;
  const size_t last = text.rfind(';');
  const std::string_view unclosed =
      text::Trim(last == std::string_view::npos ? text : text.substr(last + 1));
  if (!unclosed.empty())
    throw db::Error("第" + std::to_string(server::WalkEntries(text, ';').size() + 1) +
                    "组价格缺少结尾的\";\": \"" + std::string(unclosed) + "\"");
  for (std::string_view row : server::WalkEntries(text, ';')) {
    const std::vector<std::string_view> values = server::WalkEntries(row, ',');
    auto value = [&values](size_t i) { return i < values.size() ? values[i] : std::string_view(); };
    const size_t number = groups.size() + 1;
    auto name = [number](size_t i) {
      return RowField(number, i == 0 ? std::string("产品") : "价格" + std::to_string(i));
    };
    const size_t comma = row.rfind(',');
    const std::string_view unclosed = comma == std::string_view::npos ? row : row.substr(comma + 1);
    if (!text::Trim(unclosed).empty() && values.size() <= kLevels)
      throw db::Error(name(values.size()) + "缺少结尾的\",\": \"" +
                      std::string(text::Trim(unclosed)) + "\"");
    PriceLevels group;
    group.product = server::CheckedIntegerPart(value(0), [&] { return name(0); });
    for (size_t i = 0; i < kLevels; ++i)
      group.prices[i] = server::CheckedFigure(value(i + 1), [&] { return name(i + 1); });
    groups.push_back(group);
  }
  return groups;
}

// Products of the category the counts leave out.
std::string SpecialProducts() {
  return "select l_id from " + Table(dw::kProductTable) + " where l_firstid = $1";
}

}  // namespace

// The prices are a change of each product whose prices they change: its version moves on, so a
// product window that read it before is told who changed it instead of storing over them.
Variant BillTable::DW_TJD(int32_t /*tableID*/, const std::string& CPID) {
  return server::frame::Writing(Variant(), [&](db::Connection& db, Variant&) {
    const server::ChangeAuthor author = server::ThisSessionAuthor();
    const auto& levels = dw::kPriceLevelFields;
    const std::string table = Table(dw::kProductTable);
    const std::string prices = "(" + Column(levels[0]) + ", " + Column(levels[1]) + ", " +
                               Column(levels[2]) + ", " + Column(levels[3]) + ")";
    const std::string sql = "update " + table + " set " + prices +
                            " = ($1, $2, $3, $4) where l_id = $5 and " + prices +
                            " is distinct from ($1, $2, $3, $4)";
    const std::vector<PriceLevels> groups = ReadPriceLevels(CPID);
    std::vector<int32_t> products;
    for (const PriceLevels& group : groups) products.push_back(group.product);
    server::HoldChangeMarks(db, dw::kProductTable, products);
    std::vector<int32_t> changed;
    for (size_t i = 0; i < groups.size(); ++i) {
      const PriceLevels& group = groups[i];
      // A product that is not there takes no price: the caller is told, and nothing is stored.
      if (db.Execute("select 1 from " + table + " where l_id = $1", {group.product}).IsEOF())
        throw db::Error(RowField(i + 1, "产品") + "不存在: " + std::to_string(group.product));
      int64_t stored = 0;
      db.Execute(
          sql, {group.prices[0], group.prices[1], group.prices[2], group.prices[3], group.product},
          &stored);
      if (stored > 0) changed.push_back(group.product);
    }
    server::MoveChangeMarks(db, dw::kProductTable, changed, author);
  });
}

// Deliveries keep the number in their own head control, every other bill type in the common one.
// The number is a change of the bill, as every other: a window that read the bill before it is
// told who changed it. The number it holds already changes nothing; a bill that is not there is
// refused naming it.
Variant BillTable::DWSaveSJ(int32_t tableID, int32_t billid, int32_t SJID) {
  const int32_t control =
      tableID == chains::kDwDeliveryBill ? dw::kDeliverySettlementControl : dw::kSettlementControl;
  return billtable::ChangeBill(
      tableID, billid, false,
      [&](db::Connection& db, const billtable::HeldBill& bill, const server::ChangeAuthor&) {
        return billtable::StoreHeadValue(db, bill, tableID, billid, billtable::HeadColumn(control),
                                         SJID, "保存结算单号");
      });
}

// 1 when a plan bill made from sales order billid has itself been received, or a delivery was
// made from the order.
Variant BillTable::UnAidDW(int32_t /*tableID*/, int32_t billid) {
  return server::frame::IntAnswer(
      "select case when exists (select 1 from " + Table(chains::kDwSalesOrder) + " as a join " +
          Table(chains::kDwPlanOrder) + " as b on b.l_DDBillid = a.l_billid join " +
          Table(chains::kDwReceiptBill) +
          " as c on c.l_DDBillid = b.l_billid where a.l_billid = $1)"
          " or exists (select 1 from " +
          Table(chains::kDwDeliveryBill) + " where l_DDBillID = $1) then 1 else 0 end",
      {billid});
}

// The plan bills made from sales order billid go, rows and heads; the order and its rows are
// left with no link and state 0.
// Each plan bill deleted and the order's link and state are changes of those bills: their marks
// are held before their rows, as every change of a bill holds them, and move on, so a window that
// read one of them before is told instead of storing it back.
// They are deleted as the bill window deletes a bill: under the plan bills' 修改 right, and none
// once one of them is audited; an order that is not there is named.
Variant BillTable::DelteDDDW(int32_t /*tableID*/, int32_t billid) {
  const std::optional<server::HeldRights> rights = server::ThisSessionRights();
  if (!rights) return server::EndedUnheld();
  return server::frame::Writing(Variant(), [&](db::Connection& db, Variant&) {
    const server::ChangeAuthor author = server::ThisSessionAuthor();
    const std::string plans = Table(chains::kDwPlanOrder);
    std::vector<int32_t> planned;
    for (db::Recordset rs = db.Execute(
             "select distinct l_billid from " + plans + " where l_DDBillID = $1 order by 1",
             {billid});
         !rs.IsEOF(); rs.MoveNext())
      planned.push_back(rs.Fields(0).AsInt());
    server::HoldChangeMarks(db, chains::kDwPlanOrder, planned);
    server::HoldChangeMark(db, chains::kDwSalesOrder, billid);
    if (db.Execute("select 1 from " + Table(chains::kDwSalesOrder) + " where l_billid = $1",
                   {billid})
            .IsEOF())
      server::RefuseLogged(db.DefaultDatabase(),
                           billtable::NumberedBill(billid) + "不存在,不能删除!");
    const db::Params held{db::Param::IntArray(planned)};
    if (!planned.empty())
      server::LoggingRefusals(db.DefaultDatabase(), [&] {
        server::RequireFineRight(db, server::Held(rights), chains::kDwPlanOrder, "修改");
        db::Recordset audited = db.Execute("select l_billid from " + plans +
                                               " where l_billid = any($1) and l_Aid = 1"
                                               " order by 1 limit 1",
                                           held);
        if (!audited.IsEOF())
          throw db::Error(billtable::NumberedBill(audited.Fields(0).AsInt()) +
                          "已经审核,不能删除!");
      });
    db.Execute("delete from " + Table(chains::kDwPlanOrder + 1) + " where l_billid = any($1)",
               held);
    db.Execute("delete from " + plans + " where l_billid = any($1)", held);
    int64_t unlinked = 0;
    for (int32_t table : {chains::kDwSalesOrder, chains::kDwSalesOrder + 1}) {
      int64_t rows = 0;
      db.Execute("update " + Table(table) +
                     " set l_ddBillid = 0, l_ddtag = 0 where l_billid = $1 and"
                     " (l_ddBillid, l_ddtag) is distinct from (0, 0)",
                 {billid}, &rows);
      unlinked += rows;
    }
    server::MoveChangeMarks(db, chains::kDwPlanOrder, planned, author);
    if (unlinked > 0) server::MoveChangeMark(db, chains::kDwSalesOrder, billid, author);
  });
}

// The two quantities of a delivery's rows, products of the special category left out; any other
// table answers two zeros.
Variant BillTable::FillCountDW(int32_t tableID, int32_t billid) {
  if (tableID != chains::kDwDeliveryBill) return server::frame::GridAnswer("select 0, 0", {}, 2);
  return server::frame::GridAnswer(
      "select sum(coalesce(" + Column(chains::kDwDeliveryQuantityField) + ", 0)), sum(coalesce(" +
          Column(dw::kDeliverySecondQuantityField) + ", 0)) from " +
          Table(chains::kDwDeliveryBill + 1) + " where " + Column(chains::kDwDeliveryItemField) +
          " not in (" + SpecialProducts() + ") and l_billid = $2",
      {dw::kSpecialCategory, billid}, 2);
}

// Every product of the special category between commas: ",3,7,", or "," when there is none.
Variant BillTable::DWGJID() {
  return server::AnswerIfCommitted(Variant::Text(""), [&](db::Connection& db, Variant& answer) {
    db::Recordset rs = db.Execute(SpecialProducts() + " order by l_id", {dw::kSpecialCategory});
    std::string ids;
    for (; !rs.IsEOF(); rs.MoveNext()) ids += "," + std::to_string(rs.Fields(0).AsInt());
    answer = Variant::Text(ids + ",");
  });
}

}  // namespace koval
