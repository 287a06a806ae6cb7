#pragma once
#include "platform/com/Object.h"
#include "server/admin/vaultkeep/IDatabase.h"

namespace koval::vaultkeep {

// The component class Database ("Vaultkeep.Database"). Backups are dumps written by the database
// server's own tool to a file the operator names; a restore builds the database anew beside the
// one it replaces and swaps it in only once it is complete, so a failed restore leaves the account
// set as it was.
class Database final : public com::Component<IDatabase> {
 public:
  Variant data(int32_t HostID, const std::string& dabasename, const std::string& path,
               const std::string& name) override;
  Variant RestoreData(int32_t HostID, const std::string& name, const std::string& path,
                      const std::string& dataname) override;
  Variant SaveData(int32_t HostID, int32_t Number, const std::string& name, const std::string& path,
                   const std::string& time, const std::string& dataname) override;
  Variant Fillbill(int32_t HostID) override;
  Variant Delete(int32_t HostID, int32_t l_id) override;
  Variant FileRestoreData(int32_t HostID, const std::string& name, const std::string& path,
                          const std::string& dataname) override;
};

}  // namespace koval::vaultkeep
