/*
 * Lays out the about box in a three-column grid: icon, texts and links, buttons. The link targets
 * and the system information program come from the client's own about dialog, so both programs
 * share one set of values. The links open by themselves, and the two buttons are wired at the end
 * of the constructor.
 */
#include "designer/shell/CAboutDlg.h"

#include <QGridLayout>
#include <QLabel>
#include <QProcess>
#include <QStyle>

#include "client/shell/CAboutOurSoftDlg.h"
#include "client/widgets/CXPButton.h"
#include "designer/shell/DesignLook.h"

namespace koval::designer {
namespace {

using client::CAboutOurSoftDlg;

// A link without underline that opens its target.
QLabel* Link(const QString& text, const QString& target, QWidget* parent) {
  // Both values are filled in by one arg call, so a percent sign followed by a digit inside the
  // target is not taken for a placeholder.
  auto* link = new QLabel(
      QStringLiteral("<a href=\"%1\" style=\"text-decoration:none\">%2</a>").arg(target, text),
      parent);
  // Without this the label would only emit linkActivated, which nothing here is connected to.
  link->setOpenExternalLinks(true);
  return link;
}

}  // namespace

CAboutDlg::CAboutDlg(QWidget* parent) : QDialog(parent) {
  setWindowTitle("关于Koval设计平台");
  // Statics on a blue-grey ground, edits on a pale one; buttons keep their own colours.
  setStyleSheet(
      "QDialog, QLabel { background-color: rgb(160,180,220); color: black; }"
      "QLineEdit, QListView, QScrollBar { background-color: rgb(233,233,220); color: black; }");
  MailLink = Link("给我们写信", CAboutOurSoftDlg::kMailLink, this);
  WebLink = Link("与我们联系", CAboutOurSoftDlg::kWebLink, this);
  SysInfoButton = MakeButton(this, "系统信息(&S)", "系统信息", "显示当前计算机的系统信息");
  OkButton = MakeButton(this, "确   定(&Q)", "退出", "退出关于对话框");

  auto* icon = new QLabel(this);
  icon->setPixmap(style()->standardIcon(QStyle::SP_ComputerIcon).pixmap(32, 32));
  auto* grid = new QGridLayout(this);
  // The icon spans the three text rows 0 to 2, and the alignment keeps it at their top instead of
  // centred.
  grid->addWidget(icon, 0, 0, 3, 1, Qt::AlignTop);
  grid->addWidget(new QLabel("Koval设计平台(R) ", this), 0, 1);
  grid->addWidget(new QLabel("SQL Server 7.0/2000", this), 1, 1);
  grid->addWidget(new QLabel("For Windows 9x/Me/NT/2000/XP", this), 2, 1);
  grid->addWidget(WebLink, 3, 1);
  grid->addWidget(MailLink, 4, 1);
  grid->addWidget(new QLabel("警告：本计算机程序受著作权法保护。", this), 5, 0, 1, 2);
  grid->addWidget(OkButton, 0, 2);
  grid->addWidget(SysInfoButton, 1, 2);

  connect(SysInfoButton, &QPushButton::clicked, this, &CAboutDlg::OnSysInfo);
  connect(OkButton, &QPushButton::clicked, this, &QDialog::accept);
}

void CAboutDlg::OnSysInfo() {
  // Detached, so the program keeps running after the dialog or the whole platform has closed.
  QProcess::startDetached(CAboutOurSoftDlg::kSystemInfoProgram, {});
}

}  // namespace koval::designer
