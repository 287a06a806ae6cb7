#pragma once
// Saving a bill, shared by SaveBillData and the bill set's SaveBillDataDW: the steps of the one
// save, each variant calling them in order with its own between them.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/com/Variant.h"
#include "platform/db/Connection.h"
#include "server/base/ChangeStamp.h"
#include "server/base/DefinitionStamp.h"

namespace koval {
struct BillSaveRecord;
}

namespace koval::billtable {

// Columns a body row takes beside its fixed columns and its fields: name and bound value.
using ExtraColumns = std::vector<std::pair<std::string, db::Param>>;
// Those of body row `row` (from 0).
using ExtraRowColumns = std::function<ExtraColumns(size_t row)>;

// The bill type's id lock, the first statement of every save: saves of one type wait for each
// other, so numbering and the removal and re-insert of a bill never interleave with another
// workstation's. Answers the definition stamp read with it.
server::DefinitionStamp LockBillType(db::Connection& db, int32_t tableID);
// The same with a new bill's number drawn under the lock in the same round trip: the stamp and
// the number.
std::pair<server::DefinitionStamp, int32_t> LockBillTypeDrawingNumber(db::Connection& db,
                                                                      int32_t tableID);

// Whoever calls, a bill saved records the operator logged in here as its maker: a save record
// naming another (or none) is refused (db::Error), before any lock is taken.
void RequireMakerIsOperator(db::Connection& db, const Variant& para,
                            const server::ChangeAuthor& author);

// One save inside the caller's transaction, under LockBillType's lock and with its stamp, taken
// in its steps by the caller: read and checked whole (nothing is written), numbered, the saved
// bill removed, written. A variant adds its own steps between them.
//
//   BillSave save(db, tableID, stamp, para, GridData, HeadData, StrBillID, StrNumberID);
//   const int32_t bill = save.Number(db);
//   if (bill <= 0) return 0;           // refused: nothing was changed
//   if (!save.IsNew()) save.RemoveSaved(db);
//   save.Write(db);
//
// Saves of one type queue on the lock, so a save may be read, checked and built before it (Ahead)
// and take the lock only for what needs the number; it serves only when built under the stamp the
// lock reads, else it is built again there.
struct SaveLayout;
class BillSave {
 public:
  // Reads and checks every value; a malformed text or record throws db::Error. Without
  // orderDate the head row keeps no source-order date; body rows take `extra` columns.
  BillSave(db::Connection& db, int32_t tableID, server::DefinitionStamp stamp, const Variant& para,
           const std::string& GridData, const std::string& HeadData, const std::string& StrBillID,
           const std::string& StrNumberID, bool orderDate = true,
           const ExtraRowColumns& extra = {});
  // The same before the lock is taken, by the layout this process kept last for the type under
  // whatever stamp, and with its statements made; nullptr when none is kept or the values do not
  // fit it (the save under the lock then answers by the layout in force).
  static std::unique_ptr<BillSave> Ahead(const db::Connection& db, int32_t tableID,
                                         const Variant& para, const std::string& GridData,
                                         const std::string& HeadData, const std::string& StrBillID,
                                         const std::string& StrNumberID);
  // Whether it was built by the layout of `stamp`.
  bool BuiltUnder(server::DefinitionStamp stamp) const;
  ~BillSave();
  BillSave(const BillSave&) = delete;
  BillSave& operator=(const BillSave&) = delete;

  size_t Rows() const;
  bool IsNew() const;
  // A new bill's number drawn, or the saved bill's; 0 or less when a saved bill's number is
  // (the save is then refused and nothing may be changed).
  int32_t Number(db::Connection& db);
  // A new bill's number drawn by the caller.
  int32_t TakeNumber(int32_t bill);
  // The saved bill's head and rows removed, to be written again.
  void RemoveSaved(db::Connection& db);
  // The head row and the body rows inserted under the number.
  void Write(db::Connection& db);
  // The same for a new bill, with its first change mark made as `author`'s by the same statement
  // that writes its head: the mark's version.
  int32_t WriteMarking(db::Connection& db, const server::ChangeAuthor& author);

 private:
  BillSave();
  void Build(int32_t tableID, server::DefinitionStamp layoutStamp, const BillSaveRecord& record,
             const SaveLayout& layout, const std::string& GridData, const std::string& HeadData,
             const std::string& StrBillID, const std::string& StrNumberID, bool orderDate,
             const ExtraRowColumns& extra);

  struct Parts;
  std::unique_ptr<Parts> parts_;
};

}  // namespace koval::billtable
