/*
 * Puts one cursor over two sources, a complete PGresult or a RowStream, and converts the server's
 * text values to C++ types. The constructors map column type OIDs to kinds; Fields then loads the
 * current row's pointers once and hands out Field objects built on them. A Field owns nothing: it
 * borrows the value from the result and the column name from the recordset. On a stream its value
 * therefore lasts only until MoveNext replaces the result.
 */
#include "platform/db/Recordset.h"

#include <libpq-fe.h>

#include <charconv>
#include <cstdlib>

#include "platform/db/Error.h"
#include "platform/db/RowStream.h"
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
      // An unlisted built-in type, such as OID 114, gives Other; 16384 and above give Text.
      return oid >= kFirstUserOid ? FieldKind::Text : FieldKind::Other;
  }
}

int Number(std::string_view s, size_t from, size_t width) {
  // A part that would run past the end counts as 0, so short text is never read out of bounds.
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
  return owner_->ColumnName(column_);
}

int32_t Field::AsInt() const {
  if (null_) return 0;
  switch (kind_) {
    case FieldKind::Int:
      // Only the low 32 bits of a larger int8 are kept: 4294967297 reads as 1.
      return static_cast<int32_t>(std::strtoll(value_, nullptr, 10));
    case FieldKind::Double:
      // The fraction is cut toward zero: 2.9 gives 2 and -2.9 gives -2.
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
  // The whole value must have been consumed; "12abc" stops early and goes to strtod, which gives
  // 12.
  if (error == std::errc() && end == value_ + length_) return value;
  return std::strtod(value_, nullptr);
}

std::string Field::AsText() const {
  if (null_) return {};
  // Bytea comes back decoded here, whereas Text() shows the server's escaped form.
  if (kind_ == FieldKind::Bytes) return AsBytes();
  return std::string(value_, length_);
}

DateTime Field::AsDate() const {
  DateTime dt;
  // NULL and columns of other kinds give the default, 1900-01-01 00:00:00.
  if (null_ || kind_ != FieldKind::Date) return dt;
  std::string_view s(value_, length_);
  // "YYYY-MM-DD[ HH:MM:SS[.ffffff][+TZ]]"
  dt.year = Number(s, 0, 4);
  dt.month = Number(s, 5, 2);
  dt.day = Number(s, 8, 2);
  // Nineteen characters are a full "YYYY-MM-DD HH:MM:SS". "2024-03-05 14:07:09.5+08" gives 14, 7
  // and 9 from offsets 11, 14 and 17; fraction and zone offset are dropped. The fixed offsets
  // depend on the ISO DateStyle that the pool sets for its sessions.
  if (s.size() >= 19) {
    dt.hour = Number(s, 11, 2);
    dt.minute = Number(s, 14, 2);
    dt.second = Number(s, 17, 2);
  }
  return dt;
}

std::string Field::AsBytes() const {
  if (null_) return {};
  size_t size = 0;
  unsigned char* bytes = PQunescapeBytea(reinterpret_cast<const unsigned char*>(value_), &size);
  if (!bytes) throw Error::FromLibrary("二进制值无法读出。");
  // The size is passed because the bytes may contain zeros.
  std::string raw(reinterpret_cast<const char*>(bytes), size);
  PQfreemem(bytes);
  return raw;
}

Recordset::Recordset() = default;
Recordset::Recordset(std::shared_ptr<const pg_result> result) : result_(std::move(result)) {
  for (int c = 0; c < PQnfields(result_.get()); ++c)
    kinds_.push_back(KindOfType(PQftype(result_.get(), c)));
}
Recordset::Recordset(std::shared_ptr<RowStream> stream) : stream_(std::move(stream)) {
  // The stream's constructor has already advanced once, so its columns are described by now.
  for (int c = 0; c < stream_->Columns(); ++c) kinds_.push_back(KindOfType(stream_->ColumnType(c)));
}
Recordset::~Recordset() = default;
Recordset::Recordset(Recordset&&) noexcept = default;
Recordset& Recordset::operator=(Recordset&&) noexcept = default;

bool Recordset::IsOpen() const {
  // A statement without columns leaves kinds_ empty and so counts as not open, even though it has
  // a result.
  return (result_ || stream_) && !kinds_.empty();
}

bool Recordset::IsEOF() const {
  if (!IsOpen()) return true;
  return stream_ ? !stream_->OnRow() : row_ >= PQntuples(result_.get());
}

void Recordset::MoveNext() {
  if (IsEOF()) throw Error("记录集已到末尾 (EOF)。");
  if (stream_) stream_->Next();
  // The count also advances for a stream, because Fields notices a new row by comparing row_ with
  // loadedRow_.
  ++row_;
}

void Recordset::MoveTo(int row) {
  if (stream_) throw Error("逐行读取的记录集不能回到前面的行。");
  if (!IsOpen() || row < 0 || row >= RowCount()) throw Error("记录集中没有这一行。");
  row_ = row;
}

void Recordset::Close() {
  result_.reset();
  stream_.reset();
  row_ = 0;
  kinds_.clear();
  // No row has the number -1, so the next Fields call must check for EOF instead of using freed
  // pointers.
  loadedRow_ = -1;
}

void Recordset::LoadRow() const {
  const size_t columns = kinds_.size();
  values_.resize(columns);
  lengths_.resize(columns);
  const PGresult* result = stream_ ? stream_->Result() : result_.get();
  // A stream's index restarts with each result it takes, while row_ counts on across them.
  const int row = stream_ ? stream_->Row() : row_;
  for (size_t c = 0; c < columns; ++c) {
    const int column = static_cast<int>(c);
    values_[c] = PQgetisnull(result, row, column) ? nullptr : PQgetvalue(result, row, column);
    lengths_[c] = values_[c] ? static_cast<size_t>(PQgetlength(result, row, column)) : 0;
  }
  loadedRow_ = row_;
}

int Recordset::FieldCount() const {
  return IsOpen() ? static_cast<int>(kinds_.size()) : 0;
}

int Recordset::RowCount() const {
  if (stream_) throw Error("逐行读取的记录集没有行数。");
  return IsOpen() ? PQntuples(result_.get()) : 0;
}

std::string Recordset::ColumnName(int index) const {
  return stream_ ? stream_->ColumnName(index) : PQfname(result_.get(), index);
}

Field Recordset::Fields(int index) const {
  // The row's values are read once; a reader that asks for every cell of it pays the checks of
  // a new row only once too.
  if (loadedRow_ != row_) {
    // A row is loaded only after this check, so a row already loaded needs no second one.
    if (IsEOF()) throw Error("BOF 或 EOF 中有一个是“真”，或者当前的记录已被删除。");
    LoadRow();
  }
  if (index < 0 || index >= static_cast<int>(kinds_.size()))
    throw Error("在对应所需名称或序数的集合中，未找到项目。");
  const size_t c = static_cast<size_t>(index);
  return Field(this, index, kinds_[c], values_[c], lengths_[c]);
}

Field Recordset::Fields(std::string_view name) const {
  // With duplicate column names the first one wins.
  for (int i = 0; i < FieldCount(); ++i)
    if (text::EqualsNoCase(ColumnName(i), name)) return Fields(i);
  throw Error("在对应所需名称或序数的集合中，未找到项目: " + std::string(name));
}

}  // namespace koval::db
