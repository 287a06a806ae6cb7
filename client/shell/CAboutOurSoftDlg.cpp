#include "client/shell/CAboutOurSoftDlg.h"

#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QProcess>
#include <QStyle>
#include <QVBoxLayout>

#include "client/widgets/CXPButton.h"
#include "client/widgets/ClientToolTip.h"
#include "client/widgets/DialogLook.h"

namespace koval::client {
namespace {

// Puts target and text in with one arg call, so a %1 or %2 inside either is left as it is. Neither
// is escaped, so both must already be valid HTML.
QLabel* LinkLabel(const QString& text, const QString& target, QWidget* parent) {
  auto* label = new QLabel(
      QStringLiteral("<a href=\"%1\" style=\"text-decoration:none\">%2</a>").arg(target, text),
      parent);
  label->setOpenExternalLinks(true);
  // Lets the keyboard reach the link as well as the mouse; it also makes the text selectable.
  label->setTextInteractionFlags(Qt::TextBrowserInteraction);
  return label;
}

}  // namespace

const QString CAboutOurSoftDlg::kSystemInfoProgram =
    QStringLiteral("\"C:\\Program Files\\Common Files\\Microsoft Shared\\msinfo\\msinfo32.exe\"");
const QString CAboutOurSoftDlg::kMailLink = QStringLiteral("mailto:support@koval.example");
const QString CAboutOurSoftDlg::kWebLink = QStringLiteral("https://www.koval.example");

CAboutOurSoftDlg::CAboutOurSoftDlg(QWidget* parent)
    : QDialog(parent),
      MailLink(LinkLabel(QStringLiteral("给我们写信"), kMailLink, this)),
      WebLink(LinkLabel(QStringLiteral("与我们联系"), kWebLink, this)),
      SystemInfoButton(new CXPButton(QStringLiteral("系统信息(&S)"), this)),
      OkButton(new CXPButton(QStringLiteral("确   定(&Q)"), this)) {
  setWindowTitle(QStringLiteral("关于Koval运行平台"));
  SetDialogBackground(*this, QColor(218, 216, 233));

  auto* icon = new QLabel(this);
  icon->setPixmap(style()->standardIcon(QStyle::SP_ComputerIcon).pixmap(32, 32));
  auto* product = new QVBoxLayout;
  product->addWidget(new QLabel(QStringLiteral("Koval运行平台(R) "), this));
  product->addWidget(new QLabel(QStringLiteral("For Windows NT/XP/2000/2003"), this));
  product->addWidget(new QLabel(QStringLiteral("SQL Server 2000"), this));
  auto* links = new QHBoxLayout;
  links->addWidget(MailLink);
  links->addWidget(WebLink);
  links->addStretch();
  product->addLayout(links);
  auto* top = new QHBoxLayout;
  top->addWidget(icon, 0, Qt::AlignTop);
  top->addLayout(product, 1);

  auto* line = new QFrame(this);
  line->setFrameShape(QFrame::HLine);
  line->setFrameShadow(QFrame::Sunken);
  auto* notices = new QVBoxLayout;
  notices->addWidget(new QLabel(QStringLiteral("警告：本计算机程序受著作权法保护。"), this));
  auto* rightsNotice =
      new QLabel(QStringLiteral("未经授权，不得复制或传播本程序的全部或部分。"), this);
  // OnInitDialog finds the label by this name and shows it, so the two strings must stay the same;
  // with a different name the notice would stay hidden.
  rightsNotice->setObjectName(QStringLiteral("Notice1080"));
  rightsNotice->hide();
  notices->addWidget(rightsNotice);
  auto* buttons = new QVBoxLayout;
  buttons->addWidget(OkButton);
  buttons->addWidget(SystemInfoButton);
  auto* bottom = new QHBoxLayout;
  bottom->addLayout(notices, 1);
  bottom->addLayout(buttons);

  auto* layout = new QVBoxLayout(this);
  layout->addLayout(top);
  layout->addWidget(line);
  layout->addLayout(bottom);

  connect(SystemInfoButton, &QPushButton::clicked, this, &CAboutOurSoftDlg::OnSystemInfo);
  connect(OkButton, &QPushButton::clicked, this, &QDialog::accept);
  // Comes last because it looks up a label and gives tips to buttons made above.
  OnInitDialog();
}

void CAboutOurSoftDlg::OnInitDialog() {
  SetClientToolTip(SystemInfoButton, QStringLiteral("系统信息"),
                   QStringLiteral("显示当前计算机的系统信息"));
  SetClientToolTip(OkButton, QStringLiteral("退出"), QStringLiteral("退出关于对话框"));
  if (auto* notice = findChild<QLabel*>(QStringLiteral("Notice1080"))) notice->show();
}

void CAboutOurSoftDlg::OnSystemInfo() {
  QProcess::startDetached(kSystemInfoProgram, {});
}

}  // namespace koval::client
