/*
 * Turns the note offsets into their fixed 72-byte form and back. Three switches and values come
 * first, then three runs of five places; ToBytes and FromBytes must use the same offsets and array
 * order.
 */
#include "print/NoteOffsetRecord.h"

#include <stdexcept>

#include "print/RecordBytes.h"

namespace koval::pressroom {

std::string NoteOffsetRecord::ToBytes() const {
  std::string bytes(kSize, '\0');
  PutInt32(bytes, 0, leftShiftOn);
  PutInt32(bytes, 4, leftShift);
  PutInt32(bytes, 8, headerPositionsOn);
  const Places* arrays[] = {&first, &second, &third};
  // Each array takes 20 bytes from offset 12 on: the last place of third is at 12 + 40 + 16 = 68
  // and ends at 72.
  for (size_t a = 0; a < 3; ++a)
    for (size_t k = 0; k < kPlaces; ++k) PutInt32(bytes, 12 + 20 * a + 4 * k, (*arrays[a])[k]);
  return bytes;
}

NoteOffsetRecord NoteOffsetRecord::FromBytes(std::string_view bytes) {
  // Longer input is accepted, and what follows the record is ignored.
  if (bytes.size() < kSize) throw std::invalid_argument("a note offset record needs 72 bytes");
  NoteOffsetRecord record;
  record.leftShiftOn = GetInt32(bytes, 0);
  record.leftShift = GetInt32(bytes, 4);
  record.headerPositionsOn = GetInt32(bytes, 8);
  Places* arrays[] = {&record.first, &record.second, &record.third};
  for (size_t a = 0; a < 3; ++a)
    for (size_t k = 0; k < kPlaces; ++k) (*arrays[a])[k] = GetInt32(bytes, 12 + 20 * a + 4 * k);
  return record;
}

}  // namespace koval::pressroom
