#pragma once
// The definition creators and lookups of Billcore ("Billcore.CreateTable"): the designers send
// their field lists here, and designers and client look definitions up by id, name and kind.
#include <string>
#include <string_view>

#include "platform/com/Dispatch.h"
#include "platform/com/Variant.h"

namespace koval {

class ICreateTable {
 public:
  static constexpr std::string_view kIid = "ICreateTable";
  virtual ~ICreateTable() = default;

  // The creators answer nothing (an empty answer) when the definition was made, and the integer
  // 1 when nothing was made.
  virtual Variant CreateNewTable(const std::string& NewTableName, const std::string& TableValue,
                                 int32_t tabletype, int32_t tableCols,
                                 const std::string& TableValue2, const std::string& CodeName) = 0;
  virtual Variant CreateNewBill(const std::string& NewTableName, const std::string& TableValue,
                                int32_t tabletype, int32_t tableCols,
                                const std::string& TableValue2, const std::string& CodeName,
                                const std::string& IsDoublePrint,
                                const std::string& IsDoublePrintData) = 0;
  virtual Variant CreateQueryBill(const std::string& NewTableName, const std::string& TableValue,
                                  int32_t tabletype, int32_t sourceid) = 0;
  virtual Variant CreateMakeBill(const std::string& NewTableName, const std::string& TableValue,
                                 const std::string& OPath, int32_t tabletype) = 0;

  // A designer's modification of the stored definition tableID, which keeps its id, its field ids
  // and the rows stored in it wherever they can carry over. The texts are the creators'; each text
  // row stands for the stored field whose id is in the same place of the matching id list ("<id>,"
  // per row; 0 for a new field): FieldIds for TableValue, DetailFieldIds (ModifyTable) or
  // HeadFieldIds (ModifyBill) for the other text. A stored field that no row names is removed; a
  // head row of no stored field, not enabled and without a name, is a position left unused and
  // makes no field. Apply 0 changes nothing and answers what the modification would refuse or lose;
  // Agreed is then not read. Apply 1 makes it, all or nothing, and answers what it lost (a refusal
  // then fails the call), losing no more than Agreed, the question's answer passed back, named:
  // when it would lose more of anything (or something not named), it changes nothing and answers a
  // first row "3" and why, then the losses it would take now, to be asked about anew. The answer is
  // a PackedGrid of three columns: "1" and a refusal's message, "2", what loses data (a field's
  // name, "明细", "订单") and the number of stored rows holding it, or that "3" row.
  virtual Variant ModifyTable(int32_t tableID, const std::string& NewTableName,
                              const std::string& TableValue, int32_t tabletype, int32_t tableCols,
                              const std::string& TableValue2, const std::string& CodeName,
                              const std::string& FieldIds, const std::string& DetailFieldIds,
                              int32_t Apply, const Variant& Agreed) = 0;
  virtual Variant ModifyBill(int32_t tableID, const std::string& NewTableName,
                             const std::string& TableValue, int32_t tabletype, int32_t tableCols,
                             const std::string& TableValue2, const std::string& CodeName,
                             const std::string& HeadFieldIds, const std::string& FieldIds,
                             int32_t Apply, const Variant& Agreed) = 0;
  // The bill query tableID renamed, moved to another module or pointed at another source in
  // place; answers nothing, the integer 1 when the source has no bill.
  virtual Variant ModifyQueryBill(int32_t tableID, const std::string& NewTableName,
                                  const std::string& TableValue, int32_t sourceid) = 0;

  // PackedGrid l_id, l_name, l_type of the definitions a designer may pick for kind 2, 3 or 7.
  virtual Variant TableName(int32_t type) = 0;
  // PackedGrid l_id, L_FliedName, L_tablenameID: the fields of a table (of an order: of the
  // detail table of its bill type).
  virtual Variant tableFiledName(int32_t tableID) = 0;
  // Text: the module the definition belongs to.
  virtual Variant GetExternName(int32_t tableID) = 0;
  // Integer 1 when a definition has the name as its name or its module name, else 0.
  virtual Variant CheckTableName(const std::string& TableName) = 0;
  // Integer: the id of a definition of that name and kind (or an order), 0 when none.
  virtual Variant tableID(const std::string& TableName, int32_t type) = 0;
  // PackedGrid l_id, l_name, l_type of the kinds listed in `type` ("4,11").
  virtual Variant TableNameByType(const std::string& type) = 0;
  // Integer: the kind of a definition, 0 when none.
  virtual Variant TableNameType(int32_t tableID) = 0;
  // PackedGrid of the two print options of a definition.
  virtual Variant TableNameDoublePrint(int32_t tableID) = 0;

  static const com::DispatchTable& DispatchInfo() {
    static const com::DispatchTable table =
        com::DispatchBuilder<ICreateTable>()
            .Method("CreateNewTable", 1, &ICreateTable::CreateNewTable)
            .Method("TableName", 2, &ICreateTable::TableName)
            .Method("tableFiledName", 3, &ICreateTable::tableFiledName)
            .Method("CreateNewBill", 4, &ICreateTable::CreateNewBill)
            .Method("CreateQueryBill", 5, &ICreateTable::CreateQueryBill)
            .Method("GetExternName", 6, &ICreateTable::GetExternName)
            .Method("CheckTableName", 7, &ICreateTable::CheckTableName)
            .Method("tableID", 8, &ICreateTable::tableID)
            .Method("CreateMakeBill", 9, &ICreateTable::CreateMakeBill)
            .Method("TableNameByType", 10, &ICreateTable::TableNameByType)
            .Method("TableNameType", 11, &ICreateTable::TableNameType)
            .Method("TableNameDoublePrint", 12, &ICreateTable::TableNameDoublePrint)
            .Method("ModifyTable", 13, &ICreateTable::ModifyTable)
            .Method("ModifyBill", 14, &ICreateTable::ModifyBill)
            .Method("ModifyQueryBill", 15, &ICreateTable::ModifyQueryBill)
            .Build();
    return table;
  }
};

}  // namespace koval
