#pragma once
// The answer and argument type of every middle-tier method, as the automation VARIANT was:
// empty, a 32-bit integer, a double, a text, raw bytes (a PackedGrid or a binary record carried
// in a "string VARIANT"), an integer list or a byte array.
#include <cstdint>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace koval {

class Variant {
 public:
  enum class Type { Empty, Int, Double, Text, Bytes, IntList, ByteArray };

  Variant() = default;
  static Variant Int(int32_t value);
  static Variant Double(double value);
  static Variant Text(std::string utf8);
  static Variant Bytes(std::string bytes);
  static Variant IntList(std::vector<int32_t> values);
  static Variant ByteArray(std::vector<uint8_t> bytes);

  Type type() const { return static_cast<Type>(value_.index()); }
  bool isEmpty() const { return type() == Type::Empty; }
  bool isInt() const { return type() == Type::Int; }
  bool isDouble() const { return type() == Type::Double; }
  bool isText() const { return type() == Type::Text; }
  bool isBytes() const { return type() == Type::Bytes; }
  // Text or bytes: what the original carried as a string VARIANT.
  bool isString() const { return isText() || isBytes(); }
  bool isIntList() const { return type() == Type::IntList; }
  bool isByteArray() const { return type() == Type::ByteArray; }

  // Typed reads answer a neutral value (0, empty) for a Variant of another type.
  int32_t asInt() const;
  double asDouble() const;
  // The text or the raw bytes of a string VARIANT.
  const std::string& str() const;
  // The same, taken out of the Variant (which is left empty): a large answer read once is not
  // copied.
  std::string TakeStr() &&;
  const std::vector<int32_t>& intList() const;
  const std::vector<uint8_t>& byteArray() const;

  static std::string_view TypeName(Type type);

  bool operator==(const Variant&) const = default;

 private:
  struct TextValue {
    std::string value;
    bool operator==(const TextValue&) const = default;
  };
  struct BytesValue {
    std::string value;
    bool operator==(const BytesValue&) const = default;
  };
  std::variant<std::monostate, int32_t, double, TextValue, BytesValue, std::vector<int32_t>,
               std::vector<uint8_t>>
      value_;
};

}  // namespace koval
