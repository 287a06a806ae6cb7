/*
 * Builds its controls from two tables, kChecks and kNumbers, which tie a control id to a member of
 * PageStyleValues; the same tables drive both directions of UpdateData. OnInitDialog fills the
 * lists and enabled states from m_values and ends by writing the values into the controls, so
 * m_values must be filled before it runs. Numbers and the custom title reach m_values through
 * ControlsIntoValues, while a choice in either list changes it at once. The print date has its own
 * path: an event filter notices the field losing focus, and a date that parses goes into the
 * shared job.
 */
#include "print/CPropertyPage1.h"

#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QFocusEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>
#include <climits>
#include <vector>

#include "client/widgets/FieldLabel.h"
#include "client/widgets/NumberTakes.h"
#include "platform/ui/MessageHook.h"
#include "print/DialogLook.h"
#include "print/PageStyleForm.h"
#include "print/StepSpinBox.h"

namespace koval::pressroom {
namespace {

// The member pointer lets one loop read or write any of the flags. A box that is not shown is
// still created, so its value makes the round trip through UpdateData like the others.
struct CheckField {
  int id;
  const char* caption;
  int PageStyleValues::*value;
  bool shown;
};

// The order of the shown entries is the order of the boxes down the right side and of the Tab key
// there.
constexpr CheckField kChecks[] = {
    {CPropertyPage1::kTopNotes, "(&F) 是否打印顶部注释", &PageStyleValues::topNotes, true},
    {CPropertyPage1::kBottomNotes, "(&L) 是否打印底部注释", &PageStyleValues::bottomNotes, true},
    {CPropertyPage1::kDoubleBorder, "(&D) 是否画双边线", &PageStyleValues::doubleBorder, true},
    {CPropertyPage1::kPageCount, "(&O) 是否打印‘共*页’", &PageStyleValues::pageCount, true},
    {CPropertyPage1::kOmitEmptyRows, "(&S) 是否省略空行", &PageStyleValues::omitEmptyRows, true},
    {CPropertyPage1::kTotalsInLastRow, "(&N) 是否合计列末行显示", &PageStyleValues::totalsInLastRow,
     true},
    {CPropertyPage1::kPageNumber, "(&X)是否打印‘第几页’", &PageStyleValues::pageNumber, true},
    {CPropertyPage1::kCapitalsRow, "(&W) 是否打印大写行", &PageStyleValues::capitalsRow, true},
    {CPropertyPage1::kCustomTitleOn, "(&Z)自定义标题", &PageStyleValues::customTitleOn, true},
    {CPropertyPage1::kLeftShiftOn, "(&M)向左偏移值", &PageStyleValues::leftShiftOn, true},
    {CPropertyPage1::kTimeWithMinutes, "(&T) 打印时间(带时分)", &PageStyleValues::timeWithMinutes,
     true},
    {CPropertyPage1::kPrintDateOn, "(&I) 是否打印日期", &PageStyleValues::printDate, false},
    {CPropertyPage1::kFinanceLines, "金额栏是否画财务线", &PageStyleValues::financeLines, false},
    {CPropertyPage1::kUnitCaptions, "金额栏栏头是否写上单位", &PageStyleValues::unitCaptions,
     false},
    {CPropertyPage1::kSeparatorLines, "是否加分页线", &PageStyleValues::separatorLines, false},
};

// An empty label keeps a field out of the labelled column on the left; the left shift field is
// placed beside its check box instead.
struct NumberField {
  int id;
  const char* label;
  int PageStyleValues::*value;
  int lowest;
  int highest;  // the arrows' range; a field without arrows has lowest > highest
  bool shown;
};

constexpr NumberField kNumbers[] = {
    {CPropertyPage1::kRowHeight, "(&H) 每行数据高度", &PageStyleValues::rowHeight, 10, 50, true},
    {CPropertyPage1::kRowsPerForm, "(&E) 打印几条数据", &PageStyleValues::rowsPerForm, 1, 50, true},
    {CPropertyPage1::kStartPage, "(&B) 打印起始页号", &PageStyleValues::startPage, 1, 0, true},
    {CPropertyPage1::kLeftShift, "", &PageStyleValues::leftShift, 1, 0, true},
    {CPropertyPage1::kFormsPerPage, " 每页打印几张表单", &PageStyleValues::formsPerPage, 1, 5,
     false},
    {CPropertyPage1::kMoneyDigits, "金额栏宽度", &PageStyleValues::moneyDigits, 3, 18, false},
};

}  // namespace

// The controls must exist before they are connected, since ConnectControls fetches them from the
// map that BuildControls fills.
CPropertyPage1::CPropertyPage1(PrintJob& job) : job_(job) {
  SetPressroomLook(*this);
  BuildControls();
  ConnectControls();
}

void CPropertyPage1::BuildControls() {
  auto* frame = new QGroupBox(this);
  frame->setFlat(true);
  for (const NumberField& n : kNumbers) {
    auto* field = new StepSpinBox(frame);
    if (n.lowest <= n.highest)
      field->SetStepRange(n.lowest, n.highest);
    else
      field->setButtonSymbols(QAbstractSpinBox::NoButtons);
    if (const std::string takes = PageStyleForm::Takes(n.value); !takes.empty())
      client::SayWhatItTakes(*field, QString::fromStdString(takes + ",只能输入整数"));
    controls_[n.id] = field;
    field->setVisible(n.shown);
  }
  controls_[kPrintList] = new QComboBox(frame);
  controls_[kCapitalsList] = new QComboBox(frame);
  controls_[kCustomTitle] = new QLineEdit(frame);
  auto* printDate = new QLineEdit(frame);
  printDate->setMaxLength(PageStyleForm::kDateLength);
  controls_[kPrintDate] = printDate;
  for (const CheckField& c : kChecks) {
    auto* box = new QCheckBox(QString::fromUtf8(c.caption), frame);
    controls_[c.id] = box;
    box->setVisible(c.shown);
  }
  Check(kSeparatorLines)->setEnabled(false);

  // On the left the numbers and the print list under their labels, whose shortcut leads to them
  // (the "&" shows as the letter underlined); on the right the check boxes, each with the field
  // it switches on beside it. A reader hears each field by the caption of its line, and Tab goes
  // down the left, then down the right, each box before its field.
  auto* grid = new QGridLayout(frame);
  std::vector<QWidget*> tabOrder;
  int row = 0;
  // The row number moves on only with the field, so label and field share one grid row. The
  // control must already be in the map, because it is used without a null check.
  auto labelled = [&](const char* caption, int id) {
    auto* label = new QLabel(QString::fromUtf8(caption), frame);
    label->setBuddy(Control(id));
    client::NameByCaption(*Control(id), *label);
    grid->addWidget(label, row, 0);
    grid->addWidget(Control(id), row++, 1);
    tabOrder.push_back(Control(id));
  };
  // Fields that are not shown get no place in the grid and no Tab stop.
  for (const NumberField& n : kNumbers)
    if (n.shown && *n.label) labelled(n.label, n.id);
  labelled("(&P) 某些列是否打", kPrintList);
  const std::pair<int, int> switched[] = {{kCapitalsRow, kCapitalsList},
                                          {kCustomTitleOn, kCustomTitle},
                                          {kLeftShiftOn, kLeftShift},
                                          {kTimeWithMinutes, kPrintDate}};
  int checkRow = 0;
  for (const CheckField& c : kChecks) {
    if (!c.shown) continue;
    grid->addWidget(Control(c.id), checkRow, 2);
    tabOrder.push_back(Control(c.id));
    // A field goes into column 3 of its box's own row. The capitals row box, for example, is the
    // eighth one shown, so it sits in row 7 and its list stands beside it in row 7.
    for (const auto& [check, field] : switched)
      if (check == c.id) {
        grid->addWidget(Control(field), checkRow, 3);
        Control(field)->setAccessibleName(client::CaptionName(Check(check)->text()));
        tabOrder.push_back(Control(field));
      }
    ++checkRow;
  }
  grid->setColumnStretch(3, 1);
  client::TabInOrder(tabOrder);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(frame);
}

// The signals activated and clicked come only from the operator's own actions. Filling the lists
// or setting a box from code therefore does not run these slots, which would otherwise change the
// values while they are being shown.
void CPropertyPage1::ConnectControls() {
  auto* printList = static_cast<QComboBox*>(Control(kPrintList));
  auto* capitalsList = static_cast<QComboBox*>(Control(kCapitalsList));
  connect(printList, &QComboBox::activated, this, &CPropertyPage1::OnSelectPrintList);
  connect(capitalsList, &QComboBox::activated, this, &CPropertyPage1::OnSelectCapitalsList);
  connect(Check(kCapitalsRow), &QCheckBox::clicked, this, &CPropertyPage1::OnCapitalsRow);
  connect(Check(kCustomTitleOn), &QCheckBox::clicked, this, &CPropertyPage1::OnCustomTitle);
  connect(Check(kLeftShiftOn), &QCheckBox::clicked, this, &CPropertyPage1::OnLeftShift);
  connect(Check(kFinanceLines), &QCheckBox::clicked, this, &CPropertyPage1::OnFinanceLines);
  Control(kPrintDate)->installEventFilter(this);
}

// Returns null for an id that was never built; callers in this class use the result unchecked, so
// a new id has to be added to the map in BuildControls.
QWidget* CPropertyPage1::Control(int id) const {
  auto it = controls_.find(id);
  return it == controls_.end() ? nullptr : it->second;
}

// The cast is not checked at run time: pass only ids listed in kChecks.
QCheckBox* CPropertyPage1::Check(int id) const {
  return static_cast<QCheckBox*>(Control(id));
}

// As with Check, the cast holds only for ids listed in kNumbers.
StepSpinBox* CPropertyPage1::Number(int id) const {
  return static_cast<StepSpinBox*>(Control(id));
}

void CPropertyPage1::OnInitDialog() {
  // The controls for totals and capitals show only in mode 2. Hiding them does not take them out
  // of UpdateData, which still reads and writes the two boxes.
  const bool totalsMode = job_.Mode == 2;
  for (int id : {kTotalsInLastRow, kCapitalsRow, kCapitalsList})
    Control(id)->setVisible(totalsMode);
  PageStyleForm::Opening(m_values);
  Control(kUnitCaptions)->setEnabled(m_values.financeLines != 1);
  for (int id : {kPrintList, kCapitalsList}) {
    auto* list = static_cast<QComboBox*>(Control(id));
    const auto& entries = id == kPrintList ? m_values.printList : m_values.capitalsList;
    // Clearing first keeps the entries from doubling when the page is initialised again. An empty
    // list gets index -1, meaning no entry is chosen.
    list->clear();
    for (const std::string& entry : entries) list->addItem(QString::fromStdString(entry));
    list->setCurrentIndex(entries.empty() ? -1 : 0);
  }
  Control(kCapitalsList)->setEnabled(m_values.capitalsRow != 0);
  Control(kCustomTitle)->setEnabled(m_values.customTitleOn != 0);
  Control(kLeftShift)->setEnabled(m_values.leftShiftOn != 0);
  // The job's date replaces whatever date came with the values, and it has to be set before
  // UpdateData(false) copies the text into the field.
  m_values.printDateText = job_.Today;
  UpdateData(false);
}

// Copies the controls as they stand, without judging them; the number check is made by
// UpdateData(true) afterwards.
void CPropertyPage1::ControlsIntoValues() {
  for (const CheckField& c : kChecks) m_values.*c.value = Check(c.id)->isChecked() ? 1 : 0;
  for (const NumberField& n : kNumbers) {
    StepSpinBox* field = Number(n.id);
    // A blank field is recorded as kNoNumber, because value() would still give a number for it.
    if (field->Empty()) {
      m_values.*n.value = PageStyleForm::kNoNumber;
      continue;
    }
    // Takes over text that is typed but not yet committed; without this, value() could return the
    // earlier number.
    field->interpretText();
    m_values.*n.value = field->value();
  }
  m_values.customTitle = static_cast<QLineEdit*>(Control(kCustomTitle))->text().toStdString();
  m_values.printDateText = static_cast<QLineEdit*>(Control(kPrintDate))->text().toStdString();
}

// With save set, the controls are read and the numbers checked; false means a number was refused.
// By then m_values already holds the refused input, so a caller must not use it after false.
// Without save, the values are written to the controls and the result is true.
bool CPropertyPage1::UpdateData(bool save) {
  auto* customTitle = static_cast<QLineEdit*>(Control(kCustomTitle));
  auto* printDate = static_cast<QLineEdit*>(Control(kPrintDate));
  if (save) {
    ControlsIntoValues();
    const std::optional<PageStyleForm::RefusedNumber> refused =
        PageStyleForm::CheckNumbers(m_values);
    if (!refused) return true;
    ui::ShowMessage("提示", refused->message, ui::MessageIcon::Warning);
    // The refused number is named by its member pointer, which is compared with the table to find
    // the field. Its text is selected so that typing replaces it.
    for (const NumberField& n : kNumbers)
      if (n.value == refused->value) {
        Number(n.id)->setFocus(Qt::OtherFocusReason);
        Number(n.id)->selectAll();
      }
    return false;
  }
  for (const CheckField& c : kChecks) Check(c.id)->setChecked(m_values.*c.value != 0);
  for (const NumberField& n : kNumbers) Number(n.id)->setValue(m_values.*n.value);
  customTitle->setText(QString::fromStdString(m_values.customTitle));
  printDate->setText(QString::fromStdString(m_values.printDateText));
  return true;
}

// Removing the item shifts the list's current index, so the index is set again once the new text
// is in the same place.
void CPropertyPage1::ReplaceItem(QComboBox& list, int index, const std::string& text) {
  list.removeItem(index);
  list.insertItem(index, QString::fromStdString(text));
  list.setCurrentIndex(index);
}

// List positions match positions in m_values.printList, and an entry's state is part of its text.
// Toggling therefore replaces the string in m_values and then the item that shows it.
void CPropertyPage1::OnSelectPrintList(int index) {
  if (index < 0 || index >= static_cast<int>(m_values.printList.size())) return;
  m_values.printList[index] = PageStyleForm::Toggled(m_values.printList[index]);
  ReplaceItem(*static_cast<QComboBox*>(Control(kPrintList)), index, m_values.printList[index]);
}

void CPropertyPage1::OnSelectCapitalsList(int index) {
  if (index < 0 || index >= static_cast<int>(m_values.capitalsList.size())) return;
  PageStyleForm::ChooseCapitalsColumn(m_values.capitalsList, index, m_values.capitalsColumn);
  auto* list = static_cast<QComboBox*>(Control(kCapitalsList));
  // The choice is worked out on the whole list, so other entries may change their text too, and
  // all of them are written again.
  for (int i = 0; i < static_cast<int>(m_values.capitalsList.size()); ++i)
    list->setItemText(i, QString::fromStdString(m_values.capitalsList[i]));
  list->setCurrentIndex(index);
}

void CPropertyPage1::OnCapitalsRow() {
  Control(kCapitalsList)->setEnabled(Check(kCapitalsRow)->isChecked());
}

void CPropertyPage1::OnCustomTitle() {
  Control(kCustomTitle)->setEnabled(Check(kCustomTitleOn)->isChecked());
}

void CPropertyPage1::OnLeftShift() {
  Control(kLeftShift)->setEnabled(Check(kLeftShiftOn)->isChecked());
}

// Flips the stored value and sets both boxes from it, rather than reading the clicked box. The
// unit captions follow: from 0, both values become 1 and both boxes are ticked; from 1, both go
// back to 0.
void CPropertyPage1::OnFinanceLines() {
  m_values.financeLines = m_values.financeLines ? 0 : 1;
  m_values.unitCaptions = m_values.financeLines;
  Check(kFinanceLines)->setChecked(m_values.financeLines != 0);
  Check(kUnitCaptions)->setChecked(m_values.unitCaptions != 0);
  Control(kUnitCaptions)->setEnabled(false);
}

void CPropertyPage1::OnKillFocusPrintDate() {
  ControlsIntoValues();
  auto* field = static_cast<QLineEdit*>(Control(kPrintDate));
  // A date that parses is put back into the field in the parser's form, so the field, m_values and
  // the job hold the same text. One that does not parse leaves the job alone, and the job's date
  // returns to the field.
  if (std::optional<std::string> date = PageStyleForm::ParsePrintDate(m_values.printDateText)) {
    m_values.printDateText = *date;
    field->setText(QString::fromStdString(*date));
    job_.Today = *date;
    // The second heading value carries the date as well; a job with fewer than two heading values
    // is left as it is.
    if (job_.HeadValues.size() > 1) job_.HeadValues[1] = *date;
    return;
  }
  ui::ShowMessage("提示", "日期格式错误,应为'2005-09-20'", ui::MessageIcon::Warning);
  m_values.printDateText = job_.Today;
  field->setText(QString::fromStdString(job_.Today));
  field->setFocus();
}

// The filter runs before the field itself handles the event. The event is then passed on to the
// base class, so the field still does its own work on losing focus.
bool CPropertyPage1::eventFilter(QObject* watched, QEvent* event) {
  if (watched == Control(kPrintDate) && event->type() == QEvent::FocusOut) {
    // Leaving the window is no leaving of the field.
    const auto reason = static_cast<QFocusEvent*>(event)->reason();
    if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason)
      OnKillFocusPrintDate();
  }
  return SheetPage::eventFilter(watched, event);
}

}  // namespace koval::pressroom
