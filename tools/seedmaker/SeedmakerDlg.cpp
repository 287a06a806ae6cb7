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
#include <filesystem>

#include "addins/sitecard/IClientGloble.h"
#include "client/shell/DialogLook.h"
#include "client/shell/WaitingProgram.h"
#include "platform/com/CreateObject.h"
#include "platform/db/Error.h"
#include "platform/registry/Registry.h"
#include "platform/system/ComputerName.h"
#include "platform/ui/MessageHook.h"
#include "server/base/ConnectData.h"
#include "server/base/SystemSettings.h"

namespace koval::seedmaker {
namespace {

using ui::MessageIcon;

void Tell(const std::string& text, MessageIcon icon) {
  ui::ShowMessage("提示", text, icon);
}

std::string CutOneSeparator(std::string folder) {
  if (folder.size() > 1 && (folder.back() == '\\' || folder.back() == '/')) folder.pop_back();
  return folder;
}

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
      CreateButton(new QPushButton(QStringLiteral("创建数据(&C)"), this)),
      KeepButton(new QPushButton(QStringLiteral("保留数据(&R)"), this)) {
  setWindowTitle(QStringLiteral("Koval运行平台建库工具"));
  QFont dialogFont(QStringLiteral("宋体"));
  dialogFont.setPointSize(9);
  setFont(dialogFont);
  client::SetDialogBackground(*this, QColor(231, 231, 222));
  ServerEdit->hide();
  PasswordEdit->setEchoMode(QLineEdit::Password);
  CreationPasswordEdit->setEchoMode(QLineEdit::Password);
  BrowseButton->setIcon(style()->standardIcon(QStyle::SP_DirOpenIcon));
  CreateButton->setDefault(true);
  CreateButton->setToolTip(QStringLiteral("创建数据"));
  KeepButton->setToolTip(QStringLiteral("保留数据"));
  RebuildTimer.setInterval(1);

  auto* fields = new QGridLayout;
  fields->addWidget(Label(QStringLiteral("SQL Server 用户名 (&U)"), UserEdit, this), 0, 0);
  fields->addWidget(UserEdit, 0, 1, 1, 2);
  fields->addWidget(Label(QStringLiteral("SQL Server 密  码 (&P)"), PasswordEdit, this), 1, 0);
  fields->addWidget(PasswordEdit, 1, 1, 1, 2);
  fields->addWidget(Label(QStringLiteral("数据库文件存放路径(&A)"), FolderEdit, this), 2, 0);
  fields->addWidget(FolderEdit, 2, 1);
  fields->addWidget(BrowseButton, 2, 2);
  fields->addWidget(Label(QStringLiteral("建   库   密    码(&W)"), CreationPasswordEdit, this), 3,
                    0);
  fields->addWidget(CreationPasswordEdit, 3, 1, 1, 2);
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

  OnInitDialog();
}

void SeedmakerDlg::OnInitDialog() {
  auto card = com::CreateInstance<IClientGloble>("sitecard.ClientGloble");
  if (!card) {
    Tell("创建中间层失败 ", MessageIcon::Error);
    return;
  }
  installFolder_ = CutOneSeparator(card->GetSoftPath().str());
  // The server this installation already uses, which may carry a port; else this computer.
  const std::optional<server::SystemSettings> current = server::ReadSystemSettings(installFolder_);
  const std::string server =
      current && !current->service.empty() ? current->service : sys::ComputerName();
  ServerEdit->setText(QString::fromStdString(server));
  UserEdit->setText(QStringLiteral("sa"));
  FolderEdit->setText(QString::fromStdString(installFolder_ + "/Pelmarix/data"));
}

void SeedmakerDlg::OnBrowse() {
  QFileDialog picker(this, QStringLiteral("数据库文件存放路径:"));
  picker.setFileMode(QFileDialog::Directory);
  picker.setOptions(QFileDialog::ShowDirsOnly | QFileDialog::DontUseNativeDialog);
  if (picker.exec() != QDialog::Accepted || picker.selectedFiles().isEmpty()) return;
  FolderEdit->setText(picker.selectedFiles().first());
}

bool SeedmakerDlg::WriteSettings() const {
  // Without an install folder there is no settings file to write.
  if (installFolder_.empty()) return false;
  return server::WriteSystemSettings(
      installFolder_,
      server::SystemSettings{"SQLSERVER", ServerEdit->text().toStdString(),
                             UserEdit->text().toStdString(), PasswordEdit->text().toStdString()});
}

void SeedmakerDlg::reject() {
  OnCancel();
}

void SeedmakerDlg::OnCancel() {
  if (UserEdit->text().isEmpty()) {
    Tell("用户名不能为空", MessageIcon::Warning);
    UserEdit->setFocus();
    return;
  }
  if (!WriteSettings()) Tell("打开文件失败!", MessageIcon::Error);
  done(QDialog::Rejected);
}

void SeedmakerDlg::OnOK() {
  // The database login's password, typed a second time: no password is built into the tool.
  if (CreationPasswordEdit->text() != PasswordEdit->text()) {
    Tell("您输入的建库密码不正确,不能建立数据库!请与系统管理员或软件供应商联系!",
         MessageIcon::Warning);
    CreationPasswordEdit->setFocus();
    return;
  }
  if (ui::ShowMessage("提示",
                      "系统再次提示您:请备份原有数据库,一旦执行此操作原有数据库将全部被清除,"
                      "请慎重!!!\n您真的要执行此操作吗?",
                      MessageIcon::Question, ui::MessageButtons::YesNo) != ui::MessageResult::Yes)
    return;
  RebuildTimer.start();
}

std::string SeedmakerDlg::ConnectString(const std::string& server) const {
  if (!registry::GetValue(registry::kProductKey, "FilePath")) {
    Tell("读取安装程序路径错误!", MessageIcon::Warning);
    return "provider = sqloledb;network address = " + server + ";network library=dbmssocn";
  }
  server::ConnectData helper;
  return helper.GetConnectString(server);
}

SeedmakerDlg::Outcome SeedmakerDlg::Rebuild() {
  if (!WriteSettings()) return Outcome::SettingsNotWritten;
  // The login as the file gives it back, which is what the servers will use.
  const std::optional<server::SystemSettings> settings = server::ReadSystemSettings(installFolder_);
  if (!settings) return Outcome::SettingsNotRead;
  std::error_code ignored;
  std::filesystem::create_directories(FolderEdit->text().toStdString(), ignored);
  try {
    RebuildDatabases(
        {ConnectString(settings->service), settings->service, settings->user, settings->password},
        Target, installFolder_);
  } catch (const db::Error&) {
    return Outcome::DatabaseFailed;
  } catch (const std::exception&) {
    return Outcome::Failed;
  }
  return Outcome::Done;
}

void SeedmakerDlg::OnTimer() {
  RebuildTimer.stop();
  Outcome outcome;
  {
    client::WaitingProgram waiting(installFolder_, "装载数据");
    QApplication::setOverrideCursor(Qt::WaitCursor);
    outcome = Rebuild();
    QApplication::restoreOverrideCursor();
  }
  switch (outcome) {
    case Outcome::Done:
      Tell("创建数据库成功!", MessageIcon::Warning);
      done(QDialog::Accepted);
      return;
    case Outcome::SettingsNotWritten:
      Tell("打开文件失败!", MessageIcon::Error);
      return;
    case Outcome::DatabaseFailed:
      Tell("创建数据库失败", MessageIcon::Error);
      done(QDialog::Rejected);
      return;
    case Outcome::SettingsNotRead:
    case Outcome::Failed:
      done(QDialog::Rejected);
      return;
  }
}

}  // namespace koval::seedmaker
