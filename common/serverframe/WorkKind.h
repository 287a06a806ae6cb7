#pragma once
// What kind of work a middle-tier call does, as the sessions of other workstations see it: a call
// that gave up waiting for rows or tables tells the operator what holds them.
#include <string>
#include <string_view>

#include "platform/db/Connection.h"

namespace koval::server {

enum class Work {
  Query,         // reading: a list, a report, a whole period
  Change,        // a bill or a code-table row saved, audited or deleted, a tree edited
  Settlement,    // a month settled or taken back
  Backup,        // an account set copied out
  Modification,  // a table or bill changed in Formsmith (the table's columns with it)
};

// The session name a call of that kind runs under (ASCII, as the server keeps it).
std::string_view SessionNameOf(Work work);

// The operator's words for the work of a session name; empty for a name no call gave.
std::string WorkOfSessionName(std::string_view sessionName);

// What another call on `database` is doing while it holds rows, tables or a lock of its own
// there, the one longest in its transaction; empty when none is known (the holder is no call of
// this system, or cannot be seen). Run after a wait gave up: the waiting itself is over by then.
std::string LockHolderWork(db::Connection& db, std::string_view database);

// What the operator reads when rows or tables stayed held: kInUseElsewhere, naming the holder's
// work when it is known.
std::string InUseElsewhereText(std::string_view holderWork);

}  // namespace koval::server
