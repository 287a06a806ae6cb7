#include "client/admin/CMainControlSetDlg.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QSignalBlocker>

#include "client/admin/ConsolePictures.h"
#include "client/shell/CTradedeskApp.h"
#include "client/shell/CXPButton.h"
#include "client/shell/ClientToolTip.h"
#include "client/shell/Prompt.h"
#include "client/shell/ServerObject.h"
#include "server/base/IAlterMainControl.h"
#include "server/base/IShowTitle.h"

namespace koval::client {
namespace {

using ui::MessageIcon;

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
  if (!FillGroups()) {
    Prompt("此账套内容为空,请进入设计平台设计!", MessageIcon::Warning);
    return;
  }
  LoadModules();
  FillGallery();
}

bool CMainControlSetDlg::FillGroups() {
  const QSignalBlocker quiet(GroupBox);
  GroupBox->clear();
  auto title = CreateServerObject<IShowTitle>("Billcore.ShowTitle");
  if (!title) return false;
  auto groups = PackedGrid::FromVariant(title->Title());
  if (!groups || groups->Rows() == 0) return false;
  for (int r = 0; r < groups->Rows(); ++r)
    GroupBox->addItem(QString::fromStdString(groups->CellString(r, 0)));
  GroupBox->setCurrentIndex(0);
  return true;
}

void CMainControlSetDlg::AskToSaveChanges() {
  for (int module : layout_.ChangedModules()) {
    (void)module;
    if (Prompt("您已经改变了主控台的设置,是否保存?", MessageIcon::Question,
               ui::MessageButtons::YesNo) == ui::MessageResult::Yes) {
      OnSave();
      return;
    }
  }
}

void CMainControlSetDlg::LoadModules() {
  AskToSaveChanges();
  ModuleList->clear();
  layout_.Load(std::nullopt);
  auto title = CreateServerObject<IShowTitle>("Billcore.ShowTitle");
  if (!title) return;
  layout_.Load(PackedGrid::FromVariant(title->ChileTitle(GroupBox->currentText().toStdString())));
  ShowModules();
}

void CMainControlSetDlg::ShowModules() {
  ModuleList->clear();
  for (int i = 0; i < layout_.Count(); ++i) {
    auto* item = new QListWidgetItem(ConsolePicture(layout_.CurrentPictures[i]),
                                     QString::fromStdString(layout_.ModuleNames[i]), ModuleList);
    item->setData(Qt::UserRole, layout_.ModuleIds[i]);
  }
}

void CMainControlSetDlg::FillGallery() {
  GalleryList->clear();
  for (int32_t n = kDefaultConsolePicture; n <= kLastConsolePicture; ++n) {
    auto* item = new QListWidgetItem(ConsolePicture(n), QString::number(n - 478), GalleryList);
    item->setData(Qt::UserRole, n);
  }
}

void CMainControlSetDlg::OnChange() {
  QListWidgetItem* chosen = GalleryList->currentItem();
  if (!chosen) return;
  const int32_t picture = chosen->data(Qt::UserRole).toInt();
  if (!layout_.RoomFor(picture)) {
    Prompt("主控台最多只能显示8个模块!", MessageIcon::Warning);
    return;
  }
  const int module = ModuleList->currentRow();
  if (module < 0 || module >= layout_.Count()) return;
  layout_.SetPicture(module, picture);
  ShowModules();
  ModuleList->setCurrentRow(module);
}

void CMainControlSetDlg::OnSave() {
  auto console = CreateServerObject<IAlterMainControl>("Billcore.AlterMainControl",
                                                       CreationFailure::Text("创建中间层组件失败"));
  if (!console) return;
  const Variant answer = console->AlterPic(Variant::Bytes(layout_.PicIdBytes()),
                                           Variant::Bytes(layout_.ModuleIdBytes()));
  if (answer != Variant::Int(0)) {
    Prompt("保存失败!", MessageIcon::Warning);
    return;
  }
  layout_.MarkSaved();
  Prompt("保存成功!", MessageIcon::Warning);
  theApp.WriteOperationLog("执行更改主控制台设置操作", 1);
}

void CMainControlSetDlg::OnLeave() {
  AskToSaveChanges();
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

void CMainControlSetDlg::closeEvent(QCloseEvent* event) {
  AskToSaveChanges();
  QDialog::closeEvent(event);
}

}  // namespace koval::client
