#pragma once
#include "platform/com/Object.h"
#include "server/bills/ICreateBOM.h"

namespace koval {

// The method that defines a table shares the class's name, which C++ keeps for the constructor,
// so it is implemented one level below the class.
class CreateBOMDefinition : public com::Component<ICreateBOM> {
 public:
  Variant CreateBOM(const std::string& NewTableName, int32_t TREEID, const std::string& TableValue,
                    int32_t tabletype, int32_t tableCols, const std::string& CodeName,
                    const std::string& IsDoublePrint,
                    const std::string& IsDoublePrintData) override;
};

// The definition and every replacement of an item's lines run in one transaction: a table appears
// whole or not at all, and an item never loses its lines to a save or paste that failed.
class CreateBOM final : public CreateBOMDefinition {
 public:
  Variant SaveData(int32_t tableID, int32_t TREEID, int32_t ItemID,
                   const std::string& GridData) override;
  Variant FillBillGrid(int32_t tableID, int32_t TREEID) override;
  Variant Del(int32_t tableID, int32_t ItemID) override;
  Variant PasteDat(int32_t tableID, int32_t Itemid1, int32_t Itemid2) override;
  Variant FillBillBom(int32_t tableID, int32_t TREEID) override;
  Variant UpdateBOMData(int32_t CPID, int32_t DetailID) override;
  Variant FillBillBJZC_DW(const std::string& CPID) override;
  Variant BomStamp(int32_t tableID, int32_t ItemID) override;
  Variant CheckBomStamp(int32_t tableID, int32_t ItemID, int32_t ReadStamp) override;
  Variant SaveDataStamped(int32_t tableID, int32_t TREEID, int32_t ItemID,
                          const std::string& GridData, int32_t ReadStamp) override;
  Variant DelStamped(int32_t tableID, int32_t ItemID, int32_t ReadStamp) override;
  Variant PasteDatStamped(int32_t tableID, int32_t Itemid1, int32_t Itemid2,
                          int32_t ReadStamp) override;
};

}  // namespace koval
