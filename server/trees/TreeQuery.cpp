// A tree query's definition (its rows and procedures) and the design platform's layout of it.
#include "server/trees/TreeQuery.h"

#include "platform/db/Error.h"
#include "server/base/DefinitionUses.h"
#include "server/base/DefinitionWriter.h"
#include "server/base/FrameAnswers.h"
#include "server/base/NextTableId.h"
#include "server/trees/TreeQueryDefinition.h"
#include "server/trees/TreeQueryDesignCheck.h"

namespace koval {
namespace {

// What the creator shows when anything but a database statement fails.
constexpr std::string_view kCreateFailed = "创建失败请检查各项是否填写正确!";

// What creation and alteration are both given.
struct Arguments {
  // Both callers fill these members by position, and many neighbours share a type. Moving one
  // without moving it in both lists still compiles, and then sends a text or number to the wrong
  // place. The references stay good because Request is called in the same expression that builds
  // this.
  const std::string& NewTableName;
  const std::string& TableValue;
  int32_t tabletype;
  int32_t tableCols;
  const std::string& TableValue2;
  const std::string& CodeName;
  const std::string& Detailacount;
  int32_t sourceid;
  const std::string& SQL2;
  const std::string& SQL3;
  const std::string& IsDoublePrint;
  const std::string& IsDoublePrintData;
  const std::string& l_Filter;
  int32_t l_warn;
  int32_t ShowDetail;
};

// Sets only what both calls share. The chart body, the tree id and the head field's source table
// and field keep their defaults until the caller fills them in.
treequery::TreeQueryRequest Request(const Arguments& a) {
  return {.name = a.NewTableName,
          .columns = a.TableValue,
          .kind = a.tabletype,
          .tableCols = a.tableCols,
          .module = a.CodeName,
          .bodies = {.summary = a.TableValue2,
                     .detail = a.Detailacount,
                     .summaryByCondition = a.SQL2,
                     .detailByCondition = a.SQL3},
          .sourceid = a.sourceid,
          .doublePrint = a.IsDoublePrint,
          .doublePrintData = a.IsDoublePrintData,
          .filter = a.l_Filter,
          .warn = a.l_warn,
          .showDetail = a.ShowDetail};
}

// The layout of a definition as the creating or altering call was sent it.
treequery::Layout LayoutOf(const std::string& name, const std::string& module,
                           const treequery::SentDesign& design) {
  // The design's tree id is left out because the layout row has no column for it. A condition
  // field of -1 passes through here, and StoreLayout turns it into 0.
  return {name, module, design.treeName, design.headGrid, design.itemGrid, design.conditionField};
}

// A method on one kind of definition refuses every other one: only a tree query is altered.
void RequireTreeQuery(db::Connection& db, int32_t tableID) {
  db::Recordset rs = db.Execute("select l_type from ta_tablename where l_id = $1", {tableID});
  // An id without a row reads as kind 0, which is neither 8 nor 9, so an unknown id is refused the
  // same way as a wrong kind.
  const int32_t kind = rs.IsEOF() ? 0 : rs.Fields(0).AsInt();
  if (kind != server::kind::kTreeQuery && kind != server::kind::kPlainTreeQuery)
    throw db::Error("定义 " + std::to_string(tableID) + " 不是树查询, 不能修改");
}

// 0 names the newest definition, as the ledger designer saves the layout of the ledger it has
// just made: taken only while that is a tree query or ledger without a layout, so a layout never
// lands on another kind of definition or over one already stored.
int32_t NewestWithoutLayout(db::Connection& db) {
  // Newest means the highest l_id. The exists test is cast to int so that it can be read with
  // AsInt: 1 when a layout row is stored, 0 when not.
  db::Recordset rs = db.Execute(
      "select l_id, l_type, (exists (select 1 from ta_treequery q where q.l_id = t.l_id))::int "
      "from ta_tablename t order by l_id desc limit 1");
  if (rs.IsEOF()) throw db::Error("没有可以保存格式的定义");
  const int32_t kind = rs.Fields(1).AsInt();
  const bool layoutKind = kind == server::kind::kTreeQuery ||
                          kind == server::kind::kPlainTreeQuery || kind == server::kind::kLedger;
  // Only the top row is considered, with no search further back. If 57 is newest and already has a
  // layout, the call fails even when 56 has none.
  if (!layoutKind || rs.Fields(2).AsInt() != 0)
    throw db::Error("最新的定义 " + std::to_string(rs.Fields(0).AsInt()) + " 不能保存此格式");
  return rs.Fields(0).AsInt();
}

}  // namespace

// Two tree ids arrive here. TREEID is stored in the definition row, while TreeTableID only joins
// the design handed to RequireGeneratedTexts. The answer starts as the integer 1 and becomes an
// empty text only after the last step has succeeded.
Variant TreeQuery::CreateTreeQuery(
    const std::string& NewTableName, const std::string& TableValue, int32_t tabletype,
    int32_t tableCols, const std::string& TableValue2, const std::string& CodeName,
    int32_t TreeTableID, const std::string& Detailacount, int32_t sourceid, const std::string& SQL2,
    const std::string& SQL3, int32_t /*Alter*/, const std::string& IsDoublePrint,
    const std::string& IsDoublePrintData, const std::string& l_Filter, int32_t l_warn,
    int32_t ShowDetail, int32_t TREEID, int32_t KJTableID, int32_t KJFliedID,
    const std::string& TBSTR, const std::string& TreeName, const std::string& grid,
    const std::string& grid1, int32_t DoubleConditionFieldID) {
  treequery::TreeQueryRequest request = Request(
      {NewTableName, TableValue, tabletype, tableCols, TableValue2, CodeName, Detailacount,
       sourceid, SQL2, SQL3, IsDoublePrint, IsDoublePrintData, l_Filter, l_warn, ShowDetail});
  // These four are set for creation alone: WriteTreeQuery builds the chart procedure and points
  // the copied head field at its source table and field, steps that RewriteTreeQuery does not
  // take.
  request.bodies.chart = TBSTR;
  request.treeId = TREEID;
  request.headSourceTable = KJTableID;
  request.headSourceField = KJFliedID;
  const treequery::SentDesign design{TreeName, grid, grid1, TreeTableID, DoubleConditionFieldID};
  const server::FrameOptions options{.transaction = true,
                                     .otherErrorText = std::string(kCreateFailed)};
  return server::frame::Run(Variant::Int(1), options, [&](db::Connection& db, Variant& answer) {
    // Runs before an id is taken or a row written, so a refused text ends the call with nothing
    // yet done.
    treequery::RequireGeneratedTexts(db, design, request);
    // The definition row, its column rows, the procedure names and the layout all hang on this one
    // id, so it is taken once and passed on.
    const int32_t id = server::NextTableId(db, "ta_tablename");
    treequery::WriteTreeQuery(db, id, request);
    treequery::StoreLayout(db, id, LayoutOf(NewTableName, CodeName, design));
    // Kept as the last database step, once the definition, its procedures and its layout are all
    // written.
    server::RecordUsesOfWritten(db);
    answer = Variant::Text("");
  });
}

// Replaces the definition under its existing id. The print options, filter, alarm and detail
// settings are accepted, but RewriteTreeQuery leaves the stored ones as they are.
Variant TreeQuery::AlterTreeQuery(
    int32_t tableID, const std::string& NewTableName, const std::string& TableValue,
    int32_t tabletype, int32_t tableCols, const std::string& TableValue2,
    const std::string& CodeName, int32_t TreeTableID, const std::string& Detailacount,
    int32_t sourceid, const std::string& SQL2, const std::string& SQL3,
    const std::string& IsDoublePrint, const std::string& IsDoublePrintData,
    const std::string& l_Filter, int32_t l_warn, int32_t ShowDetail, const std::string& TreeName,
    const std::string& grid, const std::string& grid1, int32_t DoubleConditionFieldID) {
  treequery::TreeQueryRequest request = Request(
      {NewTableName, TableValue, tabletype, tableCols, TableValue2, CodeName, Detailacount,
       sourceid, SQL2, SQL3, IsDoublePrint, IsDoublePrintData, l_Filter, l_warn, ShowDetail});
  // Here one tree id serves both the definition and the design. RewriteTreeQuery takes it only
  // when positive: with tree 12 stored, 0 keeps 12 and 15 replaces it.
  request.treeId = TreeTableID;
  const treequery::SentDesign design{TreeName, grid, grid1, TreeTableID, DoubleConditionFieldID};
  return server::frame::WithTransaction(Variant(), [&](db::Connection& db, Variant&) {
    // Must come before the rewrite, which deletes the column rows, head field and procedures of
    // whatever id it is given.
    RequireTreeQuery(db, tableID);
    treequery::RequireGeneratedTexts(db, design, request);
    treequery::RewriteTreeQuery(db, tableID, request);
    treequery::StoreLayout(db, tableID, LayoutOf(NewTableName, CodeName, design));
    server::RecordUsesOfWritten(db);
  });
}

// Saves a layout apart from its definition; externName goes where the other calls put the module.
// A nonzero tableID replaces the layout stored for that id, while 0 is resolved to the newest
// definition and fails if that one cannot take it.
Variant TreeQuery::SaveData(const std::string& Name, const std::string& externName,
                            const std::string& TreeName, const std::string& grid,
                            const std::string& grid1, int32_t tableID) {
  return server::frame::WithTransaction(Variant(), [&](db::Connection& db, Variant&) {
    // Resolved inside the transaction that also stores the layout, so the choice and the write
    // belong together.
    const int32_t id = tableID != 0 ? tableID : NewestWithoutLayout(db);
    // This call names no double condition: the layout is stored without one.
    treequery::StoreLayout(db, id, {Name, externName, TreeName, grid, grid1, 0});
    server::RecordUsesOfWritten(db);
  });
}

// Reads from ta_treequery, so a definition without a stored layout gives no row. Settings missing
// from ta_tablename come back as an empty text or 0 instead of null.
Variant TreeQuery::FillCreateGrid(int32_t tableID) {
  // The closing 13 is the number of selected columns: six of the layout, six of the definition and
  // the double condition. Change it together with the select list.
  return server::frame::GridAnswer(
      "select l_id, l_Name, l_externName, l_treeName, l_grid, l_grid1,"
      " coalesce((select IsDoublePrint from ta_tablename where l_id = $1 limit 1), ''),"
      " coalesce((select IsDoublePrintData from ta_tablename where l_id = $1 limit 1), ''),"
      " coalesce((select l_Filter from ta_tablename where l_id = $1 limit 1), ''),"
      " coalesce((select l_warn from ta_tablename where l_id = $1 limit 1), 0),"
      " coalesce((select l_showDetail from ta_tablename where l_id = $1 limit 1), 0),"
      " coalesce((select l_TreeID from ta_tablename where l_id = $1 limit 1), 0),"
      " coalesce(l_DoubleConditionID, 0)"
      " from ta_treequery where l_id = $1",
      {tableID}, 13);
}

// Answers with a piece of SQL, not with data. The text begins with a comma so it can follow other
// columns of a select list; with no tree-show columns it is ,'0'::text as l_name.
Variant TreeQuery::TreeShowCol(int32_t tableID) {
  return server::frame::WithTransaction(Variant(), [&](db::Connection& db, Variant& answer) {
    answer = Variant::Text(treequery::ItemNameSelect(db, tableID));
  });
}

}  // namespace koval
