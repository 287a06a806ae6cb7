/*
 * Declares the calls on stored bills, addressed by a bill type's head table number and a bill
 * number; the type's rows lie in the table numbered one higher. The class declares no data
 * members, so its calls share state only through the database. Audits, withdrawals, deletions and
 * confirmations go through ChangeBill, which hands the work the held bill. Their Stamped forms
 * also pass the version the caller read; the plain forms act on the bill as it stands.
 */
#pragma once
#include <string>

#include "platform/com/Object.h"
#include "server/bills/IBillTable.h"

namespace koval {

// One object per call. Every method runs in the method frame on the account-set database of this
// workstation's login, in one transaction unless it only reads a bill back.
class BillTable final : public com::Component<IBillTable> {
 public:
  // Numbers and existence (BillTable.cpp).
  Variant ReturnCheckRecord(int32_t tableID, int32_t billid) override;
  // The answer starts as an empty Variant, not 0, and becomes an integer only once NextBillNumber
  // has returned.
  Variant billid(int32_t tableID) override;
  // Delegates to billid, so it answers that same number and not how many bills are stored.
  Variant BillCounts(int32_t tableID) override;
  // Echoes the number of a stored bill where ReturnCheckRecord answers 1: for bill 57 they give 57
  // and 1, and without it an empty Variant and 0.
  Variant BillTableID(int32_t tableID, int32_t billid) override;
  // Any Flag but 0 asks for the highest number, 0 for the lowest, among bills dated up to and
  // including Date. With bills 3 and 8 by that date and 12 after it, the answers are 8 and 3; with
  // no bills it is 0.
  Variant MaxMinNumber(int32_t tableID, int32_t Flag, const std::string& Date) override;
  // If the date's highest serial is 4, tag 1 answers 5. With billid 0 nothing is stored, so the 5
  // is not reserved and a later call can get it again. Other tags ignore Date.
  Variant BilllDateID(int32_t tableID, const std::string& Date, int32_t billid, int32_t tag,
                      int32_t CurBillID) override;
  Variant CurBilllDateID(int32_t tableID, int32_t billid) override;
  // Saving (BillTableSave.cpp).
  Variant SaveBillData(int32_t tableID, const Variant& para, const std::string& GridData,
                       const std::string& HeadData, const std::string& StrBillID,
                       const std::string& StrNumberID) override;
  Variant SaveBillDataStamped(int32_t tableID, const Variant& para, const std::string& GridData,
                              const std::string& HeadData, const std::string& StrBillID,
                              const std::string& StrNumberID, int32_t ReadStamp) override;
  Variant BillStamp(int32_t tableID, int32_t billid) override;
  Variant CheckBillStamp(int32_t tableID, int32_t billid, int32_t ReadStamp) override;
  // Loading (BillTableLoad.cpp).
  Variant FillBill(int32_t tableID, int32_t billid) override;
  Variant FillBillGrid(int32_t tableID, int32_t billid) override;
  Variant FillBillDDMore(int32_t tableID, const std::string& billid) override;
  Variant FillSelectNumber(int32_t tableID, int32_t billid) override;
  Variant FillBillGridVM(int32_t tableID, int32_t billid) override;
  // Head-field definitions and bill names (BillTable.cpp).
  Variant BillHead(int32_t tableID) override;
  Variant SourceTableID(int32_t FieldID) override;
  // Answers 1 for an edit box, 2 for another property and 0 when the field has no definition.
  Variant Property(int32_t FieldID) override;
  Variant BillName(int32_t tableID) override;
  // Deleting, auditing and marking (BillTableAudit.cpp).
  Variant BillDel(int32_t tableID, int32_t billid) override;
  // Man must be the operator logged in and not the bill's recorder; a bill recorded by "op1 " is
  // refused to "OP1", since case and trailing blanks do not count.
  Variant SetAid(int32_t tableID, int32_t billid, const std::string& Man) override;
  // Clears the audit flag and the auditor's name together, after which a batch audit can pick the
  // bill up again.
  Variant CanelAid(int32_t tableID, int32_t billid) override;
  // Shares its path with BillDel, which collects the orders the bill names before deleting its
  // rows, because afterwards nothing would tell which orders to count again.
  Variant BillDelStamped(int32_t tableID, int32_t billid, int32_t ReadStamp) override;
  Variant SetAidStamped(int32_t tableID, int32_t billid, const std::string& Man,
                        int32_t ReadStamp) override;
  Variant CanelAidStamped(int32_t tableID, int32_t billid, int32_t ReadStamp) override;
  // Answers three counts: audited, left as the auditor's own, left without a maker. Ten matching
  // bills with three own and one without maker give 6, 3, 1. An empty Date1 drops the date range,
  // Date2 included. Min and Max both 7 on a single type refuse a missing bill 7, while a range
  // audits whatever it finds.
  Variant AllAudit(int32_t tableID, const std::string& Date1, const std::string& Date2, int32_t Min,
                   int32_t Max, const std::string& MakeBillName, const std::string& AidName,
                   const std::string& logDate) override;
  // Writes nothing. For tableID 0 it counts every bill and order type, whereas AllAudit visits
  // only those whose audit right the login holds, so the totals can differ.
  Variant AllAuditCounts(int32_t tableID, const std::string& Date1, const std::string& Date2,
                         int32_t Min, int32_t Max, const std::string& MakeBillName,
                         const std::string& AidName, const std::string& logDate) override;
  Variant AuditState(int32_t tableID, int32_t Flag, const std::string& Date) override;
  Variant CheckAid(int32_t tableID, int32_t billid) override;
  // The mark means printed and is separate from the audit flag that CheckAid reads.
  Variant SetCheckUNAID(int32_t tableID, int32_t billid, int32_t tag) override;
  Variant CurrentPzInformation(int32_t tableID, int32_t billid) override;
  // Since 2 means reading, it cannot be stored through this call; reading a missing bill answers
  // 0.
  Variant DDStop(int32_t tableID, int32_t billid, int32_t tag) override;
  // Has no reading tag: a 2 is stored like any other value.
  Variant DDStopStamped(int32_t tableID, int32_t billid, int32_t tag, int32_t ReadStamp) override;
  // Quantity checks before saving (BillTableChecks.cpp).
  Variant CheckCK(const std::string& Date, const std::string& CPID, int32_t billid,
                  int32_t tableID) override;
  Variant CheckCK_RKD(const std::string& Date, const std::string& CPID, int32_t billid, int32_t tag,
                      int32_t tableID, int32_t dbTag) override;
  Variant RQ_CheckCK(const std::string& CPID, int32_t billid, int32_t XMID) override;
  // The delivered bill sets' own methods: the cost-component grid (BillTableCostGrid.cpp), the
  // DW payment links and statements (BillTableDWPayments.cpp), the other DW services
  // (BillTableDW.cpp), the item cards (BillTableItemCards.cpp) and the RQ services
  // (BillTableRQ.cpp).
  Variant FillCBBillGrid(int32_t tableID, int32_t billid, const std::string& mydate) override;
  Variant DWHKD(int32_t billid, int32_t GYSID, int32_t tag) override;
  Variant SaveBillDataDW(int32_t tableID, const Variant& para, const std::string& GridData,
                         const std::string& HeadData, const std::string& strTableID,
                         const std::string& StrBillID, const std::string& TagID,
                         const std::string& OrderStrBillID,
                         const std::string& StrNumberID) override;
  Variant FillBillGridDW(int32_t tableID, int32_t billid) override;
  Variant BillTagDW(int32_t tableID, int32_t billid) override;
  Variant DelDataDW(int32_t tableID, int32_t billid) override;
  Variant DW_TJD(int32_t tableID, const std::string& CPID) override;
  Variant DWSaveSJ(int32_t tableID, int32_t billid, int32_t SJID) override;
  Variant UnAidDW(int32_t tableID, int32_t billid) override;
  Variant DelteDDDW(int32_t tableID, int32_t billid) override;
  Variant LHTHKD(int32_t billid, int32_t GYSID, int32_t tag) override;
  Variant G_SaveKPID(int32_t CPID, const std::string& KPBiLLID, int32_t BMID,
                     int32_t ZTID) override;
  Variant G_CheckCPBiLL(int32_t tableID, int32_t CPID, int32_t billid, int32_t BMID,
                        int32_t ZTID) override;
  Variant G_ZYBMID(int32_t CPID, int32_t BMID, int32_t ZTID) override;
  Variant G_CPIDToBMName(const std::string& CPID) override;
  Variant G_CPINFor(int32_t CPID) override;
  Variant G_AlterKPNumber(int32_t CPID) override;
  Variant G_AlterZT(int32_t CPID, int32_t ZTID) override;
  Variant FillCountDW(int32_t tableID, int32_t billid) override;
  Variant DWGJID() override;
  Variant RQ_FillBill(int32_t tableID, int32_t billid) override;
  Variant RQ_FillBillGrid(int32_t tableID, const std::string& HTID, int32_t DDBillID,
                          const std::string& StrBillID, const std::string& StrBillID1,
                          const std::string& StrNumberID) override;
  Variant RQ_CheckHT(const std::string& HTID, int32_t billid) override;
  Variant RQ_DBDZF() override;
  Variant RQ_DBD_AlterData(int32_t tableID, int32_t billid, int32_t DDID) override;
};

}  // namespace koval
