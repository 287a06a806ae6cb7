#pragma once
// What the readers of tables share (ShowTable, Tree and QueryBill): statements put together from
// parts (each outside value bound at the placeholder it is given), how a field's value is shown,
// and the item set of a project that the RQ_ variants restrict their choices to.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "common/serverframe/MethodFrame.h"
#include "platform/db/Connection.h"
#include "server/base/DefinitionNames.h"

namespace koval::showtable {

class Statement {
 public:
  Statement& operator<<(std::string_view text) {
    sql_ += text;
    return *this;
  }
  // Binds the value and answers its placeholder ("$3").
  std::string Bind(db::Param value) {
    params_.push_back(std::move(value));
    return "$" + std::to_string(params_.size());
  }
  db::Recordset Run(db::Connection& db) const { return db.Execute(sql_, params_); }
  const db::Params& Params() const { return params_; }
  // Its rows read as the server sends them (db::Connection::ExecuteStreamed).
  db::Recordset RunStreamed(db::Connection& db) const { return db.ExecuteStreamed(sql_, params_); }
  // How a kept statement is planned when it runs: as the server chooses (for the values of each
  // run, until one plan for any values looks as cheap), or once for any values, where that plan
  // is known to serve every run as well as one made for its values would.
  enum class Plan { AsTheServerChooses, OnceForAnyValues };
  // Kept parsed and planned by the server session (db::Connection::ExecutePrepared) under a name
  // made of `prefix`, the text and `variant`: a caller whose text may stand for other result
  // types after the definitions changed (a column's type) passes the definitions' stamp, so that
  // a statement planned before the change is never asked for again.
  db::Recordset RunPrepared(db::Connection& db, std::string_view prefix, int64_t variant,
                            Plan plan = Plan::AsTheServerChooses) const;

 private:
  std::string sql_;
  db::Params params_;
};

// The quoted generated names the statements are built from.
inline constexpr auto& TableName = server::quoted::Table;
inline constexpr auto& ColumnName = server::quoted::Column;

// A field as the readers show it: the data column of row b, or for a lookup (a source table
// other than 0) the value that the source field holds in the row the column names by its l_id.
struct ShownField {
  std::string column;
  std::string dataType;
  int32_t sourceTable = 0;
  int32_t sourceField = 0;
};

// Reads rows of L_FliedDataName, L_FliedDataType, source table and source field (NULL as 0).
std::vector<ShownField> ReadShownFields(db::Recordset& rs);

// The select item of the field.
std::string ShownValue(const ShownField& field);

// The code a row of a tree's detail table is known by: the code of its node (the row `node` of
// the node table) and its number, three digits at least.
std::string DetailCode(std::string_view node, std::string_view detail);
// Whether the table is the detail table of a tree, whose rows are known by DetailCode.
bool IsTreeDetail(db::Connection& db, int32_t table);

// Fills the temp table kProjectItems of the call with, once each, the items used in the bills of
// one project (the two project bill types of the delivered bill set).
inline constexpr std::string_view kProjectItems = "rq_items";
void FillProjectItems(db::Connection& db, int32_t project);

}  // namespace koval::showtable
