/*
 * Drives one print or preview through the COM printing engine. Open creates the engine and keeps
 * it in engine_; Run needs it there and otherwise returns nothing. Run passes the settings to the
 * engine first, then the sheet texts, and last asks whether the bill was printed.
 */
#include "client/bill/BillPrint.h"

#include "platform/com/CreateObject.h"

namespace koval::client {

bool BillPrint::EngineAvailable() {
  return com::CreateObject(kPrintEngine) != nullptr;
}

bool BillPrint::Open() {
  engine_ = server_.Open<IShow>(kPrintEngine);
  return static_cast<bool>(engine_);
}

std::string BillPrint::ModePath(const std::string& layoutPath) {
  return layoutPath + " -2 -1";
}

std::optional<bool> BillPrint::Run(const BillPrintJob& job, bool askPrinted) {
  if (!engine_) return std::nullopt;
  const std::string mode = ModePath(job.layoutPath);
  const BillPrintTexts& t = job.texts;
  // The chain stops at the first call that fails, so nothing is printed after a setting was
  // refused. The bill to mark has to be named before the print call, because the engine does its
  // marking while that call runs.
  const bool sent =
      server_.Ask(engine_, [](IShow& e) { return e.IsTaoDa(0); }) &&
      (!job.billToMark || server_.Ask(engine_,
                                      [&](IShow& e) {
                                        return e.SetBillFlag(0, job.billToMark->first,
                                                             job.billToMark->second);
                                      })) &&
      server_.Ask(engine_, [](IShow& e) { return e.SetRanQiDbD(0, 1, 1, 1); }) &&
      server_.Ask(engine_, [&](IShow& e) {
        return job.secondRow
                   ? e.MulHeadPrint(mode, job.title, t.columnHeads, t.bodyRows, t.alignments,
                                    t.topNote, t.bottomNote, "", job.preview, job.ztId,
                                    job.doublePrint, job.doublePrintData, t.headerLabels,
                                    t.headerValues, t.secondRowNote)
                   : e.Print(mode, job.title, t.columnHeads, t.bodyRows, t.alignments, t.topNote,
                             t.bottomNote, "", job.preview, job.ztId, job.doublePrint,
                             job.doublePrintData, t.headerLabels, t.headerValues);
      });
  if (!sent) return std::nullopt;
  // Only a bill handed over for marking can have been marked.
  if (!askPrinted || !job.billToMark) return false;
  const std::optional<int32_t> printed =
      server_.AskInt(engine_, [](IShow& e) { return e.GetIsDaYin(); });
  // No answer is kept apart from "not printed": a failed question gives nothing, while an answer
  // other than 1 gives false.
  if (!printed) return std::nullopt;
  return *printed == 1;
}

}  // namespace koval::client
