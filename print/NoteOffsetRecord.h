#pragma once
// The left shift of the page and the places of the header items (indices into the job's header
// labels and values; 0 for none). 72 bytes, only in the companion files of the named setups.
#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace koval::pressroom {

struct NoteOffsetRecord {
  static constexpr size_t kSize = 72;
  static constexpr size_t kPlaces = 5;
  using Places = std::array<int32_t, kPlaces>;

  int32_t leftShiftOn = 0;
  int32_t leftShift = 0;
  int32_t headerPositionsOn = 0;
  Places first{};   // the row above the table
  Places second{};  // the second header row of a multi-head print
  Places third{};   // the row under the body rows

  std::string ToBytes() const;
  // bytes must hold kSize bytes.
  static NoteOffsetRecord FromBytes(std::string_view bytes);

  bool operator==(const NoteOffsetRecord&) const = default;
};

}  // namespace koval::pressroom
