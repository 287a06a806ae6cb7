#pragma once
// The bill storage service of Billcore ("Billcore.BillTable"): bills of every defined bill type
// are saved, numbered, loaded, deleted, audited and marked here, and their quantities checked
// before a save; a further group serves the bill sets delivered with the account-set template.
// Answers: a number (Int), a text, a PackedGrid, or the answer left empty (none).
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/com/Dispatch.h"
#include "platform/com/Variant.h"

namespace koval {

class IBillTable {
 public:
  static constexpr std::string_view kIid = "IBillTable";
  virtual ~IBillTable() = default;

  // Numbers and existence.
  // 1 when a bill of that number is stored, else 0.
  virtual Variant ReturnCheckRecord(int32_t tableID, int32_t billid) = 0;
  // The number a new bill would get: the highest + 1.
  virtual Variant billid(int32_t tableID) = 0;
  virtual Variant BillCounts(int32_t tableID) = 0;
  // billid when that bill is stored; empty otherwise.
  virtual Variant BillTableID(int32_t tableID, int32_t billid) = 0;
  // The highest (Flag not 0) or lowest number of the bills dated up to Date; 0 when none.
  virtual Variant MaxMinNumber(int32_t tableID, int32_t Flag, const std::string& Date) = 0;
  // Serial numbers of bills within their date.
  virtual Variant BilllDateID(int32_t tableID, const std::string& Date, int32_t billid, int32_t tag,
                              int32_t CurBillID) = 0;
  virtual Variant CurBilllDateID(int32_t tableID, int32_t billid) = 0;

  // Saving: the bill's number, 0 when nothing was saved.
  virtual Variant SaveBillData(int32_t tableID, const Variant& para, const std::string& GridData,
                               const std::string& HeadData, const std::string& StrBillID,
                               const std::string& StrNumberID) = 0;
  // SaveBillData carries no change version: it saves over a stored bill that never changed or
  // whose last change was this login's own (this workstation, this operator); after another's
  // change it is refused naming who made it (new bills are saved whatever). An audited bill is
  // never saved over, whatever the caller read.
  //
  // As SaveBillData, for a window that read the bill's change version with it (ReadStamp; -1
  // for none, as for a new bill): a bill stored since by another workstation is refused, naming
  // who changed it, and one deleted since as such. The integer list {number, the bill's version
  // now}.
  virtual Variant SaveBillDataStamped(int32_t tableID, const Variant& para,
                                      const std::string& GridData, const std::string& HeadData,
                                      const std::string& StrBillID, const std::string& StrNumberID,
                                      int32_t ReadStamp) = 0;
  // The change version of a stored bill, read before the bill itself (0 when never changed).
  virtual Variant BillStamp(int32_t tableID, int32_t billid) = 0;
  // Whether a change of the stored bill made on this version would be refused as made on an old
  // bill (deleted or changed since): the call fails, telling why; else integer 1. Nothing is
  // changed: a window asks it before it asks the operator to confirm a save or a deletion.
  virtual Variant CheckBillStamp(int32_t tableID, int32_t billid, int32_t ReadStamp) = 0;

  // Loading: PackedGrids of a bill's head row, its rows, the rows of several bills, the order
  // links of its rows, and the rows of finished products only.
  virtual Variant FillBill(int32_t tableID, int32_t billid) = 0;
  virtual Variant FillBillGrid(int32_t tableID, int32_t billid) = 0;
  virtual Variant FillBillDDMore(int32_t tableID, const std::string& billid) = 0;
  virtual Variant FillSelectNumber(int32_t tableID, int32_t billid) = 0;
  virtual Variant FillBillGridVM(int32_t tableID, int32_t billid) = 0;

  // Head-field definitions and bill names.
  virtual Variant BillHead(int32_t tableID) = 0;
  virtual Variant SourceTableID(int32_t FieldID) = 0;
  // 1 for an edit box, 2 for any other control.
  virtual Variant Property(int32_t FieldID) = 0;
  virtual Variant BillName(int32_t tableID) = 0;

