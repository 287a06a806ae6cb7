/*
 * Wraps a shapelib handle in a movable owner that reads texts as UTF-8 and appends records in GBK.
 * Create and Open end in the constructor, which copies the field list once; lookups, index checks
 * and Append then work from that copy. Values to be written pass through Prepared before Append
 * touches the file. After Close or a move the handle is null, and methods that need the file throw
 * Error instead of calling shapelib.
 */
#include "standins/dbase/DbaseTable.h"

#include <shapefil.h>

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <utility>

#include "platform/text/Gbk.h"
#include "platform/text/Trim.h"

namespace koval::dbase {
namespace {

// The dBase language driver of the GBK code page (936).
constexpr const char* kGbkCodePage = "LDID/122";

DBFHandle Handle(void* handle) {
  return static_cast<DBFHandle>(handle);
}

char NativeType(const Field& field) {
  switch (field.type) {
    case FieldType::Character:
      return 'C';
    case FieldType::Numeric:
      return 'N';
    case FieldType::Date:
      return 'D';
    case FieldType::Logical:
      return 'L';
    // Other stands for several native types, so there is no single letter to write for it.
    default:
      throw Error("a field of type other cannot be created: " + field.name);
  }
}

FieldType TypeOf(char native) {
  switch (native) {
    case 'C':
      return FieldType::Character;
    case 'N':
    // N and F both read as Numeric; a table made by Create uses N alone.
    case 'F':
      return FieldType::Numeric;
    case 'D':
      return FieldType::Date;
    case 'L':
      return FieldType::Logical;
    default:
      return FieldType::Other;
  }
}

// A number as the whole text, blanks around it allowed.
double NumberOf(const std::string& value, const std::string& fieldName) {
  const std::string text(text::Trim(value));
  char* end = nullptr;
  // strtod sets errno on a range error but does not clear it on success, so an old value would
  // look like a failure.
  errno = 0;
  const double number = std::strtod(text.c_str(), &end);
  // The end pointer catches trailing text such as "12x"; isfinite catches "inf" and "nan", which
  // strtod accepts.
  if (text.empty() || *end != '\0' || errno == ERANGE || !std::isfinite(number))
    throw Error("data type mismatch: " + fieldName + " cannot hold " + value);
  return number;
}

}  // namespace

// Takes over the handle, which the destructor closes.
Table::Table(void* handle) : handle_(handle) {
  DBFHandle dbf = Handle(handle_);
  const int count = DBFGetFieldCount(dbf);
  for (int i = 0; i < count; ++i) {
    char name[XBASE_FLDNAME_LEN_READ + 1] = {};
    Field field;
    DBFGetFieldInfo(dbf, i, name, &field.width, &field.decimals);
    field.name = name;
    field.type = TypeOf(DBFGetNativeFieldType(dbf, i));
    fields_.push_back(std::move(field));
  }
}

Table Table::Create(const std::filesystem::path& path, const std::vector<Field>& fields) {
  // All types are settled before the file is created, because creating replaces an existing table:
  // an unsupported type leaves the old file alone.
  std::vector<char> types;
  for (const Field& field : fields) types.push_back(NativeType(field));
  DBFHandle dbf = DBFCreateEx(path.c_str(), kGbkCodePage);
  if (!dbf) throw Error("cannot create " + path.string());
  for (size_t i = 0; i < fields.size(); ++i) {
    const Field& field = fields[i];
    if (DBFAddNativeFieldType(dbf, field.name.c_str(), types[i], field.width, field.decimals) < 0) {
      // No Table owns the handle yet, so it has to be closed here before the throw.
      DBFClose(dbf);
      throw Error("cannot add the field " + field.name + " to " + path.string());
    }
  }
  return Table(dbf);
}

Table Table::Open(const std::filesystem::path& path, bool forWriting) {
  std::error_code ec;
  // With the error code, a path that cannot be examined counts as no table instead of raising a
  // filesystem error. A folder is refused too.
  if (!std::filesystem::is_regular_file(path, ec)) throw Error("no table " + path.string());
  DBFHandle dbf = DBFOpen(path.c_str(), forWriting ? "rb+" : "rb");
  if (!dbf) throw Error("not a dBase table: " + path.string());
  return Table(dbf);
}

Table::~Table() {
  Close();
}

Table::Table(Table&& other) noexcept
    : handle_(std::exchange(other.handle_, nullptr)), fields_(std::move(other.fields_)) {}

void Table::Close() {
  // The handle is nulled as it is passed on, so a second Close, or the destructor after Close,
  // does nothing.
  if (handle_) DBFClose(Handle(std::exchange(handle_, nullptr)));
}

void Table::RequireOpen() const {
  if (!handle_) throw Error("the table is closed");
}

void Table::CheckIndex(int record, int field) const {
  RequireOpen();
  if (record < 0 || record >= RecordCount() || field < 0 ||
      field >= static_cast<int>(fields_.size()))
    throw Error("no such record or field");
}

int Table::FieldIndex(std::string_view name) const {
  for (size_t i = 0; i < fields_.size(); ++i)
    if (text::EqualsNoCase(fields_[i].name, name)) return static_cast<int>(i);
  return -1;
}

int Table::RecordCount() const {
  RequireOpen();
  return DBFGetRecordCount(Handle(handle_));
}

bool Table::IsDeleted(int record) const {
  // Deletion belongs to the whole record, so field 0 merely fills the argument.
  CheckIndex(record, 0);
  return DBFIsRecordDeleted(Handle(handle_), record) != 0;
}

std::string Table::Text(int record, int field) const {
  CheckIndex(record, field);
  // Other writers mark an empty number with asterisks.
  if (DBFIsAttributeNULL(Handle(handle_), record, field)) return {};
  // The pointer is to shapelib's own buffer, which the next read may overwrite; the text is copied
  // out at once.
  const char* stored = DBFReadStringAttribute(Handle(handle_), record, field);
  return stored ? text::GbkToUtf8(text::Trim(stored)) : std::string();
}

std::string Table::Prepared(const Field& field, const std::string& value) {
  // The width counts GBK bytes, so conversion comes before the cut: a field of width 5 keeps two
  // Chinese characters of two bytes each and drops the third whole.
  if (field.type == FieldType::Character)
    return std::string(text::GbkTruncate(text::Utf8ToGbk(value), static_cast<size_t>(field.width)));
  if (field.type != FieldType::Numeric)
    throw Error("the field " + field.name + " cannot be written");
  if (text::Trim(value).empty()) return {};
  // The number is rounded to the field's decimals, then measured. With width 6 and 2 decimals,
  // "123.456" becomes "123.46" and fits, while "1234.5" becomes "1234.50", 7 characters, and is
  // refused.
  char number[64];
  const int length =
      std::snprintf(number, sizeof number, "%.*f", field.decimals, NumberOf(value, field.name));
  if (length < 0 || length > field.width)
    throw Error("the field " + field.name + " cannot hold " + value);
  return number;
}

void Table::Append(const std::vector<std::string>& values) {
  RequireOpen();
  // Every value is checked before the record is begun, so a refused record leaves nothing.
  std::vector<std::string> prepared;
  // Values beyond the last field are ignored.
  for (size_t i = 0; i < fields_.size(); ++i)
    prepared.push_back(Prepared(fields_[i], i < values.size() ? values[i] : std::string()));

  DBFHandle dbf = Handle(handle_);
  // Record numbers start at 0, so the count is the number of the next one. The first write there
  // begins the record; it is read once so that the later fields go to the same record.
  const int record = DBFGetRecordCount(dbf);
  for (size_t i = 0; i < fields_.size(); ++i) {
    const int index = static_cast<int>(i);
    const std::string& value = prepared[i];
    bool written;
    if (fields_[i].type == FieldType::Character)
      written = DBFWriteStringAttribute(dbf, record, index, value.c_str()) != 0;
    else if (value.empty())
      // Blanks, the empty number every dBase reader knows.
      written = DBFWriteAttributeDirectly(dbf, record, index, const_cast<char*>("")) != 0;
    else
      written =
          DBFWriteDoubleAttribute(dbf, record, index, std::strtod(value.c_str(), nullptr)) != 0;
    if (!written) throw Error("the record cannot be written to the field " + fields_[i].name);
  }
}

}  // namespace koval::dbase
