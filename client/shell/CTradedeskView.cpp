// The main view's construction, first update, home screen and teardown.
#include "client/shell/CTradedeskView.h"

#include <QLabel>
#include <QMenu>
#include <QPainter>
#include <QResource>
#include <QScreen>
#include <filesystem>

#include "client/shell/CMainFrame.h"
#include "client/shell/CTradedeskApp.h"
#include "client/shell/CommandIds.h"
#include "client/shell/ContextMenus.h"
#include "client/widgets/CXPButton.h"
#include "client/widgets/Prompt.h"

namespace koval::client {
namespace {

const QColor kPanelColour(151, 151, 193);
const QColor kAreaColour(236, 240, 252);
const QColor kMissingLibraryColour(90, 90, 90);

constexpr int kBannerTimerMs = 800;
constexpr int kBannerBitmapLarge = 1002;  // 1024 by 768
constexpr int kBannerBitmapSmall = 1001;  // 800 by 600

// The outside resource library of the banner pictures: a resource bundle in the install folder's
// Pelmarix, where the run command puts it, opened for one picture and closed again.
QPixmap LoadBannerBitmap(int resourceId, bool* libraryMissing) {
  const QString file = QString::fromStdString(theApp.SoftPath + "/Pelmarix/Ferrowresource.rcc");
  if (!std::filesystem::exists(file.toStdString()) ||
      !QResource::registerResource(file, QStringLiteral("/Ferrowresource"))) {
    *libraryMissing = true;
    return {};
  }
  QPixmap bitmap(QStringLiteral(":/Ferrowresource/%1.bmp").arg(resourceId));
  QResource::unregisterResource(file, QStringLiteral("/Ferrowresource"));
  *libraryMissing = false;
  return bitmap;
}

QFont ConsoleFont(const QString& family, int pixelHeight, int weight) {
  QFont font(family);
  font.setPixelSize(pixelHeight);
  // The console asks for weights above the largest named one; the font takes the boldest.
  font.setWeight(static_cast<QFont::Weight>(std::clamp(weight, 1, 1000)));
  font.setStyleStrategy(QFont::PreferQuality);
  return font;
}

}  // namespace

CTradedeskView::CTradedeskView(CTradedeskDoc& document, QWidget* parent)
    : QWidget(parent),
      ConsolePicture(new QLabel(this)),
      BannerText(QStringLiteral("Koval —— 让进销存管理更轻松")),
      document_(&document) {
  QPalette colours = palette();
  colours.setColor(QPalette::Window, kAreaColour);
  setPalette(colours);
  setAutoFillBackground(true);
  setFocusPolicy(Qt::StrongFocus);
  setAccessibleName(QStringLiteral("主控台"));
  ConsolePicture->move(0, 0);
  ConsolePicture->hide();
  for (int number = 1; number <= kContextPopups; ++number) {
    QMenu* popup = MakeContextPopup(number, this);
    connect(popup, &QMenu::triggered, this,
            [this](QAction* action) { OnCommand(action->data().toInt()); });
    ContextMenu.push_back(popup);
  }
  connect(&BannerTimer, &QTimer::timeout, this, &CTradedeskView::OnTimer);
  sessionEndWatch_ = std::make_unique<server::SessionEndWatch>([this] {
    QMetaObject::invokeMethod(
        this, [this] { OnSessionEnded(); }, Qt::QueuedConnection);
  });
  serverReturn_ = std::make_unique<ServerReturn>(
      [] { Prompt(std::string(kServerBack), ui::MessageIcon::Information); });
}

CTradedeskView::~CTradedeskView() {
  sessionEndWatch_.reset();
  serverReturn_.reset();
  OnDestroy();
}

void CTradedeskView::OnInitialUpdate() {
  if (!CellReportDriver.CreateDispatch()) Prompt("创建客户组件失败", ui::MessageIcon::Error);
  CellReportDriver.EmployeeID(theApp.OperatorId());
  FunctionButtonFont = ConsoleFont(QStringLiteral("宋体"), 12, 200);
  GroupButtonFont = ConsoleFont(QStringLiteral("楷体"), 14, 400);
  BannerFont = ConsoleFont(QStringLiteral("隶书"), 25, 1500);
  RebuildGroupButtons();
  // The size handler shows and re-spaces them.
  for (CXPButton* button : GroupButtons) button->hide();
  OnModuleGroup(command::kFirstGroupButton);
  ConnectFrameCommands();
  EnableSystemCommands();
  UpdateCommandStates();
  BannerTimer.start(kBannerTimerMs);
}

void CTradedeskView::ConnectFrameCommands() {
  auto* frame = qobject_cast<CMainFrame*>(parentWidget());
  if (!frame) return;
  for (int id : frame->CommandIds()) {
    if (id == command::kAbout) continue;  // the frame's own
    connect(frame->CommandAction(id), &QAction::triggered, this, [this, id] { OnCommand(id); });
  }
}

QSize CTradedeskView::sizeHint() const {
  // A dialog unit is a quarter of the font's average width across and an eighth of its height
  // down.
  const QFontMetrics metrics(QFont(QStringLiteral("宋体"), 9));
  return QSize(493 * metrics.averageCharWidth() / 4, 300 * metrics.height() / 8);
}

int CTradedeskView::BannerModeFor(const QSize& screen, int current) {
  if (screen == QSize(1024, 768)) return 0;
  if (screen == QSize(800, 600)) return 1;
  return current;
}

void CTradedeskView::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  const QRect client = rect();
  painter.fillRect(QRect(QPoint(client.left(), client.top()), QPoint(249, client.bottom())),
                   kPanelColour);
  const QRect area(QPoint(250, client.top()), QPoint(client.right(), client.bottom()));
  painter.fillRect(area, kAreaColour);

