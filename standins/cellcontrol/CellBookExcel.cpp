// The Excel export: an XML Spreadsheet 2003 workbook (UTF-8), which Excel and the other
// spreadsheet programs open as a workbook with its sheets, column widths, row heights, merges
// and cell formats. Pixels become points at 96 pixels per inch.
#include <charconv>
#include <cstdio>
#include <set>

#include "standins/cellcontrol/CellBook.h"

namespace koval::cellcontrol {
namespace {

// Turns text into something that can stand inside element content and inside a quoted attribute
// alike. Line breaks and tabs become character references because an XML reader turns raw ones in
// an attribute value into spaces. Bytes from 0x80 up pass unchanged, so multi-byte UTF-8
// characters stay whole; the cast to unsigned char is what keeps them from comparing as negative
// and being dropped.
std::string Xml(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (char c : text) {
    switch (c) {
      case '&':
        out += "&amp;";
        break;
      case '<':
        out += "&lt;";
        break;
      case '>':
        out += "&gt;";
        break;
      case '"':
        out += "&quot;";
        break;
      case '\n':
        out += "&#10;";
        break;
      case '\r':
        out += "&#13;";
        break;
      case '\t':
        out += "&#9;";
        break;
      default:
        // Other control characters have no place in XML 1.0.
        if (static_cast<unsigned char>(c) >= 0x20) out += c;
    }
  }
  return out;
}

// There are 72 points to the inch, so a pixel is 72/96 = 0.75 point: 20 pixels give "15" and 25
// give "18.75". The %g format leaves out trailing zeros.
std::string Points(int pixels) {
  char text[32];
  std::snprintf(text, sizeof text, "%g", pixels * 0.75);
  return text;
}

// The mask drops anything above the low 24 bits, which keeps the result at six digits; with the
// "#" and the closing null that exactly fills the eight bytes.
std::string Colour(uint32_t rgb) {
  char text[8];
  std::snprintf(text, sizeof text, "#%06X", rgb & 0xffffff);
  return text;
}

// A text that is a plain decimal number is written as a number, so the spreadsheet can sum it.
bool IsNumber(std::string_view text) {
  if (text.empty() || text.size() > 30) return false;
  double value = 0;
  auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  // The whole text must be consumed: "12.5" counts as a number, while "12 kg" and "1,5" stop early
  // and stay strings.
  return error == std::errc() && end == text.data() + text.size();
}

// Writes one Style element under the given id. The two name tables are indexed by the numeric
// values of align and valign, so their order has to follow the enumerators.
std::string StyleXml(const std::string& id, const CellFormat& f) {
  static constexpr const char* kHorizontal[] = {"Automatic", "Left", "Center", "Right"};
  static constexpr const char* kVertical[] = {"Top", "Center", "Bottom"};
  std::string xml = "  <Style ss:ID=\"" + id + "\">\n   <Alignment ss:Horizontal=\"" +
                    kHorizontal[static_cast<int>(f.align)] + "\" ss:Vertical=\"" +
                    kVertical[static_cast<int>(f.valign)] + "\" ss:WrapText=\"1\"/>\n";
  xml += "   <Font";
  // An empty font name or a size of 0 means none was chosen; the attribute is then left out and
  // the spreadsheet's default applies.
  if (!f.fontName.empty()) xml += " ss:FontName=\"" + Xml(f.fontName) + "\"";
  if (f.fontSize > 0) xml += " ss:Size=\"" + std::to_string(f.fontSize) + "\"";
  if (f.bold) xml += " ss:Bold=\"1\"";
  if (f.italic) xml += " ss:Italic=\"1\"";
  if (f.underline) xml += " ss:Underline=\"Single\"";
  xml += " ss:Color=\"" + Colour(f.colour) + "\"/>\n";
  if (f.background)
    xml += "   <Interior ss:Color=\"" + Colour(*f.background) + "\" ss:Pattern=\"Solid\"/>\n";
  if (f.borders) {
    xml += "   <Borders>\n";
    static constexpr std::pair<uint8_t, const char*> kSides[] = {{kBorderLeft, "Left"},
                                                                 {kBorderTop, "Top"},
                                                                 {kBorderRight, "Right"},
                                                                 {kBorderBottom, "Bottom"}};
    // Each bit set in the mask gives one Border element, so a cell with only the left and bottom
    // bits gets two.
    for (auto [bit, side] : kSides)
      if (f.borders & bit)
        xml += std::string("    <Border ss:Position=\"") + side +
               "\" ss:LineStyle=\"Continuous\" ss:Weight=\"1\"/>\n";
    xml += "   </Borders>\n";
  }
  return xml + "  </Style>\n";
}

// Style ids by format, "s1" onward, in the order the cells first use them.
class Styles {
 public:
  // Finds the format by comparing it with those already stored, or adds it: with two styles
  // stored, the next new format becomes "s3". The reference returned points into the vector, so
  // use it before the next call, which may move the entries.
  const std::string& IdOf(const CellFormat& format) {
    for (const auto& [f, id] : styles_)
      if (f == format) return id;
    styles_.emplace_back(format, "s" + std::to_string(styles_.size() + 1));
    return styles_.back().second;
  }
  // Lists the styles collected so far, so call it only after the cells have been written.
  std::string Xml() const {
    std::string xml = " <Styles>\n";
    for (const auto& [format, id] : styles_) xml += StyleXml(id, format);
    return xml + " </Styles>\n";
  }

