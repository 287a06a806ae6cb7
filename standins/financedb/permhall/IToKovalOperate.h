#pragma once
// The finance program's operator service ("Permhall.ToKovalOperate"): the operators of a
// finance database, their rights and the check of a password. A call names the server, the
// login and the finance database; the database password it also carries is not read (the
// workstation's settings file holds it), and no password is ever answered.
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/com/Dispatch.h"
#include "platform/com/Variant.h"

namespace koval {

class IToKovalOperate {
 public:
  static constexpr std::string_view kIid = "IToKovalOperate";
  virtual ~IToKovalOperate() = default;

  // PackedGrid operator id, name in id order; empty when the database has no operator.
  virtual Variant OperatorList(const std::string& Server, const std::string& ServerUser,
                               const std::string& DatabaseName,
                               const std::string& ServerPassword) = 0;
  // For an operator: PackedGrid of one row: an empty password cell, the rights text, the first
  // and the last date of the rights (empty when they have no time limit), the manager's id and
  // name. For the super user (id 0): an empty text.
  virtual Variant OperatorRight(const std::string& Server, const std::string& ServerUser,
                                const std::string& DatabaseName, const std::string& ServerPassword,
                                int32_t OperatorID) = 0;
  // The integer 1 when Password, without trailing blanks, is the operator's password; else 0.
  // The super user cannot log in here.
  virtual Variant CheckPassword(const std::string& Server, const std::string& ServerUser,
                                const std::string& DatabaseName, const std::string& ServerPassword,
                                int32_t OperatorID, const std::string& Password) = 0;

  static const com::DispatchTable& DispatchInfo() {
    static const com::DispatchTable table =
        com::DispatchBuilder<IToKovalOperate>()
            .Method("OperatorList", 1, &IToKovalOperate::OperatorList)
            .Method("OperatorRight", 2, &IToKovalOperate::OperatorRight)
            .Method("CheckPassword", 3, &IToKovalOperate::CheckPassword)
            .Build();
    return table;
  }
};

}  // namespace koval
