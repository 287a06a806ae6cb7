#pragma once
// Saving a bill, shared by SaveBillData and the bill set's SaveBillDataDW: the steps of the one
// save, and what a variant adds to them.
#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "platform/com/Variant.h"
#include "platform/db/Connection.h"
#include "server/base/DefinitionStamp.h"

namespace koval::billtable {

// Columns a body row takes beside its fixed columns and its fields: name and bound value.
using ExtraColumns = std::vector<std::pair<std::string, db::Param>>;

struct SaveSteps {
  // The head row takes the source order's date from the save record.
  bool orderDate = true;
  // Draws a new bill's number, with whatever goes with it (NextBillNumber when not given).
  std::function<int32_t(db::Connection&)> drawNumber;
  // A saved bill, before its head and rows are removed to be written again.
  std::function<void(db::Connection&, int32_t bill)> beforeRemove;
  // The extra columns of body row `row` (from 0).
  std::function<ExtraColumns(size_t row)> rowColumns;
  // For each body row `row` in turn, once the rows are inserted.
  std::function<void(db::Connection&, size_t row)> afterRow;
  // After the last body row.
  std::function<void(db::Connection&, int32_t bill)> afterRows;
};

// The bill type's id lock, the first statement of every save: saves of one type wait for each
// other, so numbering and the removal and re-insert of a bill never interleave with another
// workstation's. Answers the definition stamp read with it.
server::DefinitionStamp LockBillType(db::Connection& db, int32_t tableID);

// The save inside the caller's transaction, under LockBillType's lock and with its stamp: the
// bill's number, or 0 when a saved bill's number is 0 or less (nothing is changed then). A
// malformed text or record throws db::Error.
int32_t SaveBill(db::Connection& db, int32_t tableID, server::DefinitionStamp stamp,
                 const Variant& para, const std::string& GridData, const std::string& HeadData,
                 const std::string& StrBillID, const std::string& StrNumberID,
                 const SaveSteps& steps);

}  // namespace koval::billtable
