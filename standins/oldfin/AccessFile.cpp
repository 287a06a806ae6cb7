/*
 * Loads a whole file of tables into memory under a file lock, answers lookups from that copy, and
 * adds new rows at the end of the file. Open locks the descriptor and hands the content to Parse,
 * which fills tables_; the lock lasts until the descriptor is closed. Insert checks a row and
 * queues it in pending_; Commit appends the queue to the file and only then moves the rows into
 * tables_. Rows and MaxInteger therefore do not see a queued row, and rows never committed go with
 * the object. Values are UTF-8 in memory and GBK in the file.
 */
#include "standins/oldfin/AccessFile.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <limits>

#include "platform/text/ControlEscapes.h"
#include "platform/text/Gbk.h"
#include "platform/text/Split.h"
#include "platform/text/Trim.h"

namespace koval::oldfin {
namespace {

constexpr std::string_view kHeader = "KOVAL-ACCESS 1";
constexpr std::string_view kNull = "\\N";

[[noreturn]] void Fail(const std::string& what) {
  throw AccessError(what);
}

// Escapes the GBK bytes of a value; the escapes are ASCII, so GBK's second bytes pass through.
std::string Escape(const Value& value) {
  // NULL goes out as a bare \N. A value that is itself the text \N has its backslash escaped, so
  // the two stay apart.
  if (!value) return std::string(kNull);
  return text::EscapeControls(text::Utf8ToGbk(*value));
}

Value Unescape(std::string_view field) {
  if (field == kNull) return std::nullopt;
  text::EscapeFault fault{};
  const std::optional<std::string> gbk = text::UnescapeControls(field, &fault);
  if (!gbk)
    Fail(fault == text::EscapeFault::LoneBackslash ? "a value ends in a lone backslash"
                                                   : "an unknown escape in a value");
  return text::GbkToUtf8(*gbk);
}

size_t CharacterCount(std::string_view utf8) {
  size_t count = 0;
  // Bytes of the form 10xxxxxx continue a UTF-8 character and are not counted: "数量10" is 8 bytes
  // but 4 characters.
  for (unsigned char c : utf8)
    if ((c & 0xC0) != 0x80) ++count;
  return count;
}

bool IsDigits(std::string_view s) {
  if (s.empty()) return false;
  for (char c : s)
    if (c < '0' || c > '9') return false;
  return true;
}

std::string_view WithoutSign(std::string_view s) {
  return !s.empty() && (s[0] == '-' || s[0] == '+') ? s.substr(1) : s;
}

bool IsInteger(std::string_view s) {
  const std::string_view digits = WithoutSign(s);
  // No 32-bit integer has more than ten digits, and the limit keeps stoll from overflowing.
  // 2147483648 passes here and fails the range test below.
  if (!IsDigits(digits) || digits.size() > 10) return false;
  const long long value = std::stoll(std::string(s));
  return value >= std::numeric_limits<int32_t>::min() &&
         value <= std::numeric_limits<int32_t>::max();
}

bool IsNumber(std::string_view s) {
  const std::string_view unsigned_ = WithoutSign(s);
  const size_t point = unsigned_.find('.');
  if (point == std::string_view::npos) return IsDigits(unsigned_);
  // Digits are needed on both sides of the first point: "-0.25" passes, while ".5", "5." and
  // "1.2.3" do not.
  return IsDigits(unsigned_.substr(0, point)) && IsDigits(unsigned_.substr(point + 1));
}

void Check(const TableDef& table, const Column& column, const Value& value) {
  // NULL fits a column of any type.
  if (!value) return;
  bool fits = true;
  switch (column.type) {
    case ColumnType::Text:
      fits = CharacterCount(*value) <= static_cast<size_t>(column.width);
      break;
    case ColumnType::Integer:
      fits = IsInteger(*value);
      break;
    case ColumnType::Number:
      fits = IsNumber(*value);
      break;
  }
  if (!fits) Fail(table.name + "." + column.name + " cannot hold \"" + *value + "\"");
}

std::string TypeText(const Column& column) {
  switch (column.type) {
    case ColumnType::Integer:
      return "integer";
    case ColumnType::Number:
      return "number";
    default:
      return "text(" + std::to_string(column.width) + ")";
  }
}

Column ColumnOf(std::string_view declaration) {
  // The last colon is the separator, since no type contains one and TableLine refuses a name that
  // does.
  const size_t colon = declaration.rfind(':');
  if (colon == std::string_view::npos || colon == 0) Fail("a column without a type");
  Column column{.name = std::string(declaration.substr(0, colon))};
  const std::string_view type = declaration.substr(colon + 1);
  if (type == "integer") {
    column.type = ColumnType::Integer;
  } else if (type == "number") {
    column.type = ColumnType::Number;
  } else if (type.starts_with("text(") && type.ends_with(")") &&
             IsDigits(type.substr(5, type.size() - 6))) {
    // The prefix takes five characters and the closing bracket one, so "text(20)" leaves 8 - 6 = 2
    // digits. "text()" leaves none and has already failed IsDigits.
    column.width = std::stoi(std::string(type.substr(5, type.size() - 6)));
  } else {
    Fail("an unknown column type: " + std::string(type));
  }
  return column;
}

std::string TableLine(const TableDef& table) {
  std::string line = "T\t" + Escape(table.name);
  for (const Column& column : table.columns) {
    // Column names are written unescaped, so one holding a separator or a backslash would break
    // the line when it is read back.
    if (column.name.find_first_of(":\t\n\r\\") != std::string::npos)
      Fail("a column name cannot hold " + column.name);
    line += "\t" + column.name + ":" + TypeText(column);
  }
  return line + "\n";
}

std::string RowLine(const TableDef& table, const Row& row) {
  std::string line = "R\t" + Escape(table.name);
  // The row must hold one value per declared column, NULLs included, because Parse refuses a row
  // of another width.
  for (const Value& value : row) line += "\t" + Escape(value);
  return line + "\n";
}

void WriteAll(int fd, const std::string& data) {
  for (size_t done = 0; done < data.size();) {
    // write may take only part of the data, so the loop goes on from what was taken; a call
    // interrupted by a signal is repeated.
    const ssize_t n = ::write(fd, data.data() + done, data.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) Fail(std::string("cannot write: ") + std::strerror(errno));
    done += static_cast<size_t>(n);
  }
}

std::string ReadAll(int fd) {
  std::string content;
  char buffer[65536];
  for (;;) {
    const ssize_t n = ::read(fd, buffer, sizeof buffer);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) Fail(std::string("cannot read: ") + std::strerror(errno));
    if (n == 0) return content;
    content.append(buffer, static_cast<size_t>(n));
  }
}

}  // namespace

