/*
 * Converts font records between structs and their fixed byte layout: 60 bytes of logical font,
 * then four 32-bit values at 60, 64, 68 and 72. The writing and reading methods name the same
 * offsets separately, so a change to one has to be made in the other.
 */
#include "print/FontRecord.h"

#include <cstring>
#include <stdexcept>

#include "print/RecordBytes.h"

namespace koval::pressroom {

std::string LogFont::FaceName() const {
  return GetGbkText(std::string_view(faceName.data(), faceName.size()));
}

void LogFont::SetFaceName(std::string_view utf8) {
  PutGbkText(faceName.data(), faceName.size(), utf8);
}

// The string must already reach offset + 60, since the copies below do not lengthen it.
void LogFont::WriteTo(std::string& bytes, size_t offset) const {
  PutInt32(bytes, offset, height);
  PutInt32(bytes, offset + 4, width);
  PutInt32(bytes, offset + 8, escapement);
  PutInt32(bytes, offset + 12, orientation);
  PutInt32(bytes, offset + 16, weight);
  // The order here is the byte order of the record, offsets 20 to 27, and must match the list in
  // ReadFrom.
  const uint8_t flags[] = {italic,       underline,     strikeOut, charSet,
                           outPrecision, clipPrecision, quality,   pitchAndFamily};
  std::memcpy(bytes.data() + offset + 20, flags, sizeof flags);
  std::memcpy(bytes.data() + offset + 28, faceName.data(), faceName.size());
}

LogFont LogFont::ReadFrom(std::string_view bytes, size_t offset) {
  LogFont font;
  font.height = GetInt32(bytes, offset);
  font.width = GetInt32(bytes, offset + 4);
  font.escapement = GetInt32(bytes, offset + 8);
  font.orientation = GetInt32(bytes, offset + 12);
  font.weight = GetInt32(bytes, offset + 16);
  uint8_t* flags[] = {&font.italic,  &font.underline,     &font.strikeOut,
                      &font.charSet, &font.outPrecision,  &font.clipPrecision,
                      &font.quality, &font.pitchAndFamily};
  for (size_t i = 0; i < std::size(flags); ++i)
    *flags[i] = static_cast<uint8_t>(bytes[offset + 20 + i]);
  // All 32 bytes are copied, with whatever follows the end of the name, so a record read and
  // written again keeps its bytes.
  std::memcpy(font.faceName.data(), bytes.data() + offset + 28, font.faceName.size());
  return font;
}

std::string FontRecord::ToBytes() const {
  std::string bytes(kSize, '\0');
  font.WriteTo(bytes, 0);
  PutInt32(bytes, 60, static_cast<int32_t>(backColour));
  PutInt32(bytes, 64, static_cast<int32_t>(textColour));
  PutInt32(bytes, 68, fixedSize);
  PutInt32(bytes, 72, format);
  return bytes;
}

FontRecord FontRecord::FromBytes(std::string_view bytes) {
  // Checked here, before any read, because ReadFrom copies the face name without looking at the
  // length.
  if (bytes.size() < kSize) throw std::invalid_argument("a font record needs 76 bytes");
  FontRecord record;
  record.font = LogFont::ReadFrom(bytes, 0);
  record.backColour = static_cast<uint32_t>(GetInt32(bytes, 60));
  record.textColour = static_cast<uint32_t>(GetInt32(bytes, 64));
  record.fixedSize = GetInt32(bytes, 68);
  record.format = GetInt32(bytes, 72);
  return record;
}

}  // namespace koval::pressroom
