/*
 * Starts companion programs from fixed places under theApp.SoftPath and stores a chosen AutoCAD
 * path in a text file there. The four program buttons go through Start, which asks ProgramPath for
 * the executable. The path travels from the file dialog to the edit, and reaches the disk only
 * when the save button is pressed.
 */
#include "client/shell/CProgramInterDlg.h"

#include <QFileDialog>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QProcess>
#include <QShowEvent>
#include <QStyle>
#include <fstream>

#include "client/shell/CTradedeskApp.h"
#include "client/widgets/CXPButton.h"
#include "client/widgets/DialogLook.h"
#include "client/widgets/FieldLabel.h"
#include "client/widgets/Prompt.h"
#include "platform/text/Gbk.h"

namespace koval::client {
namespace {

using ui::MessageIcon;

const QColor kBackground(218, 216, 233);

}  // namespace

CProgramInterDlg::CProgramInterDlg(QWidget* parent)
    : QDialog(parent),
      ScaleLinkButton(new CXPButton(QStringLiteral("条码称通讯程序"), this)),
      ScalePluButton(new CXPButton(QStringLiteral("条码称信息下载程序"), this)),
      ScaleLabelButton(new CXPButton(QStringLiteral("条码称标签下载程序"), this)),
      CashScaleButton(new CXPButton(QStringLiteral("收银称执行程序"), this)),
      PathEdit(new QLineEdit(this)),
      BrowseButton(new QPushButton(QStringLiteral("..."), this)),
      SaveButton(new CXPButton(QStringLiteral("保存(&S)"), this)) {
  setWindowTitle(QStringLiteral("其他程序接口"));
  SetDialogBackground(*this, kBackground);
  // Typing is shut out, so the text saved later is either empty or a file picked in the browse
  // dialog.
  PathEdit->setReadOnly(true);
  BrowseButton->setIcon(style()->standardIcon(QStyle::SP_DirOpenIcon));

  auto* layout = new QGridLayout(this);
  layout->addWidget(ScaleLinkButton, 0, 0);
  layout->addWidget(ScalePluButton, 0, 1);
  layout->addWidget(ScaleLabelButton, 1, 0);
  layout->addWidget(CashScaleButton, 1, 1);
  auto* pathRow = new QHBoxLayout;
  auto* pathCaption = new QLabel(QStringLiteral("AUTO CAD 路径:"), this);
  NameByCaption(*PathEdit, *pathCaption, BrowseButton);
  pathRow->addWidget(pathCaption);
  pathRow->addWidget(PathEdit, 1);
  pathRow->addWidget(BrowseButton);
  layout->addLayout(pathRow, 2, 0, 1, 2);
  layout->addWidget(SaveButton, 3, 1, Qt::AlignRight);

  connect(ScaleLinkButton, &QPushButton::clicked, this, &CProgramInterDlg::OnScaleLink);
  connect(ScalePluButton, &QPushButton::clicked, this, &CProgramInterDlg::OnScalePlu);
  connect(ScaleLabelButton, &QPushButton::clicked, this, &CProgramInterDlg::OnScaleLabel);
  connect(CashScaleButton, &QPushButton::clicked, this, &CProgramInterDlg::OnCashScale);
  connect(BrowseButton, &QPushButton::clicked, this, &CProgramInterDlg::OnBrowseAutoCadPath);
  connect(SaveButton, &QPushButton::clicked, this, &CProgramInterDlg::OnSaveAutoCadPath);
}

void CProgramInterDlg::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  // Spontaneous show events come from the window system, as when a minimised window is restored;
  // skipping them keeps the warning to the shows the program itself asks for.
  if (!event->spontaneous()) OnInitDialog();
}

void CProgramInterDlg::OnInitDialog() {
  Prompt("当前系统内并未引入其他程序!", MessageIcon::Warning);
}

std::string CProgramInterDlg::ProgramPath(const std::string& softPath, Program program) {
  switch (program) {
    case Program::ScaleLink:
      return softPath + "/Pelmarix/hardinformation/link32.exe";
    case Program::ScalePlu:
      return softPath + "/Pelmarix/hardinformation/plu.exe";
    case Program::ScaleLabel:
      return softPath + "/Pelmarix/hardinformation/lab.exe";
    // Leaves the switch for the return below it, which also gives a value outside the enumeration
    // a path. For softPath "D:/app" that is "D:/app/Pelmarix/SE86.exe".
    case Program::CashScale:
      break;
  }
  return softPath + "/Pelmarix/SE86.exe";
}

std::filesystem::path CProgramInterDlg::AutoCadPathFile(const std::string& softPath) {
  return std::filesystem::path(softPath + "/Pelmarix/AutoCadSavePath.txt");
}

// The program is started and left to itself; a missing one shows nothing.
void CProgramInterDlg::Start(Program program) {
  // The path goes in as the program with an empty argument list, not as one command line, so
  // blanks in SoftPath need no quotes.
  QProcess::startDetached(QString::fromStdString(ProgramPath(theApp.SoftPath, program)), {});
}

void CProgramInterDlg::OnScaleLink() {
  Start(Program::ScaleLink);
}

void CProgramInterDlg::OnScalePlu() {
  Start(Program::ScalePlu);
}

void CProgramInterDlg::OnScaleLabel() {
  Start(Program::ScaleLabel);
}

void CProgramInterDlg::OnCashScale() {
  Start(Program::CashScale);
}

void CProgramInterDlg::OnBrowseAutoCadPath() {
  const QString chosen = QFileDialog::getOpenFileName(this);
  // A cancelled dialog answers an empty string; the path chosen before then stays.
  if (!chosen.isEmpty()) PathEdit->setText(chosen);
}

void CProgramInterDlg::OnSaveAutoCadPath() {
  const std::string path = PathEdit->text().toStdString();
  // Tested before the file is opened, since opening truncates it: an empty save would otherwise
  // wipe the path stored earlier.
  if (path.empty()) {
    Prompt("请选择auto cad 安装路径!", MessageIcon::Warning);
    return;
  }
  // Truncation leaves no tail of a longer earlier path, and binary mode writes the converted bytes
  // unchanged.
  std::ofstream file(AutoCadPathFile(theApp.SoftPath), std::ios::binary | std::ios::trunc);
  if (!file) {
    Prompt("创建文件失败或文件正被使用!", MessageIcon::Error);
    return;
  }
  // The path alone, in the system code page, without a line end.
  file << text::Utf8ToGbk(path);
  // The stream buffers what it is given, so a failed write, on a full disk for instance, may show
  // only when close flushes it. The test below therefore has to follow the close, and success is
  // told only after it.
  file.close();
  if (!file) {
    Prompt("创建文件失败或文件正被使用!", MessageIcon::Error);
    return;
  }
  Prompt("保存成功!", MessageIcon::Information);
}

}  // namespace koval::client
