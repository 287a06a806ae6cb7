/*
 * Gathers what a new account set needs and hands it to the model. The constructor builds the form
 * and ends in OnInitDialog(), which ticks the copy option, starts the model and then fills the
 * source list from it. After that the create button and the Enter key both lead to OnOK(), which
 * collects the fields through Input() and passes them on. The source chosen travels to the model
 * as an index, so the combo box must keep the order of model_.Sources().
 */
#include "client/admin/CCreateZTDlg.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QRadioButton>

#include "client/admin/WaitCursor.h"
#include "client/widgets/CMyedit.h"
#include "client/widgets/CXPButton.h"
#include "client/widgets/ClientToolTip.h"
#include "client/widgets/DateField.h"
#include "client/widgets/FieldLabel.h"

namespace koval::client {
namespace {

// Counted by the edit in UTF-16 units, not in the bytes Input() passes on: 200 Chinese characters
// of three UTF-8 bytes each become 600 bytes.
constexpr int kNameLimit = 200;

ModuleWindowRegistration CCreateZTDlgRegistration(SystemWindow::Wizard, [](QWidget* parent) {
  return new CCreateZTDlg(parent);
});

CMyedit* MakeEdit(QWidget* parent, int limit) {
  auto* edit = new CMyedit(parent);
  edit->setMaxLength(limit);
  return edit;
}

}  // namespace

CCreateZTDlg::CCreateZTDlg(QWidget* parent)
    : SystemPanel(QStringLiteral("创建账套"), parent),
      SetNameEdit(MakeEdit(this, kNameLimit)),
      UnitNameEdit(MakeEdit(this, kNameLimit)),
      // As long as typed: the middle tier names an address the set's directory cannot keep.
      ServerEdit(new CMyedit(this)),
      UserEdit(MakeEdit(this, kNameLimit)),
      PasswordEdit(MakeEdit(this, kNameLimit)),
      StartDateEdit(new DateField(QDate::currentDate(), this)),
      PerProduct(new QRadioButton(QStringLiteral("不分仓库"), this)),
      PerWarehouse(new QRadioButton(QStringLiteral("分仓库"), this)),
      CopyCheck(new QCheckBox(QStringLiteral(" 复制账套结构："), this)),
      SourceBox(new QComboBox(this)),
      KeepBasicCheck(new QCheckBox(QStringLiteral("复制基本信息"), this)),
      CreateButton(new CXPButton(QStringLiteral("创建账套(&B)"), this)),
      ExitButton(new CXPButton(QStringLiteral("退   出"), this)),
      Frame(new QGroupBox(QStringLiteral("创建账套"), this)),
      Note(MakeNote(QStringLiteral("请注意:本功能只能在服务器端操作成功！"))),
      costing_(new QButtonGroup(this)) {
  ExitButton->hide();
  PasswordEdit->setEchoMode(QLineEdit::Password);
  // The ids double as the costing values: Input() reads checkedId() and sends 1 for the second
  // button.
  costing_->addButton(PerProduct, 0);
  costing_->addButton(PerWarehouse, 1);
  PerProduct->setChecked(true);

  // The layout belongs to Frame, so the fields added to it become children of Frame although they
  // were created on the panel. CreateButton stays on the panel and is placed by resizeEvent().
  auto* fields = new QFormLayout(Frame);
  fields->addRow(QStringLiteral("账   套   名  称："), SetNameEdit);
  fields->addRow(QStringLiteral("单   位   名  称："), UnitNameEdit);
  fields->addRow(QStringLiteral("服  务  器 名 称："), ServerEdit);
  fields->addRow(QStringLiteral("SQL Server用户名："), UserEdit);
  fields->addRow(QStringLiteral("SQL Server 密 码："), PasswordEdit);
  fields->addRow(QStringLiteral("启  用  日  期  ："), StartDateEdit);
  auto* costing = new QHBoxLayout;
  costing->addWidget(PerProduct);
  costing->addWidget(PerWarehouse);
  costing->addStretch();
  fields->addRow(QStringLiteral("成 本 核 算 算法：\n(全月 加 权 平 均)"), costing);
  auto* copy = new QHBoxLayout;
  copy->addWidget(SourceBox, 1);
  copy->addWidget(KeepBasicCheck);
  fields->addRow(CopyCheck, copy);
  NameFormFields(*fields);
  // The source list is heard by the box that ticks it.
  CopyCheck->setAccessibleName(CaptionName(CopyCheck->text()));
  SourceBox->setAccessibleName(CopyCheck->accessibleName());

  connect(CreateButton, &QPushButton::clicked, this, &CCreateZTDlg::OnOK);
  connect(CopyCheck, &QCheckBox::clicked, this, &CCreateZTDlg::OnCopyStructure);
  // Comes last because it works on the controls and the connections made above.
  OnInitDialog();
}

int CCreateZTDlg::OnInitDialog() {
  SetClientToolTip(CreateButton, QStringLiteral("创建账套"), QStringLiteral("确认创建新账套"));
  SetClientToolTip(ExitButton, QStringLiteral("退出"), QStringLiteral("退出"));
  CopyCheck->setChecked(true);
  // setChecked() does not emit clicked, so the dependent controls are brought into line by a
  // direct call.
  OnCopyStructure();
  const int answer = model_.OnInitDialog();
  // Must follow the model's start-up, since the list is read from model_.Sources().
  FillCopySourceCombo();
  return answer;
}

void CCreateZTDlg::OnCopyStructure() {
  const bool copying = CopyCheck->isChecked();
  SourceBox->setEnabled(copying);
  KeepBasicCheck->setEnabled(copying);
}

// Starts from an empty box, so a repeated call does not double the entries. With no sources the
// current index stays -1.
void CCreateZTDlg::FillCopySourceCombo() {
  SourceBox->clear();
  for (const AccountSetSource& set : model_.Sources())
    SourceBox->addItem(QString::fromStdString(set.name), set.ztId);
  if (SourceBox->count() > 0) SourceBox->setCurrentIndex(0);
}

NewAccountSetInput CCreateZTDlg::Input() const {
  const QDate start = StartDateEdit->date();
  NewAccountSetInput input;
  input.setName = SetNameEdit->text().toStdString();
  input.unitName = UnitNameEdit->text().toStdString();
  input.server = ServerEdit->text().toStdString();
  input.user = UserEdit->text().toStdString();
  input.password = PasswordEdit->text().toStdString();
  input.start = {start.year(), start.month(), start.day()};
  // The index is the position in model_.Sources(), or -1 when the list is empty; the tick goes
  // along so that the model can tell whether a copy is wanted.
  input.sourceSet = model_.SourceValue(CopyCheck->isChecked(), SourceBox->currentIndex());
  input.keepBasicInformation = KeepBasicCheck->isChecked() ? 1 : 0;
  input.costing = costing_->checkedId() == 1 ? 1 : 0;
  return input;
}

void CCreateZTDlg::OnOK() {
  WaitCursor cursor;
  model_.OnOK(Input());
}

void CCreateZTDlg::keyPressEvent(QKeyEvent* event) {
  // Enter creates the set; Escape leaves the embedded panel alone.
  if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
    OnOK();
    return;
  }
  SystemPanel::keyPressEvent(event);
}

void CCreateZTDlg::resizeEvent(QResizeEvent* event) {
  SystemPanel::resizeEvent(event);
  // In a panel of 800 by 600 the frame starts at 20, 100 and is 630 wide and 460 high. Its right
  // edge is 649, so the button begins at 669 and its 85 pixels fit into the margin of 150.
  const QRect frame = rect().adjusted(20, 100, -150, -40);
  Frame->setGeometry(frame);
  Note->setGeometry(frame.left(), frame.bottom() + 10, frame.width(), 15);
  CreateButton->setGeometry(frame.right() + 20, frame.top() + 5, 85, 20);
}

}  // namespace koval::client
