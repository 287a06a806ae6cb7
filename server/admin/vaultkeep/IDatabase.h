#pragma once
// Vaultkeep's backups of account-set databases ("Vaultkeep.Database"): writing and restoring them
// and keeping their catalogue in the system database. Every method finds its server through the
// host record of this workstation's login.
#include <string>
#include <string_view>

#include "platform/com/Dispatch.h"
#include "platform/com/Variant.h"

namespace koval {

class IDatabase {
 public:
  static constexpr std::string_view kIid = "IDatabase";
  virtual ~IDatabase() = default;

  // Writes a backup of the database `dabasename`, which must be the login's own account set's, to
  // the file `path`. Answers nothing.
  virtual Variant data(int32_t HostID, const std::string& dabasename, const std::string& path,
                       const std::string& name) = 0;
  // Replaces the database `name` by the backup in the file `path`. Answers nothing.
  virtual Variant RestoreData(int32_t HostID, const std::string& name, const std::string& path,
                              const std::string& dataname) = 0;
  // Records a backup of the current account set in the catalogue. Answers nothing.
  virtual Variant SaveData(int32_t HostID, int32_t Number, const std::string& name,
                           const std::string& path, const std::string& time,
                           const std::string& dataname) = 0;
  // PackedGrid l_id, l_number, l_name, l_address, l_date, l_dataname of the current account
  // set's backups.
  virtual Variant Fillbill(int32_t HostID) = 0;
  // Removes a catalogue row (the file stays). Answers nothing.
  virtual Variant Delete(int32_t HostID, int32_t l_id) = 0;
  // Does nothing.
  virtual Variant FileRestoreData(int32_t HostID, const std::string& name, const std::string& path,
                                  const std::string& dataname) = 0;

  static const com::DispatchTable& DispatchInfo() {
    static const com::DispatchTable table =
        com::DispatchBuilder<IDatabase>()
            .Method("data", 1, &IDatabase::data)
            .Method("RestoreData", 2, &IDatabase::RestoreData)
            .Method("SaveData", 3, &IDatabase::SaveData)
            .Method("Fillbill", 4, &IDatabase::Fillbill)
            .Method("Delete", 5, &IDatabase::Delete)
            .Method("FileRestoreData", 6, &IDatabase::FileRestoreData)
            .Build();
    return table;
  }
};

}  // namespace koval
