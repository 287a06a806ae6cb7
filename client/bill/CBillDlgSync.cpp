// The bill window's binding to its model: what the operator typed goes to the model before a
// handler runs (Push), and what the model holds is shown after it (Sync). The grid is refilled
// whole only when its layout changed, else row by row where texts changed, so a bill of many
// rows stays quick to edit.
#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QToolButton>

#include "client/bill/CBillDlg.h"
#include "client/widgets/CFlatDatetime1.h"
#include "client/widgets/CFlatEdit.h"
#include "client/widgets/CMyStatic.h"
#include "client/widgets/CTamselGrid.h"
#include "client/widgets/ColumnAlignment.h"
#include "client/widgets/InPlaceEditor.h"

namespace koval::client {
namespace {

// Carries values both ways between the bill window's widgets and its model. Sync runs grid, head,
// controls and editor in that order with m_syncing raised, so a Push that a widget signal starts
// in between returns at once and can't copy half-shown values back. Push reads back the head
// slots, the open cell, the search text, the template count and the date; number, recorder and
// auditor are shown but not read. m_shownLayout keeps the layout version last drawn, which decides
// between a whole refill and changed rows.
constexpr int kTwipsPerPixel = 15;
// 300 twips at 15 to the pixel make a row 20 pixels high.
constexpr int kRowHeight = 300 / kTwipsPerPixel;

QString Q(const std::string& text) {
  return QString::fromStdString(text);
}

// The list is rebuilt only when its length, an id or a text differs, since clear() also drops the
// current index and the typed text. The index is set before the text because choosing an item
// overwrites the edit line: with items A and B, index -1 and text "C", an editable combo ends up
// showing "C".
void SetItems(QComboBox& combo, const std::vector<ChoiceItem>& items, int selected,
              const std::string& text) {
  bool same = combo.count() == static_cast<int>(items.size());
  for (int i = 0; same && i < combo.count(); ++i)
    same = combo.itemData(i).toInt() == items[i].id && combo.itemText(i) == Q(items[i].text);
  if (!same) {
    combo.clear();
    for (const ChoiceItem& item : items) combo.addItem(Q(item.text), item.id);
  }
  combo.setCurrentIndex(selected);
  if (combo.currentText() != Q(text)) combo.setEditText(Q(text));
}

// Shows or hides a widget, and its text when it shows one.
void ShowLine(QLabel& label, const std::string& text) {
  label.setText(Q(text));
  label.setVisible(!text.empty());
}

}  // namespace

void CBillDlg::Push() {
  if (m_syncing) return;
  for (int k = 0; k < kHeadSlots; ++k) {
    HeadSlotState& state = m_model.Head().Slots()[k];
    const HeadSlot& slot = m_slots[k];
    if (slot.edit) state.text = slot.edit->text().toStdString();
    if (slot.combo) {
      state.text = slot.combo->currentText().toStdString();
      // The index is -1 when the typed text belongs to no chosen item, so text and index are both
      // kept.
      state.selected = slot.combo->currentIndex();
    }
  }
  CellEditor& editor = m_model.CellEntry().editor;
  // Both sides must agree that a cell is open; otherwise text left in a closed editor would reach
  // the model.
  if (editor.kind != CellEditor::Kind::None && m_editor->IsOpen()) {
    const InPlaceEditor::Typed typed = m_editor->Current();
    editor.text = typed.text.toStdString();
    if (editor.kind == CellEditor::Kind::Combo) editor.selected = typed.index;
  }
  BillControls& controls = m_model.bill.controls;
  controls.search = m_editSearch->text().toStdString();
  controls.templateCount = m_editTemplateCount->text().toStdString();
  // A disabled picker can't have been changed by the operator, so the model's date is left alone.
  if (m_datePicker->isEnabled()) m_model.bill.date = m_datePicker->date();
}

void CBillDlg::Sync() {
  m_syncing = true;
  SyncGrid();
  SyncHead();
  SyncControls();
  SyncEditor();
  m_syncing = false;
  update();
}

void CBillDlg::SyncGrid() {
  BillSheet& sheet = m_model.Sheet();
  // Resizing the grid and moving its current cell would otherwise emit signals as if the operator
  // had moved.
  const QSignalBlocker quiet(m_Grid);
  m_Grid->SetRedraw(false);
  const bool layout = sheet.LayoutVersion() != m_shownLayout;
  if (layout) {
    // At least one row is left to scroll below the heading: with 2 fixed rows wanted, a sheet of 5
    // rows gets 2, but a sheet of 2 rows gets min(2, 1) = 1.
    m_Grid->SetFixedRows(std::min(sheet.fixedRows, std::max(1, sheet.Rows() - 1)));
    // The row markers and 序号 stay in sight when a wide bill scrolls sideways.
    m_Grid->SetFixedCols(2);
    m_Grid->SetCols(std::max(sheet.Cols(), 2));
    // Uses the fixed row count just set, so an empty sheet still gives a grid of 2 rows, one
    // heading and one blank.
    m_Grid->SetRows(std::max(sheet.Rows(), m_Grid->FixedRows() + 1));
    for (int c = 0; c < sheet.Cols(); ++c) {
      m_Grid->SetColWidth(c, sheet.widths[c] / kTwipsPerPixel);
      m_Grid->SetColAlignment(c, GridAlign(sheet.aligns[c]));
    }
    for (int r = 0; r < sheet.Rows(); ++r) m_Grid->SetRowHeight(r, kRowHeight);
    m_shownLayout = sheet.LayoutVersion();
  }
  for (int r = 0; r < sheet.Rows(); ++r) {
    // After a layout change every row is written, whether or not the sheet calls it changed.
    if (!layout && !sheet.RowChanged(r)) continue;
    const std::vector<std::string>& row = sheet.Row(r);
    for (int c = 0; c < sheet.Cols(); ++c) m_Grid->SetTextMatrix(r, c, Q(row[c]));
  }
  // Comes after the copy loop, which still has to ask RowChanged for each row.
  sheet.MarkShown();
  FitColumns(layout);
  const int row = m_model.GridRow(), col = m_model.GridCol();
  // A heading row or column 0 can't be current; in those cases the grid is left with no current
  // cell.
  if (row >= m_Grid->FixedRows() && col >= 1)
    m_Grid->SetCurrent(row, col);
  else
    m_Grid->setCurrentCell(-1, -1);
  m_Grid->SetRedraw(true);
}

void CBillDlg::SyncEditor() {
  m_editor->Show(m_model.CellEntry().editor);
}

void CBillDlg::SyncHead() {
  for (int k = 0; k < kHeadSlots; ++k) {
    const HeadSlotState& state = m_model.Head().Slots()[k];
    HeadSlot& slot = m_slots[k];
    slot.label->setText(Q(state.label));
    slot.label->setVisible(state.labelShown);
    // Head controls are made at the window's first layout at its shown size.
    if (isVisible()) MakeHeadControl(k);
    NameHeadControl(k);
    if (slot.edit) {
      // Setting an equal text would still throw the cursor to the end while the operator types, so
      // only a different one is written.
      if (slot.edit->text() != Q(state.text)) slot.edit->setText(Q(state.text));
      slot.edit->setEnabled(state.enabled);
    }
    if (slot.combo) {
      // Refilling and reselecting would otherwise emit index and text changes that look like the
      // operator's choice.
      const QSignalBlocker quiet(slot.combo);
      SetItems(*slot.combo, state.items, state.selected, state.text);
      slot.combo->setEnabled(state.enabled);
    }
    if (slot.lookup) slot.lookup->setEnabled(state.lookupEnabled);
  }
}

void CBillDlg::SyncControls() {
  const BillControls& c = m_model.bill.controls;
  m_editNumber->setText(Q(c.number));
  m_editRecorder->setText(Q(c.recorder));
  m_editAuditor->setText(Q(c.auditor));
  // The search and count boxes can be in use during a Sync, so they are compared first to keep the
  // cursor in place.
  if (m_editSearch->text() != Q(c.search)) m_editSearch->setText(Q(c.search));
  if (m_editTemplateCount->text() != Q(c.templateCount))
    m_editTemplateCount->setText(Q(c.templateCount));
  m_editTemplateCount->setEnabled(c.templateCountEnabled);
  m_datePicker->setDate(m_model.bill.date);
  m_datePicker->setEnabled(c.dateEnabled);
  m_btnFirst->setEnabled(c.firstEnabled);
  m_btnPrevious->setEnabled(c.previousEnabled);
  m_btnNext->setEnabled(c.nextEnabled);
  m_btnLast->setEnabled(c.lastEnabled);
  // Without the printing engine the print commands are disabled, not silently dead.
  const bool print = BillWindowModel::PrintAvailable();
  m_btnPrint->setEnabled(print);
  m_btnPreview->setEnabled(print);
  CommandStatesChanged();

  const BillMarks& marks = m_model.bill.marks;
  m_stampAudited->setVisible(marks.audited);
  m_stampStopped->setVisible(marks.stopped);
  m_stampCarried->setVisible(marks.carried);
  m_stampAllocated->setVisible(marks.allocated);
  ShowLine(*m_staticSource, marks.source);
  ShowLine(*m_staticStatus, marks.status);
  ShowLine(*m_staticPrinted, marks.printed);
  ShowLine(*m_staticVoucher, marks.voucher);
}

}  // namespace koval::client
