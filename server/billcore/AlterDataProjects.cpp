// The two readers of the delivered bill set's project tables: a works node or a project record,
// and whether a works node (or a node below it) is named by a project.
#include <string>
#include <vector>

#include "common/CellText.h"
#include "platform/db/Error.h"
#include "server/base/BillSetNumbers.h"
#include "server/base/DefinitionNames.h"
#include "server/base/FrameAnswers.h"
#include "server/billcore/AlterData.h"

namespace koval {
namespace {

using server::DataTableName;
using server::FieldColumnName;
using server::SqlName;

using server::quoted::Table;

// A column of the project row (alias p).
std::string Project(int32_t field) {
  return "p." + SqlName(FieldColumnName(field));
}

std::string TextOrEmpty(const std::string& column) {
  return "coalesce(" + column + ", '')";
}

// The text shown for a row id held in a project column: a field of the looked-up row.
std::string Lookup(int32_t table, int32_t shownField, int32_t keyField) {
  return "(select l." + SqlName(FieldColumnName(shownField)) + " from " + Table(table) +
         " l where l.l_id = " + Project(keyField) + " limit 1)";
}

std::string Join(const std::vector<std::string>& items) {
  std::string joined;
  for (const std::string& item : items) joined += (joined.empty() ? "" : ", ") + item;
  return joined;
}

// The 33 cells of a project record, in the order its readers expect them.
std::string ProjectRecordSql() {
  using namespace billset;
  const std::string cells = Join({
      "p.l_id",
      "coalesce(p.l_code, ' ')",
      Project(kProjectNameField),
      Project(kProjectInfoField),
      // The works node is an integer; the original's isnull(…, '') made an empty one 0.
      "coalesce(" + Project(kProjectWorksField) + ", 0)",
      "0",
      Project(kProjectNoteField),
      Project(kProjectAddressField),
      Project(kProjectProductColumn),
      Project(kProjectDesignerField),
      Project(kProjectSupervisorField),
      Project(kProjectBuilderField),
      Project(kProjectStartField),
      Project(kProjectEndField),
      TextOrEmpty(Project(kProjectQuantityColumn)),
      Lookup(kProjectCategoryTable, kProjectCategoryNameField, kProjectCategoryField),
      Project(kProjectContactField),
      Project(kProjectSecondQuantityColumn),
      Project(kProjectContractNumberField),
      Project(kProjectContractAmountField),
      Project(kProjectSettlementField),
      Project(kProjectBankField),
      Project(kProjectAccountField),
      Lookup(kUnitKindTable, kUnitKindNameField, kProjectUnitKindField),
      Project(kProjectShortNameField),
      "''",
      Project(kProjectWorksField),
      "0",
      Project(kProjectQuantityColumn),
      Project(kProjectCategoryField),
      Project(kProjectUnitKindField),
      "0",
      TextOrEmpty(Project(kProjectRemarkField)),
  });
  return "select " + cells + " from " + Table(kProjectTree) +
         " p where p.l_id = $1 order by p.l_code";
}

constexpr int kProjectRecordCells = 33;

std::string WorksNodeSql() {
  using namespace billset;
  const auto cell = [](int32_t field) {
    return TextOrEmpty("w." + SqlName(FieldColumnName(field)));
  };
  return "select " +
         Join({cell(kWorksShortNameField), cell(kWorksNumberField), cell(kWorksAddressField)}) +
         " from " + Table(kWorksTree) + " w where w.l_id = $1";
}

constexpr int kWorksNodeCells = 3;

}  // namespace

Variant AlterData::RQ_GC(int32_t GCID, int32_t XMID, const std::string& RWID) {
  return server::frame::WithTransaction(Variant(), [&](db::Connection& db, Variant& answer) {
    // The text id wins over the project id, which wins over the works node.
    db::Recordset rs;
    int cells = kProjectRecordCells;
    if (!RWID.empty()) {
      rs = db.Execute(ProjectRecordSql(), {RWID});
    } else if (XMID != 0) {
      rs = db.Execute(ProjectRecordSql(), {XMID});
    } else if (GCID != 0) {
      rs = db.Execute(WorksNodeSql(), {GCID});
      cells = kWorksNodeCells;
    } else {
      throw db::Error("没有指定要读取的工程或项目");
    }
    answer = GridFromRecordset(rs, cells, CellRule::Billcore);
  });
}

Variant AlterData::RQ_GC_CHECK(int32_t GCID) {
  using namespace billset;
  // Codes of the nodes below a node begin with its code.
  const std::string sql = "select 1 from " + Table(kProjectTree) + " p where " +
                          Project(kProjectWorksField) + " in (select w.l_id from " +
                          Table(kWorksTree) + " w join " + Table(kWorksTree) +
                          " n on starts_with(lower(w.l_code), lower(rtrim(n.l_code)))"
                          " where n.l_id = $1) limit 1";
  return server::frame::WithTransaction(Variant(), [&](db::Connection& db, Variant& answer) {
    answer = Variant::Int(db.Execute(sql, {GCID}).IsEOF() ? 0 : 1);
  });
}

}  // namespace koval
