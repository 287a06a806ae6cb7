#pragma once
// The 6700-byte block of the current login that the client fills at login and hands to
// Gatehouse's ICNewInfo::AddInfo, which stores it as this workstation's session row.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "platform/com/Variant.h"

namespace koval {

struct GlobalInfoBlock {
  static constexpr size_t kSize = 6700;

  int32_t ztId = 0;
  int32_t userId = 0;
  int32_t managerId = 0;
  int32_t property = 0;
  std::string loginTime;  // "YYYY-MM-DD"
  std::string userName;
  std::string ztName;
  std::string server;
  std::string serverUser;
  // The password the operator typed, the login's proof of who it is: AddInfo checks it and
  // stores nothing of it. Cleared once the block is sent.
  std::string password;
  std::string startDate;    // "YYYY-MM-DD"
  std::string payBillDate;  // "YYYY-MM-DD"
  std::string rights;       // the operator's RightsText (AddInfo stores the stored record's)
  std::string managerName;
  std::string computerName;
  std::string bwb;
  std::string tradeName;
  std::string extern_;

  std::string ToBytes() const;
  Variant ToVariant() const { return Variant::Bytes(ToBytes()); }

  // nullopt for a buffer shorter than 6700 bytes. A text without its zero is read to its width.
  static std::optional<GlobalInfoBlock> FromBytes(std::string_view bytes);
};

}  // namespace koval
