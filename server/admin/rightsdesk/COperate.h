/*
 * Serves the IOperate calls through a component that declares no fields, so each call carries what
 * it works on. ZtOperate, Alter and OperateInfo name their database by service, user, name and
 * password; the others take a HostID. Signatures must match IOperate, whose dispatch table binds
 * its methods to fixed numbers.
 */
#pragma once
#include "platform/com/Object.h"
#include "server/admin/rightsdesk/IOperate.h"

namespace koval::rightsdesk {

// "Rightsdesk.Operate", the older operator model: TA_Employee with its groups (TA_PurviewGroup),
// the super user's password, and the live operators of a named database.
class COperate final : public com::Component<IOperate> {
 public:
  Variant ZtOperate(const std::string& Service, const std::string& ServiceUser,
                    const std::string& DatabaseName, const std::string& ServicePassword) override;
  Variant Alter(const std::string& Service, const std::string& ServiceUser,
                const std::string& DatabaseName, const std::string& ServicePassword,
                int32_t EmployeeID, const std::string& OldPassword,
                const std::string& Password) override;
  // NewValue is text whatever the Code, so l_Property (Code 3) arrives as a string too.
  Variant AlterOperate(int32_t HostID, int32_t EmployeeID, int32_t Code,
                       const std::string& NewValue) override;
  // para must hold at least the record's 3248 bytes, since EmployeePurviewRecord::FromBytes gives
  // nullopt for fewer.
  Variant AlterPurview(int32_t HostID, const Variant& para) override;
  Variant Del(int32_t HostID, int32_t EmployeeID) override;
  Variant Employee(int32_t HostID) override;
  Variant Manage(int32_t HostID) override;
  Variant OperateInfo(const std::string& Service, const std::string& ServiceUser,
                      const std::string& DatabaseName, const std::string& ServicePassword,
                      int32_t EmployeeID) override;
  Variant Operate(int32_t HostID, int32_t GroupID, int32_t EmployeeID) override;
  // The list has no closing comma, unlike the one ILoc::NewDelRecord takes.
  Variant OperateName(int32_t HostID, const std::string& OperateIDs) override;
};

}  // namespace koval::rightsdesk
