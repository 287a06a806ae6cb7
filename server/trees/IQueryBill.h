#pragma once
// The bill-list queries of Billcore ("Billcore.QueryBill"): the bill lines behind the client's
// bill query window, the bills a locate-conditions dialog finds, a bill query's definition row,
// and the documents that moved one product in one warehouse.
#include <string>
#include <string_view>

#include "platform/com/Dispatch.h"
#include "platform/com/Variant.h"

namespace koval {

class IQueryBill {
 public:
  static constexpr std::string_view kIid = "IQueryBill";
  virtual ~IQueryBill() = default;

  // PackedGrid, one row per bill line of detail table tableID (an order's detail table too)
  // dated BTime to ETime: bill number, date, serial within the date, audit mark, the detail
  // fields of GridID, the head fields of HeadeID, the stored ids of the lookup detail fields,
  // source order bill and order tag. SName is part of the recorder's name, BID and EID bound the
  // bill numbers (0: no bound), HeadFilter is the client's QueryHeadFilter text. Empty on failure.
  virtual Variant FillData(const std::string& BTime, const std::string& ETime,
                           const std::string& SName, int32_t BID, int32_t EID, int32_t tableID,
                           const std::string& HeadFilter, const std::string& HeadeID,
                           const std::string& GridID) = 0;
  // As FillData, a page at a time: at most Lines lines, those that follow the line After names
  // in FillData's order (empty: from the first); Lines 0 (or less) asks for every line that
  // follows. The answer has one more column, the place of its last line, filled on the last row
  // only: the After of the next page (empty when every line was asked for). Fewer lines than
  // Lines: the period has no more.
  virtual Variant FillDataPage(const std::string& BTime, const std::string& ETime,
                               const std::string& SName, int32_t BID, int32_t EID, int32_t tableID,
                               const std::string& HeadFilter, const std::string& HeadeID,
                               const std::string& GridID, const std::string& After,
                               int32_t Lines) = 0;
  // The totals of what FillDataPage pages through, read in one pass over the period: PackedGrid
  // of one row, the number of bills with a line, then for each column of FillData's answer that
  // Columns lists (counted from 0, a list of integers) the sum of the numbers its cells show and
  // the sum of their whole parts. A cell that shows no number counts 0. Empty on failure.
  virtual Variant FillDataTotals(const std::string& BTime, const std::string& ETime,
                                 const std::string& SName, int32_t BID, int32_t EID,
                                 int32_t tableID, const std::string& HeadFilter,
                                 const std::string& HeadeID, const std::string& GridID,
                                 const std::string& Columns) = 0;
  // FillDataPage's first page of a run, the line of the run in the operation log written by the
  // same statement: this workstation's login did Operate (flag 1, stamped with the workstation's
  // time), as ILoc.AddToLog writes it; OperatorID and ComputerName are not read. A call that fails
  // writes no line.
  virtual Variant FillFirstPage(const std::string& BTime, const std::string& ETime,
                                const std::string& SName, int32_t BID, int32_t EID, int32_t tableID,
                                const std::string& HeadFilter, const std::string& HeadeID,
                                const std::string& GridID, int32_t Lines, int32_t OperatorID,
                                const std::string& Operate, const std::string& ComputerName) = 0;
  // PackedGrid l_id, l_name, l_extern, l_sourcetableid and the source table's name of a
  // definition.
  virtual Variant QueryHead(int32_t tableID) = 0;
  // As FillData, with the second order tag before the order tag.
  virtual Variant FillDataDW(const std::string& BTime, const std::string& ETime,
                             const std::string& SName, int32_t BID, int32_t EID, int32_t tableID,
                             const std::string& HeadFilter, const std::string& HeadeID,
                             const std::string& GridID) = 0;
  // PackedGrid of one column: the numbers of the bills with at least one line that matches.
  virtual Variant FillDataID(const std::string& BTime, const std::string& ETime,
                             const std::string& SName, int32_t BID, int32_t EID, int32_t tableID,
                             const std::string& HeadFilter) = 0;
  virtual Variant FillDataIDDW(const std::string& BTime, const std::string& ETime,
                               const std::string& SName, int32_t BID, int32_t EID, int32_t tableID,
                               const std::string& HeadFilter) = 0;
  // PackedGrid of three columns (document number, main and auxiliary quantity) of the documents
  // that moved product CPID in warehouse CKID from BTime to ETime; tag is the stock column asked
  // about.
  virtual Variant DWKC_ShowDanJu(int32_t tag, int32_t CPID, const std::string& BTime,
                                 const std::string& ETime, int32_t CKID) = 0;

  static const com::DispatchTable& DispatchInfo() {
    static const com::DispatchTable table =
        com::DispatchBuilder<IQueryBill>()
            .Method("FillData", 1, &IQueryBill::FillData)
            .Method("QueryHead", 2, &IQueryBill::QueryHead)
            .Method("FillDataDW", 3, &IQueryBill::FillDataDW)
            .Method("FillDataID", 4, &IQueryBill::FillDataID)
            .Method("FillDataIDDW", 5, &IQueryBill::FillDataIDDW)
            .Method("DWKC_ShowDanJu", 6, &IQueryBill::DWKC_ShowDanJu)
            .Method("FillDataPage", 7, &IQueryBill::FillDataPage)
            .Method("FillDataTotals", 8, &IQueryBill::FillDataTotals)
            .Method("FillFirstPage", 9, &IQueryBill::FillFirstPage)
            .Build();
    return table;
  }
};

}  // namespace koval
