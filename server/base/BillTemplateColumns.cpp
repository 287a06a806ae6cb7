/*
 * Carries stored bill templates over from one column layout of the grid to another. The caller
 * takes TemplateColumnsOf before it modifies the body and hands the result to MoveBillTemplates
 * afterwards, which reads the layout again and compares. From the two layouts it builds maps from
 * new place to old place, one for cells and one for lookup ids, and rewrites each template of the
 * bill through them.
 */
#include "server/base/BillTemplateColumns.h"

#include "common/BillTemplateText.h"

namespace koval::server {

namespace {

// The grid's first two columns (the marker and the row number) belong to no field.
constexpr int kFirstFieldColumn = 2;

// Where `column` stood before: its index there, or -1 when it was not there as it is now.
int PlaceBefore(const std::vector<TemplateColumn>& before, const TemplateColumn& column) {
  // A field that is still there but has another source also gives -1, so its old content is not
  // carried over.
  for (size_t j = 0; j < before.size(); ++j)
    if (before[j].field == column.field) return before[j] == column ? static_cast<int>(j) : -1;
  return -1;
}

std::vector<TemplateColumn> LookupsOf(const std::vector<TemplateColumn>& columns) {
  std::vector<TemplateColumn> lookups;
  for (const TemplateColumn& c : columns)
    if (c.source != 0) lookups.push_back(c);
  return lookups;
}

}  // namespace

std::vector<TemplateColumn> TemplateColumnsOf(db::Connection& db, int32_t body) {
  std::vector<TemplateColumn> columns;
  // The order by l_number matters: a column's index in the result is its place in the grid, less
  // the two leading columns.
  for (db::Recordset rs = db.Execute("select l_id, coalesce(l_tableSouceID, 0) from ta_tablestruct"
                                     " where L_tablenameID = $1 order by l_number",
                                     {body});
       !rs.IsEOF(); rs.MoveNext())
    columns.push_back({rs.Fields(0).AsInt(), rs.Fields(1).AsInt()});
  return columns;
}

void MoveBillTemplates(db::Connection& db, int32_t bill,
                       const std::vector<TemplateColumn>& before) {
  const std::vector<TemplateColumn> after = TemplateColumnsOf(db, bill + 1);
  if (after == before) return;

  // cellFrom[new place] is the old place, or -1 for a column with nothing to take over. With
  // fields A, B, C before and A, C now it becomes {0, 1, 2, 4}: C was at index 2, so at grid
  // column 4, and now stands at 3.
  std::vector<int> cellFrom(kFirstFieldColumn);
  for (int c = 0; c < kFirstFieldColumn; ++c) cellFrom[c] = c;
  for (const TemplateColumn& column : after) {
    const int j = PlaceBefore(before, column);
    cellFrom.push_back(j < 0 ? -1 : j + kFirstFieldColumn);
  }
  // Lookup ids are counted among the lookup columns alone, so they need a map of their own without
  // the two leading columns. If only A and C look values up, dropping B leaves partFrom at {0, 1}
  // although C's cell moved.
  const std::vector<TemplateColumn> lookupsBefore = LookupsOf(before);
  std::vector<int> partFrom;
  for (const TemplateColumn& column : LookupsOf(after))
    partFrom.push_back(PlaceBefore(lookupsBefore, column));
  // Searches cellFrom backwards, from old place to new. In the example above 4 becomes 3, and 3,
  // the removed B, becomes 0. A number outside the old field columns is kept as it is.
  const auto columnNow = [&](int32_t col) {
    const int j = col - kFirstFieldColumn;
    if (j < 0 || static_cast<size_t>(j) >= before.size()) return col;
    for (size_t k = kFirstFieldColumn; k < cellFrom.size(); ++k)
      if (cellFrom[k] == col) return static_cast<int32_t>(k);
    return 0;
  };

  db::Recordset rs = db.Execute(
      "select l_id, coalesce(l_col, 0), coalesce(l_gridText, ''),"
      " coalesce(l_headText, '') from Ta_SaveBillMoBan where l_tableID = $1",
      {bill});
  struct Moved {
    int32_t id, col;
    std::string grid, ids;
  };
  // All templates are read and converted before the first update, so no row is written while the
  // recordset is still being read.
  std::vector<Moved> moved;
  for (; !rs.IsEOF(); rs.MoveNext())
    moved.push_back({rs.Fields(0).AsInt(), columnNow(rs.Fields(1).AsInt()),
                     MoveTemplateCells(rs.Fields(2).Text(), cellFrom),
                     MoveTemplateIdParts(rs.Fields(3).Text(), partFrom)});
  for (const Moved& m : moved)
    db.Execute(
        "update Ta_SaveBillMoBan set l_col = $1, l_gridText = $2, l_headText = $3 where l_id = $4",
        {m.col, m.grid, m.ids, m.id});
}

}  // namespace koval::server
