#pragma once
// A bound statement parameter ($1, $2, ...). Outside values reach SQL only this way.
#include <cstdint>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

namespace koval::db {

class Param {
 public:
  Param(std::nullptr_t) {}
  template <class T, std::enable_if_t<std::is_integral_v<T> && !std::is_same_v<T, bool>, int> = 0>
  Param(T value) : null_(false), text_(std::to_string(value)) {}
  Param(double value);
  Param(std::string_view value) : null_(false), text_(value) {}
  Param(const std::string& value) : null_(false), text_(value) {}
  Param(const char* value) : null_(value == nullptr), text_(value ? value : "") {}

  static Param Null() { return Param(nullptr); }
  // Raw bytes for a bytea column.
  static Param Bytes(std::string_view raw);
  // An integer array ("= ANY($1)"): a list of ids is bound whole, never pasted.
  static Param IntArray(const std::vector<int32_t>& values);
  // A double precision array, each value at full precision.
  static Param RealArray(const std::vector<double>& values);

  bool isNull() const { return null_; }
  const std::string& text() const { return text_; }

 private:
  bool null_ = true;
  std::string text_;
};

using Params = std::vector<Param>;

}  // namespace koval::db
