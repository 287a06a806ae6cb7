/*
 * Answers the calls on order tables: it defines them, lists their orders, computes per item what
 * is left to carry and keeps the state of the orders. A state is worked out from the ordered
 * quantities and the bill rows that name the order when a bill is saved or deleted, or is set
 * outright by the AlterDD methods, and is stored in the order's head and rows. The DW, VM and RQ_
 * methods follow the same shared rules with their own chains, state columns or filters. Before a
 * state is written the order's change mark is held, and it is moved only if something changed.
 */
#pragma once
#include "platform/com/Object.h"
#include "server/bills/ICreateDD.h"

namespace koval {

// The method that defines an order table shares the class's name, which C++ keeps for the
// constructor, so it is implemented one level below the class.
class CreateDDDefinition : public com::Component<ICreateDD> {
 public:
  Variant CreateDD(const std::string& NewTableName, const std::string& TableValue,
                   int32_t tabletype, int32_t sourceid, int32_t ID, int32_t ID1,
                   int32_t ischeck) override;
  Variant ModifyDD(int32_t tableID, const std::string& NewTableName, const std::string& TableValue,
                   int32_t sourceid, int32_t ID, int32_t ID1, int32_t ischeck, int32_t Apply,
                   const Variant& Agreed) override;
};

// Every method that changes states runs in one transaction, so an order's head and rows always
// carry the same state and a failure leaves every order as it was.
class CreateDD final : public CreateDDDefinition {
 public:
  // Tags up to 1 list the open orders plus those named by DDBillID or StrBillID, 2 and 3 the
  // orders in exactly that state, and 4 those dated on the login date; other tags give an empty
  // grid.
  Variant DDRecord(int32_t DDID, int32_t tag, int32_t DDBillID, int32_t AidTag,
                   const std::string& StrBillID) override;
  Variant CheckDD(int32_t tableID) override;
  Variant DDCount(int32_t tableID, int32_t billid, int32_t CurBillID, int32_t tag) override;
  Variant AlterDD(int32_t tableID, int32_t billid, int32_t tag,
                  const std::string& StrBillID) override;
  Variant AlterDDStamped(int32_t tableID, int32_t billid, int32_t tag, int32_t ReadStamp) override;
  Variant AlterDDTag(int32_t tableID, int32_t billid, const std::string& StrBillID,
                     const std::string& StrBillID1, const std::string& StrNumberID) override;
  Variant DeleteBillAlterDD(int32_t tableID, int32_t billid, int32_t tag,
                            const std::string& StrBillID, const std::string& StrBillID1,
                            const std::string& StrNumberID) override;
  Variant IsCheckDDTag(int32_t tableID) override;
  Variant ISDDQuery(int32_t SourceBillID) override;
  Variant DDColumns(int32_t tableID) override;
  Variant DDRecordDW(int32_t DDID, int32_t tag, int32_t DDBillID, int32_t AidTag,
                     const std::string& StrBillID) override;
  Variant DDCountDW(int32_t tableID, int32_t billid, int32_t CurBillID, int32_t tag) override;
  Variant DeleteBillAlterDDDW(int32_t tableID, int32_t billid, int32_t tag,
                              const std::string& StrBillID, const std::string& StrBillID1,
                              const std::string& StrNumberID) override;
  Variant AlterDDTagDW(int32_t tableID, int32_t billid, const std::string& StrBillID,
                       const std::string& StrBillID1, const std::string& StrNumberID) override;
  Variant AlterDDDW(int32_t tableID, int32_t billid, int32_t tag,
                    const std::string& StrBillID) override;
  Variant CheckDDDelete(int32_t tableID, int32_t billid) override;
  Variant CheckDDDeleteDW(int32_t tableID, int32_t billid) override;
  Variant DDRecordVM(int32_t DDID, int32_t tag, int32_t DDBillID, int32_t AidTag,
                     const std::string& StrBillID) override;
  // Without a list this does not return an order to not started: it becomes partly carried while a
  // counted product is open and fully carried otherwise.
  Variant AlterDDTagVM(int32_t tableID, int32_t billid, const std::string& StrBillID) override;
  // Throws for a table that has no chain in ContractChain.
  Variant RQ_DDCount(int32_t tableID, int32_t billid, int32_t CurBillID, int32_t tag) override;
  Variant RQ_DDRecord(int32_t DDID, int32_t tag, int32_t DDBillID, int32_t AidTag,
                      const std::string& StrBillID) override;
  Variant RQ_DeleteBillAlterDD(int32_t tableID, int32_t billid, int32_t tag,
                               const std::string& StrBillID, const std::string& StrBillID1,
                               const std::string& StrNumberID) override;
  Variant RQ_AlterDDTag(int32_t tableID, int32_t billid, const std::string& StrBillID,
                        const std::string& StrBillID1, const std::string& StrNumberID) override;
};

}  // namespace koval
