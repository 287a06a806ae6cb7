#include "client/bill/CAuditStateDlg.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "client/shell/CTradedeskApp.h"
#include "client/shell/CXPButton.h"
#include "client/shell/ClientToolTip.h"
#include "client/shell/DialogLook.h"
#include "client/shell/ServerObject.h"
#include "common/PackedGrid.h"
#include "platform/text/Trim.h"
#include "server/bills/IBillTable.h"

namespace koval::client {

CAuditStateDlg::CAuditStateDlg(QWidget* parent) : QDialog(parent) {
  setWindowTitle(QString::fromUtf8("审核情况"));
  SetDialogBackground(*this, QColor(212, 208, 220));
  m_list = new QTreeWidget(this);
  m_list->setRootIsDecorated(false);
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

void CAuditStateDlg::SetupColumns() {
  m_list->setColumnCount(4);
  m_list->setHeaderLabels({QString::fromUtf8("单据号"), QString::fromUtf8("日期"),
                           QString::fromUtf8("是否审核"), QString::fromUtf8("审核人")});
  const int widths[] = {60, 80, 80, 80};
  for (int c = 0; c < 4; ++c) m_list->setColumnWidth(c, widths[c]);
}

void CAuditStateDlg::Show(int flag) {
  m_list->clear();
  auto bills = CreateServerObject<IBillTable>("billcore.BillTable",
                                              CreationFailure::Text("创建中间层组件失败"));
  if (!bills) return;
  auto rows = PackedGrid::FromVariant(bills->AuditState(m_nTableID, flag, theApp.LoginDate));
  for (int r = 0; rows && r < rows->Rows(); ++r) {
    auto* item = new QTreeWidgetItem(m_list);
    item->setText(0, QString::fromStdString(rows->CellString(r, 0)));
    item->setText(1, QString::fromStdString(rows->CellString(r, 1)));
    item->setText(2, text::LeadingInt(rows->Cell(r, 2)) != 0 ? QString::fromUtf8("√") : QString());
    item->setText(3, QString::fromStdString(rows->CellString(r, 3)));
  }
}

}  // namespace koval::client
