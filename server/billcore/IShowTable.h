#pragma once
// What the clients' grids and combo boxes show of user-defined tables ("Billcore.ShowTable"):
// grid heads and contents, the choices of lookup fields (plain, filtered, by help code), the
// bill window's column formulas, and a few small look-ups of the designers and tree windows.
#include <string>
#include <string_view>

#include "platform/com/Dispatch.h"
#include "platform/com/Variant.h"

namespace koval {

class IShowTable {
 public:
  static constexpr std::string_view kIid = "IShowTable";
  virtual ~IShowTable() = default;

  // PackedGrid of 30 columns, one row per field of the table's field list (for an order, that of
  // the detail table of its bill type). Callers ask for a bill body with the head id + 1 and for
  // a tree's detail with the tree id + 1. tabletype is not read.
  virtual Variant GridHead(int32_t tableID, int32_t tabletype) = 0;
  // PackedGrid of the data rows: tabletype 1 a basic table, 2 a tree's nodes, 3 a tree's detail
  // rows (of node firstID, or all of them when firstID is 0); lookup fields show the value of
  // the referenced row.
  virtual Variant FillGrid(int32_t tableID, int32_t tabletype, int32_t firstID) = 0;
  // PackedGrid row id, value: the choices of a field (of its lookup source when it has one).
  virtual Variant FillCombobox(int32_t tableID, int32_t fliedid) = 0;
  // Deletes bill number billid of head table tableID (its head and body rows) as the bill window's
  // deletion does: under the type's 修改, never while audited, its version moved on; a bill not
  // there is refused naming it. Answers nothing.
  virtual Variant DeleteBill(int32_t tableID, int32_t billid) = 0;
  // Integer 1 when detail rows hang under node ID of tree tableID, else 0.
  virtual Variant ISUse(int32_t ID, int32_t tableID) = 0;
  // PackedGrid l_id, l_type, l_name of the definitions bearing the name.
  virtual Variant TableInfo(const std::string& TableName) = 0;
  // Text: the stamp of what a window of definition tableID is built from (the versions of the
  // definition, its head or detail, its source and what its fields look up), which moves
  // whenever a designer writes any of them; the empty text when there is no such definition.
  virtual Variant DefinitionStamp(int32_t tableID) = 0;
  // As FillCombobox; choices from a tree's detail table keep only the rows under nodes whose
  // category passes the filter of definition CurTableID (tag 1: nodes of the restricted subtree).
  virtual Variant FillComboboxFilter(int32_t tableID, int32_t fliedid, int32_t CurTableID,
                                     int32_t tag) = 0;
  // PackedGrid of one column: the formula of each field, in GridHead's row order.
  virtual Variant FillFormula(int32_t tableID) = 0;
  // PackedGrid row id, display text of the rows whose help code begins with ZJF.
  virtual Variant ShowZJF(int32_t tableID, const std::string& ZJF) = 0;
  // The same, keeping the rows of one department (tag 0: of none).
  virtual Variant G_FillComboboxFilter(int32_t tableID, int32_t fliedid, int32_t CurTableID,
                                       int32_t BMID, int32_t tag) = 0;
  virtual Variant G_ShowZJF(int32_t tableID, const std::string& ZJF, int32_t BMID, int32_t tag) = 0;
  // The same, keeping (tag 0) the items that occur in the bills of one project.
  virtual Variant RQ_FillComboboxFilter(int32_t tableID, int32_t fliedid, int32_t CurTableID,
                                        int32_t XM, int32_t tag) = 0;
  virtual Variant RQ_ShowZJF(int32_t tableID, const std::string& ZJF, int32_t XMID,
                             int32_t tag) = 0;

  static const com::DispatchTable& DispatchInfo() {
    static const com::DispatchTable table =
        com::DispatchBuilder<IShowTable>()
            .Method("GridHead", 1, &IShowTable::GridHead)
            .Method("FillGrid", 2, &IShowTable::FillGrid)
            .Method("FillCombobox", 3, &IShowTable::FillCombobox)
            .Method("DeleteBill", 5, &IShowTable::DeleteBill)
            .Method("ISUse", 6, &IShowTable::ISUse)
            .Method("TableInfo", 7, &IShowTable::TableInfo)
            .Method("FillComboboxFilter", 8, &IShowTable::FillComboboxFilter)
            .Method("FillFormula", 9, &IShowTable::FillFormula)
            .Method("ShowZJF", 10, &IShowTable::ShowZJF)
            .Method("G_FillComboboxFilter", 11, &IShowTable::G_FillComboboxFilter)
            .Method("G_ShowZJF", 12, &IShowTable::G_ShowZJF)
            .Method("RQ_FillComboboxFilter", 13, &IShowTable::RQ_FillComboboxFilter)
            .Method("RQ_ShowZJF", 14, &IShowTable::RQ_ShowZJF)
            .Method("DefinitionStamp", 15, &IShowTable::DefinitionStamp)
            .Build();
    return table;
  }
};

}  // namespace koval
