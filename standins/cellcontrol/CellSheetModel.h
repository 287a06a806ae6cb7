#pragma once
// One sheet of the book as the control's grid shows it: the cells' texts and formats, editable
// while the document is not locked. Column heads are letters, row heads numbers from 1.
#include <QAbstractTableModel>
#include <QFont>

#include "standins/cellcontrol/CellBook.h"

namespace koval::cellcontrol {

class CellSheetModel : public QAbstractTableModel {
  Q_OBJECT

 public:
  // The cell's Border bits, for the grid's border lines.
  static constexpr int kBordersRole = Qt::UserRole + 1;

  explicit CellSheetModel(QObject* parent = nullptr) : QAbstractTableModel(parent) {}

  // The sheet shown; it must outlive its showing (nullptr shows nothing).
  void SetSheet(Sheet* sheet);
  void SetLocked(bool locked) { locked_ = locked; }
  void SetBaseFont(const QFont& font) { baseFont_ = font; }
  // A cell of the sheet shown was changed by code, not through the grid.
  void CellChanged(int row, int col);

  // "A" … "Z", "AA" …, as the column heads read.
  static QString ColumnName(int col);

  int rowCount(const QModelIndex& parent = {}) const override;
  int columnCount(const QModelIndex& parent = {}) const override;
  QVariant data(const QModelIndex& index, int role) const override;
  bool setData(const QModelIndex& index, const QVariant& value, int role) override;
  Qt::ItemFlags flags(const QModelIndex& index) const override;
  QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

 signals:
  // The operator changed a cell's text.
  void Edited();

 private:
  Sheet* sheet_ = nullptr;
  bool locked_ = false;
  QFont baseFont_;
};

}  // namespace koval::cellcontrol
