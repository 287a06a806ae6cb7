// A tree query's definition (its rows and procedures) and the design platform's layout of it.
#include "server/trees/TreeQuery.h"

#include "server/base/FrameAnswers.h"
#include "server/base/NextTableId.h"
#include "server/trees/TreeQueryDefinition.h"

namespace koval {
namespace {

// What the creator shows when anything but a database statement fails.
constexpr std::string_view kCreateFailed = "创建失败请检查各项是否填写正确!";

// What creation and alteration are both given.
struct Arguments {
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

}  // namespace

Variant TreeQuery::CreateTreeQuery(
    const std::string& NewTableName, const std::string& TableValue, int32_t tabletype,
    int32_t tableCols, const std::string& TableValue2, const std::string& CodeName,
    int32_t TreeTableID, const std::string& Detailacount, int32_t sourceid, const std::string& SQL2,
    const std::string& SQL3, int32_t Alter, const std::string& IsDoublePrint,
    const std::string& IsDoublePrintData, const std::string& l_Filter, int32_t l_warn,
    int32_t ShowDetail, int32_t TREEID, int32_t KJTableID, int32_t KJFliedID,
    const std::string& TBSTR) {
  treequery::TreeQueryRequest request = Request(
      {NewTableName, TableValue, tabletype, tableCols, TableValue2, CodeName, Detailacount,
       sourceid, SQL2, SQL3, IsDoublePrint, IsDoublePrintData, l_Filter, l_warn, ShowDetail});
  request.bodies.chart = TBSTR;
  request.treeId = TREEID;
  request.headSourceTable = KJTableID;
  request.headSourceField = KJFliedID;
  const server::FrameOptions options{.transaction = true,
                                     .otherErrorText = std::string(kCreateFailed)};
  return server::frame::AnswerIfCompleted(
      options,
      [&](db::Connection& db, Variant& answer) {
        treequery::WriteTreeQuery(db, server::NextTableId(db, "ta_tablename"), request);
        answer = Variant::Text("");
      },
      Variant::Int(1));
}

Variant TreeQuery::AlterTreeQuery(int32_t tableID, const std::string& NewTableName,
                                  const std::string& TableValue, int32_t tabletype,
                                  int32_t tableCols, const std::string& TableValue2,
                                  const std::string& CodeName, int32_t TreeTableID,
                                  const std::string& Detailacount, int32_t sourceid,
                                  const std::string& SQL2, const std::string& SQL3,
                                  const std::string& IsDoublePrint,
                                  const std::string& IsDoublePrintData, const std::string& l_Filter,
                                  int32_t l_warn, int32_t ShowDetail) {
  const treequery::TreeQueryRequest request = Request(
      {NewTableName, TableValue, tabletype, tableCols, TableValue2, CodeName, Detailacount,
       sourceid, SQL2, SQL3, IsDoublePrint, IsDoublePrintData, l_Filter, l_warn, ShowDetail});
  return server::frame::WithTransaction(Variant(), [&](db::Connection& db, Variant&) {
    treequery::RewriteTreeQuery(db, tableID, request);
  });
}

Variant TreeQuery::SaveData(const std::string& Name, const std::string& externName,
                            const std::string& TreeName, const std::string& grid,
                            const std::string& grid1, int32_t tableID) {
  return server::frame::WithTransaction(Variant(), [&](db::Connection& db, Variant&) {
    // 0: the definition the designer has just created, the newest one.
    const int32_t id =
        tableID != 0
            ? tableID
            : db.Execute("select coalesce(max(l_id), 0) from ta_tablename").Fields(0).AsInt();
    treequery::StoreLayout(db, id, {Name, externName, TreeName, grid, grid1});
  });
}

Variant TreeQuery::FillCreateGrid(int32_t tableID) {
  return server::frame::GridAnswer(
      "select l_id, l_Name, l_externName, l_treeName, l_grid, l_grid1,"
      " coalesce((select IsDoublePrint from ta_tablename where l_id = $1 limit 1), ''),"
      " coalesce((select IsDoublePrintData from ta_tablename where l_id = $1 limit 1), ''),"
      " coalesce((select l_Filter from ta_tablename where l_id = $1 limit 1), ''),"
      " coalesce((select l_warn from ta_tablename where l_id = $1 limit 1), 0),"
      " coalesce((select l_showDetail from ta_tablename where l_id = $1 limit 1), 0),"
      " coalesce((select l_TreeID from ta_tablename where l_id = $1 limit 1), 0)"
      " from ta_treequery where l_id = $1",
      {tableID}, 12);
}

Variant TreeQuery::TreeShowCol(int32_t tableID) {
  return server::AnswerIfCommitted(Variant(), [&](db::Connection& db, Variant& answer) {
    answer = Variant::Text(treequery::ItemNameSelect(db, tableID));
  });
}

}  // namespace koval
