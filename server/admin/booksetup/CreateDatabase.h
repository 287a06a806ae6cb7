#pragma once
#include "platform/com/Object.h"
#include "server/admin/booksetup/ICreateDatabase.h"

namespace koval::booksetup {

// The component class CreateDatabase ("Booksetup.CreateDatabase"). The directory row is written in
// a transaction that stays open while the database is made and commits only once it is complete;
// a database made in the meantime is dropped again when anything fails, so a creation leaves all
// of it or none.
class CreateDatabase final : public com::Component<ICreateDatabase> {
 public:
  Variant CreateZt(const std::string& HostName, const std::string& ZtName,
                   const std::string& UnitName, const std::string& ServerAddress,
                   const std::string& ServerUser, const std::string& ServerPassword, int32_t Trade,
                   int32_t IsBuildSubject, const std::string& StartSession,
                   const std::string& Session, const std::string& User, const std::string& Password,
                   const std::string& ComputerName, const std::string& Bwb, int32_t CopyZtID,
                   int32_t CalSort) override;
};

}  // namespace koval::booksetup
