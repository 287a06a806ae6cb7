#pragma once
// The rights of an operator of the older model (IOperate::AlterPurview): a 3248-byte record sent
// as the bytes of a string Variant. Bytes 4 to 203 and 3212 to 3221 are not read.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "common/BinaryRecord.h"
#include "platform/com/Variant.h"

namespace koval {

struct EmployeePurviewRecord {
  static constexpr size_t kSize = 3248;

  int32_t employeeId = 0;
  int32_t groupId = 0;
  std::string purview;  // the rights text, at most 2999 bytes
  int32_t property = 0;
  std::string startDate;  // empty for none
  std::string endDate;    // empty for none
  int32_t state = 0;

  std::string ToBytes() const {
    RecordWriter w(kSize);
    w.PutInt32(0, employeeId);
    w.PutInt32(204, groupId);
    w.PutText(208, 3000, purview);
    w.PutInt32(3208, property);
    w.PutText(3222, 11, startDate);
    w.PutText(3233, 11, endDate);
    w.PutInt32(3244, state);
    return w.bytes();
  }
  Variant ToVariant() const { return Variant::Bytes(ToBytes()); }

  // nullopt for a buffer shorter than the record.
  static std::optional<EmployeePurviewRecord> FromBytes(std::string_view bytes) {
    std::optional<RecordReader> r = RecordReader::Of(bytes, kSize);
    if (!r) return std::nullopt;
    EmployeePurviewRecord e;
    e.employeeId = r->Int32(0);
    e.groupId = r->Int32(204);
    e.purview = r->Text(208, 3000);
    e.property = r->Int32(3208);
    e.startDate = r->Text(3222, 11);
    e.endDate = r->Text(3233, 11);
    e.state = r->Int32(3244);
    return e;
  }
};

}  // namespace koval
