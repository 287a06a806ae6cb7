#pragma once
// Quotawatch's schema upgrade ("Quotawatch.AddDataBaseField"): brings the account set of the
// current login and the system database up to the schema the rest of the system reads and writes.
#include <string>
#include <string_view>

#include "platform/com/Dispatch.h"
#include "platform/com/Variant.h"

namespace koval {

class IAddDataBaseField {
 public:
  static constexpr std::string_view kIid = "IAddDataBaseField";
  virtual ~IAddDataBaseField() = default;

  // The account set of this workstation's login. Integer 1 after a complete run, else 0. The
  // argument is not read.
  virtual Variant AddField(int32_t Flag) = 0;
  // The system database, with SysSet.DAT's login (it works before any login). 1 or 0.
  virtual Variant AddField1(int32_t Flag) = 0;
  // Text "#Service\t#User\t" of SysSet.DAT (the password's place stays empty); empty when the
  // file cannot be read.
  virtual Variant MainDatabase() = 0;
  // PackedGrid of one row: the database server's time now and one day earlier, each
  // "%4d-%02d-%02d %02d-%02d-%02d"; empty when the server cannot be read.
  virtual Variant DataBaseDate() = 0;

  static const com::DispatchTable& DispatchInfo() {
    static const com::DispatchTable table =
        com::DispatchBuilder<IAddDataBaseField>()
            .Method("AddField", 1, &IAddDataBaseField::AddField)
            .Method("AddField1", 2, &IAddDataBaseField::AddField1)
            .Method("MainDatabase", 3, &IAddDataBaseField::MainDatabase)
            .Method("DataBaseDate", 4, &IAddDataBaseField::DataBaseDate)
            .Build();
    return table;
  }
};

}  // namespace koval
