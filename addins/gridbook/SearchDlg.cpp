/*
 * Fills a three-column list once, in the constructor, from the rows the model loads for one table.
 * The OK button and a double click both lead to OnOK, which turns the selected line into a row
 * index and lets the model decide. A number coming back is stored before the dialog closes as
 * accepted; without one it stays open.
 */
#include "addins/gridbook/SearchDlg.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "client/widgets/CXPButton.h"
#include "client/widgets/DialogLook.h"

namespace koval::gridbook {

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

  model_.Load(tableId);
  // Items are appended in model order, and OnOK uses an item's top-level index as its index into
  // Rows(); sorting the list would break that match.
  for (const DocumentRow& row : model_.Rows()) {
    auto* item = new QTreeWidgetItem(List);
    item->setText(0, QString::fromStdString(row.number));
    item->setText(1, QString::fromStdString(row.date));
    item->setText(2, QString::fromStdString(row.maker));
  }
}

void SearchDlg::OnOK() {
  QTreeWidgetItem* chosen = List->currentItem();
  // An item can stay current after it is deselected, so both are checked; -1 stands for no choice.
  const int row = chosen && chosen->isSelected() ? List->indexOfTopLevelItem(chosen) : -1;
  const std::optional<int32_t> number = model_.Choose(row);
  if (!number) return;
  SelectedNumber = *number;
  accept();
}

}  // namespace koval::gridbook
