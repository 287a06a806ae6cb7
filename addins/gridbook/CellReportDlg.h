#pragma once
// The cell-report window: a borderless child of the client's main window showing one customised
// bill document of the current table in the spreadsheet control, with its date and number, the
// fetch-by-number field and the document list. Documents travel to and from Billcore's
// customised-bill service through the temp document of the working folder.
#include <QWidget>
#include <filesystem>
#include <functional>
#include <optional>

#include "addins/gridbook/CellReportTexts.h"
#include "platform/com/Object.h"
#include "server/base/ICustomizeBill.h"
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

  explicit CellReportDlg(QWidget* parent);

  // The client's numbered commands (IShowCellDll::UseCellFun).
  void UseCellFun(int code);
  // TurnCellBill and command 4: the table's model document, locked, or unlocked with the next
  // number when a new document is being entered.
  void ShowModel();
  // Button 搜索: the document numbered in the fetch field.
  void OnSearch();
  // Button 查找: the document list; its choice goes into the fetch field.
  void OnFind();
  // Commands 6 to 9: first (0), previous (1), next (2) and last (3) document.
  void Move(int flag);
  // Command 5.
  void SaveDocument();
  // Command 10.
  void DeleteDocument();
  // Command 3 and the popup's export.
  void Export();
  // The control's right click (its event 16) opens the popup menu at the mouse.
  void OnCellRightClick(int col, int row, bool);
  void OnPopupCommand(int command);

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
  // One customised-bill object per exchange; nullptr after telling the operator.
  com::Ref<ICustomizeBill> Service() const;
  // Opens the temp document the service wrote into the sheet and deletes it.
  void OpenTempDocument();
  void RemoveTempDocument() const;
  // Save over the stored document of that number, or store the sheet as a new document.
  void SaveOver(int32_t number);
  void SaveNew();
  // The table's model document, or an empty sheet when the table has none; false when the
  // service cannot be reached.
  bool LoadModel();
  void ShowFetched(const FetchedDocument& document);
  // Writes the sheet to the temp document, runs the service's store call, deletes the file;
  // nullopt when the service cannot be reached (nothing is written then).
  std::optional<Variant> StoreSheet(const std::function<Variant(ICustomizeBill&)>& store);
  void PlaceFields();

  std::optional<std::filesystem::path> tempDocument_;  // fixed when the window is made
};

}  // namespace koval::gridbook
