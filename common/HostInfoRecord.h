#pragma once
// The 848-byte record of the current login that Gatehouse answers from this workstation's
// session row; every server keeps its first 436 bytes (the host block) to connect.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "platform/com/Variant.h"

namespace koval {

struct HostInfoRecord {
  static constexpr size_t kSize = 848;
  static constexpr size_t kHostBlockSize = 436;
  static constexpr int32_t kMarker = 111;

  int32_t property = 0;
  std::string startDate;    // "%4d-%02d-%02d"
  std::string loginTime;    // "%4d-%02d-%02d"
  std::string payBillDate;  // empty when the session row held no date
  std::string ztName;
  int32_t ztId = 0;  // the account-set number
  std::string server;
  std::string serverUser;
  std::string serverPassword;  // kept empty: no password travels in the record
  std::string userName;
  std::string bwb;
  int32_t userId = 0;
  std::string managerName;
  std::string extern_;
  int32_t marker = kMarker;

  std::string ToBytes() const;
  Variant ToVariant() const { return Variant::Bytes(ToBytes()); }

  // The whole record; nullopt for a buffer shorter than 848 bytes.
  static std::optional<HostInfoRecord> FromBytes(std::string_view bytes);
  // Only the host block's fields (bytes 0 to 435); nullopt for a shorter buffer.
  static std::optional<HostInfoRecord> FromHostBlock(std::string_view bytes);
};

}  // namespace koval