 private:
  std::vector<std::pair<CellFormat, std::string>> styles_;
};

// Writes one cell and registers its format in styles. Rows and columns count from 0 in the sheet
// but from 1 in the file, so column 0 gets ss:Index 1.
std::string CellXml(const Sheet& sheet, int row, int col, Styles& styles) {
  const std::string& text = sheet.Text(row, col);
  std::string xml = "    <Cell ss:Index=\"" + std::to_string(col + 1) + "\"";
  // A cell in the default format names no style and adds none to the list.
  if (sheet.Format(row, col) != CellFormat{})
    xml += " ss:StyleID=\"" + styles.IdOf(sheet.Format(row, col)) + "\"";
  if (auto merge = sheet.MergeAt(row, col)) {
    // The file counts the columns and rows added to the corner cell, not the full span: a merge 3
    // columns wide and 1 row high gives MergeAcross 2 and no MergeDown.
    if (merge->cols > 1) xml += " ss:MergeAcross=\"" + std::to_string(merge->cols - 1) + "\"";
    if (merge->rows > 1) xml += " ss:MergeDown=\"" + std::to_string(merge->rows - 1) + "\"";
  }
  // A cell without text is still written, since it may carry a style or a merge.
  if (text.empty()) return xml + "/>\n";
  return xml + "><Data ss:Type=\"" + (IsNumber(text) ? "Number" : "String") + "\">" + Xml(text) +
         "</Data></Cell>\n";
}

std::string WorksheetXml(const Sheet& sheet, Styles& styles) {
  std::string xml = " <Worksheet ss:Name=\"" + Xml(sheet.Name()) +
                    "\">\n  <Table ss:ExpandedColumnCount=\"" + std::to_string(sheet.Cols()) +
                    "\" ss:ExpandedRowCount=\"" + std::to_string(sheet.Rows()) +
                    "\" ss:DefaultColumnWidth=\"" + Points(Sheet::kDefaultColWidth) +
                    "\" ss:DefaultRowHeight=\"" + Points(Sheet::kDefaultRowHeight) + "\">\n";
  for (auto [col, width] : sheet.ColWidths())
    xml += "   <Column ss:Index=\"" + std::to_string(col + 1) + "\" ss:Width=\"" + Points(width) +
           "\"/>\n";
  // Only the rows that hold something: cells, a merge's top-left corner or a height of their own.
  std::map<int, std::set<int>> rows;
  // Cells and merge corners go into one sorted set per row, so a corner that also holds a cell is
  // written once, and rows and columns come out in the ascending order that ss:Index requires.
  for (const auto& [at, cell] : sheet.Cells()) rows[at.first].insert(at.second);
  for (const Merge& m : sheet.Merges()) rows[m.row].insert(m.col);
  // Naming the row is enough to create its entry; a row with only a height is then written without
  // cells.
  for (auto [row, height] : sheet.RowHeights()) rows[row];
  for (const auto& [row, cols] : rows) {
    xml += "   <Row ss:Index=\"" + std::to_string(row + 1) + "\"";
    if (sheet.RowHeights().contains(row))
      xml += " ss:Height=\"" + Points(sheet.RowHeight(row)) + "\"";
    xml += ">\n";
    for (int col : cols) {
      // Cells that a merge covers are shown by its corner.
      auto merge = sheet.MergeAt(row, col);
      if (merge && (merge->row != row || merge->col != col)) continue;
      xml += CellXml(sheet, row, col, styles);
    }
    xml += "   </Row>\n";
  }
  return xml + "  </Table>\n </Worksheet>\n";
}

}  // namespace

// The worksheets are built first because doing so fills styles, although the Styles element
// precedes them in the output. One Styles object serves the whole book, so equal formats on
// different sheets share an id.
std::string CellBook::ExcelXml() const {
  Styles styles;
  std::string worksheets;
  for (const Sheet& sheet : sheets_) worksheets += WorksheetXml(sheet, styles);
  return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<?mso-application progid=\"Excel.Sheet\"?>\n"
         "<Workbook xmlns=\"urn:schemas-microsoft-com:office:spreadsheet\"\n"
         " xmlns:ss=\"urn:schemas-microsoft-com:office:spreadsheet\">\n" +
         styles.Xml() + worksheets + "</Workbook>\n";
}

bool CellBook::ExportExcel(const std::filesystem::path& file) const {
  return WriteBytes(file, ExcelXml());
}

}  // namespace koval::cellcontrol
