#include "client/master/CCpOptionDlg.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>

#include "client/shell/CXPButton.h"
#include "client/shell/DialogLook.h"
#include "client/shell/Prompt.h"
#include "client/shell/ServerObject.h"
#include "common/PackedGrid.h"
#include "server/trees/ITree.h"

namespace koval::client {
namespace {

constexpr const char* kTemplateLabels[CCpOptionDlg::kPositions] = {"名称：", "规格：", "型号：",
                                                                   "规格：", "型号："};

}  // namespace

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
    ConditionLabels[k] = new QLabel(QString::fromUtf8(kTemplateLabels[k]), this);
    ConditionEdits[k] = new QLineEdit(this);
    layout->addWidget(ConditionLabels[k], k / 2, (k % 2) * 2);
    layout->addWidget(ConditionEdits[k], k / 2, (k % 2) * 2 + 1);
  }
  layout->addWidget(MnemonicLabel, 2, 2);
  layout->addWidget(MnemonicEdit, 2, 3);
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
  m_arrNames.clear();
  auto tree = CreateServerObject<ITree>("Billcore.Tree");
  int shown = kPositions;
  if (tree) {
    const std::optional<PackedGrid> columns = PackedGrid::FromVariant(tree->TreeShowCol(m_nTableID));
    tree = {};
    shown = 0;
    for (int r = 0; columns && r < columns->Rows() && r < kPositions; ++r, ++shown) {
      ConditionLabels[r]->setText(QString::fromStdString(columns->CellString(r, 0) + "："));
      m_arrNames.push_back(columns->CellString(r, 0));
    }
  } else {
    // The fields keep their template texts and count as conditions under those names, so the
    // names and the texts still pair up entry for entry.
    for (const char* label : kTemplateLabels) {
      std::string name = label;
      m_arrNames.push_back(name.substr(0, name.size() - std::string("：").size()));
    }
  }
  m_arrNames.push_back("助记符");
  for (int k = 0; k < kPositions; ++k) {
    ConditionLabels[k]->setVisible(k < shown);
    ConditionEdits[k]->setVisible(k < shown);
  }
}

void CCpOptionDlg::OnOK() {
  m_arrValues.clear();
  bool any = false;
  for (int k = 0; k < kPositions; ++k) {
    if (ConditionEdits[k]->isHidden()) continue;
    m_arrValues.push_back(ConditionEdits[k]->text().toStdString());
    any = any || !m_arrValues.back().empty();
  }
  m_arrValues.push_back(MnemonicEdit->text().toStdString());
  any = any || !m_arrValues.back().empty();
  if (!any) {
    Prompt("请输入至少一个过滤条件!", ui::MessageIcon::Warning);
    return;
  }
  accept();
}

}  // namespace koval::client
