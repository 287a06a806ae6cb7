#pragma once
// Orders of Billcore ("Billcore.CreateDD"): order tables defined on a bill type, the orders a
// bill can be made from, what is still open of an order, and the state of every order as bills
// are made from it and deleted. The DW, VM and RQ_ methods do the same for the order chains of
// the delivered bill set.
//
// Order lists (StrBillID, StrNumberID) are order or row numbers, each followed by "," (an empty
// one, a row entered by hand, counts as 0); a list of any other form fails the call and changes
// nothing. Methods that answer nothing
// leave the answer empty when they did their work and answer the integer 1 when they did not.
#include <string>
#include <string_view>

#include "platform/com/Dispatch.h"
#include "platform/com/Variant.h"

namespace koval {

class ICreateDD {
 public:
  static constexpr std::string_view kIid = "ICreateDD";
  virtual ~ICreateDD() = default;

  // Defines the order table (kind 11, its rows kind 12) on the bill type sourceid: the same
  // head fields and body columns; ID and ID1 are the field ids of the item and quantity columns,
  // ischeck 1 makes the bill window check quantities against the order.
  virtual Variant CreateDD(const std::string& NewTableName, const std::string& TableValue,
                           int32_t tabletype, int32_t sourceid, int32_t ID, int32_t ID1,
                           int32_t ischeck) = 0;

  // The order table tableID changed in place: its name, module, columns and check flag, and its
  // bill type, whose fields shape its tables (another one loses the orders stored). Apply 0
  // changes nothing; Apply and Agreed, and the answer, are as ICreateTable::ModifyTable's.
  virtual Variant ModifyDD(int32_t tableID, const std::string& NewTableName,
                           const std::string& TableValue, int32_t sourceid, int32_t ID, int32_t ID1,
                           int32_t ischeck, int32_t Apply, const Variant& Agreed) = 0;

  // PackedGrid of the orders of order table DDID for a picker: l_id, state, l_Aid, l_date,
  // l_billid, l_recordmen, l_aidmen, the shown head fields, then the ids of the lookup fields.
  // tag 1 or less: the open orders and those named by DDBillID or StrBillID; 2 or 3: the orders
  // in that state; 4: the orders of the login date. AidTag other than 0 keeps orders with that
  // l_Aid. Empty when DDID is no order table.
  virtual Variant DDRecord(int32_t DDID, int32_t tag, int32_t DDBillID, int32_t AidTag,
                           const std::string& StrBillID) = 0;
  // Integer: the order table defined on bill type tableID, 0 when none.
  virtual Variant CheckDD(int32_t tableID) = 0;
  // PackedGrid s, ss, sss, ssss: item field, quantity field, item and what is still open of it,
  // leaving out the rows of bill CurBillID; tag 1 every item, otherwise none over-delivered.
  virtual Variant DDCount(int32_t tableID, int32_t billid, int32_t CurBillID, int32_t tag) = 0;
  // Sets the state of order billid, or of every order in StrBillID, to tag.
  virtual Variant AlterDD(int32_t tableID, int32_t billid, int32_t tag,
                          const std::string& StrBillID) = 0;
  // The same for the one order billid as its window stops it or takes it back into use: a change
  // of the order (its version moves on when the state is another), made on the version the window
  // read (ReadStamp) and refused as its other changes are when the order was changed or deleted
  // since: integer, the version after.
  virtual Variant AlterDDStamped(int32_t tableID, int32_t billid, int32_t tag,
                                 int32_t ReadStamp) = 0;
  // After a bill made from orders was saved: recounts order billid (StrBillID empty), sets every
  // listed order fully carried (StrNumberID empty) or recounts every listed order.
  virtual Variant AlterDDTag(int32_t tableID, int32_t billid, const std::string& StrBillID,
                             const std::string& StrBillID1, const std::string& StrNumberID) = 0;
  // After such a bill was deleted: puts the states of the orders it used back.
  virtual Variant DeleteBillAlterDD(int32_t tableID, int32_t billid, int32_t tag,
                                    const std::string& StrBillID, const std::string& StrBillID1,
                                    const std::string& StrNumberID) = 0;
  // Integer 1 when the bill window checks quantities of order table tableID, else 0.
  virtual Variant IsCheckDDTag(int32_t tableID) = 0;
  // Integer 1 when SourceBillID is an order table or the rows table of one, else 0.
  virtual Variant ISDDQuery(int32_t SourceBillID) = 0;
  // PackedGrid of one row for order table tableID: the field ids of its main matched column and
  // main computed column (l_id1, l_id2) and its check flag (l_IsCheckDDTag); no row when tableID
  // is no order table. The order designer reads them back when it modifies an order table.
  virtual Variant DDColumns(int32_t tableID) = 0;

