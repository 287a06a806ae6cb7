#pragma once
// The change versions of a list's rows as the window read them with the rows. A cell is stored
// with its row's version, and a row another workstation changed since is refused by the server,
// which names who changed it; the cell keeps what was typed, and the list read anew shows the
// other change.
#include <cstdint>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <utility>

#include "client/master/MasterFields.h"
#include "client/widgets/ServerAsk.h"
#include "server/billcore/IAlterData.h"

namespace koval::client::master {

class RowStamps {
 public:
  // Read just before the rows of ta_<tableId> themselves; a failed read leaves that table's
  // rows stored as before, unchecked.
  void Read(int32_t tableId);
  // IAlterData::Alter's answer for the cell (0: not stored), sent with the version read of its
  // row; nullopt when the call failed (the server has told why).
  std::optional<int32_t> StoreCell(const ServerAsk<IAlterData>& alter, int32_t tableId,
                                   const std::string& tableName, int32_t colId, int32_t rowId,
                                   const std::string& text, int32_t type);
  // A typed text into the field's cell of a row, as every master-data grid stores one: a help
  // code must be no other row's. False when it was not stored (the operator has been told why).
  bool StoreTyped(const ServerAsk<IAlterData>& alter, int32_t tableId, const FieldDef& field,
                  int32_t rowId, const std::string& text);
  // The id chosen in the field's lookup cell of a row; false when it was not stored (told).
  bool StoreChosen(const ServerAsk<IAlterData>& alter, int32_t tableId, const FieldDef& field,
                   int32_t rowId, int32_t chosenId);
  // Whether a change of the row made on the version read may go on (the row neither changed nor
  // deleted since): asked before the operator is asked to confirm it; the server tells why not.
  bool MayChange(const ServerAsk<IAlterData>& alter, int32_t tableId, int32_t rowId) const;
  // Whether the server has the row at the version read (a failed read: nothing is known, true).
  bool StandsAsRead(int32_t tableId, int32_t rowId) const;
  // IAlterData::DeleteRowStamped with the version read of the row: true when it went.
  bool DeleteRow(const ServerAsk<IAlterData>& alter, int32_t tableId, int32_t rowId);

 private:
  // -1 for a row of a table never read: a change made on none.
  int32_t Of(int32_t tableId, int32_t rowId) const;

  std::set<int32_t> tablesRead_;
  std::map<std::pair<int32_t, int32_t>, int32_t> versions_;
};

}  // namespace koval::client::master
