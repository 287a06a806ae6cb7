#pragma once
// The spreadsheet control: a workbook shown one sheet at a time in a grid, with the sheets'
// names on tabs below it. The calls are those a hosting window makes: open and save a document
// file, export it as an Excel workbook, print and preview, refresh, choose the sheet shown, the
// modified flag and the edit lock. A right click on the grid is reported with the cell under it.
#include <QWidget>
#include <cstdint>

#include "standins/cellcontrol/CellBook.h"

class QPagedPaintDevice;
class QTabBar;
class QTableView;

namespace koval::cellcontrol {

class CellSheetModel;

class CellControl : public QWidget {
  Q_OBJECT

 public:
  explicit CellControl(QWidget* parent = nullptr);

  // Opens a document file and shows its first sheet: 1, or 0 when the file cannot be read or is
  // no whole document (the document on screen then stays). Documents carry no password; the
  // argument is accepted and not used.
  int32_t OpenFile(const QString& path, const QString& password);
  // Writes the document to the file: 1, or 0 when it cannot be written.
  int32_t SaveFile(const QString& path);
  // Writes the document as an Excel workbook: nonzero on success. No options are defined; pass 0.
  int32_t ExportExcelFile(const QString& path, int32_t options);
  // Prints the sheet shown, after the print dialog when asked (cancelling it prints nothing).
  void PrintSheet(bool showDialog);
  // The print preview of the sheet shown, from which it can be printed; the argument is accepted
  // and not used.
  void PrintPreview(bool showDialog);
  void Redraw();

  // The sheet shown, counted from 0; an index outside the book changes nothing.
  void SetCurSheet(int32_t sheet);
  int32_t GetCurSheet() const { return current_; }
  // Set by every change the operator makes; cleared by the host after an open or a save.
  bool Modified() const { return modified_; }
  void SetModified(bool modified) { modified_ = modified; }
  // Locked: the document is shown read-only.
  bool EditLocked() const { return locked_; }
  void SetEditLocked(bool locked);

  // The document itself, for code that builds or reads one.
  const CellBook& Book() const { return book_; }
  void SetBook(CellBook book);
  // A cell of a sheet; false outside the book.
  bool SetCellText(int sheet, int row, int col, const QString& text);
  QString CellText(int sheet, int row, int col) const;

  // Prints the sheet shown on a device, as PrintSheet does: answers the number of pages.
  int PrintPages(QPagedPaintDevice& device) const;

  QTableView* Grid;
  QTabBar* SheetTabs;

 signals:
  // A right click on the grid: the cell's column and row (-1 outside the cells), and false.
  void MouseRClick(int col, int row, bool);

 private:
  void ShowSheet(int index);
  void OnColumnResized(int col, int oldWidth, int newWidth);
  void OnRowResized(int row, int oldHeight, int newHeight);
  void OnGridContextMenu(const QPoint& pos);

  CellBook book_;
  int current_ = 0;
  bool modified_ = false;
  bool locked_ = false;
  bool applyingLayout_ = false;
  CellSheetModel* model_;
};

}  // namespace koval::cellcontrol
