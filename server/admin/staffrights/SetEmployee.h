/*
 * Declares an operator service whose methods fall into two groups. Those on the login's account
 * set run in a transaction, and the changes and Purview first require a right of this
 * workstation's login. Those given a server login run through admin::OnDatabase without a
 * transaction.
 */
#pragma once
#include "platform/com/Object.h"
#include "server/admin/staffrights/ISetEmployee.h"

namespace koval::staffrights {

// The operators of an account set (TA_EnterEmployee) with their rights texts and passwords, and
// the super user's password in the system database.
class SetEmployee final : public com::Component<ISetEmployee> {
 public:
  // A new number is compared with the other operators' under the table lock, so 5 is refused while
  // another row has 5.
  Variant AlterEmployee(int32_t HostID, int32_t BillID, int32_t Order,
                        const std::string& NewValue) override;
  Variant Employee(int32_t HostID) override;
  Variant Delete(int32_t HostID, int32_t BillID) override;
  Variant NewEmployee(int32_t HostID) override;
  // The operator's row is locked while old and new rights are compared: going from 1,2 to 2,3
  // needs a login that holds 1 and 3, unless it is the super user.
  Variant AddToPurview(int32_t HostID, int32_t ID, const std::string& PurStr) override;
  Variant Purview(int32_t HostID, int32_t ID) override;
  Variant ZtOperate(const std::string& Service, const std::string& ServiceUser,
                    const std::string& DatabaseName, const std::string& ServicePassword) override;
  // Id 0 is looked up in the system database, so DatabaseName only matters for other ids.
  Variant OperateInfo(const std::string& Service, const std::string& ServiceUser,
                      const std::string& DatabaseName, const std::string& ServicePassword,
                      int32_t EmployeeID) override;
  Variant AlterPassword(int32_t HostID, const std::string& Service, const std::string& ServiceUser,
                        const std::string& DataName, const std::string& ServicePassword,
                        int32_t UserID, const std::string& oldPassword,
                        const std::string& newtemp) override;
  Variant CheckPassword(const std::string& Service, const std::string& ServiceUser,
                        const std::string& DatabaseName, const std::string& ServicePassword,
                        int32_t EmployeeID, const std::string& Password) override;
  Variant CheckOldPassword(const std::string& Service, const std::string& ServiceUser,
                           const std::string& DatabaseName, const std::string& ServicePassword,
                           int32_t EmployeeID, const std::string& Password) override;
};

}  // namespace koval::staffrights
