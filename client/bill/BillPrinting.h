#pragma once
// The bill window's printing: the bill on screen printed or previewed through the printing engine
// (BillPrint) with its head, rows and daily number, and marked printed when the stored bill was;
// and exported as a spreadsheet text. Each command checks its right and the bill's edit state
// first, and leaves a line in the log.
#include <string>

#include "client/bill/BillSession.h"

namespace koval::client {

class BillWindowModel;

class BillPrinting {
 public:
  BillPrinting(BillWindowModel& window, BillSession& session);

  // Whether the printing engine is installed; without it the print commands are disabled.
  static bool Available();
  // Prints (preview 0) or previews (1) the bill on screen; a pending change is offered for saving
  // first.
  void Print(int preview);
  // A preview of a bill that has a number.
  void Preview();
  // The export file's path asked through the window's hook, then ExportTo.
  void Export();
  // The bill on screen written to `path` as the export text (GBK); false when the file could not
  // be written (the operator was told).
  bool ExportTo(const std::string& path);

 private:
  BillWindowModel& window_;
  BillSession& session_;
};

}  // namespace koval::client
