/*
 * Builds and reads the tagged value that methods take and answer. Each factory puts one
 * alternative into value_, and the typed reads probe for it with get_if, falling back to a neutral
 * value instead of throwing. type() casts the variant's index, so the Type enumerators must keep
 * the order of the alternatives in value_.
 */
#include "platform/com/Variant.h"

namespace koval {

Variant Variant::Int(int32_t value) {
  Variant v;
  v.value_ = value;
  return v;
}

Variant Variant::Double(double value) {
  Variant v;
  v.value_ = value;
  return v;
}

Variant Variant::Text(std::string utf8) {
  Variant v;
  // The wrapper type alone tells text from bytes: Text("a") and Bytes("a") hold the same
  // characters yet compare unequal.
  v.value_ = TextValue{std::move(utf8)};
  return v;
}

Variant Variant::Bytes(std::string bytes) {
  Variant v;
  v.value_ = BytesValue{std::move(bytes)};
  return v;
}

Variant Variant::IntList(std::vector<int32_t> values) {
  Variant v;
  v.value_ = std::move(values);
  return v;
}

Variant Variant::ByteArray(std::vector<uint8_t> bytes) {
  Variant v;
  v.value_ = std::move(bytes);
  return v;
}

int32_t Variant::asInt() const {
  if (auto* i = std::get_if<int32_t>(&value_)) return *i;
  // The cast drops the fraction towards zero: 2.9 reads as 2, -2.9 as -2.
  if (auto* d = std::get_if<double>(&value_)) return static_cast<int32_t>(*d);
  return 0;
}

double Variant::asDouble() const {
  if (auto* d = std::get_if<double>(&value_)) return *d;
  if (auto* i = std::get_if<int32_t>(&value_)) return *i;
  return 0;
}

const std::string& Variant::str() const {
  // Static because a reference is returned, which must outlive the call.
  static const std::string empty;
  if (auto* t = std::get_if<TextValue>(&value_)) return t->value;
  if (auto* b = std::get_if<BytesValue>(&value_)) return b->value;
  return empty;
}

std::string Variant::TakeStr() && {
  std::string taken;
  if (auto* t = std::get_if<TextValue>(&value_)) taken = std::move(t->value);
  if (auto* b = std::get_if<BytesValue>(&value_)) taken = std::move(b->value);
  // Cleared whatever it held: taking from an Int answers "" and drops the number too.
  value_ = std::monostate();
  return taken;
}

const std::vector<int32_t>& Variant::intList() const {
  static const std::vector<int32_t> empty;
  auto* list = std::get_if<std::vector<int32_t>>(&value_);
  return list ? *list : empty;
}

const std::vector<uint8_t>& Variant::byteArray() const {
  static const std::vector<uint8_t> empty;
  auto* bytes = std::get_if<std::vector<uint8_t>>(&value_);
  return bytes ? *bytes : empty;
}

std::string_view Variant::TypeName(Type type) {
  switch (type) {
    case Type::Empty:
      return "empty";
    case Type::Int:
      return "int";
    case Type::Double:
      return "double";
    case Type::Text:
      return "text";
    case Type::Bytes:
      return "bytes";
    case Type::IntList:
      return "intlist";
    case Type::ByteArray:
      return "bytearray";
  }
  // Reached only by a value cast from outside the enumerators.
  return "unknown";
}

}  // namespace koval
