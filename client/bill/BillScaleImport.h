#pragma once
// The bill window's imports from the devices beside it. The day's files of the electronic scales
// become the rows of a new bill: every file of the import is read and checked before the bill
// changes, so a corrupt file is refused with its name and line and leaves the bill as it was;
// every item goes through the same row builder, and the totals are those of the rows written.
// The scales' price file is written from the body rows. The stocktaking terminal's counts are
// appended to the body.
#include <string>

#include "client/bill/BillRules.h"
#include "client/bill/BillSession.h"

namespace koval::scalefiles {
struct ScaleItemList;
}

namespace koval::client {

class BillScaleImport {
 public:
  BillScaleImport(BillState& bill, BillServer& server, BillSession& session, BillRules& rules);

  // Every scale import of the bill types that have one, chosen by the bill type.
  void ImportScales();
  void ImportStocktaking();
  // The scales' price file of the body rows, named by head fields 3 and 1; false when it cannot
  // be written (the operator was told).
  bool WritePriceFile();
  // The folder of one kind of scale day file for the session's day.
  std::string Folder(const std::string& kind) const;

 private:
  // Rows from a collected scale item list: the first through the item pick, the others through
  // the row builder.
  // A new bill's body emptied, or a saved bill's total row taken off (the bill then changed), for
  // rows to be appended.
  void PrepareBodyForAppend();
  void PlaceItems(const scalefiles::ScaleItemList& items, bool withWeight);

  BillState& bill_;
  BillServer& server_;
  BillSession& session_;
  BillRules& rules_;
};

}  // namespace koval::client
