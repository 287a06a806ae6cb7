/*
 * Converts a BillSaveRecord to and from its fixed 340-byte layout. Both directions share one table
 * of offsets in which each field starts where the one before it ends, so changing a width shifts
 * every later offset and the total size. ToBytes fills a zeroed RecordWriter; FromBytes checks the
 * length once and then reads the same fields back.
 */
#include "common/BillSaveRecord.h"

#include "common/BinaryRecord.h"

namespace koval {
namespace {

// Offsets and widths of the record's fields.
constexpr size_t kBillIdAt = 0, kDateAt = 4, kDateWidth = 11, kRecordMenAt = 15,
                 kRecordMenWidth = 50, kAidMenAt = 65, kAidMenWidth = 51, kIsNewAt = 116,
                 kDDBillIdAt = 120, kDDTagAt = 124, kDDMoreBillAt = 128,
                 kDDMoreBillWidth = BillSaveRecord::kDDMoreBillBytes + 1, kDDDateAt = 328,
                 kDDDateWidth = 12;

}  // namespace

std::string BillSaveRecord::ToBytes() const {
  RecordWriter w(kSize);
  w.PutInt32(kBillIdAt, BillID);
  w.PutText(kDateAt, kDateWidth, Date);
  w.PutText(kRecordMenAt, kRecordMenWidth, RecordMen);
  w.PutText(kAidMenAt, kAidMenWidth, AidMen);
  w.PutInt32(kIsNewAt, IsNew);
  w.PutInt32(kDDBillIdAt, DDBillID);
  w.PutInt32(kDDTagAt, DDTag);
  // PutText cuts a list longer than 199 GBK bytes without reporting it, so kDDMoreBillBytes is the
  // limit to compare with beforehand.
  w.PutText(kDDMoreBillAt, kDDMoreBillWidth, DDMoreBill);
  w.PutText(kDDDateAt, kDDDateWidth, DDDate);
  return w.bytes();
}

std::optional<BillSaveRecord> BillSaveRecord::FromBytes(std::string_view bytes) {
  auto r = RecordReader::Of(bytes, kSize);
  // This one check covers the reads below: the last field ends at 328 + 12 = 340.
  if (!r) return std::nullopt;
  BillSaveRecord rec;
  rec.BillID = r->Int32(kBillIdAt);
  rec.Date = r->Text(kDateAt, kDateWidth);
  rec.RecordMen = r->Text(kRecordMenAt, kRecordMenWidth);
  rec.AidMen = r->Text(kAidMenAt, kAidMenWidth);
  rec.IsNew = r->Int32(kIsNewAt);
  rec.DDBillID = r->Int32(kDDBillIdAt);
  rec.DDTag = r->Int32(kDDTagAt);
  rec.DDMoreBill = r->Text(kDDMoreBillAt, kDDMoreBillWidth);
  rec.DDDate = r->Text(kDDDateAt, kDDDateWidth);
  return rec;
}

}  // namespace koval
