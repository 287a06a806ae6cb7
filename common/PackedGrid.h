#pragma once
// PackedGrid, the answer of every list-reading method: int32 rows R, int32 columns C, then per
// cell (row-major) an int32 offset and an int32 length of its text, then the texts back to back.
// Texts are UTF-8. The writer sizes its buffer from the texts; the reader checks every entry
// against the buffer before it hands out a cell.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/com/Variant.h"

namespace koval {

class PackedGridWriter {
 public:
  explicit PackedGridWriter(int columns);

  void AddCell(std::string_view text);
  // Rows are counted as they are completed; a partial last row is padded with empty cells.
  int Rows() const;
  int Columns() const { return columns_; }

  // The grid's bytes, carried in a string Variant.
  Variant Finish() const;
  std::string FinishBytes() const;

 private:
  int columns_;
  // The texts end to end in blocks that are never grown, each started when the last is full: a
  // grid of a million lines is not copied while it is written, only once into its bytes.
  std::vector<std::string> blocks_;
  size_t textBytes_ = 0;
  // Each cell's length in a byte; a length of kLongCell or more is kLongCell there and the next
  // entry of longLengths_. A million lines of short cells take a byte a cell, not four.
  static constexpr uint8_t kLongCell = 255;
  std::vector<uint8_t> lengths_;
  std::vector<int32_t> longLengths_;
};

class PackedGrid {
 public:
  // nullopt for a buffer that is not a well-formed grid (short, negative counts, an entry
  // pointing outside the buffer).
  static std::optional<PackedGrid> Parse(std::string bytes);
  // nullopt also when the Variant is not a string (an empty answer of a failed reader).
  static std::optional<PackedGrid> FromVariant(const Variant& answer);
  // The same, taking the answer's bytes instead of copying them.
  static std::optional<PackedGrid> FromVariant(Variant&& answer);

  int Rows() const { return rows_; }
  int Columns() const { return columns_; }
  // The cell's text; empty for a cell outside the grid.
  std::string_view Cell(int row, int column) const;
  std::string CellString(int row, int column) const { return std::string(Cell(row, column)); }
  // The cell's leading integer as the C library reads it (ids and flags come as their texts);
  // 0 for a cell that starts with none or lies outside the grid.
  int32_t IntCell(int row, int column) const;

  // True when the texts lie back to back right after the entries and fill the buffer, as this
  // system's writer leaves them: tells a grid from other bytes that happen to parse.
  bool IsTight() const;

 private:
  PackedGrid() = default;
  std::string bytes_;
  int rows_ = 0;
  int columns_ = 0;
};

}  // namespace koval
