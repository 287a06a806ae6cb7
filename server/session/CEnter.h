#pragma once
#include "platform/com/Object.h"
#include "server/session/IEnter.h"

namespace koval::gatehouse {

// The component class Enter ("Gatehouse.Enter"), named CEnter here because C++ keeps a class's
// own name for its constructors and IEnter has a method Enter: the account-set directory
// TZ_ZtInfo, and the older host and user model.
class CEnter final : public com::Component<IEnter> {
 public:
  Variant Account(const std::string& ntUserName, int32_t type) override;
  Variant Enter(const std::string& hostName, int32_t ntUserId, int32_t ztId, int32_t curUserId,
                const std::string& period) override;
  Variant MainDatabase() override;
  Variant NewAccount() override;
  Variant UserRight(int32_t userId) override;
  Variant ZtUser(int32_t ztId) override;
  Variant AlterBill(int32_t billId, const std::string& newValue) override;
  Variant Delete(int32_t billId) override;
  Variant ZtTotal() override;
  Variant SingleZtInformation(int32_t ztId) override;
  Variant ZtAidInformation(int32_t ztId) override;
  Variant AlterAidInformation(int32_t ztId, const std::string& companyName,
                              const std::string& ztName, int32_t isUse, const std::string& m1,
                              const std::string& m2, const std::string& m3) override;
  Variant NewAccountIsUse() override;
};

}  // namespace koval::gatehouse
