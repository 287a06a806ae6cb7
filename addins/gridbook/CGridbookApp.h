#pragma once
// The library's application object: what Gridbook keeps for the whole process, apart from the
// automation object (which keeps nothing): the one cell-report window, and the table shown, the
// operator, the title, the new-document flag and the document on screen.
#include <QPointer>

#include "addins/gridbook/CellReportModel.h"

namespace koval::gridbook {

class CellReportDlg;

class CGridbookApp : public CellReportState {
 public:
  QPointer<CellReportDlg> Window;  // between ShowDlg and DestroyWindow
};

extern CGridbookApp theApp;

}  // namespace koval::gridbook