  // Deleting, auditing and marking. Each deletion, audit and withdrawal of an audit moves the
  // bill's change version on. These three act on the bill as it stands at the call (they write
  // nothing a caller read): an audited bill is never deleted and never audited again, both
  // refused naming its auditor, and an audit names its auditor. Their Stamped forms are for a
  // window that shows the bill: made on a version other than the bill's now, they are refused,
  // naming who changed the bill (or as deleted).
  virtual Variant BillDel(int32_t tableID, int32_t billid) = 0;
  virtual Variant SetAid(int32_t tableID, int32_t billid, const std::string& Man) = 0;
  virtual Variant CanelAid(int32_t tableID, int32_t billid) = 0;
  // The same for a caller that read the bill's version (ReadStamp): integer, the version after.
  virtual Variant BillDelStamped(int32_t tableID, int32_t billid, int32_t ReadStamp) = 0;
  virtual Variant SetAidStamped(int32_t tableID, int32_t billid, const std::string& Man,
                                int32_t ReadStamp) = 0;
  virtual Variant CanelAidStamped(int32_t tableID, int32_t billid, int32_t ReadStamp) = 0;
  // The integer list: bills audited, bills left as the auditor's own, bills left without a
  // maker (of those that meet the conditions and are not yet audited).
  virtual Variant AllAudit(int32_t tableID, const std::string& Date1, const std::string& Date2,
                           int32_t Min, int32_t Max, const std::string& MakeBillName,
                           const std::string& AidName, const std::string& logDate) = 0;
  // The same list for what AllAudit with these arguments would do, auditing nothing.
  virtual Variant AllAuditCounts(int32_t tableID, const std::string& Date1,
                                 const std::string& Date2, int32_t Min, int32_t Max,
                                 const std::string& MakeBillName, const std::string& AidName,
                                 const std::string& logDate) = 0;
  virtual Variant AuditState(int32_t tableID, int32_t Flag, const std::string& Date) = 0;
  virtual Variant CheckAid(int32_t tableID, int32_t billid) = 0;
  virtual Variant SetCheckUNAID(int32_t tableID, int32_t billid, int32_t tag) = 0;
  virtual Variant CurrentPzInformation(int32_t tableID, int32_t billid) = 0;
  // Tag 2 reads the bill's confirmation flag; any other tag stores it, a change of the bill (its
  // version moves on) when the bill holds another, refused naming a bill that is not there
  // ("第<n>号单据不存在,不能确认!", or 撤销确认 for tag 0). DDStopStamped stores it for a window that read
  // the bill's version (ReadStamp), refused as its other changes are when the bill was changed or
  // deleted since: integer, the version after.
  virtual Variant DDStop(int32_t tableID, int32_t billid, int32_t tag) = 0;
  virtual Variant DDStopStamped(int32_t tableID, int32_t billid, int32_t tag,
                                int32_t ReadStamp) = 0;

  // Quantity checks before saving: a text with one line per offending row, empty when none.
  virtual Variant CheckCK(const std::string& Date, const std::string& CPID, int32_t billid,
                          int32_t tableID) = 0;
  virtual Variant CheckCK_RKD(const std::string& Date, const std::string& CPID, int32_t billid,
                              int32_t tag, int32_t tableID, int32_t dbTag) = 0;
  virtual Variant RQ_CheckCK(const std::string& CPID, int32_t billid, int32_t XMID) = 0;

