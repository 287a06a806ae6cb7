#pragma once
// Gatehouse's host record and server-maintenance interface ("Gatehouse.DataBase"). It sits with
// the method frame, which asks it for the login's host record of every call.
#include <string>
#include <string_view>

#include "platform/com/Dispatch.h"
#include "platform/com/Variant.h"

namespace koval {

class IDataBase {
 public:
  static constexpr std::string_view kIid = "IDataBase";
  virtual ~IDataBase() = default;

  // This workstation's HostInfoRecord (848 bytes), or an integer when it has no login row.
  virtual Variant HostInfo(int32_t hostId) = 0;
  virtual Variant MainDatabase() = 0;
  virtual Variant CreateZt(const std::string& ztName, const std::string& unitName,
                           const std::string& server, const std::string& serverUser,
                           const std::string& serverPassword, int32_t trade, int32_t isBuild,
                           const std::string& startSession, const std::string& session,
                           const std::string& user, const std::string& password,
                           const std::string& hostName) = 0;
  // 0 when the login works, -1 when not.
  virtual Variant DataBase(const std::string& ipAddress, const std::string& user,
                           const std::string& password) = 0;
  virtual Variant EmInfo(const Variant& para) = 0;
  virtual Variant NTUserInfo(const std::string& ntUserName) = 0;
  virtual Variant SuperUser() = 0;
  virtual Variant GetInfo(int32_t hostId) = 0;
  virtual Variant AlterServerPassword() = 0;

  static const com::DispatchTable& DispatchInfo() {
    static const com::DispatchTable table =
        com::DispatchBuilder<IDataBase>()
            .Method("HostInfo", 1, &IDataBase::HostInfo)
            .Method("MainDatabase", 2, &IDataBase::MainDatabase)
            .Method("CreateZt", 3, &IDataBase::CreateZt)
            .Method("DataBase", 4, &IDataBase::DataBase)
            .Method("EmInfo", 5, &IDataBase::EmInfo)
            .Method("NTUserInfo", 6, &IDataBase::NTUserInfo)
            .Method("SuperUser", 7, &IDataBase::SuperUser)
            .Method("GetInfo", 8, &IDataBase::GetInfo)
            .Method("AlterServerPassword", 9, &IDataBase::AlterServerPassword)
            .Build();
    return table;
  }
};

}  // namespace koval
