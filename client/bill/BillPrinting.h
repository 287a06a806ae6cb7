#pragma once
// The bill window's printing: the bill on screen printed or previewed through the printing engine
// (BillPrint) with its head, rows and daily number, and marked printed when the stored bill was;
// and exported as a spreadsheet text. Each command checks its right and the bill's edit state
// first, and leaves a line in the log.
#include <string>

#include "client/bill/BillRules.h"
#include "client/bill/BillSession.h"

namespace koval::client {

class BillPrinting {
 public:
  BillPrinting(BillState& bill, BillServer& server, BillSession& session, BillRules& rules,
               const BillWindowHooks& hooks);

  // Whether the printing engine is installed; without it the print commands are disabled.
  static bool Available();
  // Prints (preview 0) or previews (1) the bill on screen, once the window committed the open
  // editor; a pending change is offered for saving first. True when the operator chose to save
  // instead: the window saves, and nothing is printed.
  [[nodiscard]] bool Print(int preview);
  // A preview of a bill that has a number; true as Print.
  [[nodiscard]] bool Preview();
  // The export file's path asked through the window's hook, then ExportTo.
  void Export();
  // The bill on screen written to `path` as the export text (GBK); false when the file could not
  // be written (the operator was told).
  bool ExportTo(const std::string& path);

 private:
  BillState& bill_;
  BillServer& server_;
  BillSession& session_;
  BillRules& rules_;
  const BillWindowHooks& hooks_;
};

}  // namespace koval::client
