#pragma once
// The library's application object: what Gridbook keeps for the whole process, apart from the
// automation object (which keeps nothing): the one cell-report window, the table shown, the
// operator, the title, the new-document flag and the document on screen.
#include <QPointer>
#include <QString>
#include <cstdint>

namespace koval::gridbook {

class CellReportDlg;

// AppFlag values the client and the window use.
inline constexpr int16_t kAppFlagSaved = 1;
inline constexpr int16_t kAppFlagNewDocument = 2;

class CGridbookApp {
 public:
  QPointer<CellReportDlg> Window;  // between ShowDlg and DestroyWindow
  int32_t TableID = 0;
  int32_t EmployeeID = 0;
  QString Title;
  int16_t AppFlag = 0;
  int32_t CurrentNumber = 0;  // the stored document on screen; 0 after a delete
  int32_t CurrentAuthor = 0;  // its author's operator id
};

extern CGridbookApp theApp;

}  // namespace koval::gridbook
