#pragma once
#include "platform/com/Object.h"
#include "server/session/ICLoginInfo.h"

namespace koval::gatehouse {

// The login defaults of each workstation (l_LoginInfo) and the data version of the system
// database and the account sets (TA_Version, raised from KovalDataUpdate.ini).
class CLoginInfo final : public com::Component<ICLoginInfo> {
 public:
  Variant LoginInfo(const std::string& computer) override;
  Variant MainDatabase() override;
  Variant AddToLoginInfo(const std::string& computer, const std::string& ztName,
                         const std::string& userName, const std::string& date) override;
  Variant Ver(int32_t ztId, int32_t version) override;
  Variant UpdateData(int32_t ztId) override;
  Variant UpdateSystemData() override;
};

}  // namespace koval::gatehouse
