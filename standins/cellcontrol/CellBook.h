#pragma once
// The document of the spreadsheet control: a workbook of sheets, each a grid of cells with a text
// and a format, column widths, row heights and merged ranges. Plain C++, so the file format, the
// Excel writer and the printing layout can be driven without a screen. Rows and columns count
// from 0; sizes are screen pixels.
#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace koval::cellcontrol {

enum class Align : uint8_t { General, Left, Center, Right };
enum class VAlign : uint8_t { Top, Middle, Bottom };

// Which sides of a cell carry a thin line.
enum Border : uint8_t { kBorderLeft = 1, kBorderTop = 2, kBorderRight = 4, kBorderBottom = 8 };
inline constexpr uint8_t kAllBorders = kBorderLeft | kBorderTop | kBorderRight | kBorderBottom;

struct CellFormat {
  std::string fontName;  // empty: the control's default font
  int fontSize = 0;      // points; 0: the default size
  bool bold = false;
  bool italic = false;
  bool underline = false;
  Align align = Align::General;  // General: numbers right, texts left
  VAlign valign = VAlign::Middle;
  uint32_t colour = 0x000000;          // 0xRRGGBB of the text
  std::optional<uint32_t> background;  // none: the paper shows through
  uint8_t borders = 0;                 // Border bits

  bool operator==(const CellFormat&) const = default;
};

struct Cell {
  std::string text;  // UTF-8
  CellFormat format;
  bool operator==(const Cell&) const = default;
};

// A merged range: its top-left cell holds the text and format shown over the whole range.
struct Merge {
  int row = 0;
  int col = 0;
  int rows = 1;
  int cols = 1;
  bool Contains(int r, int c) const {
    return r >= row && r < row + rows && c >= col && c < col + cols;
  }
  bool operator==(const Merge&) const = default;
};

class Sheet {
 public:
  static constexpr int kMaxRows = 65536;
  static constexpr int kMaxCols = 256;
  static constexpr int kMaxSize = 2000;  // the widest column and highest row, in pixels
  static constexpr int kDefaultColWidth = 72;
  static constexpr int kDefaultRowHeight = 22;
  // Merged ranges of one sheet: every new one is checked against all the others.
  static constexpr int kMaxMerges = 4096;

  explicit Sheet(std::string name = "Sheet1", int rows = 20, int cols = 8);

  const std::string& Name() const { return name_; }
  void SetName(std::string name) { name_ = std::move(name); }
  int Rows() const { return rows_; }
  int Cols() const { return cols_; }
  // Cells, widths, heights and merges outside the new size go. False for a size out of range.
  bool SetSize(int rows, int cols);
  bool Contains(int row, int col) const {
    return row >= 0 && row < rows_ && col >= 0 && col < cols_;
  }

  // An empty text and the default format outside the sheet and in untouched cells.
  const std::string& Text(int row, int col) const;
  const CellFormat& Format(int row, int col) const;
  // False outside the sheet. A cell back at an empty text and the default format is forgotten.
  bool SetText(int row, int col, std::string text);
  bool SetFormat(int row, int col, const CellFormat& format);
  // The cells that hold a text or a format, by (row, col).
  const std::map<std::pair<int, int>, Cell>& Cells() const { return cells_; }

  int ColWidth(int col) const;
  int RowHeight(int row) const;
  // False outside the sheet or for a size outside 0 to kMaxSize (0 hides the column or row).
  bool SetColWidth(int col, int width);
  bool SetRowHeight(int row, int height);
  const std::map<int, int>& ColWidths() const { return colWidths_; }
  const std::map<int, int>& RowHeights() const { return rowHeights_; }

  // False for a range outside the sheet, of one cell, overlapping another merge, or past
  // kMaxMerges.
  bool AddMerge(const Merge& merge);
  const std::vector<Merge>& Merges() const { return merges_; }
  std::optional<Merge> MergeAt(int row, int col) const;

  bool operator==(const Sheet&) const = default;

 private:
  void Forget(int row, int col);

  std::string name_;
  int rows_;
  int cols_;
  std::map<std::pair<int, int>, Cell> cells_;
  std::map<int, int> colWidths_;
  std::map<int, int> rowHeights_;
  std::vector<Merge> merges_;
};

class CellBook {
 public:
  static constexpr int kMaxSheets = 256;
  // The largest document file read: far above any bill document, it keeps a damaged or foreign
  // file from being read into memory whole.
  static constexpr std::uintmax_t kMaxFileBytes = 64u << 20;

  // One empty sheet.
  CellBook();

  int SheetCount() const { return static_cast<int>(sheets_.size()); }
  Sheet& GetSheet(int index) { return sheets_.at(static_cast<size_t>(index)); }
  const Sheet& GetSheet(int index) const { return sheets_.at(static_cast<size_t>(index)); }
  // Past kMaxSheets the sheet is not added and the last one is answered.
  Sheet& AddSheet(std::string name, int rows = 20, int cols = 8);
  // The last sheet stays: a book has at least one.
  bool RemoveSheet(int index);

  // The document file, in the format README.md of this folder describes.
  std::string Serialize() const;
  static std::optional<CellBook> Parse(std::string_view bytes);
  // Writes a new file renamed over the old one, so a failed write leaves the old file as it was.
  bool SaveTo(const std::filesystem::path& file) const;
  // nullopt for a missing file, one larger than kMaxFileBytes, or one that is no whole document.
  static std::optional<CellBook> LoadFrom(const std::filesystem::path& file);

  // The book as an Excel workbook (XML Spreadsheet 2003, which Excel opens as .xls).
  std::string ExcelXml() const;
  bool ExportExcel(const std::filesystem::path& file) const;

  bool operator==(const CellBook&) const = default;

 private:
  // Replaces the file's contents; false when it cannot be written whole.
  static bool WriteBytes(const std::filesystem::path& file, std::string_view bytes);

  std::vector<Sheet> sheets_;
};

}  // namespace koval::cellcontrol
