#pragma once
// The change versions of a list's rows as the window read them with the rows. A cell is stored
// with its row's version, and a row another workstation changed since is refused by the server,
// which names who changed it; the cell keeps what was typed, and the list read anew shows the
// other change.
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "client/master/MasterFields.h"
#include "client/widgets/ServerAsk.h"
#include "server/billcore/IAlterData.h"

namespace koval::client::master {

class RowStamps {
 public:
  // The versions of ta_<tableId>'s rows, read just before the rows themselves, which `readRows`
  // reads, answering whether it could. The versions are taken only with the rows: a list that
  // could not be read keeps the versions of the rows it shows. Rows read without their versions
  // are stored as made on none. Answers whether the rows were read.
  bool ReadWithRows(int32_t tableId, const std::function<bool()>& readRows);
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
  // After a change or deletion of the row was refused: whether another workstation changed or
  // deleted it since it was read. Not when the server could not be reached: nothing is known then.
  bool ChangedElsewhere(int32_t tableId, int32_t rowId) const;
  // IAlterData::DeleteRowStamped with the version read of the row: true when it went.
  bool DeleteRow(const ServerAsk<IAlterData>& alter, int32_t tableId, int32_t rowId);
  // A change of the row made through another service's call that carries the version read of the
  // row (`call`, given it) and answers the version after (nullopt: refused or failed, told): the
  // row's next change is made on that version, or on none once `gone`. Answers whether it went
  // through.
  bool Stamped(int32_t tableId, int32_t rowId, bool gone,
               const std::function<std::optional<int32_t>(int32_t read)>& call);
  // The same for a call that changes several rows of the table on the version read of one of them
  // (`rowId`) and answers the rows it changed and their versions after, in pairs, as an integer
  // list (nullopt or any other answer: refused or failed, told): the next change of each is made
  // on its version answered.
  bool StampedRows(int32_t tableId, int32_t rowId,
                   const std::function<std::optional<Variant>(int32_t read)>& call);
  // The versions read of rows of the table as a call that changes them together sends them:
  // "id,version,id,version ...", -1 for a row of a table never read.
  std::string ReadList(int32_t tableId, const std::vector<int32_t>& rowIds) const;
  // Whether the last change, deletion or look made through these versions failed for want of the
  // database server (told as a network fault): the row is not known to have changed or gone, and
  // what was typed stays.
  bool Unreachable() const { return unreachable_; }

 private:
  // -1 for a row of a table never read: a change made on none.
  int32_t Of(int32_t tableId, int32_t rowId) const;

  // One call of the service, noting whether it reached the database server.
  template <class Call>
  auto Ask(const ServerAsk<IAlterData>& alter, Call&& call) const;

  std::set<int32_t> tablesRead_;
  std::map<std::pair<int32_t, int32_t>, int32_t> versions_;
  mutable bool unreachable_ = false;
};

}  // namespace koval::client::master
