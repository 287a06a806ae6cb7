#include "addins/gridbook/SearchDlg.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "client/shell/CXPButton.h"
#include "client/shell/DialogLook.h"
#include "client/shell/Prompt.h"
#include "client/shell/ServerObject.h"
#include "common/PackedGrid.h"
#include "platform/text/Trim.h"
#include "server/base/ICustomizeBill.h"

namespace koval::gridbook {
namespace {

constexpr int kNumberRole = Qt::UserRole;

}  // namespace

SearchDlg::SearchDlg(int32_t tableId, QWidget* parent)
    : QDialog(parent),
      List(new QTreeWidget(this)),
      OkButton(new client::CXPButton(QStringLiteral("确定(&O)"), this)),
      CancelButton(new client::CXPButton(QStringLiteral("取消(&C)"), this)) {
  setWindowTitle(QStringLiteral("查找"));
  client::SetDialogBackground(*this, QColor(212, 208, 220));
  resize(380, 410);

  List->setRootIsDecorated(false);
  List->setSelectionMode(QAbstractItemView::SingleSelection);
  List->setHeaderLabels(
      {QStringLiteral("单据号"), QStringLiteral("日期"), QStringLiteral("制单人")});
  List->header()->setDefaultAlignment(Qt::AlignCenter);
  const int widths[] = {50, 120, 120};
  for (int col = 0; col < 3; ++col) List->setColumnWidth(col, widths[col]);

  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  buttons->addWidget(OkButton);
  buttons->addWidget(CancelButton);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(List);
  layout->addLayout(buttons);

  connect(OkButton, &QPushButton::clicked, this, &SearchDlg::OnOK);
  connect(CancelButton, &QPushButton::clicked, this, &QDialog::reject);
  connect(List, &QTreeWidget::itemDoubleClicked, this, &SearchDlg::OnOK);

  FillList(tableId);
}

void SearchDlg::FillList(int32_t tableId) {
  auto service = client::CreateServerObject<ICustomizeBill>(
      "billcore.CustomizeBill", client::CreationFailure::Text("创建中间层组件失败"));
  if (!service) return;
  const std::optional<PackedGrid> grid = PackedGrid::FromVariant(service->AllBill(tableId));
  if (!grid) return;
  for (int row = 0; row < grid->Rows(); ++row) {
    auto* item = new QTreeWidgetItem(List);
    for (int col = 0; col < 3; ++col)
      item->setText(col, QString::fromUtf8(grid->Cell(row, col).data(),
                                           static_cast<qsizetype>(grid->Cell(row, col).size())));
    item->setData(0, kNumberRole, text::LeadingInt(grid->Cell(row, 0)));
  }
}

void SearchDlg::OnOK() {
  if (List->topLevelItemCount() == 0) return;
  QTreeWidgetItem* chosen = List->currentItem();
  if (!chosen || !chosen->isSelected()) {
    client::Prompt("请选择一个条目!", ui::MessageIcon::Warning);
    return;
  }
  SelectedNumber = chosen->data(0, kNumberRole).toInt();
  accept();
}

}  // namespace koval::gridbook
