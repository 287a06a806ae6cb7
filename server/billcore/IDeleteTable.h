#pragma once
// Deletion of definitions with everything generated for them, the list of definitions a designer
// may delete, and the clearing of bill data ("Billcore.DeleteTable").
#include <string>
#include <string_view>

#include "platform/com/Dispatch.h"
#include "platform/com/Variant.h"

namespace koval {

class IDeleteTable {
 public:
  static constexpr std::string_view kIid = "IDeleteTable";
  virtual ~IDeleteTable() = default;

  // Deletes the definition tableID of kind `type` with its rows and generated objects, all or
  // nothing. Answers nothing (empty) when done, the integer 1 when nothing was deleted.
  virtual Variant DelTable(int32_t tableID, int32_t type, const std::string& Name) = 0;
  // A designer's modification, once the new definition newID is stored: the definition tableID
  // of kind `type` is deleted as DelTable deletes it, and what names it goes over to newID in
  // the same transaction: the operators' rights to the module and its fine rights, its place and
  // picture on the console and in the menus, its alarm mark and the operators' alarm lists.
  // Answers nothing (empty); the call fails, changing nothing, when newID names no other
  // definition.
  virtual Variant ReplaceTable(int32_t tableID, int32_t type, const std::string& Name,
                               int32_t newID) = 0;
  // What deleting the definition tableID of kind `type` would take with it, for the question
  // before it: the integer list {stored rows (bills for a bill or order type), audited bills,
  // 1 when the set's stock or costing reads the definition (0 otherwise)}. Refused in DelTable's
  // words while other definitions or the system use it: nobody is asked about a deletion that
  // cannot be made.
  virtual Variant HeldData(int32_t tableID, int32_t type) = 0;
  // PackedGrid l_id, l_name, l_extern, l_type of every definition but detail tables, basic
  // tables first, then simple trees, trees, and the other kinds by kind.
  virtual Variant FillGirdData() = 0;
  // Empties every bill and order table, the cost table and the settlement table: integer 0 when
  // done, empty when nothing was cleared. Both wipes delete each bill as a change of it: its
  // change version moves on, so a window that read it is told it was deleted.
  virtual Variant DelBillData() = 0;
  // Deletes the bills of one bill or order type (0: of every one) within a range of bill
  // numbers and dates, head and detail rows alike: integer 0 when done, empty when nothing was.
  virtual Variant DelFilterBillData(int32_t tableID, int32_t BillRangFlag, int32_t BNumber,
                                    int32_t ENumber, int32_t DateFlag, const std::string& BTime,
                                    const std::string& ETime) = 0;

  static const com::DispatchTable& DispatchInfo() {
    static const com::DispatchTable table =
        com::DispatchBuilder<IDeleteTable>()
            .Method("DelTable", 2, &IDeleteTable::DelTable)
            .Method("FillGirdData", 3, &IDeleteTable::FillGirdData)
            .Method("DelBillData", 4, &IDeleteTable::DelBillData)
            .Method("DelFilterBillData", 5, &IDeleteTable::DelFilterBillData)
            .Method("ReplaceTable", 6, &IDeleteTable::ReplaceTable)
            .Method("HeldData", 7, &IDeleteTable::HeldData)
            .Build();
    return table;
  }
};

}  // namespace koval
