#pragma once
// The bill window as the main view makes and shows it, for the view tests.
#include <QApplication>
#include <memory>

#include "client/bill/CBillDlg.h"
#include "client/shell/ModuleRecord.h"

namespace koval::client {

inline std::unique_ptr<CBillDlg> ShowBillWindow(int32_t table) {
  auto dlg = std::make_unique<CBillDlg>();
  ModuleRecord record;
  record.TableId = table;
  record.Kind = 4;
  for (auto moment : {CModuleWindow::Moment::EveryTime, CModuleWindow::Moment::BeforeCreation,
                      CModuleWindow::Moment::AfterCreation})
    dlg->ApplyModule(record, moment);
  dlg->resize(1000, 600);
  dlg->show();
  dlg->FirstShown();
  QApplication::processEvents();
  return dlg;
}

}  // namespace koval::client
