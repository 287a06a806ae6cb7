// The runs of a tree query: its procedures called with the period and the filter arguments
// bound, their cursor read in the run's transaction and written as TreeQueryRows, or as a
// PackedGrid for the chart.
#include <chrono>
#include <cstdio>
#include <optional>

#include "common/CellText.h"
#include "common/DateParam.h"
#include "platform/db/Error.h"
#include "platform/text/Trim.h"
#include "server/base/BillSetNumbers.h"
#include "server/base/ColumnRoom.h"
#include "server/base/DefinitionNames.h"
#include "server/base/FrameAnswers.h"
#include "server/base/IntListText.h"
#include "server/base/RowsBeyondBound.h"
#include "server/trees/TreeQuery.h"
#include "server/trees/TreeQueryCells.h"
#include "server/trees/TreeQueryDefinition.h"

namespace koval {
namespace {

using treequery::Procedure;
using treequery::ZeroRule;

// The summary and chart runs may take long; they wait as long as it takes.
constexpr int kNoTimeLimit = 0;

// "%04d-%02d-%02d" of the day before a date text; nothing when the text is no date.
std::optional<std::string> DayBefore(const std::string& date) {
  namespace chrono = std::chrono;
  // The scan stops after the day, so a time behind the date is accepted and dropped.
  int y = 0;
  unsigned m = 0, d = 0;
  if (std::sscanf(date.c_str(), "%d-%u-%u", &y, &m, &d) != 3) return std::nullopt;
  const chrono::year_month_day day{chrono::year(y), chrono::month(m), chrono::day(d)};
  // Refuses dates the calendar does not have, such as 2023-02-30, before any arithmetic is done on
  // them.
  if (!day.ok()) return std::nullopt;
  // Going through sys_days counts in real days, so month and year ends come out right: 2024-03-01
  // gives 2024-02-29, and 2024-01-01 gives 2023-12-31.
  const chrono::year_month_day before{chrono::sys_days{day} - chrono::days{1}};
  char text[32];
  std::snprintf(text, sizeof text, "%04d-%02u-%02u", static_cast<int>(before.year()),
                static_cast<unsigned>(before.month()), static_cast<unsigned>(before.day()));
  return text;
}

// The tree rows chosen for this run: the listed ids that table ta_<treeTable> holds, in a TEMP
// table of the run's session under the name the procedures know.
struct Selection {
  // Only a reference: the caller's id text must outlive the Selection.
  const std::string& ids;
  int32_t treeTable;
};

// Must run before the procedure is called, in the same session, since the procedure reads the
// table by name. Without a selection, or with a blank id list, the table exists but is empty.
void PrepareWorkTable(db::Connection& db, int32_t id, const Selection* selection) {
  const std::string table = server::SqlName(treequery::WorkTableName(id));
  // A temp table made this way lasts as long as the session, not just the transaction, so a second
  // run on the same connection finds it already there.
  db.Execute("create temp table if not exists " + table + " (l_id int)");
  db.MarkSessionState();
  // Clears what an earlier run of this query left in the session. The pg_temp prefix makes sure
  // the session's own table is meant and not one of the same name in another schema.
  db.Execute("delete from pg_temp." + table);
  if (!selection || text::Trim(selection->ids).empty()) return;
  // Selecting from the tree table instead of inserting the list itself drops ids that have no row
  // there, and an id listed twice still goes in once.
  db.Execute("insert into pg_temp." + table + " (l_id) select l_id from " +
                 server::SqlName(server::DataTableName(selection->treeTable)) +
                 " where l_id = any($1)",
             {db::Param::IntArray(server::ParseIntListText(selection->ids))});
}

// A call's arguments with their types, in the order the procedure declares them.
class Call {
 public:
  Call& Date(const std::string& text) { return Add(DateParam(text), "timestamp"); }
  // A bad date is only noted here, so that calls can be chained; Run throws it before anything is
  // sent, and the empty text added in its place never reaches the database.
  Call& DateBefore(const std::string& text) {
    std::optional<std::string> before = DayBefore(text);
    if (!before) error_ = "日期数据格式错误: " + text;
    beyondDesign_ = "前一天的日期";
    return Add(before.value_or(""), "timestamp");
  }
  Call& Int(int32_t value) { return Add(value, "integer"); }
  // The further text argument, only when there is one.
  Call& Extra(const std::string& text) {
    // An empty text adds no argument at all, so the call keeps the shorter signature: with two
    // dates and one integer it looks for (timestamp,timestamp,integer), and with a text for
    // (timestamp,timestamp,integer,text).
    if (text.empty()) return *this;
    beyondDesign_ = "附加条件 \"" + text + "\"";
    return Add(text, "text");
  }

