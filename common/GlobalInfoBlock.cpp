/*
 * Converts a GlobalInfoBlock to and from one flat byte record of four integers followed by
 * fixed-width texts. ToBytes and FromBytes share the offset table, where each field begins at the
 * end of the one before, so a field can be widened only by moving all that follow and changing the
 * layout for every program that exchanges the block.
 */
#include "common/GlobalInfoBlock.h"

#include "common/BinaryRecord.h"

namespace koval {
namespace {

// Offsets and widths of the block's fields.
constexpr size_t kZtIdAt = 0, kUserIdAt = 4, kManagerIdAt = 8, kPropertyAt = 12, kLoginTimeAt = 16,
                 kDateWidth = 11, kUserNameAt = 27, kZtNameAt = 77, kServerAt = 127,
                 kServerUserAt = 177, kPasswordAt = 227, kNameWidth = 50, kStartDateAt = 277,
                 kPayBillDateAt = 288, kRightsAt = 299, kRightsWidth = 6000, kManagerNameAt = 6299,
                 kComputerNameAt = 6349, kBwbAt = 6399, kTradeNameAt = 6449, kTradeNameWidth = 200,
                 kExternAt = 6649, kExternWidth = 51;

}  // namespace

// Each write names its own offset, so the order of the calls does not matter, but the offset and
// width must belong together. A text too long for its field is cut silently: names keep 49 GBK
// bytes, dates 10, which is exactly "2024-01-31".
std::string GlobalInfoBlock::ToBytes() const {
  RecordWriter w(kSize);
  w.PutInt32(kZtIdAt, ztId);
  w.PutInt32(kUserIdAt, userId);
  w.PutInt32(kManagerIdAt, managerId);
  w.PutInt32(kPropertyAt, property);
  w.PutText(kLoginTimeAt, kDateWidth, loginTime);
  w.PutText(kUserNameAt, kNameWidth, userName);
  w.PutText(kZtNameAt, kNameWidth, ztName);
  w.PutText(kServerAt, kNameWidth, server);
  w.PutText(kServerUserAt, kNameWidth, serverUser);
  w.PutText(kPasswordAt, kNameWidth, password);
  w.PutText(kStartDateAt, kDateWidth, startDate);
  w.PutText(kPayBillDateAt, kDateWidth, payBillDate);
  // Room for 5999 bytes and the zero, the same limit HeldIdsOf reads to; ids and commas take one
  // byte each.
  w.PutText(kRightsAt, kRightsWidth, rights);
  w.PutText(kManagerNameAt, kNameWidth, managerName);
  w.PutText(kComputerNameAt, kNameWidth, computerName);
  w.PutText(kBwbAt, kNameWidth, bwb);
  w.PutText(kTradeNameAt, kTradeNameWidth, tradeName);
  // The last field ends at 6649 + 51 = 6700, so kSize must be at least that or PutText throws.
  w.PutText(kExternAt, kExternWidth, extern_);
  return w.bytes();
}

std::optional<GlobalInfoBlock> GlobalInfoBlock::FromBytes(std::string_view bytes) {
  auto r = RecordReader::Of(bytes, kSize);
  // A short buffer is refused as a whole; no partly filled block is returned.
  if (!r) return std::nullopt;
  GlobalInfoBlock b;
  // Offsets and widths must match those in ToBytes. The range check would not notice a mix-up that
  // stays inside the block; it would just return another field's bytes.
  b.ztId = r->Int32(kZtIdAt);
  b.userId = r->Int32(kUserIdAt);
  b.managerId = r->Int32(kManagerIdAt);
  b.property = r->Int32(kPropertyAt);
  b.loginTime = r->Text(kLoginTimeAt, kDateWidth);
  b.userName = r->Text(kUserNameAt, kNameWidth);
  b.ztName = r->Text(kZtNameAt, kNameWidth);
  b.server = r->Text(kServerAt, kNameWidth);
  b.serverUser = r->Text(kServerUserAt, kNameWidth);
  b.password = r->Text(kPasswordAt, kNameWidth);
  b.startDate = r->Text(kStartDateAt, kDateWidth);
  b.payBillDate = r->Text(kPayBillDateAt, kDateWidth);
  b.rights = r->Text(kRightsAt, kRightsWidth);
  b.managerName = r->Text(kManagerNameAt, kNameWidth);
  b.computerName = r->Text(kComputerNameAt, kNameWidth);
  b.bwb = r->Text(kBwbAt, kNameWidth);
  b.tradeName = r->Text(kTradeNameAt, kTradeNameWidth);
  b.extern_ = r->Text(kExternAt, kExternWidth);
  return b;
}

}  // namespace koval
