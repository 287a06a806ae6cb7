#pragma once
// A whole database in lines a test can compare before and after a change: every table with its
// columns and a digest of its rows, every view, function and procedure, and where every sequence
// stands. Equal snapshots mean the change left schema and data alone.
#include <set>
#include <string>
#include <vector>

#include "platform/db/Connection.h"

namespace koval::test {

// Tables named in `ignored` (lower case) are left out.
std::vector<std::string> DatabaseSnapshot(db::Connection& db,
                                          const std::set<std::string>& ignored = {});

// What a database holds at `now` that it did not hold at `before` ("+ ") and the other way ("- ").
// Identity values a rolled-back insert drew are not given back, so sequences are left out.
std::vector<std::string> SnapshotChanges(const std::vector<std::string>& before,
                                         const std::vector<std::string>& now);

// What the snapshot leaves to the table lines: every index, constraint and trigger with its
// definition, the text of every view, and every routine's whole definition.
std::vector<std::string> DefinitionsSnapshot(db::Connection& db);

}  // namespace koval::test
