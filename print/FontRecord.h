#pragma once
// One text font of a page setup: the platform's logical font (60 bytes, an ANSI face name of 32
// bytes), its colours, whether it shrinks to fit or wraps, and the text format flags. 76 bytes.
#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace koval::pressroom {

struct LogFont {
  static constexpr size_t kSize = 60;
  static constexpr size_t kFaceSize = 32;

  int32_t height = 0;  // negative: character height in logical units
  int32_t width = 0;
  int32_t escapement = 0;
  int32_t orientation = 0;
  int32_t weight = 0;
  uint8_t italic = 0;
  uint8_t underline = 0;
  uint8_t strikeOut = 0;
  uint8_t charSet = 0;
  uint8_t outPrecision = 0;
  uint8_t clipPrecision = 0;
  uint8_t quality = 0;
  uint8_t pitchAndFamily = 0;
  std::array<char, kFaceSize> faceName{};  // GBK as stored

  std::string FaceName() const;
  void SetFaceName(std::string_view utf8);

  void WriteTo(std::string& bytes, size_t offset) const;
  static LogFont ReadFrom(std::string_view bytes, size_t offset);

  bool operator==(const LogFont&) const = default;
};

// Text format flags of the platform's text drawing, as the records store them.
namespace TextFormat {
inline constexpr int32_t kLeft = 0x0;
inline constexpr int32_t kCenter = 0x1;
inline constexpr int32_t kRight = 0x2;
inline constexpr int32_t kVCenter = 0x4;
inline constexpr int32_t kBottom = 0x8;
inline constexpr int32_t kWordBreak = 0x10;
inline constexpr int32_t kSingleLine = 0x20;
inline constexpr int32_t kNoClip = 0x100;
inline constexpr int32_t kExternalLeading = 0x200;
}  // namespace TextFormat

struct FontRecord {
  static constexpr size_t kSize = 76;

  LogFont font;
  uint32_t backColour = 0;  // never used in drawing
  uint32_t textColour = 0;
  int32_t fixedSize = 0;  // 0: shrink until the text fits; 1: keep the size and wrap
  int32_t format = 0;

  std::string ToBytes() const;
  // bytes must hold kSize bytes.
  static FontRecord FromBytes(std::string_view bytes);

  bool operator==(const FontRecord&) const = default;
};

}  // namespace koval::pressroom
