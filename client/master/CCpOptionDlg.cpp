/*
 * Asks for up to kPositions condition texts and a mnemonic, and passes them to the model on OK.
 * Each exec() reads the names for m_nTableID again, so that member must be set first; captions,
 * visible fields and the mnemonic's place then follow the model's Shown() count. OnOK stops at the
 * same count, so text left in a hidden field is not passed on.
 */
#include "client/master/CCpOptionDlg.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>

#include "client/widgets/CXPButton.h"
#include "client/widgets/DialogLook.h"
#include "client/widgets/FieldLabel.h"

namespace koval::client {

CCpOptionDlg::CCpOptionDlg(QWidget* parent)
    : QDialog(parent),
      MnemonicLabel(new QLabel(QStringLiteral("助记符："), this)),
      MnemonicEdit(new QLineEdit(this)),
      OkButton(new CXPButton(QStringLiteral("确定(&O)"), this)),
      CancelButton(new CXPButton(QStringLiteral("取消(&C)"), this)) {
  setWindowTitle(QStringLiteral("过滤条件"));
  SetDialogBackground(*this, QColor(212, 208, 220));
  auto* layout = new QGridLayout(this);
  for (int k = 0; k < kPositions; ++k) {
    ConditionLabels[k] = new QLabel(
        QString::fromStdString(master::ProductFilterModel::TemplateNames()[k] + "："), this);
    ConditionEdits[k] = new QLineEdit(this);
    NameByCaption(*ConditionEdits[k], *ConditionLabels[k]);
    // Two conditions share a row, each with a caption column and a field column: k = 3 goes to row
    // 1, columns 2 and 3.
    layout->addWidget(ConditionLabels[k], k / 2, (k % 2) * 2);
    layout->addWidget(ConditionEdits[k], k / 2, (k % 2) * 2 + 1);
  }
  NameByCaption(*MnemonicEdit, *MnemonicLabel);
  PlaceMnemonic(kPositions);
  layout->addWidget(OkButton, 0, 4);
  layout->addWidget(CancelButton, 1, 4);
  OkButton->setDefault(true);
  connect(OkButton, &QPushButton::clicked, this, &CCpOptionDlg::OnOK);
  connect(CancelButton, &QPushButton::clicked, this, &QDialog::reject);
}

int CCpOptionDlg::exec() {
  OnInitDialog();
  return QDialog::exec();
}

void CCpOptionDlg::OnInitDialog() {
  LoadConditionLabels();
}

void CCpOptionDlg::LoadConditionLabels() {
  model_.Load(m_nTableID);
  m_arrNames = model_.Names();
  for (int k = 0; k < kPositions; ++k) {
    const bool shown = k < model_.Shown();
    if (shown) {
      ConditionLabels[k]->setText(QString::fromStdString(m_arrNames[k] + "："));
      NameByCaption(*ConditionEdits[k], *ConditionLabels[k]);
    }
    ConditionLabels[k]->setVisible(shown);
    ConditionEdits[k]->setVisible(shown);
  }
  PlaceMnemonic(model_.Shown());
}

void CCpOptionDlg::PlaceMnemonic(int position) {
  // It follows the conditions shown, not the place of the last possible one: with one condition
  // it stands on that condition's line.
  auto* grid = static_cast<QGridLayout*>(layout());
  // On the constructor's call neither widget is in the grid yet, and removing them does nothing.
  grid->removeWidget(MnemonicLabel);
  grid->removeWidget(MnemonicEdit);
  grid->addWidget(MnemonicLabel, position / 2, (position % 2) * 2);
  grid->addWidget(MnemonicEdit, position / 2, (position % 2) * 2 + 1);
}

void CCpOptionDlg::OnOK() {
  std::vector<std::string> texts;
  for (int k = 0; k < model_.Shown(); ++k) texts.push_back(ConditionEdits[k]->text().toStdString());
  const bool any = model_.Confirm(texts, MnemonicEdit->text().toStdString());
  // The values are taken over whatever Confirm returns, but the dialog closes only when it returns
  // true; otherwise it stays open for more input.
  m_arrValues = model_.Values();
  if (any) accept();
}

}  // namespace koval::client