  // Runs the procedure and answers the rows of the cursor it opened.
  db::Recordset Run(db::Connection& db, const std::string& procedure) const {
    // The noted date error comes first, then the signature check, which costs a query and is made
    // only when something beyond the design is passed.
    if (!error_.empty()) throw db::Error(error_);
    if (!beyondDesign_.empty()) RequireTaken(db, procedure);
    db::Recordset rs = db.Execute("select " + procedure + "(" + arguments_ + ")", params_);
    if (rs.IsEOF() || rs.Fields(0).IsNull())
      throw db::Error("存储过程没有返回记录集: " + procedure);
    // The procedure answers the name of its cursor. PostgreSQL closes such a cursor at the end of
    // the transaction, so the fetch has to follow in the same one. The name is quoted because
    // generated names can hold blanks and brackets.
    const std::string cursor = rs.Fields(0).AsText();
    return db.Execute("fetch all from " + db::Connection::QuoteIdentifier(cursor));
  }

 private:
  // Keeps the three parts of a call in step. Two dates and an integer give the arguments
  // "$1::timestamp, $2::timestamp, $3::integer" and the types "timestamp,timestamp,integer". The
  // value is pushed first, so the size is already its placeholder number. The casts let PostgreSQL
  // pick the procedure by exact types.
  Call& Add(db::Param value, std::string_view type) {
    params_.push_back(std::move(value));
    arguments_ += (params_.size() > 1 ? ", $" : "$") + std::to_string(params_.size()) +
                  "::" + std::string(type);
    types_ += (types_.empty() ? "" : ",") + std::string(type);
    return *this;
  }

  // The procedures a query's design makes take the period and the ids only; an argument beyond
  // those is refused before the procedure is called, unless the procedure takes it.
  void RequireTaken(db::Connection& db, const std::string& procedure) const {
    // to_regprocedure answers null for an unknown signature instead of raising an error, which
    // would abort the transaction; "t" is the text form of true.
    if (db.Execute("select to_regprocedure($1) is not null", {procedure + "(" + types_ + ")"})
            .Fields(0)
            .AsText() == "t")
      return;
    throw db::Error("此查询的存储过程不接受" + beyondDesign_);
  }