  virtual Variant DDRecordDW(int32_t DDID, int32_t tag, int32_t DDBillID, int32_t AidTag,
                             const std::string& StrBillID) = 0;
  virtual Variant DDCountDW(int32_t tableID, int32_t billid, int32_t CurBillID, int32_t tag) = 0;
  virtual Variant DeleteBillAlterDDDW(int32_t tableID, int32_t billid, int32_t tag,
                                      const std::string& StrBillID, const std::string& StrBillID1,
                                      const std::string& StrNumberID) = 0;
  virtual Variant AlterDDTagDW(int32_t tableID, int32_t billid, const std::string& StrBillID,
                               const std::string& StrBillID1, const std::string& StrNumberID) = 0;
  virtual Variant AlterDDDW(int32_t tableID, int32_t billid, int32_t tag,
                            const std::string& StrBillID) = 0;
  // Integer: the state of order billid of table tableID (0 when there is none).
  virtual Variant CheckDDDelete(int32_t tableID, int32_t billid) = 0;
  virtual Variant CheckDDDeleteDW(int32_t tableID, int32_t billid) = 0;
  virtual Variant DDRecordVM(int32_t DDID, int32_t tag, int32_t DDBillID, int32_t AidTag,
                             const std::string& StrBillID) = 0;
  virtual Variant AlterDDTagVM(int32_t tableID, int32_t billid, const std::string& StrBillID) = 0;
  virtual Variant RQ_DDCount(int32_t tableID, int32_t billid, int32_t CurBillID, int32_t tag) = 0;
  virtual Variant RQ_DDRecord(int32_t DDID, int32_t tag, int32_t DDBillID, int32_t AidTag,
                              const std::string& StrBillID) = 0;
  virtual Variant RQ_DeleteBillAlterDD(int32_t tableID, int32_t billid, int32_t tag,
                                       const std::string& StrBillID, const std::string& StrBillID1,
                                       const std::string& StrNumberID) = 0;
  virtual Variant RQ_AlterDDTag(int32_t tableID, int32_t billid, const std::string& StrBillID,
                                const std::string& StrBillID1, const std::string& StrNumberID) = 0;

  static const com::DispatchTable& DispatchInfo() {
    static const com::DispatchTable table =
        com::DispatchBuilder<ICreateDD>()
            .Method("CreateDD", 1, &ICreateDD::CreateDD)
            .Method("DDRecord", 2, &ICreateDD::DDRecord)
            .Method("CheckDD", 3, &ICreateDD::CheckDD)
            .Method("DDCount", 4, &ICreateDD::DDCount)
            .Method("AlterDD", 5, &ICreateDD::AlterDD)
            .Method("AlterDDTag", 6, &ICreateDD::AlterDDTag)
            .Method("DeleteBillAlterDD", 7, &ICreateDD::DeleteBillAlterDD)
            .Method("IsCheckDDTag", 8, &ICreateDD::IsCheckDDTag)
            .Method("ISDDQuery", 9, &ICreateDD::ISDDQuery)
            .Method("DDRecordDW", 10, &ICreateDD::DDRecordDW)
            .Method("DDCountDW", 11, &ICreateDD::DDCountDW)
            .Method("DeleteBillAlterDDDW", 12, &ICreateDD::DeleteBillAlterDDDW)
            .Method("AlterDDTagDW", 13, &ICreateDD::AlterDDTagDW)
            .Method("AlterDDDW", 14, &ICreateDD::AlterDDDW)
            .Method("CheckDDDelete", 15, &ICreateDD::CheckDDDelete)
            .Method("CheckDDDeleteDW", 16, &ICreateDD::CheckDDDeleteDW)
            .Method("DDRecordVM", 17, &ICreateDD::DDRecordVM)
            .Method("AlterDDTagVM", 18, &ICreateDD::AlterDDTagVM)
            .Method("RQ_DDCount", 19, &ICreateDD::RQ_DDCount)
            .Method("RQ_DDRecord", 21, &ICreateDD::RQ_DDRecord)
            .Method("RQ_DeleteBillAlterDD", 22, &ICreateDD::RQ_DeleteBillAlterDD)
            .Method("RQ_AlterDDTag", 23, &ICreateDD::RQ_AlterDDTag)
            .Method("DDColumns", 24, &ICreateDD::DDColumns)
            .Method("ModifyDD", 25, &ICreateDD::ModifyDD)
            .Method("AlterDDStamped", 26, &ICreateDD::AlterDDStamped)
            .Build();
    return table;
  }
};

}  // namespace koval
