/*
 * Builds the dialog's widgets in code and passes the operator's choice to the model. The
 * constructor fills both lists from model_ and connects the buttons; from then on the combos hold
 * the choice until OnOK copies it back and has the model write it.
 */
#include "tools/linkpicker/LinkpickerDlg.h"

#include <QAction>
#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QMessageBox>
#include <QPushButton>
#include <QVBoxLayout>

namespace koval::linkpicker {
namespace {

// The index is set after the items are in, because a combo box can only select an item it already
// holds.
void Fill(QComboBox& combo, const std::vector<std::string>& items, int chosen) {
  for (const std::string& item : items) combo.addItem(QString::fromStdString(item));
  combo.setCurrentIndex(chosen);
}

}  // namespace

LinkpickerDlg::LinkpickerDlg(QWidget* parent)
    : QDialog(parent),
      ProviderCombo(new QComboBox(this)),
      LibraryCombo(new QComboBox(this)),
      WriteButton(new QPushButton(QStringLiteral("写文件"), this)),
      CancelButton(new QPushButton(QStringLiteral("取消"), this)) {
  setWindowTitle(QStringLiteral("数据库连接配置工具"));
  QFont dialogFont(QStringLiteral("宋体"));
  dialogFont.setPointSize(9);
  setFont(dialogFont);
  WriteButton->setDefault(true);
  Fill(*ProviderCombo, model_.ProviderItems(), model_.Provider);
  Fill(*LibraryCombo, model_.LibraryItems(), model_.Library);

  auto* fields = new QFormLayout;
  // Puts each label on its own line above its combo box.
  fields->setRowWrapPolicy(QFormLayout::WrapAllRows);
  fields->addRow(QStringLiteral("ADO使用的 OLE DB供给程序类型:"), ProviderCombo);
  fields->addRow(QStringLiteral("网络类型库类型:"), LibraryCombo);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  buttons->addWidget(WriteButton);
  buttons->addWidget(CancelButton);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(fields);
  layout->addLayout(buttons);

  // The window menu's About, as a context menu of the dialog.
  auto* about = new QAction(QStringLiteral("关于 Koval配置工具(&A)..."), this);
  addAction(about);
  // With this policy Qt builds the context menu from the widget's own actions, so the action added
  // above appears on a right click.
  setContextMenuPolicy(Qt::ActionsContextMenu);

  connect(WriteButton, &QPushButton::clicked, this, &LinkpickerDlg::OnOK);
  connect(CancelButton, &QPushButton::clicked, this, &QDialog::reject);
  connect(about, &QAction::triggered, this, [this] {
    QMessageBox::about(this, QStringLiteral("关于 Koval配置工具"),
                       QStringLiteral("数据库连接配置工具"));
  });
}

void LinkpickerDlg::OnOK() {
  // currentIndex() is -1 when nothing is selected; Write() checks for that before it uses the
  // index as a list position.
  model_.Provider = ProviderCombo->currentIndex();
  model_.Library = LibraryCombo->currentIndex();
  // The result can be dropped here because the model itself shows the message for each outcome.
  model_.Write();
}

}  // namespace koval::linkpicker
