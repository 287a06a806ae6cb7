// The bill window's layout and painting: its controls placed by BillLayout at every size, the
// head controls made at the first layout of the shown window, and the title band painted.
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QToolButton>

#include "client/bill/BillLayout.h"
#include "client/bill/CBillDlg.h"
#include "client/widgets/CFlatDatetime1.h"
#include "client/widgets/CFlatEdit.h"
#include "client/widgets/CMyStatic.h"
#include "client/widgets/CTamselGrid.h"
#include "client/widgets/FieldLabel.h"
#include "client/widgets/TitleBand.h"

namespace koval::client {

void CBillDlg::resizeEvent(QResizeEvent* event) {
  CModuleWindow::resizeEvent(event);
  OnSize();
}

void CBillDlg::OnSize() {
  const bool second = m_model.Head().SecondRowFields() != 0;
  const BillLayout l =
      BillLayout::Compute(width(), height(), second, m_datePicker->minimumSizeHint().width());
  m_picture1119->setGeometry(l.picture1119);
  for (QLabel* stamp : {m_stampAudited, m_stampStopped, m_stampCarried, m_stampAllocated}) {
    stamp->adjustSize();
    stamp->move(l.statePictures);
  }
  m_Grid->setGeometry(l.grid);
  ShowColumnWidths();
  m_frameGrid->setGeometry(l.gridFrame);
  m_frameHead->setGeometry(l.headFrame);
  m_frameSearch->setGeometry(l.searchFrame);
  m_labelSearch->setGeometry(l.searchLabel);
  m_editSearch->setGeometry(l.searchEdit);
  m_btnSearch->setGeometry(l.searchButton);
  m_labelCount->setGeometry(l.countLabel);
  m_editTemplateCount->setGeometry(l.countEdit);
  m_btnSaveTemplate->setGeometry(l.countButton);
  m_labelDate->setGeometry(l.dateLabel);
  m_datePicker->setGeometry(l.datePicker);
  m_labelNumber->setGeometry(l.numberLabel);
  m_editNumber->setGeometry(l.numberEdit);
  m_labelAuditor->setGeometry(l.auditorLabel);
  m_editAuditor->setGeometry(l.auditorEdit);
  m_labelRecorder->setGeometry(l.recorderLabel);
  m_editRecorder->setGeometry(l.recorderEdit);
  // The source note is the longest of the lines ("注：本张单据由 0012 号采购合同单转入"). They
  // stand in the head's free band above its first row: below it the head's fields leave no room.
  int x = l.gridFrame.left() + 10;
  for (QWidget* status : {m_staticSource, m_staticStatus, m_staticPrinted, m_staticVoucher}) {
    const int width = status == m_staticSource ? 290 : 190;
    status->setGeometry(x, l.headFrame.top() + 4, width, 18);
    x += width + 10;
  }
  // A head control is made at the first layout of the shown window; it follows every later one
  // with its label, so a window sized again has no control over its grid or its neighbours.
  for (int k = 0; k < kHeadSlots; ++k) {
    m_slots[k].label->setGeometry(l.slotLabel[k]);
    if (isVisible()) MakeHeadControl(k);
    PlaceHeadControl(k, l.slotControl[k]);
  }
  // What is being typed survives the new layout.
  if (isVisible()) {
    Push();
    Sync();
  }
}

// A made slot's control, created once; the layout places it.
void CBillDlg::MakeHeadControl(int k) {
  const HeadSlotState& state = m_model.Head().Slots()[k];
  HeadSlot& slot = m_slots[k];
  if (!state.made || slot.edit || slot.combo) return;
  if (state.isEdit) {
    slot.edit = new CFlatEdit(this);
    slot.edit->setMaxLength(100);
    slot.edit->setFont(m_fontHead);
    if (state.lookupButton) {
      slot.lookup = new QToolButton(this);
      slot.lookup->setText("..");
      slot.lookup->show();
      connect(slot.lookup, &QToolButton::clicked, this, [this, k] { OnHeadLookup(k); });
    }
    connect(slot.edit, &QLineEdit::editingFinished, this, [this, k] {
      if (!m_syncing && !m_slots[k].edit->hasFocus()) OnHeadEditKillFocus(k);
    });
    slot.edit->show();
  } else {
    slot.combo = new QComboBox(this);
    slot.combo->setEditable(true);
    slot.combo->setInsertPolicy(QComboBox::NoInsert);
    slot.combo->setFont(m_fontHead);
    slot.combo->show();
    connect(slot.combo->lineEdit(), &QLineEdit::editingFinished, this, [this, k] {
      if (!m_syncing && !m_slots[k].combo->hasFocus()) OnHeadComboKillFocus(k);
    });
    connect(slot.combo, &QComboBox::activated, this, [this, k] {
      if (!m_syncing) OnHeadComboKillFocus(k);
    });
  }
  PlaceHeadControl(
      k,
      BillLayout::Compute(width(), height(), m_model.Head().SecondRowFields() != 0).slotControl[k]);
  NameHeadControl(k);
}

// A reader hears a head control by the caption its label shows now.
void CBillDlg::NameHeadControl(int k) {
  HeadSlot& slot = m_slots[k];
  if (QWidget* control = slot.edit ? static_cast<QWidget*>(slot.edit) : slot.combo)
    NameByCaption(*control, *slot.label, slot.lookup);
}

void CBillDlg::PlaceHeadControl(int k, const QRect& rect) {
  HeadSlot& slot = m_slots[k];
  if (slot.combo) slot.combo->setGeometry(rect);
  if (!slot.edit) return;
  QRect place = rect;
  if (slot.lookup) {
    place.setRight(place.right() - 20);
    slot.lookup->setGeometry(
        Ltrb(place.right() + 1, rect.top() - 1, place.right() + 19, rect.bottom() + 2));
  }
  slot.edit->setGeometry(place);
}

void CBillDlg::paintEvent(QPaintEvent* event) {
  CModuleWindow::paintEvent(event);
  QPainter painter(this);
  PaintTitleBand(painter, width(), m_titleBand, QString::fromStdString(m_model.bill.type.name));
}

}  // namespace koval::client
