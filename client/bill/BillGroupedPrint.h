#pragma once
// The bill window's grouped print: the bill on screen handed to the printing engine with a
// layout of its own. The item column (the product's, wherever the type puts it) is printed only
// where its text changes, so rows of one item read as a group; the two columns after it are
// printed as one column joined by "*" (as "3.00*个"); the head items are the first four head
// fields, the date, the number, the auditor and the entered-by name. Nothing in the bill changes
// and the bill is not marked as printed. No command of the window offers it; a caller owns one per
// window:
//
//   BillGroupedPrint grouped(model);
//   grouped.RequestPreview();   // what the preview command does before asking for a preview
//   grouped.Print(1);           // previews; without the request it prints
#include <cstdint>
#include <vector>

#include "client/bill/BillColumn.h"
#include "client/bill/BillPrint.h"
#include "client/bill/BillSession.h"
#include "client/bill/BillSheetTexts.h"
#include "client/bill/GridTexts.h"

namespace koval::client {

class BillRules;
class BillWindowModel;
struct BillState;

// The texts of a grouped print of the grid, grouped by the item column `itemCol`. alignCodes: one
// code per body field (grid column 2 on); the one after the item is left out, as its column
// prints joined to the next.
BillPrintTexts MakeGroupedPrintTexts(const GridTexts& grid, bool twoHeaderRows,
                                     const std::vector<int>& alignCodes, const BillHeadTexts& head,
                                     int itemCol = kFirstFieldColumn);

class BillGroupedPrint {
 public:
  BillGroupedPrint(const BillState& bill, BillSession& session, const BillRules& rules)
      : bill_(bill), session_(session), rules_(rules) {}
  // The bill on screen of a window.
  explicit BillGroupedPrint(BillWindowModel& window);

  // The preview command's request; the next Print honours it and drops it.
  void RequestPreview() { previewRequested_ = true; }
  bool PreviewRequested() const { return previewRequested_; }

  // Prints the bill on screen (0) or previews it (1, only after RequestPreview); the engine's
  // dialog runs modally inside. Refused with a message without the print right, without data
  // rows, when the settings file cannot be made, and without the engine.
  void Print(int preview);

 private:
  // The job for the bill on screen; preview is the flag the engine gets.
  BillPrintJob Job(int preview) const;

  const BillState& bill_;
  BillSession& session_;
  const BillRules& rules_;
  bool previewRequested_ = false;
};

}  // namespace koval::client
