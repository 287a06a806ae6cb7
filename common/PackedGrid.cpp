/*
 * Builds and reads a grid of texts held in one buffer. The writer gathers the texts in blocks and
 * their lengths apart, and works out the offsets only when it finishes, since the first text's
 * place depends on the final number of cells. Parse checks the entries once, and Cell relies on
 * that when it takes views from the buffer.
 */
#include "common/PackedGrid.h"

#include <algorithm>
#include <bit>
#include <cstring>

#include "platform/system/HugePages.h"
#include "platform/text/Trim.h"

namespace koval {
namespace {

// The entries are little-endian, the machine's own order here: read and written whole.
uint32_t LittleEndian(uint32_t v) {
  if constexpr (std::endian::native == std::endian::little) return v;
  return (v >> 24) | ((v >> 8) & 0xFF00) | ((v << 8) & 0xFF0000) | (v << 24);
}

void PutInt32(char* at, int32_t value) {
  const uint32_t v = LittleEndian(static_cast<uint32_t>(value));
  std::memcpy(at, &v, 4);
}

// Does not check the range: callers make sure that four bytes lie at `at`. memcpy works at an
// address of any alignment.
int32_t GetInt32(std::string_view buffer, size_t at) {
  uint32_t v = 0;
  std::memcpy(&v, buffer.data() + at, 4);
  return static_cast<int32_t>(LittleEndian(v));
}

}  // namespace

// The sizes of the text blocks: as large as the texts before them, within these bounds, so that
// a small answer takes little and a large one few blocks.
constexpr size_t kSmallestBlock = 1 << 12;
constexpr size_t kLargestBlock = 1 << 20;

PackedGridWriter::PackedGridWriter(int columns) : columns_(columns < 0 ? 0 : columns) {}

void PackedGridWriter::AddCell(std::string_view text) {
  // A text is never split, so a block without room for it is left as it is. The new block holds at
  // least this text, so the append cannot reallocate: after 10000 bytes of text it gets 10000,
  // after 100 bytes 4096, and more than 1 MiB only for a longer text.
  if (blocks_.empty() || blocks_.back().capacity() - blocks_.back().size() < text.size()) {
    blocks_.emplace_back().reserve(
        std::max(std::clamp(textBytes_, kSmallestBlock, kLargestBlock), text.size()));
  }
  blocks_.back().append(text);
  textBytes_ += text.size();
  if (text.size() < kLongCell) {
    lengths_.push_back(static_cast<uint8_t>(text.size()));
    return;
  }
  lengths_.push_back(kLongCell);
  longLengths_.push_back(static_cast<int32_t>(text.size()));
}

int PackedGridWriter::Rows() const {
  if (columns_ == 0) return 0;
  // Rounds up: 7 cells in 3 columns give (7 + 2) / 3 = 3 rows.
  return static_cast<int>((lengths_.size() + columns_ - 1) / columns_);
}

std::string PackedGridWriter::FinishBytes() const {
  const size_t rows = static_cast<size_t>(Rows());
  const size_t cells = rows * static_cast<size_t>(columns_);
  const size_t header = 8 + 8 * cells;
  // Written front to back into room reserved, never filled first: a grid of a million lines
  // takes its memory as it is written.
  std::string buffer;
  buffer.reserve(header + textBytes_);
  sys::AdviseHugePages(buffer.data(), buffer.capacity());
  char entries[8 * 512];
  PutInt32(entries, static_cast<int32_t>(rows));
  PutInt32(entries + 4, columns_);
  buffer.append(entries, 8);
  // position is where the next text will begin, longs the next unread entry of longLengths_, batch
  // the bytes waiting in entries. For one row of "ab" and "c" the header is 24 bytes and the
  // entries are (24, 2) and (26, 1).
  size_t position = header, longs = 0, batch = 0;
  for (size_t i = 0; i < cells; ++i) {
    int32_t length = 0;
    // Cells past the last one added pad the row with length 0; they still get the current
    // position, which IsTight expects.
    if (i < lengths_.size()) length = lengths_[i] < kLongCell ? lengths_[i] : longLengths_[longs++];
    PutInt32(entries + batch, static_cast<int32_t>(position));
    PutInt32(entries + batch + 4, length);
    position += static_cast<size_t>(length);
    batch += 8;
    // Entries go out 512 at a time, and the last cell sends whatever is left.
    if (batch == sizeof entries || i + 1 == cells) {
      buffer.append(entries, batch);
      batch = 0;
    }
  }
  for (const std::string& block : blocks_) buffer.append(block);
  return buffer;
}

Variant PackedGridWriter::Finish() const {
  return Variant::Bytes(FinishBytes());
}

std::optional<PackedGrid> PackedGrid::Parse(std::string bytes) {
  if (bytes.size() < 8) return std::nullopt;
  int32_t rows = GetInt32(bytes, 0);
  int32_t columns = GetInt32(bytes, 4);
  if (rows < 0 || columns < 0) return std::nullopt;
  const uint64_t cells = static_cast<uint64_t>(rows) * static_cast<uint64_t>(columns);
  // Dividing the room by 8 avoids multiplying cells by 8, which could wrap around for huge counts.
  // This also bounds the loop below by the buffer's size.
  if (cells > (bytes.size() - 8) / 8) return std::nullopt;
  for (uint64_t i = 0; i < cells; ++i) {
    size_t entry = 8 + 8 * static_cast<size_t>(i);
    int32_t offset = GetInt32(bytes, entry);
    int32_t length = GetInt32(bytes, entry + 4);
    if (offset < 0 || length < 0) return std::nullopt;
    // Added in 64 bits, so the sum cannot overflow. An empty cell may have its offset right at the
    // end of the buffer.
    if (static_cast<uint64_t>(offset) + static_cast<uint64_t>(length) > bytes.size())
      return std::nullopt;
  }
  PackedGrid grid;
  grid.bytes_ = std::move(bytes);
  grid.rows_ = rows;
  grid.columns_ = columns;
  return grid;
}

std::optional<PackedGrid> PackedGrid::FromVariant(const Variant& answer) {
  if (!answer.isString()) return std::nullopt;
  return Parse(answer.str());
}

std::optional<PackedGrid> PackedGrid::FromVariant(Variant&& answer) {
  if (!answer.isString()) return std::nullopt;
  return Parse(std::move(answer).TakeStr());
}

std::string_view PackedGrid::Cell(int row, int column) const {
  if (row < 0 || row >= rows_ || column < 0 || column >= columns_) return {};
  size_t entry = 8 + 8 * (static_cast<size_t>(row) * columns_ + column);
  int32_t offset = GetInt32(bytes_, entry);
  int32_t length = GetInt32(bytes_, entry + 4);
  // The view points into bytes_, so it must not outlive the grid.
  return std::string_view(bytes_).substr(static_cast<size_t>(offset), static_cast<size_t>(length));
}

int32_t PackedGrid::IntCell(int row, int column) const {
  return text::LeadingInt(Cell(row, column));
}

bool PackedGrid::IsTight() const {
  size_t position = 8 + 8 * static_cast<size_t>(rows_) * columns_;
  for (size_t i = 0; i < static_cast<size_t>(rows_) * columns_; ++i) {
    size_t entry = 8 + 8 * i;
    // A gap, an overlap or texts in another order fail here; spare bytes after the last text fail
    // at the end.
    if (static_cast<size_t>(GetInt32(bytes_, entry)) != position) return false;
    position += static_cast<size_t>(GetInt32(bytes_, entry + 4));
  }
  return position == bytes_.size();
}

}  // namespace koval
