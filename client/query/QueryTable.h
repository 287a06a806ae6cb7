#pragma once
// The grid on view of a query window whose rows may be many: a table view over a model's
// GridRows, read cell by cell as they scroll into view. The heading rows show as the column
// header, fixed columns grey and held at the left as the rows scroll sideways, cells in their
// colours and alignments; widths are the grid's twips
// at 15 a pixel. When the operator scrolls to the end of a paged list the view asks it for the
// next rows. The totals row that ends the lines is pinned under them (PinnedTotals), in sight
// whichever lines are shown; the rows' data keep it last, for a print, an export or a copy.
#include <QAbstractTableModel>
#include <QTableView>
#include <vector>

#include "client/query/QueryGrid.h"
#include "client/widgets/PinnedTotals.h"
#include "platform/ui/qt/HeldColumns.h"

namespace koval::client::query {

class GridRowsModel : public QAbstractTableModel {
  Q_OBJECT

 public:
  // The rows a scroll to the end asks for.
  static constexpr int kFetchRows = 500;

  explicit GridRowsModel(QObject* parent = nullptr) : QAbstractTableModel(parent) {}

  // Shows `rows` (nullptr: nothing) afresh.
  void Show(GridRows* rows);
  // The source's rows changed in place or grew (for example its totals row arrived).
  void Refresh();

  int rowCount(const QModelIndex& parent = QModelIndex()) const override;
  int columnCount(const QModelIndex& parent = QModelIndex()) const override;
  QVariant data(const QModelIndex& index, int role) const override;
  QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
  bool canFetchMore(const QModelIndex& parent) const override;
  void fetchMore(const QModelIndex& parent) override;
  // The grid row of a row of this model.
  int GridRowOf(int row) const;
  // The last row is the source's totals row.
  bool EndsWithTotals() const;

 private:
  // The rows after the heading rows the source holds now.
  int DataRows() const;

  GridRows* rows_ = nullptr;
  int shown_ = 0;  // rows the view knows of
};

class QueryTable : public ui::HoldingTable<QTableView> {
  Q_OBJECT

 public:
  explicit QueryTable(QWidget* parent = nullptr);

  // Shows the rows and takes their widths.
  void Show(GridRows* rows);
  // The source grew or changed without the view asking (a fetch for a print or an export).
  void Refresh();
  // Every column's width in twips, from column 0.
  std::vector<int> Widths() const;
  // The current cell in grid rows (heading rows counted); -1 without one.
  int GridRow() const;
  int GridCol() const;
  // The lines the view holds now, the totals row not counted.
  int ShownRows() const { return model_.rowCount() - (totals_->Row() >= 0 ? 1 : 0); }
  // The totals pinned under the lines (hidden while there are none).
  PinnedTotals& TotalsRow() const { return *totals_; }

 signals:
  // A double click on a cell, in grid rows and columns.
  void CellDoubleClicked(int row, int col);

 private:
  // Widens the columns whose texts in rows first to last (and the heading, and the totals) would
  // not fit.
  void FitColumns(int first, int last);
  GridRowsModel model_;
  PinnedTotals* totals_;
};

}  // namespace koval::client::query
