/*
 * Answers who the operators of a finance database are, what rights they have and whether a
 * password fits. Each call names its database anew and nothing is remembered between calls, so a
 * successful CheckPassword opens no session and OperatorRight does not depend on it.
 */
#pragma once
// The component class of the finance program's operator service.
#include "platform/com/Object.h"
#include "standins/financedb/permhall/IToKovalOperate.h"

namespace koval::permhall {

class ToKovalOperate : public com::Component<IToKovalOperate> {
 public:
  Variant OperatorList(const std::string& Server, const std::string& ServerUser,
                       const std::string& DatabaseName, const std::string& ServerPassword) override;
  Variant OperatorRight(const std::string& Server, const std::string& ServerUser,
                        const std::string& DatabaseName, const std::string& ServerPassword,
                        int32_t OperatorID) override;
  Variant CheckPassword(const std::string& Server, const std::string& ServerUser,
                        const std::string& DatabaseName, const std::string& ServerPassword,
                        int32_t OperatorID, const std::string& Password) override;
};

}  // namespace koval::permhall