  db::Params params_;
  std::string arguments_;
  std::string types_;
  std::string error_;
  // What the call passes beyond the design's arguments, in the operator's words; empty: nothing.
  std::string beyondDesign_;
};

// What one run needs, for the length of a single RowsAnswer call: the call is held by reference
// and the selection by pointer, and both live in the calling method.
struct RowsRun {
  int32_t id;
  int cols;
  Procedure procedure;
  const Call& call;
  ZeroRule rule;
  // Null for the runs without a tree choice; their work table is then emptied and left so.
  const Selection* selection = nullptr;
  int timeout = -1;
};

// The shared path of the summary and detail runs. The work table is filled before the procedure
// reads it, and everything happens in one transaction, which the cursor needs to stay open.
Variant RowsAnswer(const RowsRun& run) {
  const server::FrameOptions options{.transaction = true, .commandTimeout = run.timeout};
  return server::frame::Run(Variant(), options, [&](db::Connection& db, Variant& answer) {
    PrepareWorkTable(db, run.id, run.selection);
    const std::vector<treequery::ColumnFormat> formats = treequery::ReadColumnFormats(db, run.id);
    db::Recordset rs = server::NamingRowsBeyondBound(
        db, [&] { return run.call.Run(db, treequery::ProcedureName(run.id, run.procedure)); });
    answer = Variant::Text(treequery::TreeQueryRowsText(rs, run.cols, formats, run.rule));
  });
}

// A positive second condition runs the pair restricted by it.
Procedure Summary(int32_t ID1) {
  return ID1 > 0 ? Procedure::SummaryByCondition : Procedure::Summary;
}
// Follows the same rule as Summary, so a detail run with the same ID1 uses the same side of the
// pair.
Procedure Detail(int32_t ID1) {
  return ID1 > 0 ? Procedure::DetailByCondition : Procedure::Detail;
}

}  // namespace

// Runs the summary without a tree choice and with the Blank zero rule, where the runs that take
// TREEID use Keep.
Variant TreeQuery::FillData(int32_t tableID, int32_t cols, const std::string& BTime,
                            const std::string& ETime, int32_t ID1, const std::string& STR) {
  Call call;
  call.Date(BTime).Date(ETime).Int(ID1).Extra(STR);
  return RowsAnswer({.id = tableID,
                     .cols = cols,
                     .procedure = Summary(ID1),
                     .call = call,
                     .rule = ZeroRule::Blank,
                     .timeout = kNoTimeLimit});
}

Variant TreeQuery::FillDetailData(int32_t tableID, int32_t cols, const std::string& BTime,
                                  const std::string& ETime, int32_t ID, int32_t ID1,
                                  const std::string& STR) {
  Call call;
  // The order has to be that of the detail procedure, id before id1. Both are integers, so
  // exchanging them would still find the procedure and answer other rows.
  call.Date(BTime).Date(ETime).Int(ID).Int(ID1).Extra(STR);
  return RowsAnswer({.id = tableID,
                     .cols = cols,
                     .procedure = Detail(ID1),
                     .call = call,
                     .rule = ZeroRule::Blank});
}

// The summary with two more dates, the days before the start and the end of the period. They
// change the signature to four timestamps and an integer, so the run is refused unless the query's
// procedure takes them.
Variant TreeQuery::FillData1(int32_t tableID, int32_t cols, const std::string& BTime,
                             const std::string& ETime, int32_t ID1, const std::string& TREEID,
                             int32_t DetailTreeID, const std::string& STR) {
  const Selection selection{TREEID, DetailTreeID};
  Call call;
  // For 2024-03-01 to 2024-03-31 the third and fourth arguments are 2024-02-29 and 2024-03-30.
  call.Date(BTime).Date(ETime).DateBefore(BTime).DateBefore(ETime).Int(ID1).Extra(STR);
  return RowsAnswer({.id = tableID,
                     .cols = cols,
                     .procedure = Summary(ID1),
                     .call = call,
                     .rule = ZeroRule::Keep,
                     .selection = &selection});
}

// Passes the same arguments as FillData, but fills the work table from TREEID, with the ids looked
// up in table DetailTreeID.
Variant TreeQuery::FillDataNew(int32_t tableID, int32_t cols, const std::string& BTime,
                               const std::string& ETime, int32_t ID1, const std::string& TREEID,
                               int32_t DetailTreeID, const std::string& STR) {
  const Selection selection{TREEID, DetailTreeID};
  Call call;
  call.Date(BTime).Date(ETime).Int(ID1).Extra(STR);
  return RowsAnswer({.id = tableID,
                     .cols = cols,
                     .procedure = Summary(ID1),
                     .call = call,
                     .rule = ZeroRule::Keep,
                     .selection = &selection,
                     .timeout = kNoTimeLimit});
}

// The detail run over a tree choice. The choice goes in through the work table and not as an
// argument, so the signature is that of FillDetailData.
Variant TreeQuery::FillDetailDataNew(int32_t tableID, int32_t cols, const std::string& BTime,
                                     const std::string& ETime, int32_t ID, int32_t ID1,
                                     const std::string& TREEID, int32_t DetailTreeID,
                                     const std::string& STR) {
  const Selection selection{TREEID, DetailTreeID};
  Call call;
  call.Date(BTime).Date(ETime).Int(ID).Int(ID1).Extra(STR);
  return RowsAnswer({.id = tableID,
                     .cols = cols,
                     .procedure = Detail(ID1),
                     .call = call,
                     .rule = ZeroRule::Keep,
                     .selection = &selection});
}

// There is one chart procedure for both cases: ID1 is only handed on and does not select a
// procedure as it does in Summary. The answer is a packed grid of three columns, so RowsAnswer is
// not used.
Variant TreeQuery::FillTBData(int32_t tableID, const std::string& BTime, const std::string& ETime,
                              int32_t ID1, const std::string& TREEID, int32_t DetailTreeID,
                              int32_t type, int32_t Monthtype) {
  const Selection selection{TREEID, DetailTreeID};
  const server::FrameOptions options{.transaction = true, .commandTimeout = kNoTimeLimit};
  return server::frame::Run(Variant(), options, [&](db::Connection& db, Variant& answer) {
    PrepareWorkTable(db, tableID, &selection);
    Call call;
    call.Date(BTime).Date(ETime).Int(ID1).Int(type).Int(Monthtype);
    db::Recordset rs = call.Run(db, treequery::ProcedureName(tableID, Procedure::Chart));
    answer = GridFromRecordset(rs, 3, CellRule::Billcore);
  });
}

// The components of a bill-of-materials item with their quantities times SL, and their total,
// written by the query's column definitions.
Variant TreeQuery::FillGridCPZC(int32_t tableID, int32_t CBID, double SL) {
  namespace parts = billset::components;
  const std::string components = server::SqlName(server::DataTableName(parts::kTable));
  const std::string items = server::SqlName(server::DataTableName(parts::kItemTable));
  const std::string item = "c." + server::SqlName(server::FieldColumnName(parts::kItemField));
  const std::string quantity =
      "c." + server::SqlName(server::FieldColumnName(parts::kQuantityField));
  std::string name;
  // Joins the item's text fields into one name, with a subselect for each. The coalesce matters
  // because in SQL one null part would make the whole joined text null.
  for (int32_t field : parts::kItemTextFields)
    name += std::string(name.empty() ? "" : " || ") + "(select coalesce(p." +
            server::SqlName(server::FieldColumnName(field)) + "::text, '') from " + items +
            " as p where p.l_id = " + item + " limit 1)";
  // Eleven columns are selected and ten are asked for below; the eleventh is the sort key. The
  // total row carries 999999 there to come after the components. With SL 3 and quantities 2 and
  // 0.5, the rows show 6 and 1.5 and the total 7.5.
  const std::string sql = "select c.l_Fatherid, 1, 0, " + name + ", '', '', '', '', '', " +
                          quantity + " * $1::double precision, c.l_number from " + components +
                          " as c where c.l_Fatherid = $2 "
                          "union "
                          "select 0, 0, 1, '合计', '', '', '', '', '', sum(" +
                          quantity + " * $1::double precision), 999999 from " + components +
                          " as c where c.l_Fatherid = $2 order by 11";
  return server::frame::WithTransaction(Variant(), [&](db::Connection& db, Variant& answer) {
    server::RequireFigure(SL, "数量");
    const std::vector<treequery::ColumnFormat> formats = treequery::ReadColumnFormats(db, tableID);
    db::Recordset rs = db.Execute(sql, {SL, CBID});
    answer = Variant::Text(treequery::TreeQueryRowsText(rs, 10, formats, ZeroRule::Keep));
  });
}

}  // namespace koval
