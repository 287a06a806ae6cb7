#include "server/base/LogIndexes.h"

namespace koval::server {
namespace {

// Every character of the text and every pair of neighbouring characters, in lower case as ILIKE
// compares them: read in twos from its second character, the text with each character doubled
// gives the pairs. chr(1) parts the pairs, so a pair holding it is left out, here and in a
// searched text alike. One expression, so that the planner reads it into a condition and matches
// it with the index; a search's text goes through ta_log_pattern_grams, which leaves out the
// wildcards "%" and "_" and takes the pieces between them.
constexpr const char* kGramFunctions =
    "create function ta_log_grams(t text) returns text[] language sql immutable parallel safe as "
    "$$ select string_to_array(lower(t), null) || string_to_array(regexp_replace("
    "substr(regexp_replace(lower(t), '(.)', '\\1\\1', 'g'), 2), '(..)', '\\1' || chr(1), 'g'), "
    "chr(1)) $$; "
    "create function ta_log_pattern_grams(p text) returns text[] language sql immutable "
    "parallel safe as $$ select array(select g from regexp_split_to_table(p, '[%_]') as piece, "
    "unnest(ta_log_grams(piece)) as g) $$";

constexpr const char* kIndexes =
    "create index if not exists ta_log_newest on TA_Log "
    "((coalesce(l_Date, 'infinity')), l_ID); "
    "create index if not exists ta_log_operator on TA_Log "
    "(l_EmployeeID, (coalesce(l_Date, 'infinity')), l_ID); "
    "create index if not exists ta_log_workstation on TA_Log "
    "((lower(rtrim(l_ComputerName))), (coalesce(l_Date, 'infinity')), l_ID); "
    "create index if not exists ta_log_operator_workstation on TA_Log "
    "(l_EmployeeID, (lower(rtrim(l_ComputerName))), (coalesce(l_Date, 'infinity')), l_ID); "
    "create index if not exists ta_log_words on TA_Log using gin (ta_log_grams(l_Operate))";

}  // namespace

void MakeLogIndexes(db::Connection& db) {
  db::Recordset present = db.Execute(
      "select to_regclass('ta_log') is not null, "
      "to_regprocedure('ta_log_pattern_grams(text)') is not null");
  if (present.Fields(0).AsText() != "t") return;
  // An index's function is never replaced: the index would keep what the old one gave.
  if (present.Fields(1).AsText() != "t") db.Execute(kGramFunctions);
  db.Execute(kIndexes);
}

}  // namespace koval::server
