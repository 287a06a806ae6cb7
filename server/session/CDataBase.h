#pragma once
#include "common/serverframe/IDataBase.h"
#include "platform/com/Object.h"

namespace koval::gatehouse {

// The component class DataBase ("Gatehouse.DataBase"), named CDataBase here because IDataBase has
// a method DataBase: the host record of this workstation's session, and the server-maintenance
// methods.
class CDataBase final : public com::Component<IDataBase> {
 public:
  Variant HostInfo(int32_t hostId) override;
  Variant MainDatabase() override;
  Variant CreateZt(const std::string& ztName, const std::string& unitName,
                   const std::string& server, const std::string& serverUser,
                   const std::string& serverPassword, int32_t trade, int32_t isBuild,
                   const std::string& startSession, const std::string& session,
                   const std::string& user, const std::string& password,
                   const std::string& hostName) override;
  Variant DataBase(const std::string& ipAddress, const std::string& user,
                   const std::string& password) override;
  Variant EmInfo(const Variant& para) override;
  Variant NTUserInfo(const std::string& ntUserName) override;
  Variant SuperUser() override;
  Variant GetInfo(int32_t hostId) override;
  Variant AlterServerPassword() override;
};

}  // namespace koval::gatehouse
