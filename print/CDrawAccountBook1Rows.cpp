// The default drawer's body rows, page footer, capitals line and the texts around each form:
// notes, header items and the lines of the note file.
#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <optional>

#include "platform/text/Figure.h"
#include "platform/text/RoundMoney.h"
#include "platform/text/Trim.h"
#include "print/CDrawAccountBook1.h"
#include "print/JobText.h"
#include "print/NoteFile.h"

namespace koval::pressroom {
namespace {

constexpr const char* kCapitalDigits[] = {"零", "壹", "贰", "叁", "肆",
                                          "伍", "陆", "柒", "捌", "玖"};
// From the lowest position: fen, jiao, yuan, then tens up to the thousands of yi.
constexpr const char* kCapitalUnits[] = {"分", "角", "圆", "拾", "佰", "仟", "萬",
                                         "拾", "佰", "仟", "億", "拾", "佰", "仟"};
// Said instead of the words for an amount that has no units to be written in.
constexpr std::string_view kNoCapitals = "（金额超出大写范围）";
constexpr std::string_view kPrintTimeLabel = "打印时间:";
// The least height of a row of notes above the table, and the gap between two items that share
// a line.
constexpr int kNoteRowHeight = 20;
constexpr std::string_view kNoteItemGap = "    ";
// The room kept between text right above the table and its top rule: without it the last line
// reads as sitting on the rule once the zoom is small.
constexpr int kNoteGapAboveTable = 6;

std::string Printf(const char* format, int a, int b = 0) {
  char buffer[64];
  std::snprintf(buffer, sizeof buffer, format, a, b);
  return buffer;
}

}  // namespace

std::string CDrawAccountBook1::AmountInCapitals(double value) {
  // Rounded to the fen as the figures beside the words are; a negative amount (a return) says so.
  if (!std::isfinite(value) || text::RoundMoney(std::fabs(value)) >= 1e12)
    return std::string(kNoCapitals);
  std::string digits = text::RoundMoneyText(std::fabs(value));
  digits.erase(digits.find('.'), 1);
  std::string result(kYuanSign);
  if (value < 0 && digits != "000") result += "负";
  for (size_t i = 0; i < digits.size(); ++i)
    result += std::string(kCapitalDigits[digits[i] - '0']) + kCapitalUnits[digits.size() - 1 - i];
  return result;
}

std::optional<double> CDrawAccountBook1::ParseCurrency(std::string_view text) {
  // A row's figures are shown texts, read by the rule of figures; a sum beyond the figures'
  // bound is read too, for the capitals to say it is beyond them.
  if (text::Trim(text).empty() || text::ReadFigure(text).reading == text::FigureReading::NotAFigure)
    return std::nullopt;
  // The currency type keeps four decimals.
  return text::RoundMoney(text::ShownFigure(text), 4);
}

std::vector<CDrawAccountBook1::PlacedRow> CDrawAccountBook1::FormRows(int formNumber,
                                                                      int formIndexOnPage,
                                                                      int slotCount) const {
  // A form holds its own rows only; slots the layout adds (capitals row, remark row, the four
  // of the extra number, a short last page) never take rows of the next form.
  const int rowsPerForm = ChosenRowsPerForm();
  const int first = formNumber * rowsPerForm;
  const int end = std::min(first + rowsPerForm, m_nRows);
  const bool movesTotals = MovesTotalsRow() && end == m_nRows;
  std::vector<PlacedRow> placed;
  int slot = 1;
  for (int row = first; row < end; ++row) {
    const bool totals = movesTotals && row == m_nRows - 1;
    const int at = totals ? TotalsSlot(slotCount, formIndexOnPage) : slot++;
    if (at >= 1 && at <= slotCount) placed.push_back({row, at});
  }
  return placed;
}

int CDrawAccountBook1::TotalsSlot(int slotCount, int formIndexOnPage) const {
  return m_page.capitalsRow ? slotCount - 1 : slotCount;
}

bool CDrawAccountBook1::HoldsLastRow(int formNumber) const {
  const int rowsPerForm = ChosenRowsPerForm();
  return m_nRows > 0 && (m_nRows - 1) / rowsPerForm == formNumber;
}

Rect CDrawAccountBook1::SlotBox(int formIndexOnPage, int slot, int left, int right) const {
  const BandLines& lines = m_forms[formIndexOnPage];
  const int slotCount = std::max(1, m_page.rowsPerForm);
  const int height = (lines[3] - lines[2]) / slotCount;
  const int top = lines[2] + (slot - 1) * height;
  return {left, top, right, top + height};
}

std::string CDrawAccountBook1::PreparedCellText(const std::string& text) {
  return text == "0.00" ? std::string() : text + " ";
}

void CDrawAccountBook1::DrawBodyCell(DeviceContext& dc, int column, const std::string& text,
                                     const Rect& box) {
  m_fontBody.format = m_job.ColumnFormat(column);
  DrawCellText(dc, text, box, m_fontBody, true);
}

void CDrawAccountBook1::DrawBodyRow(DeviceContext& dc, const std::vector<std::string>& cells,
                                    int row, const Rect& slot, int formIndexOnPage) {
  for (int c = 0; c < static_cast<int>(cells.size()) && c < m_nColumns; ++c) {
    if (!DrawsColumn(c) || m_colX[c + 1] <= m_colX[c]) continue;
    DrawBodyCell(dc, c, PreparedCellText(cells[c]),
                 {m_colX[c], slot.top, m_colX[c + 1], slot.bottom});
  }
}

std::string CDrawAccountBook1::PageNumberText(int page) const {
  const int number = page + m_nStartPage;
  if (m_page.pageNumber && m_page.pageCount) return Printf("第 %d 页，共 %d 页", number, m_nPages);
  if (m_page.pageNumber) return Printf("第 %d 页", number);
  if (m_page.pageCount) return Printf("共 %d 页", m_nPages);
  return "";
}

std::optional<Rect> CDrawAccountBook1::PageNumberBox(int page) const {
  const int shift = LeftShift();
  return Rect{m_rcPage.left - shift, m_rcPage.bottom - 25, m_rcPage.right - shift,
              m_rcPage.bottom - 5};
}

std::string CDrawAccountBook1::TotalsFigures() const {
  const std::vector<std::vector<std::string>> rows = SplitRows(m_job.Rows);
  const int column = m_page.capitalsColumn;
  if (rows.empty() || column < 0 || column >= static_cast<int>(rows.back().size())) return "";
  return rows.back()[column];
}

std::string CDrawAccountBook1::CapitalsLineText() const {
  const std::string figures = TotalsFigures();
  std::optional<double> amount = ParseCurrency(figures);
  std::string capitals = amount ? AmountInCapitals(*amount) : "";
  if (capitals.starts_with(kYuanSign)) capitals = "人民币" + capitals.substr(kYuanSign.size());
  return "  大写金额 ： " + capitals + "                   小写金额 ： ￥" + figures + " 元";
}

void CDrawAccountBook1::DrawTotalsLine(DeviceContext& dc, int page) {
  if (!IsLastPage(page) || !TotalsMode() || !m_page.capitalsRow) return;
  m_fontNote.format = TextFormat::kLeft;
  const std::string line = CapitalsLineText();
  DrawCellText(dc, line,
               NoteBox(line, SlotBox(0, m_page.rowsPerForm, m_colX[0], m_colX[m_nColumns])),
               m_fontNote, true);
}

void CDrawAccountBook1::DrawRows(DeviceContext& dc, int x, int y, int page) {
  const FontRecord keptBody = m_fontBody;
  const std::vector<std::vector<std::string>> rows = SplitRows(m_job.Rows);
  const int formsPerPage = FormsPerPage();
  for (int i = 0; i < formsPerPage; ++i) {
    const int form = RowPage(page) * formsPerPage + i;
    if (form >= m_nForms) break;
    DrawPageFrame(dc, m_xLeft, m_forms[i][0], m_nEndCol, form, true, i, page);
    for (const PlacedRow& placed : FormRows(form, i, m_page.rowsPerForm))
      if (placed.row < static_cast<int>(rows.size()))
        DrawBodyRow(dc, rows[placed.row], placed.row, SlotBox(i, placed.slot, 0, 0), i);
    DrawFormExtras(dc, form, i);
  }
  if (std::optional<Rect> box = PageNumberBox(page)) {
    m_fontNote.format = TextFormat::kCenter;
    DrawCellText(dc, PageNumberText(page), *box, m_fontNote, true);
  }
  DrawTotalsLine(dc, page);
  m_fontBody = keptBody;
}

std::string CDrawAccountBook1::ItemText(int index) const {
  const std::string label = m_job.HeadLabel(index);
  std::string text = label + m_job.HeadValue(index);
  if (label == kPrintTimeLabel && m_page.timeWithMinutes && AppendsTime()) {
    const TimeOfDay now = Now();
    text += Printf("  %d:%02d", now.hour, now.minute);
  }
  return text;
}

Rect CDrawAccountBook1::NoteBox(std::string_view text, Rect box) const {
  FontRecord smallest = m_fontNote;
  smallest.fixedSize = 0;
  smallest.font.height = -SmallestTextHeight();
  if (CellWidthFor(text, smallest, box.Height()) > box.Width())
    box.right = std::max(box.right, m_xRight);
  return box;
}

void CDrawAccountBook1::DrawNote(DeviceContext& dc, const std::string& text, const Rect& box,
                                 int32_t format, bool draw) {
  m_fontNote.format = format;
  DrawCellText(dc, text, NoteBox(text, box), m_fontNote, draw);
}

void CDrawAccountBook1::DrawItemRow(DeviceContext& dc, const NoteOffsetRecord::Places& places,
                                    int top, int bottom, ItemRowStyle style, bool draw) {
  const int left = TableLeft();
  const int right = TableRight();
  const int share = (right - left) / style.divisor;
  for (int k = 0; k < static_cast<int>(places.size()); ++k) {
    const int index = places[k];
    if (!NamesHeaderItem(index)) continue;
    const int start = style.fifthSpansTable && k == 4 ? left : left + k * share;
    const int32_t format = k == 4 && style.lastRight ? TextFormat::kRight : TextFormat::kLeft;
    const std::string text = ItemText(index);
    Rect box = NoteBox(text, {start, top, right, bottom});
    // A right-aligned item that the paper's right margin does not hold either reaches further
    // left, so that it ends there whole instead of breaking into the table below.
    if (format == TextFormat::kRight)
      box.left =
          std::max(left, std::min(start, box.right - CellWidthFor(text, m_fontNote, bottom - top)));
    for (int copy = ItemCopies(m_job.HeadLabels[index]); copy > 0; --copy)
      DrawNote(dc, text, box, format, draw);
  }
}

bool CDrawAccountBook1::NamesHeaderItem(int index) const {
  // An index that names no header item (a setup saved for another job) places nothing.
  return index > 0 && index < static_cast<int>(m_job.HeadLabels.size());
}

std::vector<CDrawAccountBook1::NoteRow> CDrawAccountBook1::RowsAboveTable() const {
  return {{m_strTopNote, &m_noteOffsets.first}};
}

std::vector<std::string> CDrawAccountBook1::NoteLines(const std::string& note) const {
  std::vector<std::string> items;
  for (size_t at = note.find_first_not_of(' '); at != std::string::npos;) {
    const size_t end = note.find("  ", at);
    items.push_back(note.substr(at, end == std::string::npos ? end : end - at));
    at = end == std::string::npos ? end : note.find_first_not_of(' ', end);
  }
  const int room = TableRoom();
  const int height = NoteLineHeight();
  std::vector<std::string> lines;
  for (const std::string& item : items) {
    if (!lines.empty())
      if (std::string longer = lines.back() + std::string(kNoteItemGap) + item;
          CellWidthFor(longer, m_fontNote, height) <= room) {
        lines.back() = std::move(longer);
        continue;
      }
    lines.push_back(item);
  }
  return lines;
}

namespace {

// A line of notes in `face`: the line as the text stands on it and the two units DrawCellText
// keeps above and below, so that the text stays off the table's rule; never below the row the
// layout always kept.
int NoteLineOf(LogFont face, int height) {
  face.height = -height;
  return std::max(kNoteRowHeight, DeviceContext::LineHeight(face) + 4);
}

}  // namespace

int CDrawAccountBook1::NoteLineHeight() const {
  return NoteLineOf(m_fontNote.font,
                    std::max(std::abs(m_fontNote.font.height), SmallestTextHeight()));
}

int CDrawAccountBook1::KeptNoteLine() const {
  return NoteLineOf(m_fontNote.font, std::abs(m_fontNote.font.height));
}

int CDrawAccountBook1::NoteHeight(std::string_view note, int width) const {
  const int line = NoteLineHeight();
  if (note.empty() || CellWidthFor(note, m_fontNote, line) <= width) return line;
  // DrawCellText wraps what does not fit one line at the smallest size, keeping half the
  // height on the left and one unit on the right.
  LogFont face = m_fontNote.font;
  face.height = -SmallestTextHeight();
  const int inner =
      width - std::max(std::abs(m_fontNote.font.height), SmallestTextHeight()) / 2 - 1;
  const int lines = DeviceContext::WrappedLineCount(note, face, std::max(1, inner));
  return std::max(line, lines * DeviceContext::LineHeight(face, true) + 4);
}

int CDrawAccountBook1::RoomAboveTable() const {
  if (!m_page.topNotes || TableRoom() <= 0) return 0;
  const int line = NoteLineHeight();
  int needed = 0;
  bool textOnTheRule = false;
  const std::vector<NoteRow> rows = RowsAboveTable();
  for (const NoteRow& row : rows) {
    if (m_noteOffsets.headerPositionsOn) {
      needed += line;
      textOnTheRule =
          row.places && std::any_of(row.places->begin(), row.places->end(),
                                    [this](int index) { return NamesHeaderItem(index); });
      continue;
    }
    const int lines = static_cast<int>(NoteLines(row.text).size());
    needed += line * std::max(1, lines);
    textOnTheRule = lines > 0;
  }
  // An empty row right above the table already keeps what is above it off the rule, and a form
  // with nothing written there keeps its table where it stood; on a preprinted form the rows
  // must stay in the boxes the form has for them.
  if (textOnTheRule && !OntoPreprintedForm()) needed += kNoteGapAboveTable;
  return std::max(0, needed - KeptNoteLine() * static_cast<int>(rows.size()));
}

void CDrawAccountBook1::DrawRowsAboveTable(DeviceContext& dc, int formIndexOnPage, int shift,
                                           ItemRowStyle style, bool draw) {
  if (!m_page.topNotes) return;
  const int line = NoteLineHeight();
  int y = m_forms[formIndexOnPage][1] - RoomAboveTable() -
          KeptNoteLine() * static_cast<int>(RowsAboveTable().size());
  for (const NoteRow& row : RowsAboveTable()) {
    if (m_noteOffsets.headerPositionsOn) {
      if (row.places) DrawItemRow(dc, *row.places, y, y + line, style, draw);
      y += line;
      continue;
    }
    const std::vector<std::string> lines = NoteLines(row.text);
    if (lines.empty()) y += line;
    for (const std::string& text : lines) {
      DrawNote(dc, text, {TableLeft() + shift, y, std::max(TableRight(), m_xRight), y + line},
               TextFormat::kLeft, draw);
      y += line;
    }
  }
}

void CDrawAccountBook1::DrawTopRow(DeviceContext& dc, int formIndexOnPage, bool draw) {
  DrawRowsAboveTable(dc, formIndexOnPage, 0, {}, draw);
}

void CDrawAccountBook1::DrawBottomRow(DeviceContext& dc, int formIndexOnPage, bool draw) {
  if (!m_page.bottomNotes) return;
  const int rowsEnd = m_forms[formIndexOnPage][3];
  // A note the paper's width does not hold on one line wraps onto more, under the rows.
  if (!m_noteOffsets.headerPositionsOn)
    DrawNote(dc, m_job.BottomNote,
             {TableLeft(), rowsEnd + 5, std::max(TableRight(), m_xRight),
              rowsEnd + 30 + BottomNoteExtra()},
             TextFormat::kLeft, draw);
  else
    DrawItemRow(dc, m_noteOffsets.third, rowsEnd + 5, rowsEnd + 30, {}, draw);
}

void CDrawAccountBook1::DrawNoteFileLines(DeviceContext& dc, int formIndexOnPage, bool draw, int dx,
                                          int dy) {
  // Without an install folder there is no note file to read and no folder to make.
  if (m_strInstallPath.empty()) return;
  const std::filesystem::path path =
      NoteFile::PathFor(m_strInstallPath, m_job.AccountSet, m_job.Title);
  std::optional<std::vector<NoteLine>> lines = NoteFile::Read(path);
  if (!lines) {
    std::error_code ec;
    std::filesystem::create_directories(path.parent_path(), ec);
    return;
  }
  const int rowsEnd = m_forms[formIndexOnPage][3];
  const int below = BottomNoteExtra();
  Rect box{TableLeft() + dx, rowsEnd + 25 + below + dy, TableRight(), rowsEnd + 55 + below + dy};
  int32_t alignment = TextFormat::kLeft;
  for (const NoteLine& line : *lines) {
    // A word the note page never writes keeps the alignment of the line before.
    if (std::optional<int> code = NoteFile::AlignmentCode(line.alignment)) alignment = *code;
    if (line.visibility != NoteFile::kShown) continue;
    DrawNote(dc, line.text, box, alignment, draw);
    box.top += 20;
    box.bottom += 20;
  }
}

int CDrawAccountBook1::BottomNoteExtra() const {
  if (!m_page.bottomNotes || m_noteOffsets.headerPositionsOn || TableRoom() <= 0) return 0;
  return std::max(0, NoteHeight(m_job.BottomNote, TableRoom()) - 25);
}

int CDrawAccountBook1::RoomUnderRows() const {
  int notes = m_page.bottomNotes ? 30 + BottomNoteExtra() : 0;
  if (!m_strInstallPath.empty()) {
    const std::optional<std::vector<NoteLine>> lines =
        NoteFile::Read(NoteFile::PathFor(m_strInstallPath, m_job.AccountSet, m_job.Title));
    const auto shown = lines ? std::count_if(lines->begin(), lines->end(),
                                             [](const NoteLine& line) {
                                               return line.visibility == NoteFile::kShown;
                                             })
                             : 0;
    if (shown > 0) notes = 55 + BottomNoteExtra() + 20 * static_cast<int>(shown - 1);
  }
  const std::optional<Rect> number = PageNumberBox(0);
  const int numberRoom = number ? m_rcPage.bottom - number->top : 0;
  return std::max(CDraw::RoomUnderRows(), notes + numberRoom);
}

void CDrawAccountBook1::DrawPageFrame(DeviceContext& dc, int x, int y, int endCol, int form,
                                      bool draw, int slot, int page) {
  const KeptNoteFormat kept(m_fontNote);
  DrawTopRow(dc, slot, draw);
  DrawBottomRow(dc, slot, draw);
  DrawNoteFileLines(dc, slot, draw, 0, 0);
}

}  // namespace koval::pressroom
