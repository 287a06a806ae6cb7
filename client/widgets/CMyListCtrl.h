#pragma once
// The client's report list (product picker, month-settle dialog): rows of texts under column
// headings, whole rows selected, columns that can be dragged; a click on a heading sorts the rows
// by that column's texts, up on the first click and down on the next click of the same column.
// Rows are addressed by position as in a list control; each row carries a 64-bit item data and,
// while the list has small images, an image index.
#include <QIcon>
#include <QList>
#include <QTreeWidget>
#include <string>

namespace koval::client {

class CMyListCtrl : public QTreeWidget {
  Q_OBJECT

 public:
  explicit CMyListCtrl(QWidget* parent = nullptr);

  // The report style the owner asks for once in its initialisation: no in-place editing, full
  // row selection kept visible, grid lines, movable columns, one-click activation.
  void InitStyle();

  int InsertColumn(int column, const QString& heading, int width = 100);
  // Once rows are shown: every column wide enough for its texts and heading (a column only
  // widens to them), except that a column no row fills takes no more than its heading, leaving
  // its room to the columns that show names and figures.
  void FitColumnsToTexts();
  // Inserts a row at `row` (at the end when beyond it) with the text of column 0: its index.
  int InsertItem(int row, const QString& text);
  bool SetItemText(int row, int column, const QString& text);
  QString GetItemText(int row, int column) const;
  bool SetItemData(int row, qint64 data);
  qint64 GetItemData(int row) const;
  bool SetItemImage(int row, int image);
  int GetItemImage(int row) const;
  int GetItemCount() const { return topLevelItemCount(); }
  bool DeleteItem(int row);
  void DeleteAllItems() { clear(); }
  void SetSmallImages(const QList<QIcon>& images);
  bool HasSmallImages() const { return !smallImages_.isEmpty(); }

  // The heading click: the same column again after an upward sort sorts it down, anything else
  // sorts up. A column below 0 does nothing.
  void OnColumnClick(int column);
  // Sorts the rows by the texts of `column`, up (flag 0) or down (flag 1), and remembers both.
  void SortColumn(int flag, int column);

  int SortedColumn() const { return sortedColumn_; }
  int SortFlag() const { return sortFlag_; }

  // Texts compare as their bytes in the client's code page (GBK), so "10" comes before "9".
  static bool TextAfter(const QString& a, const QString& b);

 private:
  void SwapRows(int a, int b);

  int sortedColumn_ = -1;
  int sortFlag_ = 0;
  QList<QIcon> smallImages_;
};

}  // namespace koval::client
