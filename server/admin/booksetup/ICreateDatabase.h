#pragma once
// Booksetup's account-set creation ("Booksetup.CreateDatabase"): a new account set in the
// directory with its database, restored from the template backup or copied from another set. It
// connects with the server and login its arguments name, so it needs no login of its own.
#include <string>
#include <string_view>

#include "platform/com/Dispatch.h"
#include "platform/com/Variant.h"

namespace koval {

class ICreateDatabase {
 public:
  static constexpr std::string_view kIid = "ICreateDatabase";
  virtual ~ICreateDatabase() = default;

  // Integer 1 when the set and its database were made; empty when nothing was (a failure leaves
  // neither a directory row nor a database).
  virtual Variant CreateZt(const std::string& HostName, const std::string& ZtName,
                           const std::string& UnitName, const std::string& ServerAddress,
                           const std::string& ServerUser, const std::string& ServerPassword,
                           int32_t Trade, int32_t IsBuildSubject, const std::string& StartSession,
                           const std::string& Session, const std::string& User,
                           const std::string& Password, const std::string& ComputerName,
                           const std::string& Bwb, int32_t CopyZtID, int32_t CalSort) = 0;

  static const com::DispatchTable& DispatchInfo() {
    static const com::DispatchTable table = com::DispatchBuilder<ICreateDatabase>()
                                                .Method("CreateZt", 1, &ICreateDatabase::CreateZt)
                                                .Build();
    return table;
  }
};

}  // namespace koval
