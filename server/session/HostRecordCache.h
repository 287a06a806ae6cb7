#pragma once
// The last host record this process answered, answered again while nothing it was read with has
// changed: the computer, the system database, the server and login of SysSet.DAT, the connection
// string, and the count of session-row changes on this workstation. Every server call asks for
// the host record; this spares the round trip to the system database when the session stands.
#include <cstdint>
#include <optional>
#include <string>

#include "platform/com/Variant.h"

namespace koval::gatehouse {

class HostRecordCache {
 public:
  struct Key {
    std::string computer;
    std::string database;
    std::string connectionString;
    std::string user;
    std::string password;
    bool operator==(const Key&) const = default;
  };

  // The record read under this key when the session rows have not changed since.
  static std::optional<Variant> Find(const Key& key, uint64_t sessionRowChanges);
  static void Store(const Key& key, uint64_t sessionRowChanges, const Variant& record);
};

}  // namespace koval::gatehouse
