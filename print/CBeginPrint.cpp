/*
 * Asks which pages to print, how many copies and with which of two page setups, and closes with OK
 * only once a from-to range has passed its page checks. The constructor builds and wires the
 * controls, while the starting values are filled in at the first show. UpdateData carries the
 * choices between the controls and the m_n members in either direction, and PageRangeForm supplies
 * the rules for them. One event filter on the dialog and its listed controls checks a page field
 * when it loses the focus and sends hints about the control under the pointer to m_pNotifyWnd.
 */
#include "print/CBeginPrint.h"

#include <QApplication>
#include <QButtonGroup>
#include <QFocusEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QVBoxLayout>
#include <algorithm>

#include "platform/ui/MessageHook.h"
#include "print/DialogLook.h"
#include "print/PageRangeForm.h"
#include "print/StatusTextEvent.h"
#include "print/StepSpinBox.h"
#include "print/TipMarkup.h"

namespace koval::pressroom {

CBeginPrint::CBeginPrint(const PrintJob& job, QWidget* parent) : QDialog(parent), job_(job) {
  setWindowTitle(QStringLiteral("打印"));
  SetPressroomLook(*this);
  BuildControls();
  // Must follow BuildControls: it looks the controls up in controls_ and uses them without a null
  // check.
  ConnectControls();
}

void CBeginPrint::BuildControls() {
  auto* rangeBox = new QGroupBox(QStringLiteral("打印范围"), this);
  auto* all = new QRadioButton(QStringLiteral("(&T)打印所有页"), rangeBox);
  auto* current = new QRadioButton(QStringLiteral("(&U)打印当前显示页"), rangeBox);
  auto* fromTo = new QRadioButton(QStringLiteral("打   印"), rangeBox);
  from_ = new StepSpinBox(rangeBox);
  to_ = new StepSpinBox(rangeBox);
  rangeGroup_ = new QButtonGroup(this);
  // The button ids are PageRangeForm's own range values, so checkedId can go straight into
  // m_nRange and m_nRange can pick the button to tick.
  rangeGroup_->addButton(all, PageRangeForm::kAllPages);
  rangeGroup_->addButton(current, PageRangeForm::kCurrentPage);
  rangeGroup_->addButton(fromTo, PageRangeForm::kFromTo);

  auto* rangeLayout = new QGridLayout(rangeBox);
  rangeLayout->addWidget(all, 0, 0, 1, 5);
  rangeLayout->addWidget(current, 1, 0, 1, 5);
  rangeLayout->addWidget(fromTo, 2, 0);
  // A label names its field's shortcut: Alt and the letter go to the field, and the "&" shows as
  // the letter underlined, not as itself.
  auto* fromLabel = new QLabel(QStringLiteral("(&R)从"), rangeBox);
  auto* toLabel = new QLabel(QStringLiteral("(&O)到"), rangeBox);
  fromLabel->setBuddy(from_);
  toLabel->setBuddy(to_);
  rangeLayout->addWidget(fromLabel, 2, 1);
  rangeLayout->addWidget(from_, 2, 2);
  rangeLayout->addWidget(toLabel, 2, 3);
  rangeLayout->addWidget(to_, 2, 4);

  auto* copiesLabel = new QLabel(QStringLiteral("想要打印的份数(&N)"), this);
  copiesLabel->setAlignment(Qt::AlignCenter);
  copies_ = new QSpinBox(this);
  copies_->setRange(1, PageRangeForm::kMaxCopies);
  copiesLabel->setBuddy(copies_);

  setupBox_ = new QGroupBox(this);
  auto* firstSetup = new QRadioButton(QStringLiteral("用第一种页面设置打印(&F)"), setupBox_);
  auto* secondSetup = new QRadioButton(QStringLiteral("用第二种页面设置打印(&S)"), setupBox_);
  setupGroup_ = new QButtonGroup(this);
  // Ids 0 and 1 are the values m_nPageSetup takes.
  setupGroup_->addButton(firstSetup, 0);
  setupGroup_->addButton(secondSetup, 1);
  auto* setupLayout = new QVBoxLayout(setupBox_);
  setupLayout->addWidget(firstSetup);
  setupLayout->addWidget(secondSetup);

  auto* ok = new QPushButton(QStringLiteral("打印(&P)"), this);
  auto* cancel = new QPushButton(QStringLiteral(" 取消(&C)"), this);
  ok->setDefault(true);
  ok->setFlat(true);
  cancel->setFlat(true);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  buttons->addWidget(ok);
  buttons->addWidget(cancel);

  auto* copiesRow = new QHBoxLayout;
  copiesRow->addWidget(copiesLabel);
  copiesRow->addWidget(copies_);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(rangeBox);
  layout->addLayout(copiesRow);
  layout->addWidget(setupBox_);
  layout->addLayout(buttons);

  // Control looks widgets up here and the event filter is installed from here, so a control left
  // out gets neither hints nor a focus check.
  controls_ = {{kOk, ok},
               {kCancel, cancel},
               {kAllPagesRadio, all},
               {kCurrentPageRadio, current},
               {kRangeRadio, fromTo},
               {kFromField, from_},
               {kToField, to_},
               {kCopiesField, copies_},
               {kFirstSetupRadio, firstSetup},
               {kSecondSetupRadio, secondSetup},
               {kSetupGroup, setupBox_}};
  // Tab stops are the three fields and the two buttons.
  for (QRadioButton* radio : {all, current, fromTo, firstSetup, secondSetup})
    radio->setFocusPolicy(Qt::ClickFocus);
  setTabOrder(from_, to_);
  setTabOrder(to_, copies_);
  setTabOrder(copies_, ok);
  setTabOrder(ok, cancel);
}

// The casts rely on each id in controls_ keeping its kind of button. The radios are wired to
// clicked, which setChecked does not emit, so ticking one from UpdateData runs none of these
// handlers.
void CBeginPrint::ConnectControls() {
  connect(static_cast<QAbstractButton*>(Control(kAllPagesRadio)), &QAbstractButton::clicked, this,
          [this] { OnAllPages(); });
  connect(static_cast<QAbstractButton*>(Control(kCurrentPageRadio)), &QAbstractButton::clicked,
          this, [this] { OnCurrentPage(); });
  connect(static_cast<QAbstractButton*>(Control(kRangeRadio)), &QAbstractButton::clicked, this,
          [this] { OnPageRange(); });
  connect(static_cast<QPushButton*>(Control(kOk)), &QPushButton::clicked, this,
          &CBeginPrint::accept);
  connect(static_cast<QPushButton*>(Control(kCancel)), &QPushButton::clicked, this,
          &CBeginPrint::reject);
  installEventFilter(this);
  for (const auto& [id, control] : controls_) control->installEventFilter(this);
}

QWidget* CBeginPrint::Control(int id) const {
  auto it = controls_.find(id);
  return it == controls_.end() ? nullptr : it->second;
}

// Filling in waits for the first show, so m_nPageCount has to be set before then. Showing the
// dialog again after hiding it keeps what the operator entered.
void CBeginPrint::showEvent(QShowEvent* event) {
  if (!initialised_) {
    initialised_ = true;
    OnInitDialog();
  }
  QDialog::showEvent(event);
}

void CBeginPrint::OnInitDialog() {
  SetButtonTip(Control(kOk), QStringLiteral("打印"), QStringLiteral("开始打印"));
  SetButtonTip(Control(kCancel), QStringLiteral("取消"), QStringLiteral("取消打印"));
  // These casts hold because BuildControls makes both fields as StepSpinBox.
  static_cast<StepSpinBox*>(from_)->SetStepRange(1, m_nPageCount);
  static_cast<StepSpinBox*>(to_)->SetStepRange(1, m_nPageCount);

  // The opening values overwrite whatever these members held before the first show.
  const PageRangeForm opening = PageRangeForm::Opening(m_nPageCount);
  m_nFromPage = opening.fromPage;
  m_nToPage = opening.toPage;
  m_nCopies = opening.copies;
  m_nRange = opening.range;
  m_nPageSetup = opening.pageSetup;
  // The fields start disabled whatever opening.range is; from then on each click on a range radio
  // sets their state.
  EnableRangeControls(false);
  UpdateData(false);
  // A preview job prints with the setup the preview shows.
  setupBox_->setVisible(job_.Preview == 0);
  copies_->setFocus();
}

// With save true the controls are read into the members; with false the members are written to the
// controls.
void CBeginPrint::UpdateData(bool save) {
  if (save) {
    // Typed text may not be taken over yet, so it is interpreted before value is read.
    from_->interpretText();
    to_->interpretText();
    copies_->interpretText();
    m_nFromPage = from_->value();
    m_nToPage = to_->value();
    m_nCopies = copies_->value();
    m_nRange = rangeGroup_->checkedId();
    // checkedId is -1 when no setup is ticked, which becomes 0, the first setup.
    m_nPageSetup = std::max(0, setupGroup_->checkedId());
    return;
  }
  from_->setValue(m_nFromPage);
  to_->setValue(m_nToPage);
  copies_->setValue(PageRangeForm::ConfineCopies(m_nCopies));
  // An id without a button gives null, and the ticked radio then stays as it is.
  if (QAbstractButton* range = rangeGroup_->button(m_nRange)) range->setChecked(true);
  if (QAbstractButton* setup = setupGroup_->button(m_nPageSetup)) setup->setChecked(true);
}

void CBeginPrint::EnableRangeControls(bool enable) {
  from_->setEnabled(enable);
  to_->setEnabled(enable);
}

// The three range handlers work alike: store the range, then let PageRangeForm decide whether the
// page fields can be used.
void CBeginPrint::OnAllPages() {
  m_nRange = PageRangeForm::kAllPages;
  EnableRangeControls(PageRangeForm::RangeControlsEnabled(m_nRange));
}

void CBeginPrint::OnCurrentPage() {
  m_nRange = PageRangeForm::kCurrentPage;
  EnableRangeControls(PageRangeForm::RangeControlsEnabled(m_nRange));
}

void CBeginPrint::OnPageRange() {
  m_nRange = PageRangeForm::kFromTo;
  EnableRangeControls(PageRangeForm::RangeControlsEnabled(m_nRange));
}

// Returns true for an accepted page; otherwise it warns, remembers the field and puts the focus
// back there.
bool CBeginPrint::CheckPageField(int page, int fieldId) {
  QWidget* field = Control(fieldId);
  std::optional<std::string> refusal = PageRangeForm::CheckPage(page, m_nPageCount);
  if (!refusal) {
    // Only the field's own mark is cleared: a good To page leaves a refusal of From remembered.
    if (refusedField_ == fieldId) refusedField_ = 0;
    return true;
  }
  // The message box and setFocus can move the focus themselves. While this is set, eventFilter
  // ignores FocusOut, so no second check starts inside this one.
  checking_ = true;
  // A click on OK first takes the focus from the field, which refuses it and takes the focus
  // back; the click then finds the same refusal, which has been shown already.
  if (refusedField_ != fieldId || focusWidget() != field)
    ui::ShowMessage(m_strTitle + "打印", *refusal, ui::MessageIcon::Warning);
  refusedField_ = fieldId;
  field->setFocus();
  checking_ = false;
  return false;
}

// The result can be dropped, as CheckPageField has already taken the focus back on a refusal.
void CBeginPrint::OnKillFocusFrom() {
  UpdateData(true);
  CheckPageField(m_nFromPage, kFromField);
}

void CBeginPrint::OnKillFocusTo() {
  UpdateData(true);
  CheckPageField(m_nToPage, kToField);
}

// The checks stop at the first refused field, so a bad From page keeps To from being checked in
// the same attempt. For the other ranges the page fields are not checked at all.
void CBeginPrint::accept() {
  UpdateData(true);
  // Enter in a page field skips its lost-focus check, so the range is checked once more here.
  if (m_nRange == PageRangeForm::kFromTo &&
      (!CheckPageField(m_nFromPage, kFromField) || !CheckPageField(m_nToPage, kToField)))
    return;
  m_nCopies = PageRangeForm::ConfineCopies(m_nCopies);
  QDialog::accept();
}

void CBeginPrint::OnSetCursor(int controlId) {
  if (!m_pNotifyWnd) return;
  // sendEvent delivers before it returns and takes no ownership, so the event can live on the
  // stack.
  StatusTextEvent hint(controlId);
  QCoreApplication::sendEvent(m_pNotifyWnd, &hint);
}

bool CBeginPrint::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::Enter) {
    // The dialog itself is not in controls_, so entering it sends 0, as leaving a control does.
    int id = 0;
    for (const auto& [controlId, control] : controls_)
      if (control == watched) id = controlId;
    OnSetCursor(id);
  } else if (event->type() == QEvent::Leave && watched != this) {
    // Off a control the pointer is over the dialog's own face (Qt tells the face no enter).
    OnSetCursor(0);
  } else if (event->type() == QEvent::FocusOut && !checking_) {
    // Leaving the window is no leaving of the field.
    const auto reason = static_cast<QFocusEvent*>(event)->reason();
    if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason) {
      // Other controls losing the focus match neither field and start no check.
      if (watched == from_) OnKillFocusFrom();
      if (watched == to_) OnKillFocusTo();
    }
  }
  // The filter only watches: events it has acted on still go to the base class rather than being
  // swallowed here.
  return QDialog::eventFilter(watched, event);
}

}  // namespace koval::pressroom