void AccessFile::Create(const std::filesystem::path& path, const std::vector<TableDef>& tables) {
  // The content is complete before the file is made, so a refused column name leaves no file
  // behind.
  std::string content = std::string(kHeader) + "\n";
  for (const TableDef& table : tables) content += TableLine(table);
  // O_EXCL makes the test for an existing file and the creation one step. The unlink below can
  // thus only concern a file made by this call.
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
  if (fd < 0) Fail("cannot create " + path.string() + ": " + std::strerror(errno));
  try {
    WriteAll(fd, content);
  } catch (...) {
    ::close(fd);
    ::unlink(path.c_str());
    throw;
  }
  ::close(fd);
}

AccessFile AccessFile::Open(const std::filesystem::path& path, bool forWriting) {
  const int fd = ::open(path.c_str(), (forWriting ? O_RDWR : O_RDONLY) | O_CLOEXEC);
  if (fd < 0) Fail("cannot open " + path.string() + ": " + std::strerror(errno));
  // The object owns the descriptor from here on, so its destructor closes it when a check below
  // throws.
  AccessFile file(fd, forWriting);
  struct stat status {};
  if (::fstat(fd, &status) != 0 || !S_ISREG(status.st_mode)) Fail(path.string() + " is no file");
  // Waits until the lock is granted. Reading comes after it, so a writer sees the rows of the
  // writer before it, and a number taken from MaxInteger stays the largest until this one commits.
  if (::flock(fd, forWriting ? LOCK_EX : LOCK_SH) != 0)
    Fail("cannot lock " + path.string() + ": " + std::strerror(errno));
  file.Parse(ReadAll(fd));
  return file;
}

AccessFile::AccessFile(int fd, bool forWriting) : fd_(fd), forWriting_(forWriting) {}

// The source is left with -1, so its destructor does not close the descriptor and drop the lock
// that has moved here.
AccessFile::AccessFile(AccessFile&& other) noexcept
    : fd_(std::exchange(other.fd_, -1)),
      forWriting_(other.forWriting_),
      tables_(std::move(other.tables_)),
      pending_(std::move(other.pending_)) {}

AccessFile::~AccessFile() {
  if (fd_ >= 0) ::close(fd_);
}

