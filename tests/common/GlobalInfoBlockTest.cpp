/*
 * Pins the byte layout of the session block: 6700 bytes, with four integers first and GBK texts in
 * fixed widths after them. A sample block is written out and read back, once field by field
 * through RecordReader and once as a whole through FromBytes. The last tests take the texts to the
 * edges of their widths.
 */
#include "common/GlobalInfoBlock.h"

#include <gtest/gtest.h>

#include "common/BinaryRecord.h"
#include "platform/text/Gbk.h"

namespace koval {
namespace {

// The values set here all differ, so two fields swapped in the layout would show. The text at
// offset 227 is left unset and is expected to read empty.
GlobalInfoBlock SampleBlock() {
  GlobalInfoBlock b;
  b.ztId = 3;
  b.userId = 7;
  b.managerId = 9;
  b.property = 1;
  b.loginTime = "2026-12-13";
  b.userName = "张三";
  b.ztName = "演示账套";
  b.server = "127.0.0.1,5432";
  b.serverUser = "koval";
  b.startDate = "2026-01-01";
  b.payBillDate = "2026-11-30";
  b.rights = "10000,10001,";
  b.managerName = "李四";
  b.computerName = "WS-1";
  b.bwb = "人民币";
  b.tradeName = "商贸";
  b.extern_ = "某某公司";
  return b;
}

TEST(GlobalInfoBlock, FieldsSitAtTheirOffsetsInGbk) {
  std::string bytes = SampleBlock().ToBytes();
  ASSERT_EQ(bytes.size(), 6700u);
  auto r = RecordReader::Of(bytes, 6700);
  ASSERT_TRUE(r);
  struct IntCase {
    size_t offset;
    int32_t value;
  } ints[] = {{0, 3}, {4, 7}, {8, 9}, {12, 1}};
  for (const IntCase& c : ints) EXPECT_EQ(r->Int32(c.offset), c.value) << c.offset;
  struct TextCase {
    size_t offset, width;
    const char* utf8;
  } texts[] = {{16, 11, "2026-12-13"},      {27, 50, "张三"},        {77, 50, "演示账套"},
               {127, 50, "127.0.0.1,5432"}, {177, 50, "koval"},      {227, 50, ""},
               {277, 11, "2026-01-01"},     {288, 11, "2026-11-30"}, {299, 6000, "10000,10001,"},
               {6299, 50, "李四"},          {6349, 50, "WS-1"},      {6399, 50, "人民币"},
               {6449, 200, "商贸"},         {6649, 51, "某某公司"}};
  // The widths run back to back: 16 + 11 = 27, 27 + 50 = 77, and so on to 6649 + 51 = 6700.
  for (const TextCase& c : texts) {
    EXPECT_EQ(r->Text(c.offset, c.width), c.utf8) << c.offset;
    // Compares the raw bytes too, which proves the encoding: 张三 takes 4 bytes in GBK but 6 in
    // UTF-8.
    EXPECT_EQ(bytes.substr(c.offset, text::Utf8ToGbk(c.utf8).size()), text::Utf8ToGbk(c.utf8));
  }
}

TEST(GlobalInfoBlock, RoundTripsAndRefusesAShortBuffer) {
  std::string bytes = SampleBlock().ToBytes();
  auto back = GlobalInfoBlock::FromBytes(bytes);
  ASSERT_TRUE(back);
  EXPECT_EQ(back->ToBytes(), bytes);
  EXPECT_FALSE(GlobalInfoBlock::FromBytes(bytes.substr(0, 6699)));
  // A longer string (the client's allocation) reads its first 6700 bytes.
  EXPECT_TRUE(GlobalInfoBlock::FromBytes(bytes + "tail"));
}

// The field is 6000 bytes wide and one is kept for the closing zero, hence 5999.
TEST(GlobalInfoBlock, RightsOf5999CharactersFitAndLongerOnesAreCut) {
  GlobalInfoBlock b;
  b.rights = std::string(5999, '1');
  EXPECT_EQ(GlobalInfoBlock::FromBytes(b.ToBytes())->rights.size(), 5999u);
  b.rights = std::string(6500, '1');
  EXPECT_EQ(GlobalInfoBlock::FromBytes(b.ToBytes())->rights.size(), 5999u);
}

// Fills the field at 6349 to its last byte; the read must stop there and not run on into the text
// at 6399.
TEST(GlobalInfoBlock, ATextWithoutItsZeroIsReadToItsWidth) {
  std::string bytes = GlobalInfoBlock{}.ToBytes();
  bytes.replace(6349, 50, std::string(50, 'W'));
  EXPECT_EQ(GlobalInfoBlock::FromBytes(bytes)->computerName, std::string(50, 'W'));
}

}  // namespace
}  // namespace koval
