#include "client/query/BillList.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdlib>

#include "client/query/LineRecord.h"
#include "client/widgets/SentNumber.h"
#include "common/PackedGrid.h"
#include "platform/text/RoundMoney.h"
#include "platform/text/Trim.h"
#include "server/base/MyClass.h"

namespace koval::client::query {
namespace {

// The sizes of the blocks of line texts: an eighth of what the lines hold so far, within these
// bounds, so that the unused end of the last block stays small beside them; a longer line has a
// block of its own.
constexpr size_t kSmallestTextBlock = 1 << 16;
constexpr size_t kLargestTextBlock = 1 << 20;
// The most texts a column keeps to be shown again; once they are all taken, a column whose cells
// mostly miss them is no longer looked up.
constexpr size_t kKeptTexts = 4096;
constexpr uint32_t kMissesPerRepeat = 4;

}  // namespace

std::string_view BillList::TextBlocks::Add(std::string_view text) {
  if (capacity_ - used_ < text.size() || blocks_.empty()) {
    capacity_ =
        std::max(std::clamp(bytes_ / 8, kSmallestTextBlock, kLargestTextBlock), text.size());
    blocks_.push_back(std::make_unique_for_overwrite<char[]>(capacity_));
    bytes_ += capacity_;
    used_ = 0;
  }
  char* at = blocks_.back().get() + used_;
  std::copy(text.begin(), text.end(), at);
  used_ += text.size();
  return {at, text.size()};
}

void BillList::TextBlocks::Clear() {
  blocks_.clear();
  used_ = capacity_ = bytes_ = 0;
}

void BillList::Reset(const BillQueryColumns& columns, const QueryGrid& layout, bool twoHeaderRows) {
  columns_ = columns;
  layout_ = layout;
  twoHeaderRows_ = twoHeaderRows;
  started_ = false;
  fetch_ = nullptr;
  fetchTotals_ = nullptr;
  runTotals_.reset();
  complete_ = true;
  failed_ = false;
  calls_ = 0;
  text_.Clear();
  lines_.clear();
  colours_.clear();
  columnTexts_.clear();
  hiddenPerLine_ = 0;
  totals_.clear();
  billCount_ = 0;
}

void BillList::Start(const QDate& first, const QDate& last, PageFetch fetch, TotalsFetch totals) {
  layout_.SetRows(layout_.FixedRows());
  started_ = true;
  fetch_ = std::move(fetch);
  fetchTotals_ = std::move(totals);
  runTotals_.reset();
  after_.clear();
  complete_ = false;
  failed_ = false;
  calls_ = 0;
  text_.Clear();
  lines_.clear();
  colours_.clear();
  columnTexts_.assign(layout_.Cols(), ColumnTexts{});
  hiddenPerLine_ = 0;
  sums_.assign(layout_.Cols(), Sum{});
  billCount_ = 0;
  totals_.clear();
  if (!first.isValid() || !last.isValid() || first > last) Finish();
}

int BillList::FetchMore(int rows) {
  const int before = Rows();
  const int wanted = std::max(rows, 1);
  for (int got = 0; !complete_ && got < wanted; got = Rows() - before)
    if (!FetchPage(wanted - got)) break;
  return Rows() - before;
}

void BillList::FetchAll() {
  if (!complete_) FetchPage(kEveryLine);
}

bool BillList::FetchPage(int wanted) {
  const int lines = wanted == kEveryLine ? kEveryLine : std::clamp(wanted, 1, kLargestPage);
  ++calls_;
  std::optional<Variant> answer = fetch_(after_, lines);
  const bool read = answer && answer->isString();
  int got = 0;
  std::string place;
  std::optional<std::string> laid;
  if (read) laid = AddAnswer(std::move(*answer), got);
  if (laid) place = std::move(*laid);
  if (!laid || (lines != kEveryLine && got == lines && place.empty())) {
    // A failed call ends the run: what came before it stays, and no totals are made up.
    failed_ = true;
    complete_ = true;
    return false;
  }
  after_ = std::move(place);
  if (lines == kEveryLine || got < lines)
    Finish();
  else if (runTotals_)
    LayTotals(runTotals_->first, runTotals_->second);
  return true;
}

bool BillList::FetchTotals() {
  if (!TotalsPending()) return !failed_;
  const int C = Cols();
  std::string wanted;
  std::vector<int> totalled;
  for (int c = 2; c <= C - 2; ++c)
    if (const ColumnEntry* column = columns_.OfGridColumn(c); column && column->total == 1) {
      totalled.push_back(c);
      // Grid column c shows the answer's column c + 2.
      wanted += (wanted.empty() ? "" : ",") + std::to_string(c + 2);
    }
  ++calls_;
  const std::optional<Variant> answer = fetchTotals_ ? fetchTotals_(wanted) : std::nullopt;
  const std::optional<PackedGrid> grid = answer ? PackedGrid::FromVariant(*answer) : std::nullopt;
  if (!grid || grid->Rows() != 1 || grid->Columns() != 1 + 2 * static_cast<int>(totalled.size())) {
    // A failed call ends the run, as a failed page does.
    failed_ = true;
    complete_ = true;
    return false;
  }
  std::vector<Sum> sums(C);
  for (size_t k = 0; k < totalled.size(); ++k) {
    Sum& sum = sums[totalled[k]];
    const std::optional<double> real = SentNumber(grid->CellString(0, 1 + 2 * static_cast<int>(k)));
    const std::optional<double> whole =
        real ? SentNumber(grid->CellString(0, 2 + 2 * static_cast<int>(k))) : std::nullopt;
    if (!whole) {
      failed_ = true;
      complete_ = true;
      return false;
    }
    sum.real = *real;
    sum.whole = std::llround(*whole);
  }
  runTotals_.emplace(std::move(sums), grid->IntCell(0, 0));
  LayTotals(runTotals_->first, runTotals_->second);
  return true;
}

std::optional<std::string> BillList::AddAnswer(Variant&& answer, int& lines) {
  auto rows = PackedGrid::FromVariant(std::move(answer));
  lines = 0;
  if (!rows || rows->Columns() < 1) return std::string();
  // The last column is the page's place; the others are FillData's.
  const int N = rows->Columns() - 1;
  const int C = Cols();
  hiddenPerLine_ = std::clamp(N - C - 2, 0, kRowValueLists);
  if (columnTexts_.size() < static_cast<size_t>(C)) columnTexts_.resize(static_cast<size_t>(C));
  // What each grid column asks of its cells, worked out once for the answer: whether its figures
  // are totalled, and the entry of a column shown with thousands separators.
  std::vector<char> totalled(C, 0), read(C, 0);
  std::vector<const ColumnEntry*> separated(C, nullptr);
  for (int c = 2; c <= C - 1; ++c)
    if (const ColumnEntry* column = columns_.OfGridColumn(c)) {
      totalled[c] = c <= C - 2 && column->total == 1;
      if (column->separator == 1) separated[c] = column;
      // A number column's cells are read as figures wherever they are added up or formatted.
      read[c] = IsNumberColumn(*column) && (totalled[c] || separated[c]);
    }
  // A line's cells are written straight into one text: a line costs no allocation of its own.
  std::string first, formatted;
  char number[16];
  for (int r = 0; r < rows->Rows(); ++r) {
    const int32_t billId = text::LeadingInt(rows->Cell(r, 0));
    const int row = FirstDataRow() + LineCount();
    const bool reshaped = twoHeaderRows_ && row >= 2;
    cells_.clear();
    cellEnds_.clear();
    laid_.clear();
    for (int c = 0; c < C; ++c) {
      std::string_view cell;
      if (c == 0) {
        first.assign(" ").append(rows->Cell(r, 1)).append(" ");
        if (text::LeadingInt(rows->Cell(r, 3)) >= 1) first.append("[审]");
        cell = first;
      } else if (c == 1) {
        cell = {number, static_cast<size_t>(
                            std::to_chars(number, number + sizeof number, billId).ptr - number)};
      } else if (c + 2 < N) {
        cell = rows->Cell(r, c + 2);
      }
      LaidCell& laid = laid_.emplace_back();
      if (KeptByAnswer(c)) {
        laid.key = cell;
        laid.kept = KeptFor(c, cell);
      }
      // Totals are taken from the cells as the answer gives them, before they are formatted. A
      // figure that is none has been told, and ends the run as a failed page does.
      if (laid.kept != kNotKept) {
        laid.figure = columnTexts_[static_cast<size_t>(c)].figures[laid.kept];
      } else if (read[c]) {
        const std::optional<double> figure = CellNumber(cell, separated[c] != nullptr);
        if (!figure) return std::nullopt;
        laid.figure = *figure;
      } else if (totalled[c]) {
        // A totalled column of no number kind adds what each cell begins with.
        laid.figure = text::LeadingReal(cell);
      }
      if (totalled[c]) {
        sums_[c].real += laid.figure;
        sums_[c].whole += static_cast<long long>(laid.figure);
      }
      if (laid.kept != kNotKept) {
        cellEnds_.push_back(cells_.size());
        continue;
      }
      if (separated[c])
        cell = formatted = read[c] ? FormatSeparated(laid.figure, *separated[c], true)
                                   : FormatSeparated(cell, *separated[c], true);
      if (reshaped) {
        if (c >= 2) cell = text::Trim(cell);
        if (row % 2 == 1)
          cell = formatted = PadForAlignment(std::string(cell), layout_.ColAlignment(c));
      }
      cells_ += cell;
      cellEnds_.push_back(cells_.size());
    }
    values_.clear();
    for (int n = 0; n < hiddenPerLine_; ++n)
      values_.push_back(text::LeadingInt(rows->Cell(r, C + 2 + n)));
    KeepLine(billId, N > 0 ? OrderStateColour(text::LeadingInt(rows->Cell(r, N - 1))) : kNoColour);
  }
  lines = rows->Rows();
  return lines > 0 ? rows->CellString(lines - 1, N) : std::string();
}

void BillList::KeepLine(int32_t billId, uint32_t colour) {
  // The bill count: every change of the bill number from one line to the next, and the last
  // bill, which the totals row (no number) ends.
  if (!lines_.empty() && lines_.back().billId != billId) ++billCount_;
  record_.clear();
  for (size_t c = 0, start = 0; c < cellEnds_.size(); start = cellEnds_[c++])
    AddCell(static_cast<int>(c), std::string_view(cells_).substr(start, cellEnds_[c] - start),
            laid_[c]);
  for (const int32_t value : values_) record::AppendValue(record_, value);
  const std::string_view text = text_.Add(record_);
  // A line longer than a Line's size can say keeps what fits.
  const size_t size = std::min<size_t>(text.size(), (1u << 24) - 1);
  size_t place = std::find(colours_.begin(), colours_.end(), colour) - colours_.begin();
  if (place == colours_.size()) {
    if (colours_.size() == 256)
      place = 0;  // more colours than order states have: the first
    else
      colours_.push_back(colour);
  }
  lines_.push_back(
      {text.data(), static_cast<uint32_t>(size), static_cast<uint32_t>(place), billId});
}

uint32_t BillList::KeptFor(int col, std::string_view cell) {
  ColumnTexts& kept = columnTexts_[static_cast<size_t>(col)];
  if (cell.empty() || !kept.used) return kNotKept;
  const auto found = kept.numbers.find(cell);
  if (found == kept.numbers.end()) return kNotKept;
  ++kept.repeats;
  return found->second;
}

void BillList::AddCell(int col, std::string_view shown, const LaidCell& laid) {
  if (laid.kept != kNotKept) return record::AppendKept(record_, laid.kept);
  ColumnTexts& kept = columnTexts_[static_cast<size_t>(col)];
  const bool byAnswer = KeptByAnswer(col);
  // A field's cell that shows nothing is not kept: an empty text costs as little.
  if (shown.empty() || !kept.used || (byAnswer && laid.key.empty()))
    return record::AppendText(record_, shown);
  if (!byAnswer)
    if (const auto found = kept.numbers.find(shown); found != kept.numbers.end()) {
      ++kept.repeats;
      return record::AppendKept(record_, found->second);
    }
  ++kept.misses;
  if (kept.texts.size() < kKeptTexts) {
    const std::string_view text = text_.Add(shown);
    const std::string_view key = !byAnswer || laid.key == shown ? text : text_.Add(laid.key);
    kept.numbers.emplace(key, static_cast<uint32_t>(kept.texts.size()));
    record::AppendKept(record_, static_cast<uint32_t>(kept.texts.size()));
    kept.texts.push_back(text);
    if (byAnswer) kept.figures.push_back(laid.figure);
    return;
  }
  if (kept.misses > kMissesPerRepeat * kept.repeats) {
    kept.used = false;
    kept.numbers = {};
    kept.figures = {};
  }
  record::AppendText(record_, shown);
}

void BillList::Finish() {
  complete_ = true;
  if (!started_) return;
  // Every line is in: the totals are the lines' own, the last bill counted too.
  LayTotals(sums_, billCount_ + (!lines_.empty() && lines_.back().billId != 0 ? 1 : 0));
}

void BillList::LayTotals(const std::vector<Sum>& sums, int bills) {
  const int C = Cols();
  totals_.assign(C, std::string());
  if (!columns_.columns.empty()) {
    if (columns_.columns.front().total == 1)
      totals_[1] = "合 计";
    else if (C > 2)
      totals_[2] = "合    计";
    totals_[0] = "共" + std::to_string(bills) + "张单据";
  }
  for (int c = 2; c <= C - 2 && c < static_cast<int>(sums.size()); ++c) {
    const ColumnEntry* column = columns_.OfGridColumn(c);
    if (!column || column->total != 1) continue;
    std::string text;
    if (column->type == 2) text = std::to_string(sums[c].whole);
    if (column->type == 3)
      text = column->separator == 1 ? FormatSeparated(sums[c].real, *column, false)
                                    : text::RoundMoneyText(sums[c].real, 8);
    else if (column->separator == 1)
      text = FormatSeparated(text, *column, false);
    totals_[c] = text;
  }
  for (int c = 2; c <= C - 1; ++c)
    if (const ColumnEntry* column = columns_.OfGridColumn(c); column && column->separator == 1)
      totals_[c] = FormatSeparated(totals_[c], *column, true);
  if (C > 2 && totals_[2] != "合    计") totals_[1] = "合 计";
  const int row = FirstDataRow() + LineCount();
  if (twoHeaderRows_ && row >= 2)
    for (int c = 0; c < C; ++c) {
      if (c >= 2) totals_[c] = std::string(text::Trim(totals_[c]));
      if (row % 2 == 1)
        totals_[c] = PadForAlignment(std::move(totals_[c]), layout_.ColAlignment(c));
    }
}

int BillList::Rows() const {
  if (!started_) return layout_.Rows();
  return FixedRows() + LineCount() + (TotalsShown() ? 1 : 0);
}

std::string_view BillList::Text(int row, int col) const {
  if (!started_ || row < FixedRows()) return layout_.Text(row, col);
  if (col < 0 || col >= Cols()) return {};
  const int line = row - FixedRows();
  if (line < LineCount()) {
    std::string_view rest(lines_[line].record, lines_[line].size);
    for (int c = 0; c < col; ++c) record::ReadCell(rest);
    const record::Cell cell = record::ReadCell(rest);
    if (!cell.kept) return cell.text;
    const std::vector<std::string_view>& kept = columnTexts_[static_cast<size_t>(col)].texts;
    return cell.number < kept.size() ? kept[cell.number] : std::string_view();
  }
  if (line == LineCount() && TotalsShown()) return totals_[col];
  return {};
}

uint32_t BillList::CellColour(int row, int col) const {
  if (!started_ || row < FixedRows()) return layout_.CellColour(row, col);
  const int line = row - FixedRows();
  // Column 0 keeps its colour.
  if (line < LineCount() && col >= 1 && col < Cols()) return colours_[lines_[line].colour];
  return kNoColour;
}

int64_t BillList::RowData(int row) const {
  // The rows of a run keep no data of their own (the totals row's is 0).
  return started_ ? 0 : layout_.RowData(row);
}

size_t BillList::HeldBytes() const {
  size_t bytes = text_.Bytes() + lines_.size() * sizeof(Line);
  for (const ColumnTexts& kept : columnTexts_)
    bytes += kept.texts.capacity() * sizeof(std::string_view) +
             kept.figures.capacity() * sizeof(double) +
             kept.numbers.size() * (sizeof(std::string_view) + 2 * sizeof(void*)) +
             kept.numbers.bucket_count() * sizeof(void*);
  return bytes;
}

int32_t BillList::RowValue(int list, int row) const {
  const int line = row - FixedRows();
  if (list < 0 || list >= hiddenPerLine_ || line < 0 || line >= LineCount()) return 0;
  std::string_view rest(lines_[line].record, lines_[line].size);
  for (int c = 0; c < Cols(); ++c) record::ReadCell(rest);
  for (int n = 0; n < list; ++n) record::ReadValue(rest);
  return record::ReadValue(rest);
}

std::vector<int32_t> BillList::RowValues(int list) const {
  // Entry r - 1 belongs to grid row r, so a second heading row holds entry 0 at 0.
  std::vector<int32_t> values;
  if (list < 0 || list >= hiddenPerLine_) return values;
  for (int row = 1; row < FixedRows() + LineCount(); ++row) values.push_back(RowValue(list, row));
  return values;
}

}  // namespace koval::client::query
