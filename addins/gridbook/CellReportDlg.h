#pragma once
// The cell-report window, the view of CellReportModel: a borderless child of the client's main
// window with the title band, the document's date and number, the fetch-by-number field and the
// document list, and the spreadsheet control showing the model's document.
#include <QWidget>

#include "addins/gridbook/CellReportModel.h"
#include "standins/cellcontrol/CellControl.h"

class QDateEdit;
class QGroupBox;
class QLabel;
class QLineEdit;
class QMenu;

namespace koval::client {
class CXPButton;
}

namespace koval::gridbook {

// The spreadsheet control as the window hosts it.
using CCell = cellcontrol::CellControl;

class CellReportDlg : public QWidget {
  Q_OBJECT

 public:
  // The popup menu's commands.
  enum PopupCommand { kPopupPrint = 32771, kPopupPreview, kPopupRefresh, kPopupShow, kPopupExport };

  CellReportDlg(QWidget* parent, CellReportState& state);

  // The client's numbered commands (IShowCellDll::UseCellFun): whether the command did what it
  // was asked (codes without a command do nothing and answer true).
  bool UseCellFun(int code);
  // TurnCellBill: the table's model document.
  bool ShowModel();
  // Button 搜索: the document numbered in the fetch field.
  void OnSearch();
  // Button 查找: the document list; its choice goes into the fetch field.
  void OnFind();
  // Command 3 and the popup's export: the file box, then the workbook.
  bool Export();
  // The control's right click (its event 16) opens the popup menu at the mouse.
  void OnCellRightClick(int col, int row, bool);
  void OnPopupCommand(int command);

  CellReportModel& Model() { return model_; }

  CCell* Cell;                      // 1002
  QLabel* LeftPicture;              // 1003
  QLabel* RightPicture;             // 1004
  QGroupBox* SheetFrame;            // 1005
  QDateEdit* DateEdit;              // 1008 "日期："
  QLineEdit* NumberEdit;            // 1010 "单号："
  QGroupBox* FetchFrame;            // around 指定张, 搜索 and 查找
  QLineEdit* FetchEdit;             // 1011 "指定张："
  client::CXPButton* SearchButton;  // 1009 "搜索"
  client::CXPButton* FindButton;    // 1012 "查找"
  QMenu* PopupMenu;                 // menu 1005

 protected:
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;

 private:
  void PlaceFields();
  // The model's state into the controls; a document newly put on screen replaces the sheet.
  void Refresh();

  CellReportModel model_;
  int shownRevision_ = -1;
};

}  // namespace koval::gridbook
