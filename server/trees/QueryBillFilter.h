#pragma once
// The condition texts that the client windows send with a bill-list query (QueryHeadFilter: the
// head-field rows of the bill query window, the locate-conditions dialog, the category node) are
// read into their clauses here, and each clause is written again with its column quoted and its
// value bound. A text that is not made of such clauses is refused, never run.
//
// The clauses understood, each beginning with "and" (blanks anywhere between the parts):
//   and <column> <op> <value>     op one of = <> != < <= > >= like; value a number or a quoted
//                                 text; column ll_<id> (head, alias a), l_<id> (detail, alias b)
//                                 or any column named with the alias a. or b.
//   and l_<id> in ( select l_id from ta_<tree detail> where l_firstid in ( select l_id from
//       ta_id where l_tablenameid= <tree> and l_code like (select l_code from ta_id where
//       l_id =<node> and l_tablenameid=<tree> ) + '%') )
//                                 the detail rows whose item lies under a node of a tree
//   and ll_<id> in ( select l_id from ta_id where l_tablenameid= <tree> and l_code like (select
//       l_code from ta_id where l_id =<node> and l_tablenameid=<tree> ) + '%')
//                                 the bills whose head field names the node or an entry below
//                                 it (the bill query window's head-field rows)
#include <string>
#include <string_view>

#include "server/trees/ShowTableSql.h"

namespace koval::querybill {

// Appends " and <clause>" to the statement for each clause of the text. Throws db::Error, with
// the text in its message, for anything else; an empty text appends nothing.
void AppendHeadFilter(std::string_view filter, showtable::Statement& statement);

}  // namespace koval::querybill
