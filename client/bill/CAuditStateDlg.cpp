// The audit-state list's widgets, filled from its model.
#include "client/bill/CAuditStateDlg.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "client/widgets/CXPButton.h"
#include "client/widgets/ClientToolTip.h"
#include "client/widgets/DialogLook.h"
#include "client/widgets/FieldLabel.h"

namespace koval::client {

// The list starts empty: no state is read until one of the three filter buttons is pressed, by
// which time the opener has set m_nTableID.
CAuditStateDlg::CAuditStateDlg(QWidget* parent) : QDialog(parent) {
  setWindowTitle(QString::fromUtf8("审核情况"));
  SetDialogBackground(*this, QColor(212, 208, 220));
  m_list = new QTreeWidget(this);
  m_list->setRootIsDecorated(false);
  NameList(*m_list, windowTitle(), QStringLiteral("单据"));
  m_btnNotAudited = new CXPButton(QString::fromUtf8("未审核(&N)"), this);
  m_btnAudited = new CXPButton(QString::fromUtf8("已审核(&Y)"), this);
  m_btnAll = new CXPButton(QString::fromUtf8("全  部(&A)"), this);
  m_btnExit = new CXPButton(QString::fromUtf8("退  出(&C)"), this);
  SetClientToolTip(m_btnNotAudited, "未审核", "未审核");
  SetClientToolTip(m_btnAudited, "已审核", "已审核");
  SetClientToolTip(m_btnAll, "全  部", "全  部");
  SetClientToolTip(m_btnExit, "退  出", "退  出");
  auto* buttons = new QHBoxLayout;
  for (CXPButton* button : {m_btnNotAudited, m_btnAudited, m_btnAll, m_btnExit})
    buttons->addWidget(button);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(m_list);
  layout->addLayout(buttons);
  resize(360, 300);

  connect(m_btnNotAudited, &QPushButton::clicked, this, [this] { ShowNotAudited(); });
  connect(m_btnAudited, &QPushButton::clicked, this, [this] { ShowAudited(); });
  connect(m_btnAll, &QPushButton::clicked, this, [this] { ShowAll(); });
  connect(m_btnExit, &QPushButton::clicked, this, [this] { accept(); });
  SetupColumns();
}

// The headings follow the order of the texts in a model row, which Show copies by column number.
// The widths add up to 300, inside the dialog's starting width of 360.
void CAuditStateDlg::SetupColumns() {
  m_list->setColumnCount(4);
  m_list->setHeaderLabels({QString::fromUtf8("单据号"), QString::fromUtf8("日期"),
                           QString::fromUtf8("是否审核"), QString::fromUtf8("审核人")});
  const int widths[] = {60, 80, 80, 80};
  for (int c = 0; c < 4; ++c) m_list->setColumnWidth(c, widths[c]);
}

// Each press builds a new model for the current m_nTableID, so earlier rows are not reused. Flag 0
// asks for unaudited bills, 1 for audited ones and 2 for all.
void CAuditStateDlg::Show(int flag) {
  AuditStateModel model(session_, m_nTableID);
  if (flag == 0) model.ShowNotAudited();
  if (flag == 1) model.ShowAudited();
  if (flag == 2) model.ShowAll();
  // Deletes the old items; without it a second press would append to the first result.
  m_list->clear();
  for (const auto& row : model.rows) {
    // Constructing the item with the list as parent appends it and gives the list ownership.
    auto* item = new QTreeWidgetItem(m_list);
    for (int c = 0; c < 4; ++c) item->setText(c, QString::fromStdString(row[c]));
  }
}

}  // namespace koval::client
