// Exporting the bill as a spreadsheet text, keeping the grid's column widths, refreshing the head
// combos, and opening and locking the head for editing.
#include <QComboBox>
#include <QFileDialog>
#include <QGuiApplication>
#include <QToolButton>
#include <filesystem>
#include <fstream>

#include "client/bill/CBillDlg.h"
#include "client/bill/ColumnWidthFile.h"
#include "client/shell/CFlatDatetime1.h"
#include "client/shell/CFlatEdit.h"
#include "client/shell/CTamselGrid.h"
#include "client/shell/CTradedeskApp.h"
#include "client/shell/Prompt.h"
#include "platform/text/Gbk.h"

namespace koval::client {

// Writes the bill as GBK text to a file the user picks, stores the grid's column widths, refills
// the head combos and switches the head between editable and locked. OnExport checks the right and
// asks for a path, then ExportTo builds the whole text from the cells and head texts and writes it
// at once. The last two methods set m_bHeadEditable and walk the same head slots, so a slot kind
// added to one of them belongs in the other too.
void CBillDlg::OnExport() {
  if (!FineRightCheck(m_nRightExport)) {
    Prompt("您没有操作此功能的权限!", ui::MessageIcon::Warning);
    return;
  }
  QFileDialog dialog(this, QString::fromUtf8("存放文件夹"), QString(), "Text files(*.xls)");
  dialog.setAcceptMode(QFileDialog::AcceptSave);
  dialog.setDefaultSuffix("xls");
  dialog.setOption(QFileDialog::DontUseNativeDialog);
  dialog.selectFile("*.xls");
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return;
  ExportTo(dialog.selectedFiles().front().toStdString());
}

void CBillDlg::ExportTo(const std::string& path) {
  QGuiApplication::setOverrideCursor(Qt::WaitCursor);
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  if (!out) {
    // The override cursor belongs to the whole application and stacks, so each way out of here
    // restores it once, before the message box appears.
    QGuiApplication::restoreOverrideCursor();
    Prompt("创建文件失败或文件正被使用!", ui::MessageIcon::Warning);
    return;
  }
  const std::string number = NumberText();
  out << text::Utf8ToGbk(MakeExportText(*m_texts, m_strBillName, HeadTexts()));
  out.close();
  QGuiApplication::restoreOverrideCursor();
  Prompt("导出成功!", ui::MessageIcon::Warning);
  theApp.WriteOperationLog("执行导出 " + number + " 号" + m_strBillName + "操作", 1);
}

void CBillDlg::SaveColumnWidths() {
  // Widths are kept per ZtId and table; without a positive id there is no folder to write to, and
  // BuildGrid skips reading under the same condition.
  if (ZtId() <= 0) return;
  std::error_code ignored;
  std::filesystem::create_directories(ColumnWidthFile::Folder(theApp.SoftPath, ZtId()), ignored);
  std::vector<int> twips;
  // Pixels become twips here and BuildGrid divides them back: a column 80 pixels wide is stored as
  // 1200 and read as 80.
  for (int c = 0; c < m_Grid->Cols(); ++c) twips.push_back(m_Grid->ColWidth(c) * 15);
  if (!ColumnWidthFile::Write(ColumnWidthFile::Path(theApp.SoftPath, ZtId(), m_nTableID), twips))
    Prompt("创建文件失败!", ui::MessageIcon::Error);
}

void CBillDlg::OnRefreshCombos() {
  for (int k = 0; k < kHeadSlots && k < static_cast<int>(m_headFields.size()); ++k) {
    const BillHeadField& field = m_headFields[k];
    if (!field.enabled || !field.IsCombo()) continue;
    QComboBox* combo = m_slots[k].combo;
    if (!combo) return;
    // The selection is put back by position, not by text, so it fits as long as the refilled list
    // keeps its order. With nothing selected (-1) the combo stays as FillHeadCombo left it.
    const int selected = combo->currentIndex();
    FillHeadCombo(k);
    if (selected >= 0) combo->setCurrentIndex(selected);
  }
}

void CBillDlg::EnableEditing() {
  m_bHeadEditable = 1;
  for (int k = 0; k < kHeadSlots && k < static_cast<int>(m_headFields.size()); ++k) {
    const BillHeadField& field = m_headFields[k];
    if (!field.enabled) continue;
    HeadSlot& slot = m_slots[k];
    // Slot pointers are tested because a head control is created only when the shown window is
    // laid out, and a slot holds an edit or a combo, not both.
    if (field.IsEdit() && slot.edit) slot.edit->setEnabled(true);
    if (field.IsEdit() && slot.lookup && field.sourceTable != 0) slot.lookup->setEnabled(true);
    if (field.IsCombo() && slot.combo) slot.combo->setEnabled(true);
  }
}

void CBillDlg::DisableEditing() {
  m_bHeadEditable = 0;
  for (int k = 0; k < kHeadSlots && k < static_cast<int>(m_headFields.size()); ++k) {
    const BillHeadField& field = m_headFields[k];
    if (!field.enabled) continue;
    HeadSlot& slot = m_slots[k];
    if (field.IsEdit() && slot.edit) slot.edit->setEnabled(false);
    // The '..' buttons stay clickable; the lookup itself refuses while the head is locked.
    if (field.IsEdit() && slot.lookup && field.sourceTable != 0) slot.lookup->setEnabled(true);
    if (field.IsCombo() && slot.combo) slot.combo->setEnabled(false);
  }
  m_datePicker->setEnabled(false);
}

}  // namespace koval::client
