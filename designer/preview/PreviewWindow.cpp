/*
 * Hosts one module window at a time, or a centred notice in its place. Open drives everything: it
 * loads the model, prepares the application state the windows read, then either passes the new
 * module to the hosted window or builds another one. The first layout is held back by
 * firstShowPending_ until the preview is visible, so it runs either at the end of Open or from
 * showEvent.
 */
#include "designer/preview/PreviewWindow.h"

#include <QLabel>
#include <QResizeEvent>

#include "client/shell/CTradedeskApp.h"
#include "designer/shell/DesignState.h"

namespace koval::designer {
namespace {

DesignWindowMaker Maker() {
  return [](QWidget* parent) { return new PreviewWindow(parent); };
}

// These objects register at program start. All five slots share one maker, because the window's
// kind comes from the loaded module and not from the slot.
const DesignWindowRegistration kBasicTables(DesignSlot::BasicTablePreview, Maker());
const DesignWindowRegistration kTrees(DesignSlot::TreePreview, Maker());
const DesignWindowRegistration kBills(DesignSlot::BillPreview, Maker());
const DesignWindowRegistration kBillQueries(DesignSlot::QueryBillPreview, Maker());
const DesignWindowRegistration kTreeQueries(DesignSlot::TreeQueryPreview, Maker());

}  // namespace

PreviewWindow::PreviewWindow(QWidget* parent) : DesignWindow(parent) {
  // The label must exist before Open, which shows or hides it on every path that gets past
  // loading.
  Notice = new QLabel(this);
  Notice->setAlignment(Qt::AlignCenter);
  Notice->hide();
  Open(CurTableID);
}

void PreviewWindow::SetTableId(int32_t tableId) {
  Open(tableId);
}

void PreviewWindow::Discard() {
  // hosted_ is a QPointer, so it is already null if the window was destroyed elsewhere, and
  // deleting null does nothing.
  delete hosted_.data();
  hosted_ = nullptr;
  hostedKind_ = 0;
}

void PreviewWindow::ShowNotice(const std::string& text) {
  Discard();
  Notice->setText(QString::fromStdString(text));
  Notice->setGeometry(rect());
  Notice->show();
}

void PreviewWindow::Open(int32_t tableId) {
  // Load has already told the reason, so the notice stays blank; it still replaces the window of
  // the previous definition.
  if (!model_.Load(tableId)) return ShowNotice({});
  if (!model_.WindowAvailable()) return ShowNotice(model_.MissingWindowText());
  const client::ModuleRecord& module = model_.Record();
  // The windows read the module kind and the session's date as Tradedesk's view leaves them.
  client::theApp.CurrentModuleKind = module.Kind;
  // Asked for only while empty. If the read fails the date stays empty, and the next Open asks
  // again.
  if (client::theApp.LoginDate.empty())
    if (std::optional<std::string> date = PreviewModel::SessionLoginDate())
      client::theApp.LoginDate = *date;
  Notice->hide();
  using Moment = client::CModuleWindow::Moment;
  // The same kind keeps its window and gets only the EveryTime step. firstShowPending_ is left
  // alone, so a window still waiting for its first showing goes on waiting.
  if (hosted_ && hostedKind_ == module.Kind) {
    hosted_->ApplyModule(module, Moment::EveryTime);
    hosted_->Reused();
    return;
  }
  Discard();
  client::CModuleWindow* window = client::MakeModuleWindow(module.Kind, this);
  window->hide();
  window->ApplyModule(module, Moment::EveryTime);
  window->ApplyModule(module, Moment::BeforeCreation);
  // The grid is checked before hosted_ takes the window, so the failed one is deleted directly and
  // AfterCreation is never applied to it.
  if (!window->HasGrid()) {
    delete window;
    return ShowNotice("MSFLXGRD.OCX控件没有注册!");
  }
  hosted_ = window;
  hostedKind_ = module.Kind;
  window->ApplyModule(module, Moment::AfterCreation);
  window->setGeometry(rect());
  window->show();
  // A window lays out what it shows at its first showing on screen (the bill window makes its
  // head controls then): the preview may still be hidden here, as the view makes it first.
  firstShowPending_ = true;
  if (isVisible()) FinishFirstShow();
}

void PreviewWindow::FinishFirstShow() {
  if (!firstShowPending_ || !hosted_) return;
  // Cleared before the call, so hiding and showing the preview again does not repeat the first
  // layout.
  firstShowPending_ = false;
  hosted_->setGeometry(rect());
  hosted_->FirstShown();
}

void PreviewWindow::showEvent(QShowEvent* event) {
  DesignWindow::showEvent(event);
  FinishFirstShow();
}

void PreviewWindow::resizeEvent(QResizeEvent* event) {
  DesignWindow::resizeEvent(event);
  if (hosted_) hosted_->setGeometry(rect());
  Notice->setGeometry(rect());
}

}  // namespace koval::designer
