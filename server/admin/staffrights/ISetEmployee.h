#pragma once
// The operators of an account set, their rights and the super user's password
// ("Staffrights.SetEmployee"). The login dialog lists operators and checks passwords before a
// session exists, so ZtOperate, OperateInfo, AlterPassword and CheckPassword are given the server,
// database and login instead of reading the host record; the other methods work on the
// account set of this workstation's login.
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/com/Dispatch.h"
#include "platform/com/Variant.h"

namespace koval {

class ISetEmployee {
 public:
  static constexpr std::string_view kIid = "ISetEmployee";
  virtual ~ISetEmployee() = default;

  // Sets one column of an operator: Order 0 l_ID, 1 l_Number, 2 l_Name, 3 l_Brief. No answer.
  virtual Variant AlterEmployee(int32_t HostID, int32_t BillID, int32_t Order,
                                const std::string& NewValue) = 0;
  // PackedGrid l_ID, l_Number, l_Name, l_Brief of every operator, by l_Number.
  virtual Variant Employee(int32_t HostID) = 0;
  // Deletes an operator. No answer.
  virtual Variant Delete(int32_t HostID, int32_t BillID) = 0;
  // Adds an operator with the next number and no name; PackedGrid l_ID, l_Number, l_Name,
  // l_Brief of the new row.
  virtual Variant NewEmployee(int32_t HostID) = 0;
  // Stores an operator's rights text as given. No answer.
  virtual Variant AddToPurview(int32_t HostID, int32_t ID, const std::string& PurStr) = 0;
  // PackedGrid l_Purview of an operator (no row for an unknown id).
  virtual Variant Purview(int32_t HostID, int32_t ID) = 0;
  // PackedGrid l_ID, l_Name of every operator of the named database, by l_Number.
  virtual Variant ZtOperate(const std::string& Service, const std::string& ServiceUser,
                            const std::string& DatabaseName,
                            const std::string& ServicePassword) = 0;
  // The super user (id 0): an empty text when the system database has its row. An operator:
  // PackedGrid (password, rights text) with the password's place left empty. No password is
  // ever answered: CheckPassword checks one.
  virtual Variant OperateInfo(const std::string& Service, const std::string& ServiceUser,
                              const std::string& DatabaseName, const std::string& ServicePassword,
                              int32_t EmployeeID) = 0;
  // Stores a new password (id 0: the super user's) once the old one matches the stored one as
  // CheckOldPassword compares them (a wrong old password counts as CheckPassword's); integer 1,
  // else 0 with the refusal told: a wrong old password, an operator that is not there, a new
  // password longer than the login's block holds.
  virtual Variant AlterPassword(int32_t HostID, const std::string& Service,
                                const std::string& ServiceUser, const std::string& DataName,
                                const std::string& ServicePassword, int32_t UserID,
                                const std::string& oldPassword, const std::string& newtemp) = 0;
  // Integer 1 when the password opens the operator's (id 0: the super user's) stored one or
  // none is set, 0 when it does not or there is no such operator; empty when the database
  // cannot be read, or after five wrong answers for the operator from this workstation within
  // five minutes (refused with words; server/base/PasswordTries.h).
  virtual Variant CheckPassword(const std::string& Service, const std::string& ServiceUser,
                                const std::string& DatabaseName, const std::string& ServicePassword,
                                int32_t EmployeeID, const std::string& Password) = 0;
  // The change-password dialog's check of the old password: integer 1 when the typed text is
  // exactly the operator's password without its trailing blanks (the super user's: exactly as
  // stored), so an operator with no password only matches an empty text; 0 otherwise or for no
  // such operator; empty when the database cannot be read or the checks are stopped for a while,
  // counted with CheckPassword's.
  virtual Variant CheckOldPassword(const std::string& Service, const std::string& ServiceUser,
                                   const std::string& DatabaseName,
                                   const std::string& ServicePassword, int32_t EmployeeID,
                                   const std::string& Password) = 0;

  static const com::DispatchTable& DispatchInfo() {
    static const com::DispatchTable table =
        com::DispatchBuilder<ISetEmployee>()
            .Method("AlterEmployee", 1, &ISetEmployee::AlterEmployee)
            .Method("Employee", 2, &ISetEmployee::Employee)
            .Method("Delete", 3, &ISetEmployee::Delete)
            .Method("NewEmployee", 4, &ISetEmployee::NewEmployee)
            .Method("AddToPurview", 6, &ISetEmployee::AddToPurview)
            .Method("Purview", 7, &ISetEmployee::Purview)
            .Method("ZtOperate", 8, &ISetEmployee::ZtOperate)
            .Method("OperateInfo", 9, &ISetEmployee::OperateInfo)
            .Method("AlterPassword", 10, &ISetEmployee::AlterPassword)
            .Method("CheckPassword", 11, &ISetEmployee::CheckPassword)
            .Method("CheckOldPassword", 12, &ISetEmployee::CheckOldPassword)
            .Build();
    return table;
  }
};

}  // namespace koval
