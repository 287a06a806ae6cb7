#include "platform/db/Recordset.h"

#include <pqxx/binarystring>
#include <pqxx/result>

#include <charconv>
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
  return null_ ? FieldKind::Null : kind_;
}

bool Field::IsNull() const {
  return null_;
}

std::string Field::Name() const {
  return result_->column_name(column_);
}

int32_t Field::AsInt() const {
  if (null_) return 0;
  switch (kind_) {
    case FieldKind::Int:
      return static_cast<int32_t>(std::strtoll(value_, nullptr, 10));
    case FieldKind::Double:
      return static_cast<int32_t>(std::strtod(value_, nullptr));
    case FieldKind::Bool:
      return value_[0] == 't' ? 1 : 0;
    default:
      return text::LeadingInt(value_);
  }
}

double Field::AsDouble() const {
  if (null_) return 0;
  if (kind_ == FieldKind::Bool) return value_[0] == 't' ? 1 : 0;
  // The server's own form of a number is read without the locale's cost; anything else as
  // strtod reads it.
  double value = 0;
  const auto [end, error] = std::from_chars(value_, value_ + length_, value);
  if (error == std::errc() && end == value_ + length_) return value;
  return std::strtod(value_, nullptr);
}

std::string Field::AsText() const {
  if (null_) return {};
  if (kind_ == FieldKind::Bytes) return AsBytes();
  return std::string(value_, length_);
}

DateTime Field::AsDate() const {
  DateTime dt;
  if (null_ || kind_ != FieldKind::Date) return dt;
  std::string_view s(value_, length_);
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
  if (null_) return {};
  pqxx::binarystring bytes((*result_)[row_][column_]);
  return bytes.str();
}

Recordset::Recordset() = default;
Recordset::Recordset(pqxx::result result)
    : result_(std::make_unique<pqxx::result>(std::move(result))) {
  for (pqxx::row::size_type c = 0; c < result_->columns(); ++c)
    kinds_.push_back(KindOfType(result_->column_type(c)));
}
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

void Recordset::MoveTo(int row) {
  if (!IsOpen() || row < 0 || row >= RowCount()) throw Error("记录集中没有这一行。");
  row_ = row;
}

void Recordset::Close() {
  result_.reset();
  row_ = 0;
  kinds_.clear();
  loadedRow_ = -1;
}

void Recordset::LoadRow() const {
  if (loadedRow_ == row_) return;
  const pqxx::row row = (*result_)[row_];
  values_.resize(row.size());
  lengths_.resize(row.size());
  size_t c = 0;
  const auto end = row.end();
  for (auto cell = row.begin(); cell != end; ++cell, ++c) {
    values_[c] = cell->is_null() ? nullptr : cell->c_str();
    lengths_[c] = values_[c] ? cell->size() : 0;
  }
  loadedRow_ = row_;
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
  LoadRow();
  const size_t c = static_cast<size_t>(index);
  return Field(result_.get(), row_, index, kinds_[c], values_[c], lengths_[c]);
}

Field Recordset::Fields(std::string_view name) const {
  for (int i = 0; i < FieldCount(); ++i)
    if (text::EqualsNoCase(result_->column_name(i), name)) return Fields(i);
  throw Error("在对应所需名称或序数的集合中，未找到项目: " + std::string(name));
}

}  // namespace koval::db
