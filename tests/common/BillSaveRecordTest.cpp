/*
 * Checks the fixed 340-byte layout of BillSaveRecord: integers and zero-ended GBK texts, each at a
 * set offset. A filled sample is written with ToBytes, then examined byte by byte and read back
 * with FromBytes; short input and overlong texts are tried as well.
 */
#include "common/BillSaveRecord.h"

#include <gtest/gtest.h>

#include "common/BinaryRecord.h"
#include "platform/text/Gbk.h"

namespace koval {
namespace {

// The integers all differ, so two fields exchanged in the layout would show up.
BillSaveRecord SampleRecord() {
  BillSaveRecord r;
  r.BillID = 12;
  r.Date = "2024-03-05";
  r.RecordMen = "张三";
  r.AidMen = "李四";
  r.IsNew = 1;
  r.DDBillID = 7;
  r.DDTag = 2;
  r.DDMoreBill = "7,8,";
  r.DDDate = "2024-02-29";
  return r;
}

TEST(BillSaveRecord, FieldsSitAtTheirOffsetsInGbk) {
  const std::string bytes = SampleRecord().ToBytes();
  ASSERT_EQ(bytes.size(), 340u);
  auto r = RecordReader::Of(bytes, 340);
  ASSERT_TRUE(r);
  EXPECT_EQ(r->Int32(0), 12);
  // The length 11 is given so that the string keeps its closing zero byte, which a plain literal
  // would lose.
  EXPECT_EQ(bytes.substr(4, 11), std::string("2024-03-05\0", 11));
  // Two characters take four bytes in GBK, and the fifth is the closing zero.
  EXPECT_EQ(bytes.substr(15, 5), text::Utf8ToGbk("张三") + '\0');
  EXPECT_EQ(bytes.substr(65, 5), text::Utf8ToGbk("李四") + '\0');
  EXPECT_EQ(r->Int32(116), 1);
  EXPECT_EQ(r->Int32(120), 7);
  EXPECT_EQ(r->Int32(124), 2);
  EXPECT_EQ(r->Text(128, 200), "7,8,");
  EXPECT_EQ(r->Text(328, 12), "2024-02-29");
}

TEST(BillSaveRecord, ReadsBackWhatWasWritten) {
  auto read = BillSaveRecord::FromBytes(SampleRecord().ToBytes());
  ASSERT_TRUE(read);
  EXPECT_EQ(read->BillID, 12);
  EXPECT_EQ(read->Date, "2024-03-05");
  EXPECT_EQ(read->RecordMen, "张三");
  EXPECT_EQ(read->AidMen, "李四");
  EXPECT_EQ(read->IsNew, 1);
  EXPECT_EQ(read->DDBillID, 7);
  EXPECT_EQ(read->DDTag, 2);
  EXPECT_EQ(read->DDMoreBill, "7,8,");
  EXPECT_EQ(read->DDDate, "2024-02-29");
}

// The window's string is longer than the record; whatever follows the 340 bytes is not read.
TEST(BillSaveRecord, OnlyTheFirst340BytesAreRead) {
  // One byte short of 340 is already refused.
  std::string bytes = SampleRecord().ToBytes();
  EXPECT_TRUE(BillSaveRecord::FromBytes(bytes + std::string(340, 'a')));
  EXPECT_FALSE(BillSaveRecord::FromBytes(bytes.substr(0, 339)));
  EXPECT_FALSE(BillSaveRecord::FromBytes(""));
}

TEST(BillSaveRecord, TextsAreCutToTheirFields) {
  BillSaveRecord r;
  r.RecordMen = std::string(60, 'x');
  r.DDDate = "2024-02-29 12:00";
  auto read = BillSaveRecord::FromBytes(r.ToBytes());
  ASSERT_TRUE(read);
  EXPECT_EQ(read->RecordMen, std::string(49, 'x'));
  // The field has 12 bytes, one of them for the closing zero, so 11 characters stay: the ten of
  // the date and the blank after it.
  EXPECT_EQ(read->DDDate, "2024-02-29 ");
  EXPECT_EQ(read->IsNew, 0);
}

}  // namespace
}  // namespace koval
