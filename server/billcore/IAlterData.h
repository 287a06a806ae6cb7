#pragma once
// Row editing of the user's list tables ("Billcore.AlterData"): one cell, a new row, a deleted
// row; and two readers of the project tables of the delivered bill set.
#include <string>
#include <string_view>

#include "platform/com/Dispatch.h"
#include "platform/com/Variant.h"

namespace koval {

class IAlterData {
 public:
  static constexpr std::string_view kIid = "IAlterData";
  virtual ~IAlterData() = default;

  // Only rows of list tables, trees and their detail tables, under the rights their windows check
  // (the table's or the tree's 修改 for a change or deletion, a row this login added through this
  // program aside; 新增 for a new row): a refusal is told in the window's words and logged. The
  // rows of a bill or an order are changed only by saving it ("单据的数据只能在单据中修改!").
  //
  // Every change of a row (a cell, its deletion) moves the row's change version on, and is made on
  // the version its caller read with the row: made on another, it is refused naming who changed
  // the row, or "此行已被删除" when the row went since. Alter and DeleteRow carry none: they change
  // a row that never changed or whose last change was this login's own (this workstation, this
  // operator), and are refused naming another who changed it. A cell of a row that is not there
  // is never stored.
  //
  // Stores NewStr in column l_<ColID> of row RowID of table ta_<tableID>; `type` is the column's
  // value type (1 text, 2 integer, 3 real, 4 date) and TableName "helpcode" marks the row's help
  // code, which stays unique in the table and is kept in ta_ID. Integer 1 saved, 0 refused or
  // failed.
  virtual Variant Alter(int32_t tableID, const std::string& TableName, int32_t ColID, int32_t RowID,
                        const std::string& NewStr, int32_t type) = 0;
  // As Alter, for a window that read the row's change version with it (ReadStamp; -1 for none):
  // a row another workstation changed since is refused, naming who changed it. The integer list
  // {Alter's answer, the row's version now}.
  virtual Variant AlterStamped(int32_t tableID, const std::string& TableName, int32_t ColID,
                               int32_t RowID, const std::string& NewStr, int32_t type,
                               int32_t ReadStamp) = 0;
  // The change versions of the rows of ta_<tableID> that ever changed since versions are kept:
  // the integer list row id, version, row id, version, ... (a row not in it is at 0).
  virtual Variant RowStamps(int32_t tableID) = 0;
  // Adds an empty row under a fresh row id and registers it in ta_ID: integer, the new id;
  // empty when no row was added.
  virtual Variant NewRow(int32_t tableID, int32_t tabletype) = 0;
  // Deletes the row and its ta_ID entry: empty when done (a row that is not there and never
  // changed is no change).
  virtual Variant DeleteRow(int32_t tableID, int32_t RowID) = 0;
  // The same for a caller that read the row's version (ReadStamp): integer, the version after.
  virtual Variant DeleteRowStamped(int32_t tableID, int32_t RowID, int32_t ReadStamp) = 0;
  // What a change of the row made on ReadStamp would be refused for (changed or deleted since):
  // the call fails, telling why; else integer 1. Nothing is changed: a window asks it before it
  // asks the operator to confirm a change.
  virtual Variant CheckRowStamp(int32_t tableID, int32_t RowID, int32_t ReadStamp) = 0;
  // PackedGrid: a works node (3 columns) or a project record (33 columns), chosen by the first
  // id given of RWID, XMID, GCID.
  virtual Variant RQ_GC(int32_t GCID, int32_t XMID, const std::string& RWID) = 0;
  // Integer 1 when a project names the works node GCID or a node below it, else 0.
  virtual Variant RQ_GC_CHECK(int32_t GCID) = 0;

  static const com::DispatchTable& DispatchInfo() {
    static const com::DispatchTable table =
        com::DispatchBuilder<IAlterData>()
            .Method("Alter", 1, &IAlterData::Alter)
            .Method("NewRow", 2, &IAlterData::NewRow)
            .Method("DeleteRow", 3, &IAlterData::DeleteRow)
            .Method("RQ_GC", 4, &IAlterData::RQ_GC)
            .Method("RQ_GC_CHECK", 5, &IAlterData::RQ_GC_CHECK)
            .Method("AlterStamped", 6, &IAlterData::AlterStamped)
            .Method("RowStamps", 7, &IAlterData::RowStamps)
            .Method("DeleteRowStamped", 8, &IAlterData::DeleteRowStamped)
            .Method("CheckRowStamp", 9, &IAlterData::CheckRowStamp)
            .Build();
    return table;
  }
};

}  // namespace koval
