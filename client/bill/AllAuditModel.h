#pragma once
// What the batch audit ("批量审核") does, without widgets: it audits every unaudited bill of a
// bill type (or of every bill and order type) inside a period, for a maker and a number range;
// the auditor's own bills and bills dated after the login date are never audited. A bill type
// the operator holds no audit right for is left out, and so is every settled month. Mode 0
// audits the opener's bill type; mode 1 lets the operator choose the type. The operator is told
// how many bills were audited and, for the rest, why not.
#include <QDate>
#include <cstdint>
#include <string>
#include <vector>

#include "client/bill/BillServer.h"
#include "client/bill/BillSession.h"
#include "client/bill/BillWindowModel.h"

namespace koval::client {

class AllAuditModel {
 public:
  explicit AllAuditModel(BillSession& session) : session_(session) {}

  bool OnInitDialog();
  int FillMakers();
  int FillBillTypes();
  int UpdateNumberRange();
  // Keeps the range ordered after the first or last number changed.
  void OnNumberChange();
  void OnBillTypeChange(int index);
  // True when every audit call completed; the operator has been told how many bills were
  // audited and why the others were not.
  bool OnAudit();

  // Of the unaudited bills the conditions take in: audited, and left for each reason.
  struct Tally {
    int64_t audited = 0;
    int64_t own = 0;           // entered by the auditor
    int64_t withoutMaker = 0;  // entered by nobody
    int64_t settled = 0;       // in a settled month
    int64_t noRight = 0;       // of a bill type the auditor may not audit
    int64_t Left() const { return own + withoutMaker + settled + noRight; }
  };
  // What the operator is told after a batch audit.
  static std::string Report(const Tally& tally);

  int32_t m_nTableID = 0;
  int32_t m_nMode = 0;
  QDate periodStart, periodEnd;
  bool allPeriod = false, allMakers = false, allBillTypes = false;
  std::vector<ChoiceItem> makers;
  int maker = -1;
  std::vector<ChoiceItem> billTypes;  // id: the head table id
  int billType = -1;
  int32_t firstNumber = 0, lastNumber = 0;
  int32_t lowest = 0, highest = 0;  // the range the numbers may take
  bool initialised = false;

 private:
  // Every bill and order type of the account set; nothing when the question failed.
  std::optional<std::vector<int32_t>> BillAndOrderTables();
  // Whether the operator holds the audit right of a bill type (0: it defines none); nothing
  // when the question failed.
  std::optional<bool> MayAudit(int32_t tableId);
  // Audits one bill type, month by month over the months still open (counting what a settled
  // month holds); false when a call failed.
  bool AuditTable(int32_t tableId, const std::string& maker, int32_t low, int32_t high,
                  Tally& tally);
  // The bills of a type, or of a stretch, that the audit takes (audit: and audits them) or
  // leaves; nothing when the call failed.
  std::optional<Tally> Counts(int32_t tableId, const std::string& first, const std::string& last,
                              const std::string& maker, int32_t low, int32_t high, bool audit);

  BillSession& session_;
  BillServer server_;
};

}  // namespace koval::client
