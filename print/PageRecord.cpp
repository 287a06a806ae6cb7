/*
 * Converts the page setup between its fields and a fixed block of bytes, and supplies the default
 * setup. One table of offsets drives the plain integers in both directions, so reading and writing
 * cannot disagree about them. The title, the grid colour and the two column arrays are copied by
 * separate code in ToBytes and FromBytes, which has to be changed in step.
 */
#include "print/PageRecord.h"

#include <cstring>
#include <stdexcept>

#include "print/RecordBytes.h"

namespace koval::pressroom {
namespace {

// Pairs a byte offset with a pointer to member, so one loop can reach every listed field of any
// record.
struct IntField {
  size_t offset;
  int32_t PageRecord::*member;
};

// Every plain 32-bit field by its offset; the colour, the title and the arrays are handled apart.
constexpr IntField kIntFields[] = {
    {0, &PageRecord::zoomPercent},      {4, &PageRecord::formsPerPage},
    {8, &PageRecord::rowsPerForm},      {12, &PageRecord::layoutSwitch},
    {16, &PageRecord::financeLines},    {20, &PageRecord::unitCaptions},
    {24, &PageRecord::doubleBorder},    {28, &PageRecord::reserved28},
    {32, &PageRecord::pageNumber},      {36, &PageRecord::pageCount},
    {40, &PageRecord::separatorLines},  {44, &PageRecord::omitEmptyRows},
    {48, &PageRecord::totalsInLastRow}, {52, &PageRecord::bottomNotes},
    {56, &PageRecord::topNotes},        {60, &PageRecord::printDate},
    {64, &PageRecord::capitalsRow},     {68, &PageRecord::customTitleOn},
    {72, &PageRecord::timeWithMinutes}, {176, &PageRecord::marginLeft},
    {180, &PageRecord::marginTop},      {184, &PageRecord::marginRight},
    {188, &PageRecord::marginBottom},   {196, &PageRecord::reserved196},
    {712, &PageRecord::moneyDigits},    {716, &PageRecord::titleBand},
    {720, &PageRecord::headBand},       {724, &PageRecord::rowHeight},
    {728, &PageRecord::tableFootBand},  {732, &PageRecord::footerBand},
    {736, &PageRecord::capitalsColumn},
};
// These four fill the gaps left in the table: the title lies between 76 and marginLeft at 176, and
// the colour between marginBottom at 188 and reserved196.
constexpr size_t kCustomTitleOffset = 76;
constexpr size_t kGridColourOffset = 192;
// Each array has 256 bytes before the next field, at 456 and at 712, which is room for 64 values
// of 4 bytes.
constexpr size_t kColumnWidthsOffset = 200;
constexpr size_t kReservedBlockOffset = 456;

}  // namespace

// Sets the plain fields, the title and the colour, but leaves columnWidths and reserved456 as they
// are. Calling it on a record in use therefore keeps its column widths.
void PageRecord::SetDefaults() {
  zoomPercent = 100;
  formsPerPage = 1;
  rowsPerForm = kDefaultRowsPerForm;
  layoutSwitch = 1;
  financeLines = 0;
  unitCaptions = 0;
  doubleBorder = 0;
  reserved28 = 0;
  pageNumber = 0;
  pageCount = 0;
  separatorLines = 0;
  omitEmptyRows = 0;
  totalsInLastRow = 1;
  bottomNotes = 1;
  topNotes = 1;
  printDate = 1;
  capitalsRow = 0;
  customTitleOn = 0;
  timeWithMinutes = 0;
  // The whole array is cleared, not just its first byte, because ToBytes writes out every byte of
  // it.
  customTitle.fill('\0');
  marginLeft = 60;
  marginTop = 60;
  marginRight = 20;
  marginBottom = 40;
  gridColour = 0;
  reserved196 = 0;
  moneyDigits = 8;
  titleBand = 80;
  headBand = 40;
  rowHeight = 20;
  tableFootBand = 0;
  footerBand = 20;
  capitalsColumn = -1;
}

// The member holds the title as GBK bytes in a fixed array; this and SetCustomTitle are where it
// is converted.
std::string PageRecord::CustomTitle() const {
  return GetGbkText(std::string_view(customTitle.data(), customTitle.size()));
}

void PageRecord::SetCustomTitle(std::string_view utf8) {
  PutGbkText(customTitle.data(), customTitle.size(), utf8);
}

std::string PageRecord::ToBytes() const {
  // Starting from zeros gives any byte that no field covers a fixed value, so equal records give
  // equal bytes.
  std::string bytes(kSize, '\0');
  for (const IntField& field : kIntFields) PutInt32(bytes, field.offset, this->*field.member);
  // The title is copied as it is stored, without conversion, so its bytes survive reading and
  // writing unchanged.
  std::memcpy(bytes.data() + kCustomTitleOffset, customTitle.data(), customTitle.size());
  // The cast only reinterprets the 32 bits, and the opposite cast in FromBytes restores colours
  // with the top bit set.
  PutInt32(bytes, kGridColourOffset, static_cast<int32_t>(gridColour));
  // One loop serves both arrays, since they are equally long: column 1 has its width at 204 and
  // its reserved value at 460.
  for (int c = 0; c < kMaxColumns; ++c) {
    PutInt32(bytes, kColumnWidthsOffset + 4 * c, columnWidths[c]);
    PutInt32(bytes, kReservedBlockOffset + 4 * c, reserved456[c]);
  }
  return bytes;
}

PageRecord PageRecord::FromBytes(std::string_view bytes) {
  // The length is checked once before anything is read; the last field starts at 736 and ends at
  // 740. Bytes beyond the record are ignored.
  if (bytes.size() < kSize) throw std::invalid_argument("a page record needs 740 bytes");
  PageRecord record;
  // The reserved fields are read like the others, so a record that is loaded and saved again keeps
  // their values.
  for (const IntField& field : kIntFields) record.*field.member = GetInt32(bytes, field.offset);
  std::memcpy(record.customTitle.data(), bytes.data() + kCustomTitleOffset,
              record.customTitle.size());
  record.gridColour = static_cast<uint32_t>(GetInt32(bytes, kGridColourOffset));
  for (int c = 0; c < kMaxColumns; ++c) {
    record.columnWidths[c] = GetInt32(bytes, kColumnWidthsOffset + 4 * c);
    record.reserved456[c] = GetInt32(bytes, kReservedBlockOffset + 4 * c);
  }
  return record;
}

}  // namespace koval::pressroom