void AccessFile::Parse(const std::string& content) {
  std::string_view rest = content;
  bool first = true;
  while (!rest.empty()) {
    const size_t end = rest.find('\n');
    std::string_view line = rest.substr(0, end);
    // Without a final line feed `end` is npos: the line is all that remains, and the loop ends
    // after it.
    rest = end == std::string_view::npos ? std::string_view() : rest.substr(end + 1);
    // Lines ending in CR LF are accepted too. A carriage return inside a value is stored as an
    // escape, so this one belongs to the line ending.
    if (line.ends_with('\r')) line.remove_suffix(1);
    if (first) {
      if (line != kHeader) Fail("not a file of tables");
      first = false;
      continue;
    }
    if (line.empty()) continue;
    // Splitting the raw bytes is sound because the second byte of a GBK character is 0x40 or above
    // and cannot be a TAB.
    const std::vector<std::string> fields = text::SplitAt(line, '\t');
    const Value name = Unescape(fields.size() > 1 ? std::string_view(fields[1]) : kNull);
    if (!name) Fail("a line without a table name");
    if (fields[0] == "T") {
      // The lookup adds an empty entry when the key is new, so a name already filled in means an
      // earlier T line. Names differing only in ASCII case count as the same table.
      Stored& table = tables_[text::AsciiLower(*name)];
      if (!table.def.name.empty()) Fail("the table " + *name + " is declared twice");
      table.def.name = *name;
      for (size_t i = 2; i < fields.size(); ++i) table.def.columns.push_back(ColumnOf(fields[i]));
    } else if (fields[0] == "R") {
      // Throws when no T line for the table has come before, so a declaration must precede its
      // rows.
      const TableDef& def = Find(*name).def;
      // The two extra fields are the line's letter and the table name: a table of 15 columns has
      // rows of 17 fields.
      if (fields.size() != def.columns.size() + 2) Fail("a row of " + *name + " of another width");
      Row row;
      for (size_t i = 2; i < fields.size(); ++i) {
        row.push_back(Unescape(fields[i]));
        // Stored rows pass the same check as inserted ones; MaxInteger relies on it when it
        // converts.
        Check(def, def.columns[i - 2], row.back());
      }
      tables_[text::AsciiLower(*name)].rows.push_back(std::move(row));
    } else {
      Fail("an unknown line in the file");
    }
  }
  // Reached with `first` still set only when the content is empty.
  if (first) Fail("not a file of tables");
}

const AccessFile::Stored& AccessFile::Find(const std::string& name) const {
  auto it = tables_.find(text::AsciiLower(name));
  if (it == tables_.end()) Fail("no table " + name);
  return it->second;
}

const TableDef& AccessFile::Table(const std::string& name) const {
  return Find(name).def;
}

// The reference lasts as long as the object, but a Commit that adds to the table can move the rows
// it refers to.
const std::vector<Row>& AccessFile::Rows(const std::string& table) const {
  return Find(table).rows;
}

std::optional<int32_t> AccessFile::MaxInteger(const std::string& table,
                                              const std::string& column) const {
  const Stored& stored = Find(table);
  const std::vector<Column>& columns = stored.def.columns;
  size_t index = 0;
  while (index < columns.size() && !text::EqualsNoCase(columns[index].name, column)) ++index;
  if (index == columns.size()) Fail("no column " + table + "." + column);
  if (columns[index].type != ColumnType::Integer) Fail(table + "." + column + " is no integer");
  std::optional<int32_t> largest;
  for (const Row& row : stored.rows)
    if (row[index]) {
      // Check has limited the text to 32 bits, so stoi cannot overflow. Values 7, NULL and 12 give
      // 12.
      const int32_t value = std::stoi(*row[index]);
      if (!largest || value > *largest) largest = value;
    }
  return largest;
}

void AccessFile::Insert(const std::string& table, const NamedValues& values) {
  if (!forWriting_) Fail("the file is open for reading");
  const TableDef& def = Find(table).def;
  // Starts with every column NULL. The row is queued only after all names and values are accepted,
  // so a throw below queues nothing.
  Row row(def.columns.size());
  for (const auto& [name, value] : values) {
    size_t index = 0;
    while (index < def.columns.size() && !text::EqualsNoCase(def.columns[index].name, name))
      ++index;
    if (index == def.columns.size()) Fail("no column " + def.name + "." + name);
    Check(def, def.columns[index], value);
    // When a column is named twice, the later value stands.
    row[index] = value;
  }
  pending_.emplace_back(text::AsciiLower(def.name), std::move(row));
}

void AccessFile::Commit() {
  if (pending_.empty()) return;
  std::string lines;
  for (const auto& [table, row] : pending_) lines += RowLine(tables_.at(table).def, row);

  // Moves the write position to the end and keeps the old size, to which a failed write is cut
  // back. The pread below does not move the position.
  const off_t size = ::lseek(fd_, 0, SEEK_END);
  if (size < 0) Fail(std::string("cannot write: ") + std::strerror(errno));
  // A last line left without its line feed is ended first, so the rows start on lines of their own.
  char last = '\n';
  if (size > 0 && ::pread(fd_, &last, 1, size - 1) != 1)
    Fail(std::string("cannot read: ") + std::strerror(errno));
  if (last != '\n') lines.insert(0, "\n");
  try {
    WriteAll(fd_, lines);
    // The rows count as stored only once the system reports them on the disk.
    if (::fsync(fd_) != 0) Fail(std::string("cannot write: ") + std::strerror(errno));
  } catch (...) {
    // Whatever part of the rows reached the file goes again.
    const int truncated = ::ftruncate(fd_, size);
    static_cast<void>(truncated);
    throw;
  }
  // Reached only after a successful write. After a failure pending_ is still full, so Commit can
  // be called again.
  for (auto& [table, row] : pending_) tables_.at(table).rows.push_back(std::move(row));
  pending_.clear();
}

}  // namespace koval::oldfin
