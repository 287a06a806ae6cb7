/*
 * Checks fixed-width binary records at two levels. HostInfoRecord is written to its 848 bytes and
 * read back, whole or as its leading host block; RecordWriter and RecordReader are then tried
 * directly at the edges of a field and of the buffer.
 */
#include "common/BinaryRecord.h"

#include <gtest/gtest.h>

#include "common/HostInfoRecord.h"
#include "platform/text/Gbk.h"

namespace koval {
namespace {

HostInfoRecord SampleRecord() {
  HostInfoRecord r;
  r.property = 1;
  r.startDate = "2026-01-01";
  r.loginTime = "2026-12-13";
  r.payBillDate = "2026-11-30";
  r.ztName = "演示账套";
  r.ztId = 1;
  r.server = "127.0.0.1,5432";
  r.serverUser = "koval";
  r.userName = "张三";
  r.bwb = "人民币";
  r.userId = 7;
  r.managerName = "李四";
  r.extern_ = "备注";
  return r;
}

TEST(HostInfoRecord, FieldsSitAtTheirOffsetsInGbk) {
  std::string bytes = SampleRecord().ToBytes();
  ASSERT_EQ(bytes.size(), 848u);
  auto r = RecordReader::Of(bytes, 848);
  ASSERT_TRUE(r);
  EXPECT_EQ(r->Int32(0), 1);
  EXPECT_EQ(bytes.substr(4, 11), std::string("2026-01-01\0", 11));
  EXPECT_EQ(bytes.substr(37, 8), text::Utf8ToGbk("演示账套"));
  // Four characters at two GBK bytes each fill these 8 bytes.
  EXPECT_EQ(r->Int32(240), 1);
  EXPECT_EQ(r->Text(244, 50), "127.0.0.1,5432");
  EXPECT_EQ(r->Text(344, 50), "");  // no password travels
  EXPECT_EQ(r->Int32(436), 7);
  // SampleRecord sets no marker, so 111 is supplied by the record itself.
  EXPECT_EQ(r->Int32(844), 111);
}

TEST(HostInfoRecord, RoundTripsAndTheHostBlockIsItsFirst436Bytes) {
  HostInfoRecord original = SampleRecord();
  std::string bytes = original.ToBytes();
  auto whole = HostInfoRecord::FromBytes(bytes);
  ASSERT_TRUE(whole);
  EXPECT_EQ(whole->ztName, original.ztName);
  EXPECT_EQ(whole->managerName, original.managerName);
  EXPECT_EQ(whole->marker, 111);

  // The block stops at 436, exactly where userId begins, so it carries the server and bwb but not
  // the user's id or the manager's name.
  auto block = HostInfoRecord::FromHostBlock(bytes.substr(0, 436));
  ASSERT_TRUE(block);
  EXPECT_EQ(block->server, original.server);
  EXPECT_EQ(block->bwb, "人民币");
  EXPECT_FALSE(HostInfoRecord::FromHostBlock(bytes.substr(0, 435)));
  EXPECT_FALSE(HostInfoRecord::FromBytes(bytes.substr(0, 847)));
}

TEST(BinaryRecord, TextsAreCutToTheFieldWidthMinusOne) {
  RecordWriter w(100);
  w.PutText(0, 50, std::string(60, 's'));
  // The two characters that fit take all 4 usable bytes; the third is dropped.
  w.PutText(50, 5, "中文字");  // 6 bytes of GBK into 4 usable bytes
  auto r = RecordReader::Of(w.bytes(), 100);
  EXPECT_EQ(r->Text(0, 50), std::string(49, 's'));
  EXPECT_EQ(w.bytes()[49], '\0');
  EXPECT_EQ(r->Text(50, 5), "中文");
  // Four bytes from offset 98 would end at 102, past the 100 the writer holds.
  EXPECT_THROW(w.PutInt32(98, 1), std::out_of_range);
}

TEST(BinaryRecord, AFieldWithoutItsZeroIsReadToItsWidth) {
  std::string bytes(20, 'x');
  auto r = RecordReader::Of(bytes, 20);
  EXPECT_EQ(r->Text(10, 4), "xxxx");
  // The field would end at 22 in a buffer of 20, so the read throws rather than returning the two
  // bytes left.
  EXPECT_THROW(r->Text(18, 4), std::out_of_range);
}

}  // namespace
}  // namespace koval
