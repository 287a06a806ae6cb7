/*
 * Pins the byte layout of the page, font and note-offset setup records. The tests fill a record by
 * field name, turn it into bytes with ToBytes and read the result at literal offsets, so a field
 * that moves fails here even when ToBytes and FromBytes change together and still agree with each
 * other. The random round trips cover the other side: bytes that no named field accounts for must
 * come back unchanged as well.
 */
#include <gtest/gtest.h>

#include <random>

#include "print/FontRecord.h"
#include "print/NoteOffsetRecord.h"
#include "print/PageRecord.h"
#include "print/RecordBytes.h"

namespace koval::pressroom {
namespace {

// A fixed seed gives the same bytes on each run, so a failure can be repeated.
std::string RandomBytes(size_t size, unsigned seed) {
  std::mt19937 random(seed);
  std::string bytes(size, '\0');
  for (char& b : bytes) b = static_cast<char>(random() & 0xFF);
  return bytes;
}

// Random content reaches bytes the named fields miss, such as offsets 28 and 196 of the page
// record and whatever follows the terminator of a text. A FromBytes that dropped or tidied them
// would fail here.
TEST(SetupRecords, EveryByteOfEveryRecordRoundTrips) {
  for (unsigned seed : {1u, 2u, 3u}) {
    const std::string page = RandomBytes(PageRecord::kSize, seed);
    EXPECT_EQ(PageRecord::FromBytes(page).ToBytes(), page);
    const std::string font = RandomBytes(FontRecord::kSize, seed);
    EXPECT_EQ(FontRecord::FromBytes(font).ToBytes(), font);
    const std::string notes = RandomBytes(NoteOffsetRecord::kSize, seed);
    EXPECT_EQ(NoteOffsetRecord::FromBytes(notes).ToBytes(), notes);
  }
}

TEST(SetupRecords, PageRecordFieldsSitAtTheirOffsets) {
  PageRecord record;
  // Pairs a member pointer with its byte offset, so one loop can write by name and another can
  // read by position.
  struct Case {
    int32_t PageRecord::*field;
    size_t offset;
  };
  const Case cases[] = {
      {&PageRecord::zoomPercent, 0},      {&PageRecord::formsPerPage, 4},
      {&PageRecord::rowsPerForm, 8},      {&PageRecord::layoutSwitch, 12},
      {&PageRecord::financeLines, 16},    {&PageRecord::unitCaptions, 20},
      {&PageRecord::doubleBorder, 24},    {&PageRecord::pageNumber, 32},
      {&PageRecord::pageCount, 36},       {&PageRecord::separatorLines, 40},
      {&PageRecord::omitEmptyRows, 44},   {&PageRecord::totalsInLastRow, 48},
      {&PageRecord::bottomNotes, 52},     {&PageRecord::topNotes, 56},
      {&PageRecord::printDate, 60},       {&PageRecord::capitalsRow, 64},
      {&PageRecord::customTitleOn, 68},   {&PageRecord::timeWithMinutes, 72},
      {&PageRecord::marginLeft, 176},     {&PageRecord::marginTop, 180},
      {&PageRecord::marginRight, 184},    {&PageRecord::marginBottom, 188},
      {&PageRecord::moneyDigits, 712},    {&PageRecord::titleBand, 716},
      {&PageRecord::headBand, 720},       {&PageRecord::rowHeight, 724},
      {&PageRecord::tableFootBand, 728},  {&PageRecord::footerBand, 732},
      {&PageRecord::capitalsColumn, 736},
  };
  // Each field gets its own number, 1001 for zoomPercent up to 1029 for capitalsColumn, so two
  // swapped fields cannot pass for each other.
  int32_t value = 1000;
  for (const Case& c : cases) record.*c.field = ++value;
  record.gridColour = 0x123456;
  // Widths 0 and 63 fix both the start of the array and its step: 200 + 63 * 4 = 452.
  record.columnWidths[0] = 77;
  record.columnWidths[63] = 99;
  const std::string bytes = record.ToBytes();
  ASSERT_EQ(bytes.size(), 740u);
  // The count restarts, so the second loop must visit the cases in the same order as the first.
  value = 1000;
  for (const Case& c : cases) EXPECT_EQ(GetInt32(bytes, c.offset), ++value) << c.offset;
  EXPECT_EQ(GetInt32(bytes, 192), 0x123456);
  EXPECT_EQ(GetInt32(bytes, 200), 77);
  EXPECT_EQ(GetInt32(bytes, 200 + 63 * 4), 99);
}

TEST(SetupRecords, BuiltInPageDefaults) {
  PageRecord record;
  record.columnWidths[2] = 55;  // the drawer's widths are not the record's defaults
  record.SetDefaults();
  const std::string bytes = record.ToBytes();
  // Pairs of byte offset and expected value, using the offsets of the test above: {724, 20} is a
  // rowHeight of 20 and {736, -1} a capitalsColumn of -1.
  const std::pair<size_t, int32_t> expected[] = {
      {0, 100},  {4, 1},    {8, 12},   {12, 1},   {16, 0},   {20, 0},   {24, 0},  {32, 0},
      {36, 0},   {40, 0},   {44, 0},   {48, 1},   {52, 1},   {56, 1},   {60, 1},  {64, 0},
      {68, 0},   {72, 0},   {176, 60}, {180, 60}, {184, 20}, {188, 40}, {192, 0}, {712, 8},
      {716, 80}, {720, 40}, {724, 20}, {728, 0},  {732, 20}, {736, -1}};
  for (auto [offset, value] : expected) EXPECT_EQ(GetInt32(bytes, offset), value) << offset;
  EXPECT_EQ(record.columnWidths[2], 55);
  EXPECT_EQ(record.CustomTitle(), "");
}

TEST(SetupRecords, CustomTitleIsGbkCutBeforeACharacterThatWouldNotFit) {
  PageRecord record;
  record.SetCustomTitle("销售发货单");
  const std::string bytes = record.ToBytes();
  // Five characters of two GBK bytes each, plus the terminator. The length 11 is passed because a
  // plain literal would stop at the zero byte and leave it uncompared.
  EXPECT_EQ(bytes.substr(76, 11), std::string("\xCF\xFA\xCA\xDB\xB7\xA2\xBB\xF5\xB5\xA5\0", 11));
  EXPECT_EQ(PageRecord::FromBytes(bytes).CustomTitle(), "销售发货单");

  // The single-byte "A" puts the two-byte characters at odd positions, so a cut at a fixed byte
  // count would split one: 1 + 49 * 2 = 99 bytes fit, and a fiftieth character would need 101.
  std::string long_title = "A";
  for (int i = 0; i < 60; ++i) long_title += "单";  // 1 + 120 bytes
  record.SetCustomTitle(long_title);
  const std::string cut = PageRecord::FromBytes(record.ToBytes()).CustomTitle();
  // The title comes back as UTF-8, where this character takes three bytes, hence 148 and not 99.
  EXPECT_EQ(cut.size(), 1 + 49 * 3u);  // 99 bytes hold "A" and 49 characters
  // The title field covers offsets 76 to 175, and its last byte stays the terminator even for a
  // title that was cut.
  EXPECT_EQ(record.ToBytes()[76 + 99], '\0');
}

// The font part takes the first 60 bytes, with the face name from offset 28. Four 32-bit values
// follow at 60, 64, 68 and 72.
TEST(SetupRecords, FontRecordLayout) {
  FontRecord record;
  record.font.height = -26;
  record.font.weight = 400;
  record.font.underline = 1;
  record.font.charSet = 134;
  record.font.pitchAndFamily = 2;
  record.font.SetFaceName("宋体");
  record.backColour = 0xFFFFFF;
  record.textColour = 0x0000FF;
  record.fixedSize = 1;
  record.format = 37;
  const std::string bytes = record.ToBytes();
  ASSERT_EQ(bytes.size(), 76u);
  EXPECT_EQ(GetInt32(bytes, 0), -26);
  EXPECT_EQ(GetInt32(bytes, 16), 400);
  EXPECT_EQ(bytes[21], 1);                          // underline
  // A plain char may be signed, and 134 would then read as -122.
  EXPECT_EQ(static_cast<uint8_t>(bytes[23]), 134);  // character set
  EXPECT_EQ(bytes[27], 2);                          // pitch and family
  EXPECT_EQ(bytes.substr(28, 5), std::string("\xCB\xCE\xCC\xE5\0", 5));
  EXPECT_EQ(GetInt32(bytes, 60), 0xFFFFFF);
  EXPECT_EQ(GetInt32(bytes, 64), 0x0000FF);
  EXPECT_EQ(GetInt32(bytes, 68), 1);
  EXPECT_EQ(GetInt32(bytes, 72), 37);
  EXPECT_EQ(FontRecord::FromBytes(bytes), record);
  EXPECT_EQ(FontRecord::FromBytes(bytes).font.FaceName(), "宋体");
}

// Three 32-bit values come first, then three arrays of five: they start at 12, 32 and 52, and the
// last ends at 72. The numbers 1 to 15 differ, so an array in the wrong place is noticed.
TEST(SetupRecords, NoteOffsetArraysFollowTheSwitches) {
  NoteOffsetRecord record;
  record.leftShiftOn = 1;
  record.leftShift = 15;
  record.headerPositionsOn = 1;
  record.first = {1, 2, 3, 4, 5};
  record.second = {6, 7, 8, 9, 10};
  record.third = {11, 12, 13, 14, 15};
  const std::string bytes = record.ToBytes();
  ASSERT_EQ(bytes.size(), 72u);
  EXPECT_EQ(GetInt32(bytes, 4), 15);
  EXPECT_EQ(GetInt32(bytes, 12), 1);
  EXPECT_EQ(GetInt32(bytes, 28), 5);
  EXPECT_EQ(GetInt32(bytes, 32), 6);
  EXPECT_EQ(GetInt32(bytes, 52), 11);
  EXPECT_EQ(GetInt32(bytes, 68), 15);
  EXPECT_EQ(NoteOffsetRecord::FromBytes(bytes), record);
}

}  // namespace
}  // namespace koval::pressroom
