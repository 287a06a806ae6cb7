#pragma once
#include "platform/com/Object.h"
#include "server/billcore/IDeleteTable.h"

namespace koval {

// Every method is one transaction: a deletion or clearing that cannot complete leaves the
// account set as it was.
class DeleteTable final : public com::Component<IDeleteTable> {
 public:
  Variant DelTable(int32_t tableID, int32_t type, const std::string& Name) override;
  Variant ReplaceTable(int32_t tableID, int32_t type, const std::string& Name,
                       int32_t newID) override;
  Variant HeldData(int32_t tableID, int32_t type) override;
  Variant FillGirdData() override;
  Variant DelBillData() override;
  Variant DelFilterBillData(int32_t tableID, int32_t BillRangFlag, int32_t BNumber, int32_t ENumber,
                            int32_t DateFlag, const std::string& BTime,
                            const std::string& ETime) override;
};

}  // namespace koval
