#pragma once
#include "platform/com/Object.h"
#include "server/billcore/ICustomizeBill.h"

namespace koval {

// Documents are written in one transaction each, their numbers taken inside it under the
// document table's id lock, so two workstations saving at once never share a number and an
// overwrite never loses the document it replaces.
class CustomizeBill final : public com::Component<ICustomizeBill> {
 public:
  Variant Save(int32_t tableID, const std::string& MakeDate, int32_t EmployeeID) override;
  Variant Bill(int32_t tableID, int32_t CurrentBillID, int32_t Flag) override;
  Variant BaseBill(int32_t tableID) override;
  Variant CreateNumber(int32_t tableID) override;
  Variant GetReturnCheckRecord(int32_t tableID, int32_t number) override;
  Variant UpdateSave(int32_t tableID, const std::string& MakeDate, int32_t EmployeeID,
                     int32_t number) override;
  Variant DeleteBill(int32_t tableID, int32_t billid) override;
  Variant AllBill(int32_t tableID) override;
  Variant SaveVMTuBiao(int32_t CPID, const std::string& FilePath, const std::string& NewValue,
                       const std::string& Man) override;
  Variant VelmoBiao(const std::string& BiaoHao) override;
};

}  // namespace koval
