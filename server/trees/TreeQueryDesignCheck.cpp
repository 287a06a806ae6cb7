/*
 * Checks that the texts of a tree query about to be saved are ones the generators make from the
 * design sent with them. RequireGeneratedTexts turns the sent grids into a generator design,
 * Generated makes one or two sets of texts for the query's kind, and Matches holds the request
 * against each set in turn. The first full match lets the call return; with no match it throws.
 * The database is only read here, for the head field's source table and the tree item's name.
 */
#include "server/trees/TreeQueryDesignCheck.h"

#include <vector>

#include "platform/db/Error.h"
#include "server/base/DefinitionWriter.h"
#include "server/treequerysql/TreeQuerySqlGenerator.h"

namespace koval::treequery {
namespace {

using treequerysql::TreeQueryTexts;

treequerysql::TreeQueryDesign DesignOf(const SentDesign& sent) {
  return {.head = treequerysql::ReadDesignerGrid(sent.headGrid),
          .items = treequerysql::ReadDesignerGrid(sent.itemGrid),
          .treeTable = sent.tree,
          .treeDetailField = sent.conditionField,
          .treeName = sent.treeName};
}

// The source table of a bill's head field, as IBillTable::SourceTableID answers it.
int32_t HeadFieldSource(db::Connection& db, int32_t field) {
  db::Recordset rs = db.Execute(
      "select coalesce(l_tableSouceID, 0) from ta_billstruct where l_id = $1 "
      "order by l_number limit 1",
      {field});
  // A field without a row and a field whose source is null both give 0, the same value Generated
  // passes when the design has no condition field.
  return rs.IsEOF() ? 0 : rs.Fields(0).AsInt();
}

// What the designers can make of the design for the kind: with detail (kind 8) either of the two
// generators, without detail (kind 9) the one of its own.
std::vector<TreeQueryTexts> Generated(db::Connection& db,
                                      const treequerysql::TreeQueryDesign& design, int32_t kind) {
  try {
    if (kind == server::kind::kPlainTreeQuery) {
      const int32_t field = treequerysql::ConditionField(design);
      return {
          treequerysql::GenerateEasyTreeQuery(design, field > 0 ? HeadFieldSource(db, field) : 0)};
    }
    // The name select is built only for a design that uses it. It is asked for table treeTable +
    // 1, not for the tree's own table.
    const std::string itemName =
        treequerysql::NeedsItemName(design) ? ItemNameSelect(db, design.treeTable + 1) : "";
    // Both results are kept as separate sets, because a request has to agree with one of them as a
    // whole; a summary from one and a detail from the other do not pass unless the sets agree
    // there.
    return {treequerysql::GenerateTreeQuery(design, itemName),
            treequerysql::GenerateTreeQueryPlain(design, itemName)};
  } catch (const treequerysql::FormulaError& e) {
    throw db::Error(e.what());
  }
}

bool SentOrEmpty(const std::string& sent, const std::string& generated) {
  return sent.empty() || sent == generated;
}

// Columns and head field must be equal even when empty; only the four generated bodies may be left
// out.
bool Matches(const TreeQueryRequest& request, const TreeQueryTexts& texts) {
  const ProcedureBodies& sent = request.bodies;
  return request.columns == texts.definition && request.sourceid == texts.conditionField &&
         SentOrEmpty(sent.summary, texts.summary) && SentOrEmpty(sent.detail, texts.detail) &&
         SentOrEmpty(sent.summaryByCondition, texts.summaryByCondition) &&
         SentOrEmpty(sent.detailByCondition, texts.detailByCondition) && sent.chart.empty();
}

}  // namespace

void RequireGeneratedTexts(db::Connection& db, const SentDesign& sent,
                           const TreeQueryRequest& request) {
  if (request.kind != server::kind::kTreeQuery && request.kind != server::kind::kPlainTreeQuery)
    return;
  for (const TreeQueryTexts& texts : Generated(db, DesignOf(sent), request.kind))
    if (Matches(request, texts)) return;
  throw db::Error("树查询的列或存储过程不是由其设计生成的, 不能保存: " + request.name);
}

}  // namespace koval::treequery
