// The print dialog's commands: paper, style sheet, setup access, printing, view and leaving.
#include <QComboBox>
#include <QLabel>
#include <QPageSetupDialog>
#include <QPrinter>
#include <QPushButton>

#include "client/widgets/FieldLabel.h"
#include "platform/ui/MessageHook.h"
#include "print/CPage4.h"
#include "print/CPrint3Dlg.h"
#include "print/CPrintStyleSheet.h"
#include "print/CPrintWnd.h"
#include "print/CPropertyPage1.h"
#include "print/CPropertyPage3.h"
#include "print/CPropertyPage4.h"
#include "print/CWhichDefaultDialog.h"
#include "print/PrinterStation.h"

namespace koval::pressroom {

void CPrint3Dlg::OnPageSetup() {
  if (!m_pPrintWnd || !m_pPrintWnd->m_printer) return;
  QPageSetupDialog dialog(m_pPrintWnd->m_printer.get(), this);
  // Paper, orientation and printer only: the margins are the layout's own, and the printer
  // settings kept with a layout hold nothing else.
  for (const char* part : {"topMargin", "pagesPerSheetCombo"})
    if (auto* field = dialog.findChild<QWidget*>(part); field && field->parentWidget())
      field->parentWidget()->hide();
  // Its fields heard by their labels' words: Qt names a box by its value, and a field by its
  // label with the colon.
  for (QLabel* label : dialog.findChildren<QLabel*>())
    if (QWidget* field = label->buddy()) client::NameByCaption(*field, *label);
  // The unit of the paper's sizes stands without a label.
  if (auto* units = dialog.findChild<QComboBox*>(QStringLiteral("unitCombo")))
    units->setAccessibleName(QStringLiteral("尺寸单位"));
  if (dialog.exec() != QDialog::Accepted) return;
  // Written to the printer file only when a setup is saved or the operator leaves saving.
  m_pPrintWnd->m_devMode = PrinterStation::SettingsOf(*m_pPrintWnd->m_printer);
  m_pPrintWnd->UpdateLayout();
}

void CPrint3Dlg::OnStyleSheet() {
  if (!m_pPrintWnd || m_pPrintWnd->m_bNeedInit) return;
  StyleSheetExchange::ToPages(*m_pDraw, job_, m_page1->m_values, m_page4->m_values,
                              m_pagePositions->m_values, m_columnWidths);
  CPrintStyleSheet sheet(this);
  sheet.AddPage(m_page1.get(), "表页风格设置");
  sheet.AddPage(m_page4.get(), "字体与颜色设置");
  sheet.AddPage(m_page3.get(), "底部附加注释设置");
  sheet.AddPage(m_pagePositions.get(), "打印注释位置调整");
  if (sheet.exec() != QDialog::Accepted) return;
  StyleSheetExchange::Apply(*m_pDraw, job_, m_page1->m_values, m_page4->m_values,
                            m_pagePositions->m_values, m_columnWidths);
  m_pPrintWnd->viewport()->update();
}

void CPrint3Dlg::OnSetupAccess() {
  CWhichDefaultDialog dialog(this);
  dialog.m_pOwner = this;
  dialog.exec();
}

void CPrint3Dlg::OnSetupAccessButton(int buttonId) {
  switch (buttonId) {
    case CWhichDefaultDialog::kSaveFirst:
      if (m_pDraw->SaveSettings(1, m_strSettingsPath)) m_pPrintWnd->SavePrinterSettings();
      return;
    case CWhichDefaultDialog::kSaveSecond:
      if (m_pDraw->SaveSettings(5, m_strSettingsPath)) m_pPrintWnd->SavePrinterSettings();
      return;
    case CWhichDefaultDialog::kLoadDefaults:
      m_pDraw->LoadSettings(0, "");
      // The default widths share out the paper as the default zoom lays it out, not as the zoom
      // shown before did.
      m_pPrintWnd->UpdateLayout();
      m_pDraw->DefaultColumnWidths();
      break;
    case CWhichDefaultDialog::kLoadFirst:
      m_pDraw->LoadSettings(1, m_strSettingsPath);
      break;
    case CWhichDefaultDialog::kLoadSecond:
      m_pDraw->LoadSettings(4, m_strSettingsPath);
      break;
    default:
      return;
  }
  m_pDraw->Paginate();
  m_pPrintWnd->UpdateLayout();
}

void CPrint3Dlg::OnStartPrint() {
  // The whole-page view is for looking; its hint says it does not print.
  if (!m_pPrintWnd || m_pPrintWnd->m_bWholePage) return;
  RunPrint(false);
}

void CPrint3Dlg::OnWholePage() {
  if (m_pPrintWnd) m_pPrintWnd->ToggleWholePage();
}

void CPrint3Dlg::OnPreviousPage() {
  if (!m_pPrintWnd || m_pPrintWnd->m_nCurPage <= 0) return;
  --m_pPrintWnd->m_nCurPage;
  m_pPrintWnd->viewport()->update();
}

void CPrint3Dlg::OnNextPage() {
  if (!m_pPrintWnd || m_pPrintWnd->m_nCurPage >= m_pDraw->m_nPages - 1) return;
  ++m_pPrintWnd->m_nCurPage;
  m_pPrintWnd->viewport()->update();
}

void CPrint3Dlg::OnZoom(int index) {
  if (index < 0 || !m_pPrintWnd) return;
  m_pDraw->m_page.zoomPercent = 50 + 10 * index;
  m_pPrintWnd->UpdateLayout();
}

void CPrint3Dlg::OnLeave() {
  switch (ui::ShowMessage(Caption(), "是否保存当前打印设置?", ui::MessageIcon::Question,
                          ui::MessageButtons::YesNoCancel)) {
    case ui::MessageResult::Yes:
      m_pDraw->SaveSettings(job_.ActivePageSetup == 1 ? 1 : 5, m_strSettingsPath);
      m_pPrintWnd->SavePrinterSettings();
      reject();
      return;
    case ui::MessageResult::No:
      reject();
      return;
    default:
      return;
  }
}

}  // namespace koval::pressroom
