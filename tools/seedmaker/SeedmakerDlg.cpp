/*
 * Shows the tool's fields and buttons and leaves the decisions to the model. OnOK and OnCancel
 * both copy the fields into the model with Take, ask it for one step and carry out the Next it
 * answers through Follow. A confirmed rebuild does not run inside the button's handler: Follow
 * starts RebuildTimer, and OnTimer does the work and reports its end.
 */
#include "tools/seedmaker/SeedmakerDlg.h"

#include <QAction>
#include <QApplication>
#include <QFileDialog>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QStyle>

#include "client/widgets/DialogLook.h"

namespace koval::seedmaker {
namespace {

// No creation password is built into the tool: it is the database login's password, typed again.
constexpr const char* kCreationPasswordHint = "建库密码即上面的 SQL Server 密码,请再输入一次";
constexpr const char* kPasswordKept = "不输入则保留原密码";

// The buddy makes the letter after "&" a shortcut to the field: Alt+U on the "(&U)" label puts the
// focus in UserEdit.
QLabel* Label(const QString& text, QWidget* buddy, QWidget* parent) {
  auto* label = new QLabel(text, parent);
  label->setBuddy(buddy);
  return label;
}

}  // namespace

SeedmakerDlg::SeedmakerDlg(QWidget* parent)
    : QDialog(parent),
      ServerEdit(new QLineEdit(this)),
      UserEdit(new QLineEdit(this)),
      PasswordEdit(new QLineEdit(this)),
      FolderEdit(new QLineEdit(this)),
      BrowseButton(new QPushButton(this)),
      CreationPasswordEdit(new QLineEdit(this)),
      CreationPasswordHint(new QLabel(QString::fromUtf8(kCreationPasswordHint), this)),
      CreateButton(new QPushButton(QStringLiteral("创建数据(&C)"), this)),
      KeepButton(new QPushButton(QStringLiteral("保留数据(&R)"), this)) {
  setWindowTitle(QStringLiteral("Koval运行平台建库工具"));
  QFont dialogFont(QStringLiteral("宋体"));
  dialogFont.setPointSize(9);
  setFont(dialogFont);
  client::SetDialogBackground(*this, QColor(231, 231, 222));
  // Hidden but still in use: it carries the server from the model's start-up and back through
  // Take, so the settings written name that server.
  ServerEdit->hide();
  PasswordEdit->setEchoMode(QLineEdit::Password);
  CreationPasswordEdit->setEchoMode(QLineEdit::Password);
  CreationPasswordEdit->setToolTip(QString::fromUtf8(kCreationPasswordHint));
  BrowseButton->setIcon(style()->standardIcon(QStyle::SP_DirOpenIcon));
  CreateButton->setDefault(true);
  CreateButton->setToolTip(QStringLiteral("创建数据"));
  KeepButton->setToolTip(QStringLiteral("保留数据"));
  // The timer repeats by default, so OnTimer has to stop it for the rebuild to run once.
  RebuildTimer.setInterval(1);
  // Room for an install folder's data path.
  FolderEdit->setMinimumWidth(260);

  auto* fields = new QGridLayout;
  fields->addWidget(Label(QStringLiteral("SQL Server 用户名 (&U)"), UserEdit, this), 0, 0);
  fields->addWidget(UserEdit, 0, 1, 1, 2);
  fields->addWidget(Label(QStringLiteral("SQL Server 密  码 (&P)"), PasswordEdit, this), 1, 0);
  fields->addWidget(PasswordEdit, 1, 1, 1, 2);
  fields->addWidget(Label(QStringLiteral("数据库文件存放路径(&A)"), FolderEdit, this), 2, 0);
  // One column only, as the browse button takes the third; the other fields span both.
  fields->addWidget(FolderEdit, 2, 1);
  fields->addWidget(BrowseButton, 2, 2);
  fields->addWidget(Label(QStringLiteral("建   库   密    码(&W)"), CreationPasswordEdit, this), 3,
                    0);
  fields->addWidget(CreationPasswordEdit, 3, 1, 1, 2);
  fields->addWidget(CreationPasswordHint, 4, 1, 1, 2);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  buttons->addWidget(CreateButton);
  buttons->addWidget(KeepButton);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(fields);
  layout->addLayout(buttons);

  // The window menu's About, as a context menu of the dialog.
  auto* about = new QAction(QStringLiteral("关于 Koval运行平台建库工具(&A)..."), this);
  addAction(about);
  setContextMenuPolicy(Qt::ActionsContextMenu);

  connect(BrowseButton, &QPushButton::clicked, this, &SeedmakerDlg::OnBrowse);
  connect(CreateButton, &QPushButton::clicked, this, &SeedmakerDlg::OnOK);
  connect(KeepButton, &QPushButton::clicked, this, &SeedmakerDlg::OnCancel);
  connect(&RebuildTimer, &QTimer::timeout, this, &SeedmakerDlg::OnTimer);
  connect(about, &QAction::triggered, this, [this] {
    QMessageBox::about(this, QStringLiteral("关于 建库工具"),
                       QStringLiteral("Koval运行平台建库工具"));
  });

  // Has to come before the fields are filled and KeepsPassword is asked, since it reads the
  // install folder and the settings. When it gives up early, the fields are set to empty texts.
  model_.OnInitDialog();
  ServerEdit->setText(QString::fromStdString(model_.Server));
  UserEdit->setText(QString::fromStdString(model_.User));
  FolderEdit->setText(QString::fromStdString(model_.Folder));
  // The installation's password is kept, not shown.
  if (model_.KeepsPassword()) PasswordEdit->setPlaceholderText(QString::fromUtf8(kPasswordKept));
}

// Has to run before any model step that reads the fields, as nothing else brings typed text into
// the model. An empty password is passed on as empty, and the model then falls back to the kept
// one.
void SeedmakerDlg::Take() {
  model_.Server = ServerEdit->text().toStdString();
  model_.User = UserEdit->text().toStdString();
  model_.Password = PasswordEdit->text().toStdString();
  model_.Folder = FolderEdit->text().toStdString();
  model_.CreationPassword = CreationPasswordEdit->text().toStdString();
}

void SeedmakerDlg::Follow(SeedmakerModel::Next next) {
  switch (next) {
    case SeedmakerModel::Next::Stay:
      return;
    case SeedmakerModel::Next::Close:
      // Rejected ends the dialog after keeping the data as well as after a failed rebuild;
      // Accepted is left to OnTimer for a rebuild that succeeded.
      done(QDialog::Rejected);
      return;
    case SeedmakerModel::Next::FocusUser:
      UserEdit->setFocus();
      return;
    case SeedmakerModel::Next::FocusCreationPassword:
      CreationPasswordEdit->setFocus();
      return;
    case SeedmakerModel::Next::StartRebuild:
      // Returns at once; the timeout comes from the event loop, after the button's handler has
      // ended.
      RebuildTimer.start();
      return;
  }
}

void SeedmakerDlg::OnBrowse() {
  QFileDialog picker(this, QStringLiteral("数据库文件存放路径:"));
  picker.setFileMode(QFileDialog::Directory);
  picker.setOptions(QFileDialog::ShowDirsOnly | QFileDialog::DontUseNativeDialog);
  // A cancelled picker leaves the folder field as it was.
  if (picker.exec() != QDialog::Accepted || picker.selectedFiles().isEmpty()) return;
  FolderEdit->setText(picker.selectedFiles().first());
}

void SeedmakerDlg::OnCancel() {
  Take();
  Follow(model_.KeepData());
}

void SeedmakerDlg::OnOK() {
  Take();
  Follow(model_.CreateData());
}

void SeedmakerDlg::OnTimer() {
  // Stopped before anything else: Finish opens a message box, whose event loop would otherwise
  // deliver the next timeout and start a second rebuild.
  RebuildTimer.stop();
  Take();
  QApplication::setOverrideCursor(Qt::WaitCursor);
  const SeedmakerModel::RebuildEnd end = model_.Rebuild();
  // Restored before Finish, so that its message box does not appear under the wait cursor.
  QApplication::restoreOverrideCursor();
  const SeedmakerModel::Next next = model_.Finish(end);
  // Finish answers Close for Created too, which Follow would turn into Rejected, so success is
  // handled here. SettingsNotWritten gives Stay, and the dialog remains open for another try.
  if (end == SeedmakerModel::RebuildEnd::Created)
    done(QDialog::Accepted);
  else
    Follow(next);
}

}  // namespace koval::seedmaker
