/*
 * Lets the operator tick the columns a query list shows and keeps the choice as a file of column
 * ids. The caller sets the names, ids and file path before exec, which fills the list on its first
 * run and takes the ticks from that file. The buttons and clicks on a row change ticks in the list
 * only. OnOK asks for confirmation, collects the ticked ids and writes them, and the dialog is
 * accepted only once the file is written.
 */
#include "client/query/CSearchFilterDlg.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QVBoxLayout>
#include <algorithm>
#include <filesystem>

#include "client/query/LayoutFiles.h"
#include "client/widgets/CXPButton.h"
#include "client/widgets/DialogLook.h"
#include "client/widgets/Prompt.h"

namespace koval::client {

CSearchFilterDlg::CSearchFilterDlg(QWidget* parent)
    : QDialog(parent),
      m_list(new QListWidget(this)),
      OkButton(new CXPButton(QStringLiteral("确定(&O)"), this)),
      CancelButton(new CXPButton(QStringLiteral("取消(&C)"), this)),
      InvertButton(new CXPButton(QStringLiteral("反选(&U)"), this)),
      SelectAllButton(new CXPButton(QStringLiteral("全选(&A)"), this)),
      ClearButton(new CXPButton(QStringLiteral("清除(&L)"), this)) {
  setWindowTitle(QStringLiteral("查询列过滤窗口"));
  SetDialogBackground(*this, QColor(212, 208, 220));
  auto* frame = new QGroupBox(QStringLiteral("列名称列表"), this);
  auto* frameLayout = new QVBoxLayout(frame);
  frameLayout->addWidget(m_list);
  auto* buttons = new QVBoxLayout;
  for (QPushButton* button : {InvertButton, SelectAllButton, ClearButton, OkButton, CancelButton})
    buttons->addWidget(button);
  buttons->addStretch();
  auto* layout = new QHBoxLayout(this);
  layout->addWidget(frame, 1);
  layout->addLayout(buttons);
  resize(430, 500);

  connect(OkButton, &QPushButton::clicked, this, &CSearchFilterDlg::OnOK);
  connect(CancelButton, &QPushButton::clicked, this, &QDialog::reject);
  connect(SelectAllButton, &QPushButton::clicked, this, &CSearchFilterDlg::OnSelectAll);
  connect(ClearButton, &QPushButton::clicked, this, &CSearchFilterDlg::OnClearAll);
  connect(InvertButton, &QPushButton::clicked, this, &CSearchFilterDlg::OnInvert);
  connect(m_list, &QListWidget::itemClicked, this, &CSearchFilterDlg::OnListClick);
}

// The list is filled here and not in the constructor, because the caller sets the column arrays
// and the path in between.
int CSearchFilterDlg::exec() {
  OnInitDialog();
  return QDialog::exec();
}

void CSearchFilterDlg::OnInitDialog() {
  // A second exec on the same object keeps the list and ticks as they were left.
  if (initialised_) return;
  initialised_ = true;
  FillColumnList();
}

void CSearchFilterDlg::FillColumnList() {
  m_list->clear();
  // When no shown columns can be read, every column starts ticked. When there is a list, only the
  // ids in it are ticked.
  const auto shown = query::ReadShownColumns(m_strFile);
  for (size_t j = 0; j < m_arrColNames.size(); ++j) {
    auto* item = new QListWidgetItem(QString::fromStdString(m_arrColNames[j]), m_list);
    // The id array may be shorter than the names. With 5 names and 3 ids, the last two items get
    // id 0.
    const int32_t id = j < m_arrColIds.size() ? m_arrColIds[j] : 0;
    item->setData(Qt::UserRole, id);
    // The user-checkable flag is left out, so Qt does not toggle the box itself. OnListClick does
    // it, and a click on the text or the box toggles exactly once.
    item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
    const bool checked = !shown || std::find(shown->begin(), shown->end(), id) != shown->end();
    item->setCheckState(checked ? Qt::Checked : Qt::Unchecked);
  }
}

bool CSearchFilterDlg::Checked(int i) const {
  // An index outside the list gives a null item and counts as unticked. SetChecked has no such
  // test and needs a valid index.
  return m_list->item(i) && m_list->item(i)->checkState() == Qt::Checked;
}

void CSearchFilterDlg::SetChecked(int i, bool checked) {
  m_list->item(i)->setCheckState(checked ? Qt::Checked : Qt::Unchecked);
}

void CSearchFilterDlg::OnSelectAll() {
  for (int i = 0; i < m_list->count(); ++i) SetChecked(i, true);
}

void CSearchFilterDlg::OnClearAll() {
  for (int i = 0; i < m_list->count(); ++i) SetChecked(i, false);
}

void CSearchFilterDlg::OnInvert() {
  for (int i = 0; i < m_list->count(); ++i) SetChecked(i, !Checked(i));
}

void CSearchFilterDlg::OnListClick(QListWidgetItem* item) {
  if (item) SetChecked(m_list->row(item), item->checkState() != Qt::Checked);
}

void CSearchFilterDlg::OnOK() {
  // Any answer but Yes returns to the open dialog with the ticks unchanged and nothing written.
  if (Prompt("您真的要改变当前显示列吗?一旦改变,设置将保存!", ui::MessageIcon::Question,
             ui::MessageButtons::YesNo) != ui::MessageResult::Yes)
    return;
  query::EnsureFolder(std::filesystem::path(m_strFile).parent_path().string());
  // Cleared first, so that a second try after a failed write does not add the ids twice. With
  // columns 4, 7 and 9 and 7 unticked, it ends as 4, 9.
  m_arrCheckedIds.clear();
  for (int i = 0; i < m_list->count(); ++i)
    if (Checked(i)) m_arrCheckedIds.push_back(m_list->item(i)->data(Qt::UserRole).toInt());
  if (!query::WriteFile(m_strFile, query::WriteItems(m_arrCheckedIds))) {
    Prompt("创建文件失败!!", ui::MessageIcon::Error);
    // The dialog stays open after a failed write, so the caller does not get Accepted for a choice
    // that was not stored.
    return;
  }
  accept();
}

}  // namespace koval::client
