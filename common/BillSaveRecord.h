#pragma once
// The 340-byte record the bill window sends with each save (SaveBillData's para): the bill's
// number, date, who entered it, whether it is new, and the order it was made from.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "platform/com/Variant.h"

namespace koval {

struct BillSaveRecord {
  static constexpr size_t kSize = 340;
  // The most bytes (GBK) of DDMoreBill the record holds; its field also holds the terminator.
  static constexpr size_t kDDMoreBillBytes = 199;

  int32_t BillID = 0;      // replaced by the new number when IsNew is 1
  std::string Date;        // "%4d-%02d-%02d"
  std::string RecordMen;   // who entered the bill
  std::string AidMen;      // the auditor the window shows; the server does not read it
  int32_t IsNew = 0;       // 1: a new bill that needs a number
  int32_t DDBillID = 0;    // the source order, 0 when none
  int32_t DDTag = 0;       // the order state of the bill
  std::string DDMoreBill;  // the source bills taken over at once, each followed by ","
  std::string DDDate;      // the date of the source order

  std::string ToBytes() const;
  Variant ToVariant() const { return Variant::Bytes(ToBytes()); }

  // nullopt for a buffer shorter than 340 bytes; the bytes after it are not read.
  static std::optional<BillSaveRecord> FromBytes(std::string_view bytes);
};

}  // namespace koval
