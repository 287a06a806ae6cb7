#pragma once
// The grid on view of a query window whose rows may be many: a table view over a model's
// GridRows, read cell by cell as they scroll into view. The heading rows show as the column
// header, fixed columns grey, cells in their colours and alignments; widths are the grid's twips
// at 15 a pixel. When the operator scrolls to the end of a paged list the view asks it for the
// next rows. A totals row stands under the grid in a row of its own, in sight whichever lines
// are shown, across the same columns and scrolled sideways with them; the rows' data keep it
// last, for a print, an export or a copy.
#include <QAbstractTableModel>
#include <QTableView>
#include <vector>

#include "client/query/QueryGrid.h"

namespace koval::client::query {

class GridRowsModel : public QAbstractTableModel {
  Q_OBJECT

 public:
  // The rows a scroll to the end asks for.
  static constexpr int kFetchRows = 500;

  // The lines after the heading rows, or only the totals row that ends them.
  enum class Part { Lines, Totals };

  explicit GridRowsModel(Part part = Part::Lines, QObject* parent = nullptr)
      : QAbstractTableModel(parent), part_(part) {}

  // Shows `rows` (nullptr: nothing) afresh.
  void Show(GridRows* rows);
  // The source's rows changed in place (for example its totals row arrived).
  void Refresh();

  int rowCount(const QModelIndex& parent = QModelIndex()) const override;
  int columnCount(const QModelIndex& parent = QModelIndex()) const override;
  QVariant data(const QModelIndex& index, int role) const override;
  QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
  bool canFetchMore(const QModelIndex& parent) const override;
  void fetchMore(const QModelIndex& parent) override;
  // The grid row of a row of this model.
  int GridRowOf(int row) const;

 private:
  // The rows of the part the source holds now.
  int PartRows() const;

  Part part_;
  GridRows* rows_ = nullptr;
  int shown_ = 0;  // rows the view knows of
};

class QueryTable : public QTableView {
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
  int ShownRows() const { return model_.rowCount(); }
  // The row under the grid that shows the totals (hidden while there are none): a view of the
  // window's own, beside the grid.
  QTableView& TotalsRow() const { return *totals_; }
  // Lays the grid and its totals row out in `place` of the window.
  void Place(const QRect& place);

 signals:
  // A double click on a cell, in grid rows and columns.
  void CellDoubleClicked(int row, int col);

 protected:
  void updateGeometries() override;
  void showEvent(QShowEvent* event) override;
  void hideEvent(QHideEvent* event) override;

 private:
  // Widens the columns whose texts in rows first to last (and the heading, and the totals) would
  // not fit.
  void FitColumns(int first, int last);
  // Lays out the place again once the totals row came or went.
  void PlaceAgain();

  GridRowsModel model_;
  GridRowsModel totalsModel_{GridRowsModel::Part::Totals};
  QTableView* totals_;
  QRect place_;
};

}  // namespace koval::client::query
