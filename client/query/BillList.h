#pragma once
// The list grid of a bill query as data: its heading rows, one row per bill line laid from the
// bill-list answer (date and audit mark, bill number, the field columns, number formats, the
// order-state colour, the lookup ids kept per row), and the totals row with its label, sums and
// bill count once the last line is in.
//
// The lines are asked for a page at a time, each page starting after the last line of the one
// before, and the pages are strung together in the order the service sorts (date first), so the
// grid shows its first screen after one short call and fetches the rest as the operator
// scrolls. The totals row follows the lines: the lines' own figures once every line is in, and
// before that the whole run's, which one more call reads in a pass over the period when asked
// (the window asks as soon as its first screen is shown, so that the screen does not wait for
// it).
//
// A line is kept as one record in blocks that never move, beside its bill number and colour:
// each cell either its text or the place of a text the column showed before (dates, names,
// quantities repeat from line to line), then the line's values after the cells. A million lines
// take less than the bytes they show.
#include <QDate>
#include <array>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "client/query/BillQueryGrid.h"
#include "client/query/QueryGrid.h"
#include "platform/com/Variant.h"

namespace koval::client::query {

class BillList : public GridRows {
 public:
  static constexpr int kRowValueLists = 30;
  // The most lines one call asks for while the grid is scrolled.
  static constexpr int kLargestPage = 20000;
  // What a call asks for when every line is wanted: all that follow, in one statement, which the
  // database plans for the whole rest instead of reading it in steps by index.
  static constexpr int kEveryLine = 0;

  // The answer (IQueryBill::FillDataPage) for at most `lines` lines after the line `after`
  // names (empty: from the first), or for all of them (kEveryLine); nullopt when the call did not
  // complete.
  using PageFetch = std::function<std::optional<Variant>(const std::string& after, int lines)>;
  // The answer (IQueryBill::FillDataTotals) for the run's answer columns `columns` (an integer
  // list text); nullopt when the call did not complete.
  using TotalsFetch = std::function<std::optional<Variant>(const std::string& columns)>;

  // The grid as built for the columns: the heading rows of `layout` (LayOutBillQueryGrid) and
  // its totals row with the label, before any run.
  void Reset(const BillQueryColumns& columns, const QueryGrid& layout, bool twoHeaderRows);
  // A new run over the days first to last; the lines go, none is fetched yet.
  void Start(const QDate& first, const QDate& last, PageFetch fetch, TotalsFetch totals);
  // The widths the operator left on the grid on view.
  void SetColWidth(int col, int twips) { layout_.SetColWidth(col, twips); }
  void SetFixedCols(int cols) { layout_.SetFixedCols(cols); }

  // Before a run the layout's totals row holds the label; during one, the totals once known.
  bool EndsWithTotals() const override { return !started_ || TotalsShown(); }
  bool CanFetchMore() const override { return fetch_ && !complete_; }
  int FetchMore(int rows) override;
  void FetchAll();
  // Every line is in, or the run stopped on a failed call.
  bool Complete() const { return complete_; }
  // Lines are still to come and the whole run's totals have not been asked for.
  bool TotalsPending() const { return started_ && !complete_ && !runTotals_; }
  // Asks the service for the whole run's totals and bill count while they are pending; false
  // when the call failed, which ends the run as a failed page does.
  bool FetchTotals();
  // The run stopped because a call did not complete; the lines before it stay, without totals.
  bool RunFailed() const { return failed_; }

  int Rows() const override;
  int Cols() const override { return layout_.Cols(); }
  int FixedRows() const override { return layout_.FixedRows(); }
  int FixedCols() const override { return layout_.FixedCols(); }
  std::string_view Text(int row, int col) const override;
  uint32_t CellColour(int row, int col) const override;
  int64_t RowData(int row) const override;
  int ColWidth(int col) const override { return layout_.ColWidth(col); }
  int ColAlignment(int col) const override { return layout_.ColAlignment(col); }

