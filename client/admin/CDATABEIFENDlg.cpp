/*
 * Lets the user pick one file path, to write a backup to or to restore from. The caller sets Mode
 * between construction and exec(), because OnInitDialog() and OnBrowse() depend on it. OnBrowse()
 * stores the path in ChosenPath, and OnOK() accepts the dialog once that is not empty.
 */
#include "client/admin/CDATABEIFENDlg.h"

#include <QFileDialog>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QStyle>

#include "client/widgets/CXPButton.h"
#include "client/widgets/ClientToolTip.h"
#include "client/widgets/FieldLabel.h"
#include "client/widgets/Prompt.h"

namespace koval::client {

CDATABEIFENDlg::CDATABEIFENDlg(QWidget* parent)
    : AdminDialog(QStringLiteral("数据备份"), parent),
      Caption(new QLabel(QStringLiteral("选择备份路径："), this)),
      PathEdit(new QLineEdit(this)),
      BrowseButton(new QPushButton(QStringLiteral("..."), this)),
      OkButton(new CXPButton(QStringLiteral("确定(&O)"), this)),
      CancelButton(new CXPButton(QStringLiteral("取消(&C)"), this)) {
  PathEdit->setReadOnly(true);
  // Nothing can be typed here, so a path enters through OnBrowse().
  PathEdit->setEnabled(false);
  PathEdit->setMinimumWidth(320);
  auto* layout = new QGridLayout(this);
  layout->addWidget(Caption, 0, 0, 1, 2);
  layout->addWidget(PathEdit, 1, 0);
  layout->addWidget(BrowseButton, 1, 1);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  buttons->addWidget(OkButton);
  buttons->addWidget(CancelButton);
  layout->addLayout(buttons, 2, 0, 1, 2);
  connect(BrowseButton, &QPushButton::clicked, this, &CDATABEIFENDlg::OnBrowse);
  OkButton->setDefault(true);
  connect(OkButton, &QPushButton::clicked, this, &CDATABEIFENDlg::OnOK);
  connect(CancelButton, &QPushButton::clicked, this, &QDialog::reject);
}

void CDATABEIFENDlg::OnInitDialog() {
  BrowseButton->setIcon(style()->standardIcon(QStyle::SP_DirOpenIcon));
  SetClientToolTip(OkButton, QStringLiteral("确定"), QStringLiteral("确定"));
  SetClientToolTip(CancelButton, QStringLiteral("取消"), QStringLiteral("取消"));
  // Tested here and not in the constructor, where Mode still has its initial 0.
  if (Mode == 1) {
    setWindowTitle(QStringLiteral("恢复数据库"));
    Caption->setText(QStringLiteral("选择备份文件的位置"));
  }
  // Follows the change of caption, so that the edit is named by the text finally shown.
  NameByCaption(*PathEdit, *Caption, BrowseButton);
}

void CDATABEIFENDlg::OnBrowse() {
  QFileDialog box(this);
  box.setOption(QFileDialog::DontUseNativeDialog);
  box.setOption(QFileDialog::ReadOnly, false);
  if (Mode == 1) {
    box.setAcceptMode(QFileDialog::AcceptOpen);
    box.setFileMode(QFileDialog::ExistingFile);
  } else {
    // The file mode stays at Qt's default, which accepts a name that does not exist yet, as a new
    // backup needs.
    box.setAcceptMode(QFileDialog::AcceptSave);
  }
  // Cancelling leaves an earlier ChosenPath in place.
  if (box.exec() != QDialog::Accepted || box.selectedFiles().isEmpty()) return;
  ChosenPath = box.selectedFiles().first().toStdString();
  PathEdit->setText(QString::fromStdString(ChosenPath));
}

void CDATABEIFENDlg::OnOK() {
  if (!ChosenPath.empty()) {
    accept();
    return;
  }
  // The dialog stays open in both modes when no path is chosen; the message belongs to mode 0.
  if (Mode == 0) Prompt("请选择存放路径!", ui::MessageIcon::Warning);
}

}  // namespace koval::client
