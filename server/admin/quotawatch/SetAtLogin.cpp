#include "server/admin/quotawatch/SetAtLogin.h"

#include "common/ShownNames.h"
#include "server/admin/quotawatch/NamesToChange.h"
#include "server/base/DefinitionNames.h"
#include "server/base/DefinitionWriter.h"

namespace koval::quotawatch {
namespace {

namespace kind = server::kind;

// The parts of the answer, each row tagged with its part and ordered within it by `n`.
enum Part { kMarks = 0, kDefinition = 1, kOperator = 2 };

// The version row as one value holds the marks it has, whichever they are (as ReadMarks reads
// it). A detail table's definition carries its head's name: the head's row stands for both. A name
// comes along only when it may not fit: longer in UTF-8 than its field's bytes (no character takes
// more bytes in GBK than in UTF-8), or holding a character besides ASCII and the unified
// ideographs, which GBK holds all of; NamesToChange decides.
constexpr const char* kReadSql =
    "select 0 as part, coalesce((v->>'schema_edition')::int, 0) as n,"
    " coalesce((v->>'delivered_edition')::int, 0) as m, coalesce(v->>'procedures_digest', '') as a,"
    " null::text as b"
    " from (select to_jsonb(t) as v from TA_Version as t limit 1) as r"
    " union all select 1, l_id, 0, coalesce(l_name, ''), coalesce(l_extern, '') from ta_tablename"
    "  where coalesce(l_type, 0) not in ($1, $2, $3) and (octet_length(l_name) > $4"
    "  or octet_length(l_extern) > $4 or l_name ~ $6 or l_extern ~ $6)"
    " union all select 2, (row_number() over (order by l_Number, l_ID))::int, 0,"
    "  coalesce(l_Name, ''), null from TA_EnterEmployee"
    "  where octet_length(l_Name) > $5 or l_Name ~ $6"
    " order by 1, 2";

// A character GBK may lack.
constexpr const char* kBeyondAsciiAndIdeographs = "[^\\x01-\\x7f\\u4e00-\\u9fa5]";

}  // namespace

SetAtLogin ReadSetAtLogin(db::Connection& db) {
  SetAtLogin set;
  NamesToChange names;
  // Every login runs it: the pooled session keeps it planned (its columns are text and numbers
  // whatever the tables' own widths, so a widened column changes nothing it answers).
  for (db::Recordset rs = db.ExecutePrepared(
           "koval_set_at_login", kReadSql,
           {kind::kTreeDetail, kind::kBillDetail, kind::kOrderDetail,
            static_cast<int64_t>(server::kTitleBytes), static_cast<int64_t>(kOperatorNameBytes),
            kBeyondAsciiAndIdeographs});
       !rs.IsEOF(); rs.MoveNext()) {
    switch (rs.Fields(0).AsInt()) {
      case kMarks:
        set.marks = {rs.Fields(1).AsInt(), rs.Fields(3).AsText(), rs.Fields(2).AsInt()};
        break;
      case kDefinition:
        names.AddDefinition(rs.Fields(1).AsInt(), rs.Fields(3).AsText(), rs.Fields(4).AsText());
        break;
      case kOperator:
        names.AddOperator(rs.Fields(3).AsText());
        break;
    }
  }
  set.namesToChange = names.Text();
  return set;
}

}  // namespace koval::quotawatch
