// The document file: UTF-8 lines of TAB-separated fields, written and read as README.md of this
// folder describes. The reader is strict: a file that is not whole and well formed is refused
// as a whole, so a damaged document never opens as a partial one.
#include <unistd.h>

#include <charconv>
#include <cstdio>
#include <fstream>

#include "platform/text/ControlEscapes.h"
#include "standins/cellcontrol/CellBook.h"

namespace koval::cellcontrol {
namespace {

constexpr std::string_view kMagic = "KOVALCELL";
constexpr std::string_view kVersion = "1";

// Splits at each TAB and keeps empty fields: "a", TAB, TAB, "b" gives three. Even an empty line
// yields one empty field, so callers may read fields[0] without a check. The views point into the
// caller's bytes and are valid only as long as those are.
std::vector<std::string_view> Fields(std::string_view line) {
  std::vector<std::string_view> fields;
  size_t pos = 0;
  while (true) {
    size_t tab = line.find('\t', pos);
    fields.push_back(line.substr(pos, tab == std::string_view::npos ? tab : tab - pos));
    if (tab == std::string_view::npos) return fields;
    pos = tab + 1;
  }
}

// Reads a whole field as a decimal integer from low to high, both included. Empty fields, trailing
// characters, a leading plus sign and values too large for int all give nullopt.
std::optional<int> Number(std::string_view field, int low, int high) {
  int value = 0;
  auto [end, error] = std::from_chars(field.data(), field.data() + field.size(), value);
  if (error != std::errc() || end != field.data() + field.size() || field.empty())
    return std::nullopt;
  if (value < low || value > high) return std::nullopt;
  return value;
}

// Six lower-case digits without a prefix, the form Colour reads back: 0xff8000 becomes "ff8000".
std::string Hex(uint32_t rgb) {
  char text[8];
  std::snprintf(text, sizeof text, "%06x", rgb & 0xffffff);
  return text;
}

std::optional<uint32_t> Colour(std::string_view field) {
  // Exactly six characters are asked for, so a short form such as "fff" is refused and the value
  // always fits in 24 bits.
  if (field.size() != 6) return std::nullopt;
  uint32_t value = 0;
  auto [end, error] = std::from_chars(field.data(), field.data() + 6, value, 16);
  if (error != std::errc() || end != field.data() + 6) return std::nullopt;
  return value;
}

// A letter's position is the enum value it stands for: 'c' is at 2 in kAligns, so it reads as the
// alignment with value 2. Reordering the letters or the enumerators would change the meaning of
// files already saved.
constexpr std::string_view kAligns = "glcr";
constexpr std::string_view kVAligns = "tmb";

// A plain style is written as "-", because ReadStyle refuses an empty field.
std::string StyleLetters(const CellFormat& f) {
  std::string letters;
  if (f.bold) letters += 'b';
  if (f.italic) letters += 'i';
  if (f.underline) letters += 'u';
  return letters.empty() ? "-" : letters;
}

// Accepts the letters in any order but each only once, so "ub" is read and "bb" refused. On
// failure f may already have some flags set, and the caller has to drop it.
bool ReadStyle(std::string_view field, CellFormat& f) {
  if (field == "-") return true;
  if (field.empty()) return false;
  for (char c : field) {
    bool* flag = c == 'b' ? &f.bold : c == 'i' ? &f.italic : c == 'u' ? &f.underline : nullptr;
    if (!flag || *flag) return false;
    *flag = true;
  }
  return true;
}

// Maps a single letter to the enum value at its position in letters. The cast stays within the
// table because a letter that is not found is refused first.
template <class Enum>
bool ReadLetter(std::string_view field, std::string_view letters, Enum& value) {
  if (field.size() != 1) return false;
  size_t index = letters.find(field[0]);
  if (index == std::string_view::npos) return false;
  value = static_cast<Enum>(index);
  return true;
}

// "cell row col font size style align valign colour background borders text"
std::string CellLine(int row, int col, const Cell& cell) {
  // The fields must keep the order and number that ReadCell expects. Font name and text are
  // escaped because a raw TAB or line break in them would be taken for the end of a field or
  // record.
  const CellFormat& f = cell.format;
  return "cell\t" + std::to_string(row) + "\t" + std::to_string(col) + "\t" +
         text::EscapeControls(f.fontName) + "\t" + std::to_string(f.fontSize) + "\t" +
         StyleLetters(f) + "\t" + kAligns[static_cast<size_t>(f.align)] + "\t" +
         kVAligns[static_cast<size_t>(f.valign)] + "\t" + Hex(f.colour) + "\t" +
         (f.background ? Hex(*f.background) : "-") + "\t" + std::to_string(f.borders) + "\t" +
         text::EscapeControls(cell.text) + "\n";
}

// Reads and checks every field before touching the sheet, so a refused record leaves no
// half-filled cell behind. Row and column are checked against this sheet's size: with 10 rows, 9
// is the last row accepted.
bool ReadCell(const std::vector<std::string_view>& fields, Sheet& sheet) {
  if (fields.size() != 12) return false;
  auto row = Number(fields[1], 0, sheet.Rows() - 1);
  auto col = Number(fields[2], 0, sheet.Cols() - 1);
  auto font = text::UnescapeControls(fields[3]);
  auto size = Number(fields[4], 0, 400);
  auto colour = Colour(fields[8]);
  auto borders = Number(fields[10], 0, kAllBorders);
  auto text = text::UnescapeControls(fields[11]);
  if (!row || !col || !font || !size || !colour || !borders || !text) return false;
  CellFormat f;
  f.fontName = *font;
  f.fontSize = *size;
  f.colour = *colour;
  f.borders = static_cast<uint8_t>(*borders);
  if (!ReadStyle(fields[5], f) || !ReadLetter(fields[6], kAligns, f.align) ||
      !ReadLetter(fields[7], kVAligns, f.valign))
    return false;
  // "-" means no background, which is different from "000000", a black one.
  if (fields[9] != "-") {
    f.background = Colour(fields[9]);
    if (!f.background) return false;
  }
  // A cell appears once.
  if (sheet.Cells().contains({*row, *col})) return false;
  sheet.SetText(*row, *col, *text);
  sheet.SetFormat(*row, *col, f);
  return true;
}

// Opens a new sheet at the end of the list, where the records that follow will find it. The limit
// on the number of sheets is checked before the new one is added.
bool ReadSheetLine(const std::vector<std::string_view>& fields, std::vector<Sheet>& sheets) {
  if (fields.size() != 4) return false;
  auto name = text::UnescapeControls(fields[1]);
  auto rows = Number(fields[2], 1, Sheet::kMaxRows);
  auto cols = Number(fields[3], 1, Sheet::kMaxCols);
  if (!name || !rows || !cols || sheets.size() >= static_cast<size_t>(CellBook::kMaxSheets))
    return false;
  sheets.emplace_back(*name, *rows, *cols);
  return true;
}

// A record of the sheet last opened: width, height, merge or cell.
bool ReadSheetRecord(const std::vector<std::string_view>& fields, Sheet& sheet) {
  const std::string_view kind = fields[0];
  if (kind == "cell") return ReadCell(fields, sheet);
  if (kind == "width" || kind == "height") {
    if (fields.size() != 3) return false;
    const bool width = kind == "width";
    // The upper limit depends on the record: the last column for a width, the last row for a
    // height.
    auto index = Number(fields[1], 0, (width ? sheet.Cols() : sheet.Rows()) - 1);
    auto size = Number(fields[2], 0, Sheet::kMaxSize);
    if (!index || !size) return false;
    return width ? sheet.SetColWidth(*index, *size) : sheet.SetRowHeight(*index, *size);
  }
  if (kind == "merge") {
    if (fields.size() != 5) return false;
    // These are only the general limits for any sheet; whether the merge is taken into this one is
    // for AddMerge to answer, and its refusal fails the whole document.
    auto row = Number(fields[1], 0, Sheet::kMaxRows);
    auto col = Number(fields[2], 0, Sheet::kMaxCols);
    auto rows = Number(fields[3], 1, Sheet::kMaxRows);
    auto cols = Number(fields[4], 1, Sheet::kMaxCols);
    if (!row || !col || !rows || !cols) return false;
    return sheet.AddMerge({*row, *col, *rows, *cols});
  }
  return false;
}

}  // namespace

// Each sheet line comes before its widths, heights, merges and cells, because Parse gives a record
// to the sheet last opened. The closing "end" line lets the reader tell a complete file from one
// cut off between two lines.
std::string CellBook::Serialize() const {
  std::string out = std::string(kMagic) + "\t" + std::string(kVersion) + "\n";
  for (const Sheet& sheet : sheets_) {
    out += "sheet\t" + text::EscapeControls(sheet.Name()) + "\t" + std::to_string(sheet.Rows()) +
           "\t" + std::to_string(sheet.Cols()) + "\n";
    for (auto [col, width] : sheet.ColWidths())
      out += "width\t" + std::to_string(col) + "\t" + std::to_string(width) + "\n";
    for (auto [row, height] : sheet.RowHeights())
      out += "height\t" + std::to_string(row) + "\t" + std::to_string(height) + "\n";
    for (const Merge& m : sheet.Merges())
      out += "merge\t" + std::to_string(m.row) + "\t" + std::to_string(m.col) + "\t" +
             std::to_string(m.rows) + "\t" + std::to_string(m.cols) + "\n";
    for (const auto& [at, cell] : sheet.Cells()) out += CellLine(at.first, at.second, cell);
  }
  return out + "end\n";
}

// Goes through the bytes line by line: first the header, then sheets with their records, then
// "end". Any line out of place or refused by its reader ends the parse with nullopt, and the
// sheets gathered so far are dropped.
std::optional<CellBook> CellBook::Parse(std::string_view bytes) {
  std::vector<Sheet> sheets;
  bool header = false;
  bool ended = false;
  size_t pos = 0;
  while (pos < bytes.size()) {
    if (ended) return std::nullopt;  // nothing may follow the end line
    size_t newline = bytes.find('\n', pos);
    if (newline == std::string_view::npos) return std::nullopt;  // cut short
    const std::vector<std::string_view> fields = Fields(bytes.substr(pos, newline - pos));
    pos = newline + 1;
    if (!header) {
      if (fields.size() != 2 || fields[0] != kMagic || fields[1] != kVersion) return std::nullopt;
      header = true;
    } else if (fields.size() == 1 && fields[0] == "end") {
      ended = true;
    } else if (fields[0] == "sheet") {
      if (!ReadSheetLine(fields, sheets)) return std::nullopt;
    } else if (sheets.empty() || !ReadSheetRecord(fields, sheets.back())) {
      return std::nullopt;
    }
  }
  // Empty input never enters the loop and is refused here, as are a file without its end line and
  // one without a sheet.
  if (!ended || sheets.empty()) return std::nullopt;
  CellBook book;
  book.sheets_ = std::move(sheets);
  return book;
}

// Writes to a temporary file beside the target and renames it over the target only when every byte
// was accepted, so a failed write leaves the former file as it was. For "a.doc" and process 42 the
// temporary file is "a.doc.new42"; the process id keeps two programs from writing to the same one.
bool CellBook::WriteBytes(const std::filesystem::path& file, std::string_view bytes) {
  std::filesystem::path temporary = file;
  temporary += ".new" + std::to_string(::getpid());
  std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
  if (!out) return false;
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  // Closing flushes what is still buffered, so an error such as a full disk may show only now; the
  // stream must be tested after this, not before.
  out.close();
  std::error_code ec;
  if (out) std::filesystem::rename(temporary, file, ec);
  // Either the writing or the rename failed. The temporary file is removed, and the outcome of
  // that removal is ignored.
  if (!out || ec) {
    std::filesystem::remove(temporary, ec);
    return false;
  }
  return true;
}

bool CellBook::SaveTo(const std::filesystem::path& file) const {
  return WriteBytes(file, Serialize());
}

std::optional<CellBook> CellBook::LoadFrom(const std::filesystem::path& file) {
  std::error_code ec;
  // Directories, pipes and missing paths are turned away before anything is opened, and the size
  // limit below is applied before memory is taken for the contents.
  if (!std::filesystem::is_regular_file(file, ec)) return std::nullopt;
  const std::uintmax_t size = std::filesystem::file_size(file, ec);
  if (ec || size > kMaxFileBytes) return std::nullopt;
  std::ifstream in(file, std::ios::binary);
  if (!in) return std::nullopt;
  // No more than the size found: a file that grows meanwhile is read no further.
  std::string bytes(static_cast<size_t>(size), '\0');
  in.read(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  // Fewer bytes than expected means the file shrank or could not be read to its end.
  if (static_cast<std::uintmax_t>(in.gcount()) != size) return std::nullopt;
  return Parse(bytes);
}

}  // namespace koval::cellcontrol
