#pragma once
// The older operator model ("Rightsdesk.Operate"): the operators of TA_Employee with their
// groups, the super user's password, and the live operators of a named database. Passwords are
// stored as hashes and never answered; their places in the answers stay empty.
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/com/Dispatch.h"
#include "platform/com/Variant.h"

namespace koval {

class IOperate {
 public:
  static constexpr std::string_view kIid = "IOperate";
  virtual ~IOperate() = default;

  // PackedGrid l_ID, l_Name of the operators of TA_EnterEmployee in the named database.
  virtual Variant ZtOperate(const std::string& Service, const std::string& ServiceUser,
                            const std::string& DatabaseName,
                            const std::string& ServicePassword) = 0;
  // Sets a password (EmployeeID 0: the super user's, in the system database) once OldPassword
  // matches the stored one as the change-password dialog compares them (no password set: only an
  // empty OldPassword), counted as every password check; integer 1, else nothing with the refusal
  // told.
  virtual Variant Alter(const std::string& Service, const std::string& ServiceUser,
                        const std::string& DatabaseName, const std::string& ServicePassword,
                        int32_t EmployeeID, const std::string& OldPassword,
                        const std::string& Password) = 0;
  // Sets one column of an operator: Code 0 l_Password, 1 l_Number, 2 l_Name, 3 l_Property;
  // integer 1.
  virtual Variant AlterOperate(int32_t HostID, int32_t EmployeeID, int32_t Code,
                               const std::string& NewValue) = 0;
  // Sets state, dates, property, rights and group of an operator from an EmployeePurviewRecord;
  // integer 1.
  virtual Variant AlterPurview(int32_t HostID, const Variant& para) = 0;
  // Deletes an operator; integer 1.
  virtual Variant Del(int32_t HostID, int32_t EmployeeID) = 0;
  // PackedGrid l_EmployeeID, l_Number, l_Name, "0" of every operator, by name.
  virtual Variant Employee(int32_t HostID) = 0;
  // PackedGrid l_EmployeeID, l_Name, l_State of the operators of property code 0, by id.
  virtual Variant Manage(int32_t HostID) = 0;
  // EmployeeID 0: an empty text when the system database has the super user's row. Otherwise a
  // PackedGrid of password (empty), rights, start date, end date, manager id and manager name.
  virtual Variant OperateInfo(const std::string& Service, const std::string& ServiceUser,
                              const std::string& DatabaseName, const std::string& ServicePassword,
                              int32_t EmployeeID) = 0;
  // PackedGrid of nine columns of the operators, filtered by id and group when they are not 0.
  virtual Variant Operate(int32_t HostID, int32_t GroupID, int32_t EmployeeID) = 0;
  // PackedGrid l_EmployeeID, name of the operators whose ids OperateIDs lists ("3,7").
  virtual Variant OperateName(int32_t HostID, const std::string& OperateIDs) = 0;

  static const com::DispatchTable& DispatchInfo() {
    static const com::DispatchTable table = com::DispatchBuilder<IOperate>()
                                                .Method("ZtOperate", 1, &IOperate::ZtOperate)
                                                .Method("Alter", 2, &IOperate::Alter)
                                                .Method("AlterOperate", 3, &IOperate::AlterOperate)
                                                .Method("AlterPurview", 4, &IOperate::AlterPurview)
                                                .Method("Del", 5, &IOperate::Del)
                                                .Method("Employee", 6, &IOperate::Employee)
                                                .Method("Manage", 7, &IOperate::Manage)
                                                .Method("OperateInfo", 8, &IOperate::OperateInfo)
                                                .Method("Operate", 9, &IOperate::Operate)
                                                .Method("OperateName", 10, &IOperate::OperateName)
                                                .Build();
    return table;
  }
};

}  // namespace koval
