/*
 * Gives the designers one component for making, changing and looking up stored definitions. The
 * creators and modifiers pass the caller's texts to a definition writer and then record which
 * definitions use which, on the same connection. The creators leave their answer empty, so only
 * the call's status tells the outcome, while ModifyTable and ModifyBill answer a grid of refusals
 * and losses. The lookups select from the definition tables and answer a grid or a single value.
 */
#pragma once
#include "platform/com/Object.h"
#include "server/billcore/ICreateTable.h"

namespace koval {

// The definition creators write a whole definition in one transaction: the definition rows,
// field rows, tables, columns and views appear together or not at all, and their ids are taken
// inside that transaction under the tables' id locks.
class CreateTable final : public com::Component<ICreateTable> {
 public:
  // Accepts the basic, tree and simple tree kinds; another tabletype raises an error before the
  // writer is asked for anything.
  Variant CreateNewTable(const std::string& NewTableName, const std::string& TableValue,
                         int32_t tabletype, int32_t tableCols, const std::string& TableValue2,
                         const std::string& CodeName) override;
  Variant CreateNewBill(const std::string& NewTableName, const std::string& TableValue,
                        int32_t tabletype, int32_t tableCols, const std::string& TableValue2,
                        const std::string& CodeName, const std::string& IsDoublePrint,
                        const std::string& IsDoublePrintData) override;
  Variant CreateQueryBill(const std::string& NewTableName, const std::string& TableValue,
                          int32_t tabletype, int32_t sourceid) override;
  Variant CreateMakeBill(const std::string& NewTableName, const std::string& TableValue,
                         const std::string& OPath, int32_t tabletype) override;

  // The two id lists are comma-separated. Apply 0 gives the writer no agreement at all; another
  // value gives it the losses read from Agreed, which may be an empty list.
  Variant ModifyTable(int32_t tableID, const std::string& NewTableName,
                      const std::string& TableValue, int32_t tabletype, int32_t tableCols,
                      const std::string& TableValue2, const std::string& CodeName,
                      const std::string& FieldIds, const std::string& DetailFieldIds, int32_t Apply,
                      const Variant& Agreed) override;
  // The head's id list comes first here, whereas ModifyTable takes the detail list second. Both
  // are plain strings, so swapped arguments would still compile.
  Variant ModifyBill(int32_t tableID, const std::string& NewTableName,
                     const std::string& TableValue, int32_t tabletype, int32_t tableCols,
                     const std::string& TableValue2, const std::string& CodeName,
                     const std::string& HeadFieldIds, const std::string& FieldIds, int32_t Apply,
                     const Variant& Agreed) override;
  Variant ModifyQueryBill(int32_t tableID, const std::string& NewTableName,
                          const std::string& TableValue, int32_t sourceid) override;

  Variant TableName(int32_t type) override;
  Variant tableFiledName(int32_t tableID) override;
  Variant GetExternName(int32_t tableID) override;
  Variant CheckTableName(const std::string& TableName) override;
  Variant tableID(const std::string& TableName, int32_t type) override;
  Variant TableNameByType(const std::string& type) override;
  Variant TableNameType(int32_t tableID) override;
  Variant TableNameDoublePrint(int32_t tableID) override;
};

}  // namespace koval
