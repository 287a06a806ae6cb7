/*
 * Presents a Sheet it does not own to Qt's views, with no copy of its contents. Reads go straight
 * to the sheet, and setData writes an edit into it and announces it by dataChanged for the views
 * and Edited for the control. Changes made by code go through CellChanged, which only refreshes
 * the view.
 */
#include "standins/cellcontrol/CellSheetModel.h"

#include "standins/cellcontrol/CellStyle.h"

namespace koval::cellcontrol {

void CellSheetModel::SetSheet(Sheet* sheet) {
  beginResetModel();
  sheet_ = sheet;
  endResetModel();
}

void CellSheetModel::CellChanged(int row, int col) {
  const QModelIndex changed = index(row, col);
  if (changed.isValid()) emit dataChanged(changed, changed);
}

QString CellSheetModel::ColumnName(int col) {
  QString name;
  // There is no zero digit in these names, hence the n - 1 at each step: column 27 gives n = 28,
  // then 'B', then n = 1 and 'A', so "AB".
  for (int n = col + 1; n > 0; n = (n - 1) / 26) name.prepend(QChar('A' + (n - 1) % 26));
  return name;
}

// A table's cells have no children, so a valid parent has no rows.
int CellSheetModel::rowCount(const QModelIndex& parent) const {
  return sheet_ && !parent.isValid() ? sheet_->Rows() : 0;
}

int CellSheetModel::columnCount(const QModelIndex& parent) const {
  return sheet_ && !parent.isValid() ? sheet_->Cols() : 0;
}

QVariant CellSheetModel::data(const QModelIndex& index, int role) const {
  if (!sheet_ || !index.isValid()) return {};
  const std::string& text = sheet_->Text(index.row(), index.column());
  const CellFormat& format = sheet_->Format(index.row(), index.column());
  switch (role) {
    case Qt::DisplayRole:
    case Qt::EditRole:
      return QString::fromStdString(text);
    case Qt::FontRole:
      return FontOf(format, baseFont_);
    case Qt::TextAlignmentRole:
      return QVariant::fromValue(AlignmentOf(format, text));
    case Qt::ForegroundRole:
      return TextColourOf(format);
    case Qt::BackgroundRole:
      if (auto background = BackgroundOf(format)) return *background;
      // An empty value leaves the background to the view.
      return {};
    case kBordersRole:
      return format.borders;
    default:
      return {};
  }
}

bool CellSheetModel::setData(const QModelIndex& index, const QVariant& value, int role) {
  if (!sheet_ || locked_ || role != Qt::EditRole || !index.isValid()) return false;
  const std::string text = value.toString().toStdString();
  // Closing the editor without a change succeeds silently, so the document is not marked modified.
  if (text == sheet_->Text(index.row(), index.column())) return true;
  sheet_->SetText(index.row(), index.column(), text);
  emit dataChanged(index, index);
  emit Edited();
  return true;
}

Qt::ItemFlags CellSheetModel::flags(const QModelIndex& index) const {
  if (!index.isValid()) return Qt::NoItemFlags;
  Qt::ItemFlags flags = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
  return locked_ ? flags : flags | Qt::ItemIsEditable;
}

QVariant CellSheetModel::headerData(int section, Qt::Orientation orientation, int role) const {
  if (role != Qt::DisplayRole) return {};
  return orientation == Qt::Horizontal ? QVariant(ColumnName(section)) : QVariant(section + 1);
}

}  // namespace koval::cellcontrol
