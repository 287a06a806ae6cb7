// The module titles: groups, the modules of a group, definitions of one kind, a source table.
#include "server/billcore/ShowTitle.h"

#include "common/CellText.h"
#include "common/PackedGrid.h"
#include "server/base/DefinitionWriter.h"
#include "server/base/FrameAnswers.h"

namespace koval {

std::vector<std::optional<std::string>> ShowTitle::ModuleGroups(db::Connection& db) {
  std::vector<std::optional<std::string>> groups;
  // p_tilter may answer more columns; only the first names the group (NULL: no name).
  for (db::Recordset rs = db.Execute("select * from p_tilter()"); !rs.IsEOF(); rs.MoveNext()) {
    if (rs.Fields(0).IsNull())
      groups.emplace_back();
    else
      groups.push_back(CellText(rs.Fields(0), CellRule::Billcore));
  }
  return groups;
}

Variant ShowTitle::Title() {
  return server::frame::WithoutTransaction(Variant(), [](db::Connection& db, Variant& answer) {
    PackedGridWriter grid(1);
    for (const std::optional<std::string>& group : ModuleGroups(db))
      grid.AddCell(group.value_or(""));
    answer = grid.Finish();
  });
}

Variant ShowTitle::ChileTitle(const std::string& TitleName) {
  return server::frame::GridAnswer(
      "select l_id, l_name, l_type, coalesce(l_sourcetableid, 0), l_name,"
      "       coalesce(IsDoubleGridHeade, 0), coalesce(IsDoublePrint, ''),"
      "       coalesce(IsDoublePrintData, ''), coalesce(l_picture, 0), coalesce(l_ShowBom, 0),"
      "       coalesce(l_DirectoryName, ''), coalesce(l_warn, 0),"
      "       coalesce(l_IsDDSelectDetail, 0), coalesce(l_ShowTB, 0) "
      "from ta_tablename "
      "where lower(rtrim(l_extern)) = lower(rtrim($1)) and l_type not in (3, 5, 12)"
      "  and coalesce(l_IsShow, 0) = 0 "
      "order by l_number",
      {TitleName}, 14);
}

Variant ShowTitle::FillComboxBill(int32_t tag) {
  // Bill details come with the order details. Only order details are tested for visibility, as
  // this list has always done, so a bill type hidden from the modules can still be picked.
  if (tag == server::kind::kBillDetail)
    return server::frame::GridAnswer(
        "select l_id, l_name, l_type from ta_tablename "
        "where l_type = 5 or (l_type = 12 and coalesce(l_IsShow, 0) = 0) "
        "order by l_id",
        {}, 3);
  return server::frame::GridAnswer(
      "select l_id, l_name, l_type from ta_tablename "
      "where l_type = $1 and coalesce(l_IsShow, 0) = 0 "
      "order by l_id",
      {tag}, 3);
}

// No such definition has no source either.
Variant ShowTitle::SourceTable(int32_t tableID) {
  return server::frame::IntAnswer(
      "select coalesce(l_sourcetableid, 0) from ta_tablename where l_id = $1 "
      "order by l_number limit 1",
      {tableID});
}

}  // namespace koval
