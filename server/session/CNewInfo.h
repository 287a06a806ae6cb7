#pragma once
#include "platform/com/Object.h"
#include "server/session/ICNewInfo.h"

namespace koval::gatehouse {

// The session row of each workstation in l_CurrUser, three probes of the system database, and
// the heartbeat of each workstation in EnterRecorder.
class CNewInfo final : public com::Component<ICNewInfo> {
 public:
  Variant GetTextInfo(const std::string& windowText) override;
  Variant MainDatabase() override;
  Variant getNewOutInfo(const std::string& computer) override;
  Variant DelInfo(const std::string& computerName) override;
  Variant OutInfo() override;
  Variant AddInfo(const Variant& var) override;
  Variant IsDataBaseHas(const std::string& serverName, const std::string& userName,
                        const std::string& password) override;
  Variant IsCanEnter(const std::string& windowText, const std::string& serverIp,
                     const std::string& user, const std::string& password) override;
  Variant CurrentComputerName(int32_t userId) override;
  Variant getNewOutInfo1(const std::string& computer) override;
  Variant IsHaveUser(const std::string& computerName, int32_t id) override;
  Variant OtherComputerOfUser(const std::string& computerName, int32_t id, int32_t ztId) override;
  Variant UpdateDateTime(const std::string& computerName, int32_t id) override;
  Variant WorkingComputers(int32_t ztId) override;
};

}  // namespace koval::gatehouse