  // The bill sets delivered with the account-set template.
  virtual Variant FillCBBillGrid(int32_t tableID, int32_t billid, const std::string& mydate) = 0;
  virtual Variant DWHKD(int32_t billid, int32_t GYSID, int32_t tag) = 0;
  // The sixth argument carries the source bills of the rows, the eighth their orders.
  virtual Variant SaveBillDataDW(int32_t tableID, const Variant& para, const std::string& GridData,
                                 const std::string& HeadData, const std::string& strTableID,
                                 const std::string& StrBillID, const std::string& TagID,
                                 const std::string& OrderStrBillID,
                                 const std::string& StrNumberID) = 0;
  virtual Variant FillBillGridDW(int32_t tableID, int32_t billid) = 0;
  virtual Variant BillTagDW(int32_t tableID, int32_t billid) = 0;
  virtual Variant DelDataDW(int32_t tableID, int32_t billid) = 0;
  virtual Variant DW_TJD(int32_t tableID, const std::string& CPID) = 0;
  // The settlement number into the bill's head: a change of the bill (its version moves on) when
  // the number is not the one it holds; a bill that is not there is refused naming it.
  virtual Variant DWSaveSJ(int32_t tableID, int32_t billid, int32_t SJID) = 0;
  virtual Variant UnAidDW(int32_t tableID, int32_t billid) = 0;
  virtual Variant DelteDDDW(int32_t tableID, int32_t billid) = 0;
  virtual Variant LHTHKD(int32_t billid, int32_t GYSID, int32_t tag) = 0;
  virtual Variant G_SaveKPID(int32_t CPID, const std::string& KPBiLLID, int32_t BMID,
                             int32_t ZTID) = 0;
  virtual Variant G_CheckCPBiLL(int32_t tableID, int32_t CPID, int32_t billid, int32_t BMID,
                                int32_t ZTID) = 0;
  virtual Variant G_ZYBMID(int32_t CPID, int32_t BMID, int32_t ZTID) = 0;
  virtual Variant G_CPIDToBMName(const std::string& CPID) = 0;
  virtual Variant G_CPINFor(int32_t CPID) = 0;
  virtual Variant G_AlterKPNumber(int32_t CPID) = 0;
  virtual Variant G_AlterZT(int32_t CPID, int32_t ZTID) = 0;
  virtual Variant FillCountDW(int32_t tableID, int32_t billid) = 0;
  virtual Variant DWGJID() = 0;
  virtual Variant RQ_FillBill(int32_t tableID, int32_t billid) = 0;
  // The rows of a purchase contract laid out for an arrival (tableID 20: the contract numbered
  // HTID, or without a number the one whose bill number is DDBillID), or of an order for a sales
  // issue (26: order DDBillID, the orders of StrBillID, or the rows they name).
  virtual Variant RQ_FillBillGrid(int32_t tableID, const std::string& HTID, int32_t DDBillID,
                                  const std::string& StrBillID, const std::string& StrBillID1,
                                  const std::string& StrNumberID) = 0;
  virtual Variant RQ_CheckHT(const std::string& HTID, int32_t billid) = 0;
  virtual Variant RQ_DBDZF() = 0;
  virtual Variant RQ_DBD_AlterData(int32_t tableID, int32_t billid, int32_t DDID) = 0;

