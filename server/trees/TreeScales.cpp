// The answers the electronic-scale exchange is built from, on the fixed tables of the delivered
// bill set: the PLU rows of the products under a category (the product window writes them into
// the PLU files), the label items of the .txp files, the products' scale prices, and the factor
// of the weighed product.
#include <string>

#include "common/CellText.h"
#include "platform/db/Error.h"
#include "server/base/BillSetNumbers.h"
#include "server/base/ColumnRoom.h"
#include "server/base/FrameAnswers.h"
#include "server/trees/Tree.h"
#include "server/trees/TreeSql.h"

namespace koval {
namespace {

namespace scales = billset::scales;
using showtable::ColumnName;
using showtable::Statement;
using showtable::TableName;

// AclasData's DepID: which PLU entries a product gives.
enum Selection {
  kFinishedGoods = 0,  // one per finished-goods prefix, and one without a prefix
  kRawMaterials = 1,   // one per raw-material prefix
  kBasicData = 3,      // one without a prefix
};

struct PrefixTree {
  int32_t table;
  int32_t field;
};

// The products under the category leaves whose code begins with the code.
std::string UnderCategories(Statement& statement, const std::string& code) {
  return "a.l_firstid in (select l_id from " + TableName(scales::kCategoryTree) +
         " where l_code ilike " + statement.Bind(trees::PrefixPattern(code)) +
         " and l_isdetail = 1) and rtrim(a." + ColumnName(scales::kScaleCodeField) + ") <> ''";
}

// One PLU entry per product, with the prefix of a prefix leaf or without one; the last three
// items order the entries: category code, the product's number, the prefix leaf's code ('0'
// first).
void PluEntries(Statement& statement, const std::string& code, const PrefixTree* prefix) {
  const std::string scaleCode = "coalesce(a." + ColumnName(scales::kScaleCodeField) + ", '')";
  statement << "select a." << ColumnName(scales::kNameField) << ", coalesce(a."
            << ColumnName(scales::kPriceField) << ", 0), 1, ";
  if (prefix)
    statement << "coalesce(b." << ColumnName(prefix->field) << ", '') || " << scaleCode
              << ", 0, a.l_id, b.l_id, ";
  else
    statement << scaleCode << ", 0, a.l_id, 0, ";
  statement << "coalesce(a." << ColumnName(scales::kWeighedField) << ", 1), (select c.l_code from "
            << TableName(scales::kCategoryTree)
            << " as c where c.l_id = a.l_firstid limit 1) as l_categorycode,"
               " a.l_number as l_productnumber, "
            << (prefix ? "b.l_code::text" : "'0'::text") << " as l_prefixcode from "
            << TableName(scales::kProductTable) << " as a";
  if (prefix) statement << ", " << TableName(prefix->table) << " as b";
  statement << " where " << UnderCategories(statement, code);
  if (prefix)
    statement << " and b.l_isdetail = 1 and rtrim(b." << ColumnName(prefix->field) << ") <> ''";
}

void ReplaceNulls(db::Connection& db, int32_t table, int32_t field) {
  const std::string column = ColumnName(field);
  db.Execute("update " + TableName(table) + " set " + column + " = '' where " + column +
             " is null");
}

}  // namespace

// Only the product table, a served selection and a code are answered; anything else fails the
// call without a change. The scale codes and prefixes that are NULL are made empty texts first.
Variant Tree::AclasData(int32_t tableID, int32_t DepID, const std::string& Code) {
  return server::frame::Run(
      Variant(), {.transaction = true}, [&](db::Connection& db, Variant& answer) {
        const bool served =
            tableID == scales::kCategoryTree && !Code.empty() &&
            (DepID == kFinishedGoods || DepID == kRawMaterials || DepID == kBasicData);
        if (!served)
          throw db::Error("没有可导出的电子秤数据: 表 " + std::to_string(tableID) + ", 类别 " +
                          std::to_string(DepID) + ", 编码 \"" + Code + "\"");
        const PrefixTree finished{scales::kFinishedPrefixTree, scales::kFinishedPrefixField};
        const PrefixTree materials{scales::kMaterialPrefixTree, scales::kMaterialPrefixField};
        ReplaceNulls(db, scales::kProductTable, scales::kScaleCodeField);
        Statement statement;
        if (DepID == kFinishedGoods) {
          ReplaceNulls(db, finished.table, finished.field);
          PluEntries(statement, Code, &finished);
          statement << " union all ";
          PluEntries(statement, Code, nullptr);
        } else if (DepID == kRawMaterials) {
          ReplaceNulls(db, materials.table, materials.field);
          PluEntries(statement, Code, &materials);
        } else {
          PluEntries(statement, Code, nullptr);
        }
        statement << " order by l_categorycode, l_productnumber, l_prefixcode";
        db::Recordset rs = statement.Run(db);
        answer = GridFromRecordset(rs, 8, CellRule::Billcore);
      });
}

// MyCount goes in with six decimals; without the weighed product the answer is 0.
Variant Tree::AclasDFC(double MyCount) {
  return server::frame::Run(
      Variant(), {.transaction = true}, [&](db::Connection& db, Variant& answer) {
        server::RequireFigure(MyCount, "数量");
        answer = Variant::Double(0.0);
        db::Recordset rs = db.Execute(
            "select coalesce($1::double precision * coalesce(" + ColumnName(scales::kFactorField) +
                ", 0), 0) from " + TableName(scales::kProductTable) + " where l_id = $2 limit 1",
            {trees::SixDecimals(MyCount), scales::kWeighedProduct});
        if (!rs.IsEOF()) answer = Variant::Double(rs.Fields(0).AsDouble());
      });
}

Variant Tree::AclasPirce() {
  return server::frame::GridAnswer("select l_id, coalesce(" + ColumnName(scales::kPriceField) +
                                       ", 0) from " + TableName(scales::kProductTable) +
                                       " order by l_id",
                                   {}, 2, {});
}

// The code is compared whole, without regard to case or trailing blanks.
Variant Tree::AclasShuaKa(const std::string& Code) {
  return server::frame::GridAnswer(
      "select l_id, coalesce(" + ColumnName(scales::kCardField) + "::text, '') from " +
          TableName(scales::kFinishedPrefixTree) +
          " where lower(rtrim(l_code)) = lower(rtrim($1::text)) order by l_id",
      {Code}, 2, {});
}

// tableID and DepID are not read.
Variant Tree::AclasDorvaneData(int32_t tableID, int32_t DepID, const std::string& Code) {
  std::string fields;
  for (int32_t field : scales::kLabelFields)
    fields += ", coalesce(a." + ColumnName(field) + "::text, '')";
  return server::frame::GridAnswer(
      "select a.l_id" + fields + " from " + TableName(scales::kLabelTree + 1) + " as a join " +
          TableName(scales::kLabelTree) +
          " as b on b.l_id = a.l_firstid where b.l_code ilike $1 and b.l_isdetail = 1 "
          "order by b.l_code, a.l_firstid, a.l_number",
      {trees::PrefixPattern(Code)}, 6, {});
}

}  // namespace koval
