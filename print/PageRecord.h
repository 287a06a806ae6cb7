#pragma once
// The page setup of a print job: forms, rows, bands, margins, column widths and the switches of
// the page style. 740 bytes on disk, little-endian, no header; lengths in the drawer's logical
// units, colours as 0x00BBGGRR.
#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace koval::pressroom {

inline constexpr int kMaxColumns = 64;

struct PageRecord {
  static constexpr size_t kSize = 740;
  static constexpr int32_t kDefaultRowsPerForm = 12;
  static constexpr size_t kCustomTitleSize = 100;

  int32_t zoomPercent = 0;                           // 0
  int32_t formsPerPage = 0;                          // 4
  int32_t rowsPerForm = 0;                           // 8
  int32_t layoutSwitch = 0;                          // 12: always 1 in what this system writes
  int32_t financeLines = 0;                          // 16
  int32_t unitCaptions = 0;                          // 20
  int32_t doubleBorder = 0;                          // 24
  int32_t reserved28 = 0;                            // 28
  int32_t pageNumber = 0;                            // 32
  int32_t pageCount = 0;                             // 36
  int32_t separatorLines = 0;                        // 40
  int32_t omitEmptyRows = 0;                         // 44
  int32_t totalsInLastRow = 0;                       // 48
  int32_t bottomNotes = 0;                           // 52
  int32_t topNotes = 0;                              // 56
  int32_t printDate = 0;                             // 60
  int32_t capitalsRow = 0;                           // 64
  int32_t customTitleOn = 0;                         // 68
  int32_t timeWithMinutes = 0;                       // 72
  std::array<char, kCustomTitleSize> customTitle{};  // 76, GBK as stored
  int32_t marginLeft = 0;                            // 176
  int32_t marginTop = 0;                             // 180
  int32_t marginRight = 0;                           // 184
  int32_t marginBottom = 0;                          // 188
  uint32_t gridColour = 0;                           // 192
  int32_t reserved196 = 0;                           // 196
  std::array<int32_t, kMaxColumns> columnWidths{};   // 200
  std::array<int32_t, kMaxColumns> reserved456{};    // 456: kept as found
  int32_t moneyDigits = 0;                           // 712
  int32_t titleBand = 0;                             // 716
  int32_t headBand = 0;                              // 720
  int32_t rowHeight = 0;                             // 724
  int32_t tableFootBand = 0;                         // 728
  int32_t footerBand = 0;                            // 732
  int32_t capitalsColumn = 0;                        // 736

  // Every field that has a built-in default takes it; column widths and the reserved block at
  // 456 keep what they hold (the drawer sets the widths).
  void SetDefaults();

  std::string CustomTitle() const;
  void SetCustomTitle(std::string_view utf8);

  std::string ToBytes() const;
  // bytes must hold kSize bytes.
  static PageRecord FromBytes(std::string_view bytes);

  bool operator==(const PageRecord&) const = default;
};

}  // namespace koval::pressroom