  int LineCount() const { return static_cast<int>(lines_.size()); }
  // The bytes the lines and their values are kept in.
  size_t HeldBytes() const;
  // List n of the values after the grid's cells (CQueryBillDlg::m_arrHidden) at grid row r:
  // the n-th value of that row's answer row; 0 where the row carried none.
  int32_t RowValue(int list, int row) const;
  // The entries of list n, entry r - 1 for grid row r, up to the last line so far; empty for a
  // list the answer rows did not reach.
  std::vector<int32_t> RowValues(int list) const;
  int BillCount() const { return billCount_; }
  // Calls made for the current run.
  int Calls() const { return calls_; }

 private:
  struct Line {
    const char* record;  // in text_, as LineRecord.h writes it
    uint32_t size : 24;
    uint32_t colour : 8;  // its place in colours_
    int32_t billId;
  };
  struct Sum {
    long long whole = 0;
    double real = 0;
  };
  // Texts laid end to end in blocks that are never grown or moved.
  class TextBlocks {
   public:
    std::string_view Add(std::string_view text);
    void Clear();
    size_t Bytes() const { return bytes_; }

   private:
    std::vector<std::unique_ptr<char[]>> blocks_;
    size_t used_ = 0, capacity_ = 0, bytes_ = 0;
  };
  // The texts a column has shown, each kept once in text_, by their number. A field's column
  // finds them by the answer's cell they were made of, so that a cell met before is neither
  // formatted nor read as a figure again: its number's figure is kept beside it. A column whose
  // texts seldom repeat stops being looked up once its room is full.
  struct ColumnTexts {
    std::vector<std::string_view> texts;
    std::vector<double> figures;  // of a field's column, by the texts' numbers
    std::unordered_map<std::string_view, uint32_t> numbers;
    uint32_t repeats = 0, misses = 0;
    bool used = true;
  };
  static constexpr uint32_t kNotKept = UINT32_MAX;
  // A cell of the line being laid out: what its column finds it by, its kept text's number when
  // it was found, and its figure.
  struct LaidCell {
    std::string_view key;
    uint32_t kept = kNotKept;
    double figure = 0;
  };

  int FirstDataRow() const { return layout_.FixedRows(); }
  bool FetchPage(int wanted);
  // Answers the place of the answer's last line (its last column), empty when it has none;
  // nothing when a figure of it is none (told), the lines before that one kept.
  std::optional<std::string> AddAnswer(Variant&& answer, int& lines);
  // Keeps the line laid out in cells_ and cellEnds_, with its values from values_.
  void KeepLine(int32_t billId, uint32_t colour);
  // Whether the cell of a field's column is laid out by the answer's cell it is made of: not
  // where the rows are padded, each by its own place.
  bool KeptByAnswer(int col) const { return col >= 2 && !twoHeaderRows_; }
  // The number of the text column `col` keeps for the answer's cell, if it keeps one.
  uint32_t KeptFor(int col, std::string_view cell);
  // The token of column `col`'s cell, shown as `shown`, appended to record_.
  void AddCell(int col, std::string_view shown, const LaidCell& laid);
  void Finish();
  // The totals row's texts from these sums and count, for its place after the lines so far.
  void LayTotals(const std::vector<Sum>& sums, int bills);
  bool TotalsShown() const { return !failed_ && (complete_ || runTotals_); }

  BillQueryColumns columns_;
  QueryGrid layout_;  // the heading rows (and, before a run, the totals row)
  bool twoHeaderRows_ = false;
  bool started_ = false;
  PageFetch fetch_;
  TotalsFetch fetchTotals_;
  std::string after_;
  bool complete_ = true;
  bool failed_ = false;
  int calls_ = 0;

  TextBlocks text_;
  std::deque<Line> lines_;
  std::vector<uint32_t> colours_;  // the few colours the lines have
  std::vector<ColumnTexts> columnTexts_;
  // A line as it is laid out: its cells end to end, where each ends, its values, its record.
  std::string cells_;
  std::vector<size_t> cellEnds_;
  std::vector<LaidCell> laid_;
  std::vector<int32_t> values_;
  std::string record_;
  int hiddenPerLine_ = 0;
  std::vector<Sum> sums_;  // per grid column, of the lines so far
  int billCount_ = 0;
  // The whole run's sums and bill count as the service gave them with the first page.
  std::optional<std::pair<std::vector<Sum>, int>> runTotals_;
  std::vector<std::string> totals_;  // the totals row, once its figures are known
};

}  // namespace koval::client::query
