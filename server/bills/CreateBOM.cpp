// Bill-of-material tables: their definition, and the two services on the parts table of the
// delivered bill set (a product's new id, the parts of several products added up).
#include "server/bills/CreateBOM.h"

#include <cstdio>

#include "common/CellText.h"
#include "common/FieldDefText.h"
#include "platform/db/Error.h"
#include "platform/text/Trim.h"
#include "server/base/BillSetNumbers.h"
#include "server/base/ChangeStamp.h"
#include "server/base/DefinitionNames.h"
#include "server/base/DefinitionUses.h"
#include "server/base/DefinitionWriter.h"
#include "server/base/FrameAnswers.h"
#include "server/base/IntListText.h"
#include "server/bills/BillTableSql.h"

namespace koval {
namespace {

namespace parts = billset::productparts;
using billtable::Table;

std::string Column(std::string_view alias, int32_t fieldId) {
  return std::string(alias) + "." + billtable::Column(fieldId);
}

// The listed products and how many of each.
struct ProductCounts {
  std::vector<int32_t> products;
  std::string counts;  // a float8[] literal
};

// "12,3,;7,0.5,;": per product its id, a comma, its count and a comma, closed by ";". Each is its
// whole figure (a blank one 0); an item without its second comma counts 0, and what follows the
// second comma up to the ";" is not read, nor is text after the last ";". A count that is no
// figure, or a product id that is no integer within an integer's range, is refused.
ProductCounts ReadProductCounts(std::string_view text) {
  ProductCounts listed;
  for (std::string_view item : server::WalkEntries(text, ';')) {
    const size_t number = listed.products.size() + 1;
    const std::vector<std::string_view> values = server::WalkEntries(item, ',');
    const double count = values.size() < 2 ? 0 : server::CheckedFigure(values[1], [&] {
      return server::RowField(number, "数量");
    });
    listed.products.push_back(server::CheckedIntegerPart(
        item.substr(0, item.find(',')), [&] { return server::RowField(number, "产品"); }));
    char written[32];
    std::snprintf(written, sizeof written, "%.17g", count);
    listed.counts += (listed.counts.empty() ? "" : ",") + std::string(written);
  }
  listed.counts = "{" + listed.counts + "}";
  return listed;
}

// A product's parts with both quantities times its count, added up per part over all products,
// with the part's name and its two aid ids and their texts.
std::string PartsStatement() {
  auto product = [](int32_t field) {
    return "(select " + Column("p", field) + " from " + Table(parts::kProductTable) +
           " p where p.l_id = c.part limit 1)";
  };
  auto aidText = [&](int32_t field) {
    return "(select " + Column("t", parts::kAidTextField) + " from " + Table(parts::kAidTable) +
           " t where t.l_id = " + product(field) + " limit 1)";
  };
  return "with listed as (select * from unnest($1::int[], $2::float8[]) as l(product, factor)),"
         " carried as (select " +
         Column("b", parts::kPartField) + " as part, coalesce(" +
         Column("b", parts::kFirstQuantityField) + ", 0) * l.factor as q1, coalesce(" +
         Column("b", parts::kSecondQuantityField) + ", 0) * l.factor as q2 from listed l join " +
         Table(parts::kPartsTable) +
         " b on b.l_Fatherid = l.product) "
         "select c.part, " +
         product(parts::kProductNameField) + ", sum(c.q1), sum(c.q2), " +
         product(parts::kFirstAidField) + ", " + aidText(parts::kFirstAidField) + ", " +
         product(parts::kSecondAidField) + ", " + aidText(parts::kSecondAidField) +
         " from carried c group by c.part order by c.part";
}

}  // namespace

Variant CreateBOMDefinition::CreateBOM(const std::string& NewTableName, int32_t TREEID,
                                       const std::string& TableValue, int32_t tabletype,
                                       int32_t tableCols, const std::string& CodeName,
                                       const std::string& IsDoublePrint,
                                       const std::string& IsDoublePrintData) {
  return server::AnswerIfCommitted(Variant::Int(1), [&](db::Connection& db, Variant&) {
    // Without a field list, or for another kind, the definition row stands alone.
    const bool whole = !TableValue.empty() && tabletype == server::kind::kBillOfMaterials;
    server::DefinitionWriter writer(db);
    const int32_t id = writer.WriteBom(
        {.name = NewTableName,
         .kind = tabletype,
         .tableCols = tableCols,
         .module = CodeName,
         .treeId = TREEID,
         .fields = whole ? ReadBillDetailRows(TableValue) : std::vector<BillDetailRow>{},
         .doublePrint = IsDoublePrint,
         .doublePrintData = IsDoublePrintData});
    if (whole) writer.Materialise(id);
    server::RecordUsesOfWritten(db);
  });
}

// The product's new id is a change of the row under both ids: their marks, held in id order
// before the write, move once when the product was there, so a window holding it by the old id is
// told it went, one that read the new id is told it changed, and the old id is not given again.
Variant CreateBOM::UpdateBOMData(int32_t CPID, int32_t DetailID) {
  return server::AnswerIfCommitted(Variant::Int(0), [&](db::Connection& db, Variant& answer) {
    const server::ChangeAuthor author = server::ThisSessionAuthor();
    const std::vector<int32_t> ids{CPID, DetailID};
    server::HoldChangeMarks(db, parts::kProductTable, ids);
    int64_t stored = 0;
    db.Execute("update " + Table(parts::kProductTable) + " set l_id = $1 where l_id = $2",
               {DetailID, CPID}, &stored);
    // Marks made for ids no row took are not kept: a made mark counts the id as taken.
    if (stored > 0 && CPID != DetailID)
      server::MoveChangeMarks(db, parts::kProductTable, ids, author);
    else
      server::KeepNothing(db);
    answer = Variant::Int(1);
  });
}

Variant CreateBOM::FillBillBJZC_DW(const std::string& CPID) {
  return server::frame::WithTransaction(Variant(), [&](db::Connection& db, Variant& answer) {
    const ProductCounts listed = ReadProductCounts(CPID);
    db::Recordset rs =
        db.Execute(PartsStatement(), {db::Param::IntArray(listed.products), listed.counts});
    answer = GridFromRecordset(rs, 8, CellRule::Billcore);
  });
}

}  // namespace koval
