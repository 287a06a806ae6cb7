/*
 * Shows the lists kept by EnterModel and passes the operator's choices back to it by row number,
 * so the rows of both boxes must keep the order of the model's lists. A change of account set goes
 * to the model first, and the user box is then filled from what the model holds. OnLogin gives the
 * model the password and date and acts on its result. The server settings and password dialogs are
 * opened from here too, and a timer moves a line of text along the bottom.
 */
#include "client/shell/CEnterDlg.h"

#include <QComboBox>
#include <QDateEdit>
#include <QFormLayout>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QSignalBlocker>
#include <QStyle>
#include <QVBoxLayout>

#include "client/shell/CAlterPasswordDlg.h"
#include "client/shell/CSettingDlg.h"
#include "client/shell/CTradedeskApp.h"
#include "client/widgets/CXPButton.h"
#include "client/widgets/ClientToolTip.h"
#include "client/widgets/DateField.h"
#include "client/widgets/DialogLook.h"
#include "client/widgets/FieldLabel.h"
#include "client/widgets/Prompt.h"

namespace koval::client {
namespace {

constexpr int kPasswordLength = 10;
constexpr int kBannerHeight = 30;
const QColor kBackground(225, 222, 234);
const QColor kBannerColour(151, 151, 193);

}  // namespace

CEnterDlg::CEnterDlg(QWidget* parent)
    : QDialog(parent),
      AccountSetBox(new QComboBox(this)),
      UserBox(new QComboBox(this)),
      PasswordEdit(new QLineEdit(this)),
      LoginDateEdit(new DateField(this)),
      OkButton(new CXPButton(QStringLiteral("确定(&O)"), this)),
      SettingsButton(new CXPButton(QStringLiteral("设置(&S)"), this)),
      CancelButton(new CXPButton(QStringLiteral("取消(&C)"), this)),
      ChangePasswordButton(new QPushButton(this)),
      ShowAllButton(new CXPButton(QStringLiteral("全部弹出(&Z)"), this)),
      LoginBannerText(QStringLiteral("欢迎使用Koval运行平台! 如需帮助，请与软件供应商联系。")),
      model_(theApp.WorkstationRow, theApp.EnterMapping) {
  SetDialogBackground(*this, kBackground);
  setMinimumSize(330, 250);
  PasswordEdit->setEchoMode(QLineEdit::Password);
  ChangePasswordButton->setIcon(style()->standardIcon(QStyle::SP_DialogResetButton));
  ChangePasswordButton->setToolTip(QStringLiteral("修改密码"));
  ChangePasswordButton->setAccessibleName(QStringLiteral("修改密码"));
  OkButton->setDefault(true);

  auto* fields = new QGridLayout;
  auto addRow = [&](int row, const QString& label, QWidget* field) {
    auto* caption = new QLabel(label, this);
    // The buddy is what makes the caption's & letter jump to the field: Alt+A goes to the account
    // set box.
    caption->setBuddy(field);
    // A list is otherwise heard by the value it shows.
    NameByCaption(*field, *caption);
    fields->addWidget(caption, row, 0);
    fields->addWidget(field, row, 1);
  };
  addRow(0, QStringLiteral("注册账套(&A)"), AccountSetBox);
  fields->addWidget(ShowAllButton, 0, 2);
  addRow(1, QStringLiteral("登录用户(&U)"), UserBox);
  addRow(2, QStringLiteral("用户密码(&P)"), PasswordEdit);
  fields->addWidget(ChangePasswordButton, 2, 2);
  addRow(3, QStringLiteral("登录日期(&D)"), LoginDateEdit);
  auto* buttons = new QHBoxLayout;
  buttons->addWidget(OkButton);
  buttons->addWidget(SettingsButton);
  buttons->addWidget(CancelButton);
  auto* layout = new QVBoxLayout(this);
  // The bottom margin is 30 + 4 = 34 pixels, which keeps the controls clear of the banner strip
  // that paintEvent fills.
  layout->setContentsMargins(12, 12, 12, kBannerHeight + 4);
  layout->addLayout(fields);
  layout->addLayout(buttons);

  connect(OkButton, &QPushButton::clicked, this, &CEnterDlg::OnLogin);
  connect(SettingsButton, &QPushButton::clicked, this, &CEnterDlg::OnServerSettings);
  connect(CancelButton, &QPushButton::clicked, this, &QDialog::reject);
  connect(ChangePasswordButton, &QPushButton::clicked, this, &CEnterDlg::OnChangePassword);
  connect(ShowAllButton, &QPushButton::clicked, this, &CEnterDlg::OnShowAllSets);
  connect(AccountSetBox, &QComboBox::currentIndexChanged, this, &CEnterDlg::OnAccountSetChanged);
  connect(UserBox, &QComboBox::currentIndexChanged, this, &CEnterDlg::OnUserChanged);
  connect(&bannerTimer_, &QTimer::timeout, this, &CEnterDlg::StepBanner);
}

void CEnterDlg::showEvent(QShowEvent* event) {
  // The dialog's initialisation runs when it is first shown, after the caller has set it up.
  if (!initialised_) {
    // Set before the work, so that another show event during it does not initialise again.
    initialised_ = true;
    OnInitDialog();
  } else if (model_.ListsUnread()) {
    // Shown again after its lists could not be read: they are read anew.
    FillAccountSets(0);
  }
  QDialog::showEvent(event);
}

void CEnterDlg::OnInitDialog() {
  SetClientToolTip(OkButton, QStringLiteral("确定"), QStringLiteral("运行程序"));
  SetClientToolTip(SettingsButton, QStringLiteral("设置"), QStringLiteral("设置连接服务器"));
  SetClientToolTip(CancelButton, QStringLiteral("取消"), QStringLiteral("取消运行程序"));
  setWindowTitle(QString::fromUtf8(kProductTitle.data(), kProductTitle.size()));
  PasswordEdit->setMaxLength(kPasswordLength);
  model_.ReloginFlag = ReloginFlag;
  FillAccountSets(0);
  const QDate serverDate =
      QDate::fromString(QString::fromStdString(theApp.ServerDate), Qt::ISODate);
  // A server date that is empty or not in ISO form parses as invalid, and the workstation's own
  // date is used.
  LoginDateEdit->setDate(serverDate.isValid() ? serverDate : QDate::currentDate());
  bannerFont_ = QFont(QStringLiteral("宋体"));
  bannerFont_.setPixelSize(12);
  bannerFont_.setWeight(QFont::Black);
  bannerTimer_.start(200);
}

void CEnterDlg::FillAccountSets(int flag) {
  model_.FillAccountSets(flag);
  ShowAccountSets();
}

void CEnterDlg::FillUsers() {
  model_.FillUsers();
  ShowUsers();
}

void CEnterDlg::ShowAccountSets() {
  {
    // Clearing and filling the box would emit currentIndexChanged, and OnAccountSetChanged would
    // then select sets in the model while its list is still being copied.
    const QSignalBlocker quiet(AccountSetBox);
    AccountSetBox->clear();
    for (const AccountSetItem& set : model_.AccountSets())
      AccountSetBox->addItem(QString::fromStdString(set.ZtName));
    AccountSetBox->setCurrentIndex(model_.SelectedSet());
  }
  // The blocked signal did not refresh the users, so it is done here.
  ShowUsers();
}

void CEnterDlg::ShowUsers() {
  // Keeps OnUserChanged from altering the model's selection before SelectedUser is read below.
  const QSignalBlocker quiet(UserBox);
  UserBox->clear();
  for (const UserItem& user : model_.Users()) UserBox->addItem(QString::fromStdString(user.name));
  UserBox->setCurrentIndex(model_.SelectedUser());
}

void CEnterDlg::OnAccountSetChanged(int index) {
  model_.SelectAccountSet(index);
  ShowUsers();
}

void CEnterDlg::OnUserChanged(int index) {
  model_.SelectUser(index);
}

void CEnterDlg::OnLogin() {
  const QDate date = LoginDateEdit->date();
  // Copied again because OnInitDialog runs only once, and the caller may have changed the flag
  // since.
  model_.ReloginFlag = ReloginFlag;
  switch (
      model_.OnLogin({PasswordEdit->text().toStdString(), date.year(), date.month(), date.day()})) {
    case EnterModel::LoginResult::Accepted:
      accept();
      return;
    case EnterModel::LoginResult::WrongPassword:
      PasswordEdit->clear();
      PasswordEdit->setFocus();
      return;
    case EnterModel::LoginResult::Refused:
      return;
    case EnterModel::LoginResult::ListsReadAgain:
      // The lists have been read again by the model, so the boxes are only filled from it, without
      // another read.
      ShowAccountSets();
      return;
  }
}

void CEnterDlg::OnServerSettings() {
  // The settings open only when the probe finds the designer not running; a failed probe ends here
  // without a message of this dialog's own.
  switch (ProbeDesigner()) {
    case DesignerState::ProbeFailed:
      return;
    case DesignerState::Running:
      Prompt("Koval设计平台正在运行,暂时不能切换服务器!", ui::MessageIcon::Warning);
      return;
    case DesignerState::NotRunning:
      break;
  }
  CSettingDlg setting(this);
  // The server may be another one now, so the lists are read again; after a cancel they stay.
  if (setting.exec() == QDialog::Accepted) FillAccountSets(0);
}

void CEnterDlg::OnChangePassword() {
  // The pointers from the model are used again after exec below, so the lists must not be refilled
  // while the password dialog runs.
  const AccountSetItem* set = model_.CurrentSet();
  if (!set) {
    Prompt("请选择账套!", ui::MessageIcon::Warning);
    return;
  }
  const UserItem* user = model_.CurrentUser();
  if (!user) {
    Prompt("请选择用户!", ui::MessageIcon::Warning);
    return;
  }
  CAlterPasswordDlg change(this);
  change.Service = set->Service;
  change.ServiceUser = set->ServiceUser;
  change.DataName = set->Database();
  change.ServicePassword = set->ServicePassword;
  change.UserID = user->id;
  // The password dialog still exists after exec, so its field can be read; the model hears of the
  // new password only when the change was accepted.
  if (change.exec() == QDialog::Accepted)
    model_.PasswordChanged(set->ZtID, user->id, change.NewPasswordEdit->text().toStdString());
}

void CEnterDlg::OnShowAllSets() {
  FillAccountSets(1);
}

void CEnterDlg::StepBanner() {
  // Starts at 200 and loses 10 per tick. At -800 the test still fails and the text moves to -810;
  // the next tick sets 320 and then 310, so after the first run a round takes 113 ticks, about
  // 22.6 seconds at 200 ms.
  if (LoginBannerX < -800) LoginBannerX = 320;
  LoginBannerX -= 10;
  update(BannerStrip());
}

QRect CEnterDlg::BannerStrip() const {
  // Worked out from the current size at each call; in a dialog 250 pixels high the strip begins at
  // y = 220.
  return QRect(0, height() - kBannerHeight, width(), kBannerHeight);
}

void CEnterDlg::paintEvent(QPaintEvent* event) {
  QDialog::paintEvent(event);
  QPainter painter(this);
  const QRect strip = BannerStrip();
  painter.fillRect(strip, kBackground);
  painter.setFont(bannerFont_);
  painter.setPen(kBannerColour);
  // drawText takes the baseline, so the font's ascent is added to put the top of the text 2 pixels
  // below the strip's edge.
  painter.drawText(QPoint(LoginBannerX, strip.top() + 2 + QFontMetrics(bannerFont_).ascent()),
                   LoginBannerText);
}

}  // namespace koval::client
