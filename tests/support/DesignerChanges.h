#pragma once
// A stored definition changed as its designer changes it: loaded as Formsmith loads it, changed,
// and sent back through the modification writer, agreeing to what the writer's question named,
// so the change carries everything a designer's does (the data columns, the views, the uses
// recorded, the definitions' stamps).
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/com/CreateObject.h"
#include "platform/db/Connection.h"
#include "server/base/DefinitionUses.h"
#include "server/billcore/ICreateTable.h"
#include "tests/support/AccountSet.h"
#include "tests/support/Catalogue.h"
#include "tests/support/DesignerRows.h"

namespace koval::test {

// A definition's own row as its designer loads it.
struct Designed {
  std::string name, module;
  int32_t kind = 0;
};
inline Designed DesignedDefinition(db::Connection& db, int32_t id) {
  const std::vector<std::string> row =
      Rows(db, "select coalesce(l_name, ''), coalesce(l_extern, ''), l_type from ta_tablename"
               " where l_id = $1",
           {id});
  if (row.empty()) return {};
  const std::vector<std::string> c = Cells(row[0]);
  return {c[0], c[1], std::stoi(c[2])};
}

// A table's or tree's modification (its own fields, and a tree's detail fields) made as
// Formsmith makes it. The answer as lines; nullopt when the call failed.
inline std::optional<std::vector<std::string>> ModifyTableAsDesigned(
    int32_t id, const Designed& as, const std::vector<Field>& fields,
    const std::vector<Field>& detail, int apply = 1) {
  std::string text, detailText;
  std::vector<int32_t> ids, detailIds;
  for (const Field& f : fields) {
    text += f.BasicRow();
    ids.push_back(f.id);
  }
  for (const Field& f : detail) {
    // Formsmith sends a tree detail's field without a thousands flag: the writer gives a new
    // one none and keeps a stored one's.
    detailText += f.TreeRow();
    detailIds.push_back(f.id);
  }
  auto creator = com::CreateInstance<ICreateTable>("Billcore.CreateTable");
  if (!creator) return std::nullopt;
  Variant answer;
  for (int step = 0; step <= apply; ++step) {
    answer = creator->ModifyTable(id, as.name, text, as.kind, static_cast<int32_t>(fields.size()),
                                  detailText, as.module, Ids(ids), Ids(detailIds), step, answer);
    if (creator.Failed()) return std::nullopt;
  }
  return Told(answer);
}

// A tree (or table) as stored, its detail fields changed by `change`, sent back as its designer
// sends it. The writer's answer as lines (empty: nothing lost); nullopt when it refused.
inline std::optional<std::vector<std::string>> RedesignTree(
    db::Connection& db, int32_t tree, const std::function<void(std::vector<Field>&)>& change) {
  std::vector<Field> detail = DesignedFields(db, tree + 1);
  change(detail);
  return ModifyTableAsDesigned(tree, DesignedDefinition(db, tree), DesignedFields(db, tree),
                               detail);
}

// A tree's detail given `added` at its end: the new fields' ids, in order; empty when the writer
// refused.
inline std::vector<int32_t> AddTreeDetailFields(db::Connection& db, int32_t tree,
                                                const std::vector<Field>& added) {
  const size_t before = DesignedFields(db, tree + 1).size();
  if (!RedesignTree(db, tree, [&](std::vector<Field>& detail) {
        detail.insert(detail.end(), added.begin(), added.end());
      }))
    return {};
  std::vector<int32_t> ids;
  const std::vector<Field> now = DesignedFields(db, tree + 1);
  for (size_t i = before; i < now.size(); ++i) ids.push_back(now[i].id);
  return ids;
}

// A bill type as stored, its head and body changed by `change` (and its name to `renamed` when
// one is given), sent back as Formsmith sends it, agreeing to the losses its question named. The
// writer's answer as lines (empty: nothing lost); nullopt when it refused.
inline std::optional<std::vector<std::string>> RedesignBill(
    db::Connection& db, int32_t bill,
    const std::function<void(std::vector<HeadField>&, std::vector<Field>&)>& change,
    const std::string& renamed = "") {
  std::vector<HeadField> head = DesignedHead(db, bill);
  std::vector<Field> body = DesignedFields(db, bill + 1);
  change(head, body);
  const Designed as = DesignedDefinition(db, bill);
  return ModifyBillAsDesigned(bill, renamed.empty() ? as.name : renamed, head, body, 1, as.module);
}

// The uses of every definition recorded as the schema upgrade records an older set's. For what
// a test writes by hand because no designer writes it (the costing and stock roles, which only the
// delivered set and the sets the older system made carry): the set is then one the writers' and
// deleter's checks meet as they meet such a set.
inline void RecordUsesAsTheUpgradeDoes(const AccountSet& set) {
  db::Connection db;
  set.Open(db);
  db.BeginTrans();
  server::RecordAllUses(db);
  db.CommitTrans();
}

}  // namespace koval::test
