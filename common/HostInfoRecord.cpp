/*
 * Carries the login record between its struct and a fixed 848-byte layout in which each field has
 * a constant offset and width. The writer and both readers take their places from one table, and
 * both readers fill the leading fields through one helper, so the full record and the host block
 * agree on them. Changing an offset changes the format for whoever holds such bytes.
 */
#include "common/HostInfoRecord.h"

#include "common/BinaryRecord.h"

namespace koval {
namespace {

// Offsets and widths of the record's fields.
constexpr size_t kPropertyAt = 0, kStartDateAt = 4, kLoginTimeAt = 15, kPayBillDateAt = 26,
                 kDateWidth = 11, kZtNameAt = 37, kZtNameWidth = 203, kZtIdAt = 240,
                 kServerAt = 244, kServerUserAt = 294, kServerPasswordAt = 344, kLoginWidth = 50,
                 kUserNameAt = 394, kBwbAt = 415, kShortWidth = 21, kUserIdAt = 436,
                 kManagerNameAt = 444, kExternAt = 644, kLongWidth = 200, kMarkerAt = 844;

// Both readers pass through here, so only fields below byte 436 belong in it: the last, bwb,
// starts at 415 and is 21 wide, ending at 435.
void ReadHostBlock(const RecordReader& r, HostInfoRecord& rec) {
  rec.property = r.Int32(kPropertyAt);
  rec.startDate = r.Text(kStartDateAt, kDateWidth);
  rec.loginTime = r.Text(kLoginTimeAt, kDateWidth);
  rec.payBillDate = r.Text(kPayBillDateAt, kDateWidth);
  rec.ztName = r.Text(kZtNameAt, kZtNameWidth);
  rec.ztId = r.Int32(kZtIdAt);
  rec.server = r.Text(kServerAt, kLoginWidth);
  rec.serverUser = r.Text(kServerUserAt, kLoginWidth);
  rec.serverPassword = r.Text(kServerPasswordAt, kLoginWidth);
  rec.userName = r.Text(kUserNameAt, kShortWidth);
  rec.bwb = r.Text(kBwbAt, kShortWidth);
}

}  // namespace

std::string HostInfoRecord::ToBytes() const {
  RecordWriter w(kSize);
  w.PutInt32(kPropertyAt, property);
  w.PutText(kStartDateAt, kDateWidth, startDate);
  w.PutText(kLoginTimeAt, kDateWidth, loginTime);
  w.PutText(kPayBillDateAt, kDateWidth, payBillDate);
  w.PutText(kZtNameAt, kZtNameWidth, ztName);
  w.PutInt32(kZtIdAt, ztId);
  w.PutText(kServerAt, kLoginWidth, server);
  w.PutText(kServerUserAt, kLoginWidth, serverUser);
  w.PutText(kServerPasswordAt, kLoginWidth, serverPassword);
  w.PutText(kUserNameAt, kShortWidth, userName);
  w.PutText(kBwbAt, kShortWidth, bwb);
  // userId ends at byte 439 and managerName starts at 444; no field is put in the four bytes
  // between.
  w.PutInt32(kUserIdAt, userId);
  w.PutText(kManagerNameAt, kLongWidth, managerName);
  w.PutText(kExternAt, kLongWidth, extern_);
  w.PutInt32(kMarkerAt, marker);
  return w.bytes();
}

std::optional<HostInfoRecord> HostInfoRecord::FromBytes(std::string_view bytes) {
  auto r = RecordReader::Of(bytes, kSize);
  if (!r) return std::nullopt;
  HostInfoRecord rec;
  ReadHostBlock(*r, rec);
  rec.userId = r->Int32(kUserIdAt);
  rec.managerName = r->Text(kManagerNameAt, kLongWidth);
  rec.extern_ = r->Text(kExternAt, kLongWidth);
  rec.marker = r->Int32(kMarkerAt);
  return rec;
}

std::optional<HostInfoRecord> HostInfoRecord::FromHostBlock(std::string_view bytes) {
  auto r = RecordReader::Of(bytes, kHostBlockSize);
  if (!r) return std::nullopt;
  HostInfoRecord rec;
  ReadHostBlock(*r, rec);
  // The struct starts with marker 111, but the host block ends before the marker's offset 844, so
  // 0 tells that none was read.
  rec.marker = 0;
  return rec;
}

}  // namespace koval