  // In the interface's slot order; DISPID 2 is not used, and the last two slots carry 55, 54.
  static const com::DispatchTable& DispatchInfo() {
    static const com::DispatchTable table =
        com::DispatchBuilder<IBillTable>()
            .Method("ReturnCheckRecord", 1, &IBillTable::ReturnCheckRecord)
            .Method("BillDel", 3, &IBillTable::BillDel)
            .Method("billid", 4, &IBillTable::billid)
            .Method("SaveBillData", 5, &IBillTable::SaveBillData)
            .Method("FillBillGrid", 6, &IBillTable::FillBillGrid)
            .Method("BillCounts", 7, &IBillTable::BillCounts)
            .Method("FillBill", 8, &IBillTable::FillBill)
            .Method("SetAid", 9, &IBillTable::SetAid)
            .Method("CanelAid", 10, &IBillTable::CanelAid)
            .Method("BillHead", 11, &IBillTable::BillHead)
            .Method("SourceTableID", 12, &IBillTable::SourceTableID)
            .Method("Property", 13, &IBillTable::Property)
            .Method("BillTableID", 14, &IBillTable::BillTableID)
            .Method("BillName", 15, &IBillTable::BillName)
            .Method("MaxMinNumber", 16, &IBillTable::MaxMinNumber)
            .Method("AllAudit", 17, &IBillTable::AllAudit)
            .Method("AuditState", 18, &IBillTable::AuditState)
            .Method("FillCBBillGrid", 19, &IBillTable::FillCBBillGrid)
            .Method("CheckCK", 20, &IBillTable::CheckCK)
            .Method("CheckAid", 21, &IBillTable::CheckAid)
            .Method("DWHKD", 22, &IBillTable::DWHKD)
            .Method("SaveBillDataDW", 23, &IBillTable::SaveBillDataDW)
            .Method("FillBillGridDW", 24, &IBillTable::FillBillGridDW)
            .Method("BillTagDW", 25, &IBillTable::BillTagDW)
            .Method("DelDataDW", 26, &IBillTable::DelDataDW)
            .Method("SetCheckUNAID", 27, &IBillTable::SetCheckUNAID)
            .Method("BilllDateID", 28, &IBillTable::BilllDateID)
            .Method("CurBilllDateID", 29, &IBillTable::CurBilllDateID)
            .Method("FillBillDDMore", 30, &IBillTable::FillBillDDMore)
            .Method("CheckCK_RKD", 31, &IBillTable::CheckCK_RKD)
            .Method("DW_TJD", 32, &IBillTable::DW_TJD)
            .Method("DWSaveSJ", 33, &IBillTable::DWSaveSJ)
            .Method("UnAidDW", 34, &IBillTable::UnAidDW)
            .Method("DelteDDDW", 35, &IBillTable::DelteDDDW)
            .Method("CurrentPzInformation", 36, &IBillTable::CurrentPzInformation)
            .Method("LHTHKD", 37, &IBillTable::LHTHKD)
            .Method("G_SaveKPID", 38, &IBillTable::G_SaveKPID)
            .Method("G_CheckCPBiLL", 39, &IBillTable::G_CheckCPBiLL)
            .Method("G_ZYBMID", 40, &IBillTable::G_ZYBMID)
            .Method("G_CPIDToBMName", 41, &IBillTable::G_CPIDToBMName)
            .Method("G_CPINFor", 42, &IBillTable::G_CPINFor)
            .Method("G_AlterKPNumber", 43, &IBillTable::G_AlterKPNumber)
            .Method("G_AlterZT", 44, &IBillTable::G_AlterZT)
            .Method("FillCountDW", 45, &IBillTable::FillCountDW)
            .Method("DWGJID", 46, &IBillTable::DWGJID)
            .Method("DDStop", 47, &IBillTable::DDStop)
            .Method("FillBillGridVM", 48, &IBillTable::FillBillGridVM)
            .Method("RQ_CheckCK", 49, &IBillTable::RQ_CheckCK)
            .Method("RQ_FillBill", 50, &IBillTable::RQ_FillBill)
            .Method("RQ_FillBillGrid", 51, &IBillTable::RQ_FillBillGrid)
            .Method("FillSelectNumber", 52, &IBillTable::FillSelectNumber)
            .Method("RQ_CheckHT", 53, &IBillTable::RQ_CheckHT)
            .Method("RQ_DBDZF", 55, &IBillTable::RQ_DBDZF)
            .Method("RQ_DBD_AlterData", 54, &IBillTable::RQ_DBD_AlterData)
            .Method("AllAuditCounts", 56, &IBillTable::AllAuditCounts)
            .Method("SaveBillDataStamped", 57, &IBillTable::SaveBillDataStamped)
            .Method("BillStamp", 58, &IBillTable::BillStamp)
            .Method("CheckBillStamp", 59, &IBillTable::CheckBillStamp)
            .Method("BillDelStamped", 60, &IBillTable::BillDelStamped)
            .Method("SetAidStamped", 61, &IBillTable::SetAidStamped)
            .Method("CanelAidStamped", 62, &IBillTable::CanelAidStamped)
            .Method("DDStopStamped", 63, &IBillTable::DDStopStamped)
            .Build();
    return table;
  }
};

}  // namespace koval