  const QSize screenSize = screen() ? screen()->size() : QSize();
  BannerMode = BannerModeFor(screenSize, BannerMode);
  if (screenSize == QSize(1024, 768) || screenSize == QSize(800, 600)) {
    ShowBannerBitmap(BannerMode == 0 ? kBannerBitmapLarge : kBannerBitmapSmall);
    if (bannerLibraryMissing_) painter.fillRect(area, kMissingLibraryColour);
  }

  if (BannerMode == 0) {
    painter.setPen(Qt::black);
    painter.setBrush(Qt::white);
    painter.drawRect(kBannerBand);
    painter.fillRect(kBannerBand, kAreaColour);
    painter.setFont(BannerFont);
    painter.setPen(kPanelColour);
    // The text moves through its band and shows only there: the timer's step repaints the band
    // alone, so a glyph drawn beyond it would stay on the screen. Its line stands in the band's
    // middle, whatever the height of the font that draws it.
    painter.setClipRect(kBannerBand);
    painter.drawText(
        QRect(BannerTextX, kBannerBand.top(),
              QFontMetrics(BannerFont).horizontalAdvance(BannerText) + 1, kBannerBand.height()),
        Qt::AlignLeft | Qt::AlignVCenter | Qt::TextDontClip, BannerText);
  }
}

// The picture is loaded when the arrangement asks for another one; a label that changed its
// picture at every paint would ask for the next paint itself.
void CTradedeskView::ShowBannerBitmap(int resourceId) {
  if (ConsolePicture->property("bitmap").toInt() == resourceId) return;
  ConsolePicture->setProperty("bitmap", resourceId);
  const QPixmap bitmap = LoadBannerBitmap(resourceId, &bannerLibraryMissing_);
  if (bannerLibraryMissing_) {
    ConsolePicture->hide();
    return;
  }
  ConsolePicture->setPixmap(bitmap);
  ConsolePicture->adjustSize();
  if (!CurrentWindow) ConsolePicture->show();
}

void CTradedeskView::OnDestroy() {
  if (destroyed_) return;
  destroyed_ = true;
  try {
    DestroyCellReport();
    CellReportDriver.ReleaseDispatch();
    CurrentWindow = nullptr;
    DeleteSessionWindows();
  } catch (...) {
    Prompt("退出过程中出现异常!", ui::MessageIcon::Warning);
  }
  BannerTimer.stop();
  DeleteConsoleButtons();
  GroupButtons.clear();
  theApp.ConsoleGroupItems.clear();
  theApp.ConsoleGroupPictures.clear();
  FunctionButtonRects.clear();
  if (theApp.TurnVoucherSetWindow) theApp.TurnVoucherSetWindow->close();
}

void CTradedeskView::DestroyCellReport() {
  if (!CellReportWindow) return;
  QWidget* window = CellReportWindow;
  CellReportWindow = nullptr;
  std::erase_if(ModuleWindowList, [window](const auto& kept) { return kept.second == window; });
  CellReportDriver.DestroyWindow();
}

void CTradedeskView::DeleteSessionWindows() {
  for (auto& [tableId, window] : ModuleWindowList)
    if (window && window != CellReportWindow) delete window.data();
  ModuleWindowList.clear();
  CodeTableWindow = ProductWindow = BomWindow = BillWindow = nullptr;
  BillQueryWindow = TreeQueryWindow = AccountDetailWindow = nullptr;
  CellReportWindow = nullptr;
  for (const SystemItem& item : kSystemItems) {
    QPointer<CModuleWindow>& slot = SystemSlot(item.window);
    delete slot.data();
    slot = nullptr;
  }
}

}  // namespace koval::client
