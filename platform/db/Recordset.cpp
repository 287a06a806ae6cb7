#include "platform/db/Recordset.h"

#include <pqxx/binarystring>
#include <pqxx/result>

#include <cstdlib>

#include "platform/db/Error.h"
#include "platform/text/Trim.h"

namespace koval::db {
namespace {

// Type OIDs of the built-in types; anything user-defined (citext among them) reads as text.
constexpr unsigned kBool = 16, kBytea = 17, kChar = 18, kName = 19, kInt8 = 20, kInt2 = 21,
                   kInt4 = 23, kText = 25, kOid = 26, kFloat4 = 700, kFloat8 = 701, kBpchar = 1042,
                   kVarchar = 1043, kDate = 1082, kTimestamp = 1114, kTimestampTz = 1184,
                   kNumeric = 1700, kFirstUserOid = 16384;

FieldKind KindOfType(unsigned oid) {
  switch (oid) {
    case kInt2:
    case kInt4:
    case kInt8:
    case kOid:
      return FieldKind::Int;
    case kFloat4:
    case kFloat8:
    case kNumeric:
      return FieldKind::Double;
    case kText:
    case kVarchar:
    case kBpchar:
    case kName:
    case kChar:
      return FieldKind::Text;
    case kDate:
    case kTimestamp:
    case kTimestampTz:
      return FieldKind::Date;
    case kBytea:
      return FieldKind::Bytes;
    case kBool:
      return FieldKind::Bool;
    default:
      return oid >= kFirstUserOid ? FieldKind::Text : FieldKind::Other;
  }
}

int Number(std::string_view s, size_t from, size_t width) {
  if (from + width > s.size()) return 0;
  return text::LeadingInt(s.substr(from, width));
}

}  // namespace

FieldKind Field::Kind() const {
  if (IsNull()) return FieldKind::Null;
  return KindOfType((*result_)[row_][column_].type());
}

bool Field::IsNull() const {
  return (*result_)[row_][column_].is_null();
}

std::string Field::Name() const {
  return result_->column_name(column_);
}

int32_t Field::AsInt() const {
  if (IsNull()) return 0;
  const char* raw = (*result_)[row_][column_].c_str();
  switch (Kind()) {
    case FieldKind::Int:
      return static_cast<int32_t>(std::strtoll(raw, nullptr, 10));
    case FieldKind::Double:
      return static_cast<int32_t>(std::strtod(raw, nullptr));
    case FieldKind::Bool:
      return raw[0] == 't' ? 1 : 0;
    default:
      return text::LeadingInt(raw);
  }
}

double Field::AsDouble() const {
  if (IsNull()) return 0;
  const char* raw = (*result_)[row_][column_].c_str();
  if (Kind() == FieldKind::Bool) return raw[0] == 't' ? 1 : 0;
  return std::strtod(raw, nullptr);
}

std::string Field::AsText() const {
  if (IsNull()) return {};
  if (Kind() == FieldKind::Bytes) return AsBytes();
  return (*result_)[row_][column_].c_str();
}

DateTime Field::AsDate() const {
  DateTime dt;
  if (IsNull() || Kind() != FieldKind::Date) return dt;
  std::string_view s = (*result_)[row_][column_].c_str();
  // "YYYY-MM-DD[ HH:MM:SS[.ffffff][+TZ]]"
  dt.year = Number(s, 0, 4);
  dt.month = Number(s, 5, 2);
  dt.day = Number(s, 8, 2);
  if (s.size() >= 19) {
    dt.hour = Number(s, 11, 2);
    dt.minute = Number(s, 14, 2);
    dt.second = Number(s, 17, 2);
  }
  return dt;
}

std::string Field::AsBytes() const {
  if (IsNull()) return {};
  pqxx::binarystring bytes((*result_)[row_][column_]);
  return bytes.str();
}

Recordset::Recordset() = default;
Recordset::Recordset(pqxx::result result)
    : result_(std::make_unique<pqxx::result>(std::move(result))) {}
Recordset::~Recordset() = default;
Recordset::Recordset(Recordset&&) noexcept = default;
Recordset& Recordset::operator=(Recordset&&) noexcept = default;

bool Recordset::IsOpen() const {
  return result_ && result_->columns() > 0;
}

bool Recordset::IsEOF() const {
  return !IsOpen() || row_ >= static_cast<int>(result_->size());
}

void Recordset::MoveNext() {
  if (IsEOF()) throw Error("记录集已到末尾 (EOF)。");
  ++row_;
}

void Recordset::Close() {
  result_.reset();
  row_ = 0;
}

int Recordset::FieldCount() const {
  return IsOpen() ? static_cast<int>(result_->columns()) : 0;
}

int Recordset::RowCount() const {
  return IsOpen() ? static_cast<int>(result_->size()) : 0;
}

Field Recordset::Fields(int index) const {
  if (IsEOF()) throw Error("BOF 或 EOF 中有一个是“真”，或者当前的记录已被删除。");
  if (index < 0 || index >= FieldCount()) throw Error("在对应所需名称或序数的集合中，未找到项目。");
  return Field(result_.get(), row_, index);
}

Field Recordset::Fields(std::string_view name) const {
  for (int i = 0; i < FieldCount(); ++i)
    if (text::EqualsNoCase(result_->column_name(i), name)) return Fields(i);
  throw Error("在对应所需名称或序数的集合中，未找到项目: " + std::string(name));
}

}  // namespace koval::db
