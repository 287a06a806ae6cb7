#pragma once
// TreeNodeRecord: the record of one node of a coded tree that the code-table editor (1000 bytes)
// and the design platform's tree preview (its first 944 bytes) send to ITree's NewAdd, AlterTree
// and Del as the bytes of a string Variant. The server reads the level, the six level numbers,
// the code widths, the edit text and, for NewAdd, the category; the other fields are the
// client's. Integers little-endian, texts zero-terminated GBK within their field.
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "common/BinaryRecord.h"
#include "platform/com/Variant.h"

namespace koval {

struct TreeNodeRecord {
  // The code-table editor's record; its last 52 bytes (a copy of the node's code) are the
  // client's alone.
  static constexpr size_t kSize = 1000;
  // What the tree preview sends: everything up to the category.
  static constexpr size_t kWithoutCategory = 944;
  static constexpr size_t kWithCategory = 948;
  static constexpr int kLevels = 6;

  int32_t id = 0;
  int32_t grade = 0;
  std::array<int32_t, kLevels> levels{};
  std::string widths;  // six digits: the code characters each level contributes
  std::string name;
  int32_t isDetail = 0;
  std::string editText;  // AlterTree: the node's new number as decimal text
  std::string columns;
  std::optional<int32_t> category;  // absent in a record without it
  std::string code;

  std::string ToBytes() const {
    RecordWriter w(kSize);
    w.PutInt32(0, id);
    w.PutInt32(4, grade);
    for (int k = 0; k < kLevels; ++k) w.PutInt32(8 + 4 * k, levels[k]);
    w.PutText(32, 7, widths);
    w.PutText(39, 201, name);
    w.PutInt32(240, isDetail);
    w.PutText(244, 200, editText);
    w.PutText(444, 500, columns);
    w.PutInt32(944, category.value_or(0));
    w.PutText(948, 52, code);
    return w.bytes();
  }
  Variant ToVariant() const { return Variant::Bytes(ToBytes()); }

  // nullopt for a buffer shorter than the preview's 944 bytes; the category is read when the
  // buffer holds it. Nothing past the buffer is read.
  static std::optional<TreeNodeRecord> FromBytes(std::string_view bytes) {
    std::optional<RecordReader> r = RecordReader::Of(bytes, kWithoutCategory);
    if (!r) return std::nullopt;
    TreeNodeRecord rec;
    rec.id = r->Int32(0);
    rec.grade = r->Int32(4);
    for (int k = 0; k < kLevels; ++k) rec.levels[k] = r->Int32(8 + 4 * k);
    rec.widths = r->Text(32, 7);
    rec.name = r->Text(39, 201);
    rec.isDetail = r->Int32(240);
    rec.editText = r->Text(244, 200);
    rec.columns = r->Text(444, 500);
    if (std::optional<RecordReader> tail = RecordReader::Of(bytes, kWithCategory))
      rec.category = tail->Int32(kWithoutCategory);
    return rec;
  }

  // The code characters level `level` (1 to 6) contributes: its digit of the widths; 0 for a
  // level the widths do not give.
  static int WidthOf(std::string_view widths, int level) {
    if (level < 1 || static_cast<size_t>(level) > widths.size()) return 0;
    const char digit = widths[static_cast<size_t>(level - 1)];
    return digit >= '0' && digit <= '9' ? digit - '0' : 0;
  }
  // Whether `number` is written in the node's own level's width without losing a digit: the
  // code is made of the level numbers so written, and a number cut to fit would be stored as
  // one number and coded as another.
  bool FitsOwnLevel(int64_t number) const {
    const int width = WidthOf(widths, grade);
    int64_t limit = 1;
    for (int k = 0; k < width; ++k) limit *= 10;
    return number >= 0 && number < limit;
  }
  // What the operator is told of a number that does not.
  static std::string TooWideText(int width) {
    return "本级编号最多" + std::to_string(width) + "位,请重新输入!";
  }
  // And of a level whose numbers are all taken up to that width.
  static std::string LevelFullText(int width) {
    return "本级编号最多" + std::to_string(width) + "位,已经没有可用的编号!";
  }
};

}  // namespace koval
