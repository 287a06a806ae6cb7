/*
 * Lets the operator give the modules of a group other pictures. Choosing a group selects it in the
 * model and redraws the module list, whose rows follow the indices of the model's layout. Gallery
 * items carry their picture number, so a change needs only a module row and that number. Changes
 * go into the model first and the list is drawn again from it; OnSave then has the model store
 * them.
 */
#include "client/admin/CMainControlSetDlg.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QSignalBlocker>

#include "client/shell/ConsolePictures.h"
#include "client/widgets/CXPButton.h"
#include "client/widgets/ClientToolTip.h"
#include "client/widgets/FieldLabel.h"

namespace koval::client {
namespace {

// Both lists share this set-up: one picture selected at a time, laid out again on resizing, and
// fixed in place so that dragging does not move them.
QListWidget* MakePictureList(QWidget* parent) {
  auto* list = new QListWidget(parent);
  list->setViewMode(QListView::IconMode);
  list->setIconSize(QSize(48, 48));
  list->setSelectionMode(QAbstractItemView::SingleSelection);
  list->setResizeMode(QListView::Adjust);
  list->setMovement(QListView::Static);
  list->setMinimumSize(260, 240);
  return list;
}

}  // namespace

CMainControlSetDlg::CMainControlSetDlg(QWidget* parent)
    : AdminDialog(QStringLiteral("主控台设置"), parent),
      GroupBox(new QComboBox(this)),
      ModuleList(MakePictureList(this)),
      GalleryList(MakePictureList(this)),
      ChangeButton(new CXPButton(QStringLiteral("更改(&C)"), this)),
      SaveButton(new CXPButton(QStringLiteral("保存(&S)"), this)),
      LeaveButton(new CXPButton(QStringLiteral("退出(&E)"), this)),
      DefaultButton(new CXPButton(QStringLiteral("默认设置(&D)"), this)) {
  DefaultButton->hide();
  NameList(*ModuleList, windowTitle(), QStringLiteral("模块"));
  NameList(*GalleryList, windowTitle(), QStringLiteral("图片"));
  // A focused auto-default button would take Enter as a click. With this off, the key travels on
  // to keyPressEvent, which closes the dialog.
  for (CXPButton* button : {ChangeButton, SaveButton, LeaveButton, DefaultButton})
    button->setAutoDefault(false);

  auto* layout = new QGridLayout(this);
  auto* groups = new QHBoxLayout;
  groups->addWidget(new QLabel(QStringLiteral("当前账套内大模块:"), this));
  groups->addWidget(GroupBox, 1);
  layout->addLayout(groups, 0, 0, 1, 2);
  layout->addWidget(ModuleList, 1, 0);
  layout->addWidget(GalleryList, 1, 1);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  for (CXPButton* button : {ChangeButton, SaveButton, DefaultButton, LeaveButton})
    buttons->addWidget(button);
  layout->addLayout(buttons, 2, 0, 1, 2);

  connect(GroupBox, &QComboBox::currentIndexChanged, this, [this] { LoadModules(); });
  connect(ChangeButton, &QPushButton::clicked, this, &CMainControlSetDlg::OnChange);
  connect(SaveButton, &QPushButton::clicked, this, &CMainControlSetDlg::OnSave);
  connect(LeaveButton, &QPushButton::clicked, this, &CMainControlSetDlg::OnLeave);
  connect(ModuleList, &QListWidget::itemDoubleClicked, this, [this] { OnChange(); });
  connect(GalleryList, &QListWidget::itemDoubleClicked, this, [this] { OnChange(); });
}

void CMainControlSetDlg::OnInitDialog() {
  SetClientToolTip(ChangeButton, QStringLiteral("更改"), QStringLiteral("更改"));
  SetClientToolTip(SaveButton, QStringLiteral("保存"), QStringLiteral("保存"));
  SetClientToolTip(DefaultButton, QStringLiteral("默认设置"), QStringLiteral("默认设置"));
  SetClientToolTip(LeaveButton, QStringLiteral("退出"), QStringLiteral("退出"));
  model_.OnInitDialog();
  {
    // Without the blocker, adding the first group would make it current and run LoadModules, which
    // selects group 0 in the model before SelectedGroup() is read below.
    const QSignalBlocker quiet(GroupBox);
    GroupBox->clear();
    for (const std::string& group : model_.Groups())
      GroupBox->addItem(QString::fromStdString(group));
    GroupBox->setCurrentIndex(model_.SelectedGroup());
  }
  if (model_.Groups().empty()) return;
  // Called directly because the blocked signal did not load the list.
  ShowModules();
  FillGallery();
}

void CMainControlSetDlg::LoadModules() {
  model_.SelectGroup(GroupBox->currentIndex());
  ShowModules();
}

// Names, pictures and ids are parallel lists read with one index. Clearing also drops the selected
// row, so a caller that wants to keep it must set it again.
void CMainControlSetDlg::ShowModules() {
  const ConsolePictureChoice& layout = model_.Layout();
  ModuleList->clear();
  for (int i = 0; i < layout.Count(); ++i) {
    auto* item = new QListWidgetItem(ConsolePicture(layout.CurrentPictures[i]),
                                     QString::fromStdString(layout.ModuleNames[i]), ModuleList);
    item->setData(Qt::UserRole, layout.ModuleIds[i]);
  }
}

void CMainControlSetDlg::FillGallery() {
  GalleryList->clear();
  for (int32_t n = kDefaultConsolePicture; n <= kLastConsolePicture; ++n) {
    // The label is only for reading: a picture number of 480 would show as 2, while the item's
    // data keeps 480, the value OnChange passes to the model.
    auto* item = new QListWidgetItem(ConsolePicture(n), QString::number(n - 478), GalleryList);
    item->setData(Qt::UserRole, n);
  }
}

void CMainControlSetDlg::OnChange() {
  QListWidgetItem* chosen = GalleryList->currentItem();
  if (!chosen) return;
  // The row is -1 when no module is selected and is passed on as it is; the list is redrawn only
  // if the model answers true.
  const int module = ModuleList->currentRow();
  if (!model_.Change(module, chosen->data(Qt::UserRole).toInt())) return;
  ShowModules();
  // Puts back the selection lost in the redraw, so another picture can be tried on the same module
  // at once.
  ModuleList->setCurrentRow(module);
}

void CMainControlSetDlg::OnSave() {
  model_.Save();
}

// reject() does not pass through closeEvent, so the question about changes is asked once.
void CMainControlSetDlg::OnLeave() {
  model_.AskToSaveChanges();
  reject();
}

void CMainControlSetDlg::keyPressEvent(QKeyEvent* event) {
  // Enter leaves at once, as Escape does, without asking about changes.
  if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
    accept();
    return;
  }
  QDialog::keyPressEvent(event);
}

// Covers closing by the window frame. Closing goes on after the question, whatever was answered.
void CMainControlSetDlg::closeEvent(QCloseEvent* event) {
  model_.AskToSaveChanges();
  QDialog::closeEvent(event);
}

}  // namespace koval::client
