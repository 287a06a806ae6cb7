// The bill lines of one bill or order type: the detail table b joined to its head table a, the
// columns chosen by field ids from the field definitions, the rows by the client's conditions.
#include "server/trees/QueryBill.h"

#include <algorithm>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "common/CellText.h"
#include "common/DateParam.h"
#include "common/PackedGrid.h"
#include "platform/db/Error.h"
#include "platform/text/Trim.h"
#include "server/base/DefinitionStamp.h"
#include "server/base/DefinitionWriter.h"
#include "server/base/FrameAnswers.h"
#include "server/base/HeldRights.h"
#include "server/base/IntListText.h"
#include "server/base/OperationLog.h"
#include "server/trees/QueryBillFilter.h"
#include "server/trees/ShowTableSql.h"

namespace koval {
namespace {

using showtable::Statement;
using showtable::TableName;

// What the four list readers share: the bills asked for.
struct BillRange {
  const std::string& begin;
  const std::string& end;
  const std::string& recorder;
  int32_t firstBill;
  int32_t lastBill;
  int32_t detailTable;
  const std::string& headFilter;
};

// The FROM and WHERE of a list statement.
void AppendBillsOf(Statement& s, const BillRange& range) {
  s << " from " << TableName(range.detailTable) << " as b join " << TableName(range.detailTable - 1)
    << " as a on b.l_billid = a.l_billid where true";
  querybill::AppendHeadFilter(range.headFilter, s);
  // A part of the name: % and _ in it stay pattern characters, as they were.
  if (!range.recorder.empty())
    s << " and a.l_recordmen ilike " << s.Bind("%" + range.recorder + "%") << " escape ''";
  if (range.firstBill != 0) s << " and a.l_billid >= " << s.Bind(range.firstBill);
  if (range.lastBill != 0) s << " and a.l_billid <= " << s.Bind(range.lastBill);
  s << " and a.l_date >= " << s.Bind(DateParam(range.begin))
    << "::timestamp and a.l_date <= " << s.Bind(DateParam(range.end)) << "::timestamp";
}

// A list of field ids; an empty text asks for none.
std::vector<int32_t> FieldIds(const std::string& text) {
  if (text::Trim(text).empty()) return {0};
  return server::ParseIntListText(text);
}

// The value a lookup column names by its source row's l_id; a column that is not an integer is
// compared as text, as the original database converted it.
std::string LookedUp(const std::string& own, std::string_view dataType, int32_t sourceTable,
                     int32_t sourceField) {
  const std::string match = text::EqualsNoCase(text::Trim(dataType), "int")
                                ? "s.l_id = " + own
                                : "s.l_id::text = trim(" + own + "::text)";
  return "(select s." + server::SqlName(server::FieldColumnName(sourceField)) + " from " +
         TableName(sourceTable) + " as s where " + match + " limit 1)";
}

struct SelectLists {
  std::vector<std::string> display;  // detail fields
  std::vector<std::string> head;     // head fields
  std::vector<std::string> ids;      // the stored ids of the lookup detail fields
  // Of the display and head fields, in their order (the statement reads every display field
  // before the head fields): whether the field holds numbers itself (an int or float field that
  // looks nothing up).
  std::vector<bool> numeric;
};

bool HoldsNumbers(std::string_view dataType) {
  const std::string_view word = text::Trim(dataType);
  return text::EqualsNoCase(word, "int") || text::EqualsNoCase(word, "float");
}

// The chosen fields in one statement: the detail fields (an order's detail table has those of
// its source bill's), each lookup with the source of the field it shows (a lookup whose shown
// field is itself a lookup shows that field's source: one step only), then the head fields.
constexpr std::string_view kChosenFields =
    "with owner as (select coalesce((select case when l_type = $4 then"
    " coalesce(l_sourcetableid, 0) + 1 else $1 end from ta_tablename where l_id = $1 limit 1),"
    " $1) as id)"
    " select 0 as part, s.l_number, s.L_FliedDataName, s.L_FliedDataType,"
    " coalesce(s.l_tableSouceID, 0), coalesce(s.l_FliedID, 0), s.l_id, coalesce(s.l_isVar, 0),"
    " coalesce(c.l_tableSouceID, 0), coalesce(c.l_FliedID, 0)"
    " from owner, ta_tablestruct as s left join lateral (select l_tableSouceID, l_FliedID"
    " from ta_tablestruct where l_id = s.l_FliedID limit 1) as c on true"
    " where s.l_tablenameid = owner.id and s.l_id = any($2)"
    " union all select 1, h.l_number, h.L_FliedDataName, h.L_FliedDataType,"
    " coalesce(h.l_tableSouceID, 0), coalesce(h.l_FliedID, 0), h.l_id, 0, 0, 0"
    " from owner, ta_billstruct as h where h.l_tablenameid = owner.id - 1 and h.l_id = any($3)"
    " order by 1, 2";

// An id asked for that names no field of the bill would drop its column from the answer, and the
// caller would read every later column in the wrong place: it is refused, naming the id.
void RequireFound(const std::vector<int32_t>& asked, const std::set<int32_t>& found,
                  std::string_view part) {
  for (int32_t id : asked)
    if (id != 0 && !found.count(id))
      throw db::Error("查询的" + std::string(part) + "字段不存在: " + std::to_string(id));
}

// The chosen fields, and the stamp of the set's definitions they were read under (none when no
// field was found).
SelectLists ReadChosenFields(db::Connection& db, int32_t detailTable,
                             const std::vector<int32_t>& gridIds,
                             const std::vector<int32_t>& headIds,
                             server::DefinitionStamp* stamp = nullptr) {
  static const std::string sql = "select f.*, " + server::SetDefinitionVersionQuery("$1::int") +
                                 " from (" + std::string(kChosenFields) + ") as f order by 1, 2";
  SelectLists lists;
  std::set<int32_t> foundGrid, foundHead;
  if (stamp) stamp->reset();
  for (db::Recordset rs =
           db.Execute(sql, {detailTable, db::Param::IntArray(gridIds), db::Param::IntArray(headIds),
                            server::kind::kOrderDetail});
       !rs.IsEOF(); rs.MoveNext()) {
    if (stamp) *stamp = server::StampOf(rs.Fields(10));
    const bool head = rs.Fields(0).AsInt() == 1;
    (head ? foundHead : foundGrid).insert(rs.Fields(6).AsInt());
    const std::string own =
        (head ? "a." : "b.") + server::SqlName(text::TrimRight(rs.Fields(2).AsText()));
    const std::string dataType = rs.Fields(3).AsText();
    int32_t sourceTable = rs.Fields(4).AsInt(), sourceField = rs.Fields(5).AsInt();
    if (head) {
      lists.head.push_back(sourceTable == 0 ? own
                                            : LookedUp(own, dataType, sourceTable, sourceField));
      lists.numeric.push_back(sourceTable == 0 && HoldsNumbers(dataType));
      continue;
    }
    lists.numeric.push_back(sourceTable == 0 && HoldsNumbers(dataType));
    if (sourceTable == 0) {
      lists.display.push_back(own);
      continue;
    }
    lists.ids.push_back(own);
    if (rs.Fields(8).AsInt() != 0 && rs.Fields(9).AsInt() != 0) {
      sourceTable = rs.Fields(8).AsInt();
      sourceField = rs.Fields(9).AsInt();
    }
    // A lookup marked 不改变 shows the text its bill kept beside the id.
    lists.display.push_back(
        rs.Fields(7).AsInt() != 0
            ? "b." + server::SqlName(server::CompanionColumnName(rs.Fields(6).AsInt()))
            : LookedUp(own, dataType, sourceTable, sourceField));
  }
  RequireFound(headIds, foundHead, "表头");
  RequireFound(gridIds, foundGrid, "明细");
  return lists;
}

// The chosen fields of a list statement; a statement without any is refused.
SelectLists ChosenFields(db::Connection& db, const BillRange& range, const std::string& headIds,
                         const std::string& gridIds) {
  SelectLists lists = ReadChosenFields(db, range.detailTable, FieldIds(gridIds), FieldIds(headIds));
  if (lists.display.empty() && lists.head.empty()) throw db::Error("没有要查询的字段!");
  return lists;
}

// The select list of the lines: the fixed columns, the chosen fields, the order columns.
// Answers how many columns it selects.
int AppendLineColumns(Statement& s, const SelectLists& lists, bool secondTag) {
  if (lists.display.empty() && lists.head.empty()) throw db::Error("没有要查询的字段!");
  s << "select a.l_billid, a.l_date, coalesce(a.l_BillDateID, 0), coalesce(a.l_aid, 0)";
  for (const auto* list : {&lists.display, &lists.head, &lists.ids})
    for (const std::string& item : *list) s << ", " << item;
  s << ", coalesce(a.l_DDbillid, 0)" << (secondTag ? ", coalesce(a.l_DDTag1, 0)" : "")
    << ", coalesce(a.l_DDTag, 0)";
  return static_cast<int>(4 + lists.display.size() + lists.head.size() + lists.ids.size() + 2 +
                          (secondTag ? 1 : 0));
}

// One row per bill line.
Variant ListLines(const BillRange& range, const std::string& headIds, const std::string& gridIds,
                  bool secondTag) {
  return server::frame::Run(Variant(), {}, [&](db::Connection& db, Variant& answer) {
    Statement s;
    AppendLineColumns(s,
                      ReadChosenFields(db, range.detailTable, FieldIds(gridIds), FieldIds(headIds)),
                      secondTag);
    AppendBillsOf(s, range);
    s << " order by a.l_date, a.l_BillDateID nulls first, b.l_billid, b.l_id";
    db::Recordset rs = s.Run(db);
    answer = GridFromRecordset(rs, rs.FieldCount(), CellRule::Billcore);
  });
}

// The lines' order made total for paging: the order above (a serial of NULL first, a line
// number of NULL last), then the line's place among lines that tie. The head's date index
// (server/base/DefinitionIndexes.h) is made on the same three leading expressions, so a page is
// read from where the one before ended instead of from the start of the period.
constexpr std::string_view kPageHead =
    "a.l_date, coalesce(a.l_BillDateID, '-2147483648'::int), a.l_billid";
constexpr std::string_view kPageLine = "coalesce(b.l_id, 2147483647), b.ctid";
// The same order for every line that follows, its serial widened to bigint: the order stays the
// same to the last line, but the head's date index no longer hands it out, so that the rest of a
// period is hashed and sorted in parallel as one reading of it is, not read by index bill by bill
// (which the planner keeps to for its first lines).
constexpr std::string_view kWholeHead =
    "a.l_date, coalesce(a.l_BillDateID, '-2147483648'::int)::bigint, a.l_billid";
constexpr int kPlaceParts = 5;

// A page of a period read by the head's date index alone is served by one plan for any dates and
// place as well as by one made for its own: made once, it is not made again at every call, as
// the server would once the lines run to a million (a plan for any values takes the limit for a
// tenth of the lines it expects, and is judged the costlier). The recorder, the bill numbers and
// the head conditions can make another index the right one: such a page is planned for its values.
Statement::Plan PagePlan(const BillRange& range) {
  const bool datesOnly = range.recorder.empty() && range.firstBill == 0 && range.lastBill == 0 &&
                         text::Trim(range.headFilter).empty();
  return datesOnly ? Statement::Plan::OnceForAnyValues : Statement::Plan::AsTheServerChooses;
}

// A page's place: the last line's date, serial, bill number, line number and row place.
std::vector<std::string> ReadPlace(const std::string& after) {
  std::vector<std::string> parts;
  size_t from = 0;
  for (size_t semicolon; (semicolon = after.find(';', from)) != std::string::npos;
       from = semicolon + 1)
    parts.push_back(after.substr(from, semicolon - from));
  parts.push_back(after.substr(from));
  if (parts.size() != kPlaceParts) throw db::Error("续页位置无法识别: " + after);
  for (int i = 1; i <= 3; ++i)
    if (parts[i].empty() || parts[i].find_first_not_of("-0123456789") != std::string::npos)
      throw db::Error("续页位置无法识别: " + after);
  return parts;
}

// The chosen fields of a query (detail table, grid ids, head ids), kept between its pages and
// runs while no definition of the set changes: the stamp of the set is what every page reads
// beside its lines, and costs a tenth of the query's own definitions' stamp, which a page of a
// hundred lines would feel; a change in the designer costs each query one more read of its fields.
using FieldsKey = std::tuple<int32_t, std::string, std::string>;

server::DefinitionCache<FieldsKey, SelectLists>& KeptFields() {
  static server::DefinitionCache<FieldsKey, SelectLists> fields;
  return fields;
}

// A page of lines by the fields `lists`, which were read under the set's stamp `readUnder`:
// false, and no answer, when its lines were read under another stamp than `stamp` (a page
// without lines stands whatever the fields).
bool ReadPage(db::Connection& db, const SelectLists& lists, int64_t readUnder,
              const BillRange& range, const std::string& after, int32_t lines,
              server::DefinitionStamp stamp, const server::OperationLogLine* logged,
              Variant& answer) {
  Statement s;
  if (logged)
    s << "with logged as ("
      << server::OperationLogInsert(*logged, [&](db::Param value) { return s.Bind(value); })
      << ") ";
  const int columns = AppendLineColumns(s, lists, false);
  // Every line that follows leaves no page after it: its place is not read.
  const int placeParts = lines > 0 ? kPlaceParts : 0;
  if (placeParts)
    s << ", a.l_date::text, coalesce(a.l_BillDateID, '-2147483648'::int), a.l_billid, "
      << kPageLine;
  // The stamp is a subquery of the page's statement, which the session keeps planned; the rest
  // of a period is planned for its dates each time (a plan kept for any dates would read it by
  // index), and in parallel, which a call of a stamp's function would forbid.
  s << ", " << server::SetDefinitionVersionQuery(s.Bind(range.detailTable) + "::int");
  AppendBillsOf(s, range);
  if (!text::Trim(after).empty()) {
    const std::vector<std::string> place = ReadPlace(std::string(text::Trim(after)));
    const std::string head = "(" + s.Bind(place[0]) + "::timestamp, " +
                             s.Bind(text::LeadingInt(place[1])) + ", " +
                             s.Bind(text::LeadingInt(place[2])) + ")";
    s << " and (" << kPageHead << ") >= " << head << " and ((" << kPageHead << ") > " << head
      << " or (" << kPageLine << ") > (" << s.Bind(text::LeadingInt(place[3])) << ", "
      << s.Bind(place[4]) << "::tid))";
  }
  s << " order by " << (lines > 0 ? kPageHead : kWholeHead) << ", " << kPageLine;
  if (lines > 0) s << " limit " << s.Bind(lines);
  // The rest of a period is packed as it arrives, while the server still produces it: the whole
  // of a period is never held twice.
  db::Recordset rs = lines > 0 ? s.RunPrepared(db, "koval_query_page", readUnder, PagePlan(range))
                               : s.RunStreamed(db);
  if (stamp && !rs.IsEOF() && server::StampOf(rs.Fields(columns + placeParts)) != stamp)
    return false;
  PackedGridWriter writer(columns + 1);
  std::string scratch, place;
  while (!rs.IsEOF()) {
    for (int c = 0; c < columns; ++c)
      writer.AddCell(CellTextView(rs.Fields(c), CellRule::Billcore, scratch));
    // The last line carries the page's place, and which line is last shows only once the next
    // is asked for.
    if (placeParts) {
      place.clear();
      for (int c = columns; c < columns + placeParts; ++c)
        place.append(c > columns ? ";" : "").append(rs.Fields(c).Text());
    }
    rs.MoveNext();
    writer.AddCell(rs.IsEOF() ? std::string_view(place) : std::string_view());
  }
  rs.Close();
  answer = writer.Finish();
  return true;
}

// One round trip while the fields of the query are kept: the page's statement reads the set's
// stamp beside its lines, and only lines read under another stamp than the kept
// fields' (or a statement those fields no longer fit) send it back to read the fields again. A
// log line goes with the first statement that completes, once.
Variant ListPage(const BillRange& range, const std::string& headIds, const std::string& gridIds,
                 const std::string& after, int32_t lines,
                 const server::OperationLogLine* logged = nullptr) {
  return server::frame::Run(Variant(), {}, [&](db::Connection& db, Variant& answer) {
    const FieldsKey key{range.detailTable, gridIds, headIds};
    if (const auto kept = KeptFields().Latest(db, key)) {
      try {
        const bool stands = ReadPage(db, *kept->value, kept->stamp, range, after, lines,
                                     kept->stamp, logged, answer);
        logged = nullptr;
        if (stands) return;
      } catch (const db::Error&) {
        // Fields changed since: the statement may name a column that is gone.
      }
    }
    server::DefinitionStamp stamp;
    auto lists = std::make_shared<const SelectLists>(
        ReadChosenFields(db, range.detailTable, FieldIds(gridIds), FieldIds(headIds), &stamp));
    KeptFields().Keep(db, key, stamp, lists);
    ReadPage(db, *lists, stamp.value_or(0), range, after, lines, std::nullopt, logged, answer);
  });
}

// The answer columns of a line that show the chosen fields start after the bill number, date,
// serial and audit mark.
constexpr int kFirstFieldColumn = 4;

// The number a cell of the field shows, as the client reads it from the cell's text: a field of
// numbers its number, anything else the number its text starts with (its thousands separators
// taken out), 0 when it starts with none.
std::string CellNumber(const std::string& field, bool numeric) {
  if (numeric) return "coalesce(" + field + ", 0)::double precision";
  return "coalesce(substring(replace(" + field +
         "::text, ',', '') from '^\\s*([-+]?(?:[0-9]+[.]?[0-9]*|[.][0-9]+)(?:[eE][-+]?[0-9]+)?)')"
         "::double precision, 0)";
}

// One pass over the lines, summed per bill first: counting the bills by grouping costs far less
// than counting distinct numbers, and lets the sums be added in parallel.
Variant ListTotals(const BillRange& range, const std::string& headIds, const std::string& gridIds,
                   const std::string& columns) {
  return server::frame::Run(Variant(), {}, [&](db::Connection& db, Variant& answer) {
    const SelectLists lists = ChosenFields(db, range, headIds, gridIds);
    std::vector<std::string> fields = lists.display;
    fields.insert(fields.end(), lists.head.begin(), lists.head.end());
    const std::vector<int32_t> wanted =
        text::Trim(columns).empty() ? std::vector<int32_t>{} : server::ParseIntListText(columns);
    std::string perBill = "select a.l_billid as bill";
    std::string outer = "select count(*) filter (where coalesce(bill, 0) <> 0)";
    for (size_t k = 0; k < wanted.size(); ++k) {
      const int field = wanted[k] - kFirstFieldColumn;
      if (field < 0 || field >= static_cast<int>(fields.size()))
        throw db::Error("合计列不是查询的字段: " + std::to_string(wanted[k]));
      const std::string number = CellNumber(fields[field], lists.numeric[field]);
      const std::string n = std::to_string(k);
      perBill += ", sum(" + number + ") as s" + n + ", sum(trunc(" + number + ")) as w" + n;
      outer += ", coalesce(sum(s" + n + "), 0), coalesce(sum(w" + n + "), 0)";
    }
    Statement s;
    s << outer << " from (" << perBill;
    AppendBillsOf(s, range);
    s << " group by a.l_billid) as bills";
    db::Recordset rs = s.Run(db);
    answer = GridFromRecordset(rs, rs.FieldCount(), CellRule::Billcore);
  });
}

// The numbers of the bills with a matching line, once each.
Variant ListBills(const BillRange& range) {
  return server::frame::Run(Variant(), {}, [&](db::Connection& db, Variant& answer) {
    Statement s;
    s << "select a.l_billid";
    AppendBillsOf(s, range);
    s << " group by a.l_billid order by a.l_billid";
    db::Recordset rs = s.Run(db);
    answer = GridFromRecordset(rs, 1, CellRule::Billcore);
  });
}

}  // namespace

Variant QueryBill::FillData(const std::string& BTime, const std::string& ETime,
                            const std::string& SName, int32_t BID, int32_t EID, int32_t tableID,
                            const std::string& HeadFilter, const std::string& HeadeID,
                            const std::string& GridID) {
  return ListLines({BTime, ETime, SName, BID, EID, tableID, HeadFilter}, HeadeID, GridID, false);
}

Variant QueryBill::FillDataDW(const std::string& BTime, const std::string& ETime,
                              const std::string& SName, int32_t BID, int32_t EID, int32_t tableID,
                              const std::string& HeadFilter, const std::string& HeadeID,
                              const std::string& GridID) {
  return ListLines({BTime, ETime, SName, BID, EID, tableID, HeadFilter}, HeadeID, GridID, true);
}

Variant QueryBill::FillDataPage(const std::string& BTime, const std::string& ETime,
                                const std::string& SName, int32_t BID, int32_t EID, int32_t tableID,
                                const std::string& HeadFilter, const std::string& HeadeID,
                                const std::string& GridID, const std::string& After,
                                int32_t Lines) {
  return ListPage({BTime, ETime, SName, BID, EID, tableID, HeadFilter}, HeadeID, GridID, After,
                  Lines);
}

Variant QueryBill::FillDataTotals(const std::string& BTime, const std::string& ETime,
                                  const std::string& SName, int32_t BID, int32_t EID,
                                  int32_t tableID, const std::string& HeadFilter,
                                  const std::string& HeadeID, const std::string& GridID,
                                  const std::string& Columns) {
  return ListTotals({BTime, ETime, SName, BID, EID, tableID, HeadFilter}, HeadeID, GridID, Columns);
}

Variant QueryBill::FillFirstPage(const std::string& BTime, const std::string& ETime,
                                 const std::string& SName, int32_t BID, int32_t EID,
                                 int32_t tableID, const std::string& HeadFilter,
                                 const std::string& HeadeID, const std::string& GridID,
                                 int32_t Lines, int32_t OperatorID, const std::string& Operate,
                                 const std::string& ComputerName) {
  // The line names the login that runs the query, whatever the caller passes.
  const std::optional<server::OperationLogLine> line = server::ThisSessionLogLine(Operate, 1);
  if (!line) return server::EndedUnheld();
  return ListPage({BTime, ETime, SName, BID, EID, tableID, HeadFilter}, HeadeID, GridID, "", Lines,
                  &*line);
}

Variant QueryBill::FillDataID(const std::string& BTime, const std::string& ETime,
                              const std::string& SName, int32_t BID, int32_t EID, int32_t tableID,
                              const std::string& HeadFilter) {
  return ListBills({BTime, ETime, SName, BID, EID, tableID, HeadFilter});
}

Variant QueryBill::FillDataIDDW(const std::string& BTime, const std::string& ETime,
                                const std::string& SName, int32_t BID, int32_t EID, int32_t tableID,
                                const std::string& HeadFilter) {
  return ListBills({BTime, ETime, SName, BID, EID, tableID, HeadFilter});
}

Variant QueryBill::QueryHead(int32_t tableID) {
  return server::frame::GridAnswer(
      "select b.l_id, b.l_name, b.l_extern, b.l_sourcetableid,"
      " (select s.l_name from ta_tablename as s where s.l_id = b.l_sourcetableid limit 1)"
      " from ta_tablename as b where b.l_id = $1",
      {tableID}, 5);
}

Variant QueryBill::DWKC_ShowDanJu(int32_t tag, int32_t CPID, const std::string& BTime,
                                  const std::string& ETime, int32_t CKID) {
  return server::frame::GridAnswer("select * from p_DW_KC_ShowDJ($1, $2, $3, $4, $5)",
                                   {BTime, ETime, CPID, tag, CKID}, 3);
}

}  // namespace koval
