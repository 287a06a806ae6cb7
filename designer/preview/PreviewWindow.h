#pragma once
// The preview forms of basic tables, trees, bills, bill queries and tree queries: each shows
// Tradedesk's own window of the definition's module kind, made and told its module as Tradedesk's
// main view makes it, so the preview is what an operator will see. Tradedesk's menu and toolbar
// commands (new, save, audit, print) are not routed to it.
#include <QPointer>

#include "client/shell/CModuleWindow.h"
#include "designer/preview/PreviewModel.h"
#include "designer/shell/DesignWindow.h"

class QLabel;

namespace koval::designer {

class PreviewWindow : public DesignWindow {
  Q_OBJECT

 public:
  // Shows the definition CurTableID.
  explicit PreviewWindow(QWidget* parent = nullptr);

  const PreviewModel& Model() const { return model_; }
  // Tradedesk's window on show, or null when there is none (the notice says why).
  client::CModuleWindow* Hosted() const { return hosted_; }
  QLabel* Notice = nullptr;

  // A reused preview is pointed at another definition: a window of the same kind is told its new
  // module, another kind gets its own window.
  void SetTableId(int32_t tableId) override;

 protected:
  void resizeEvent(QResizeEvent* event) override;
  void showEvent(QShowEvent* event) override;

 private:
  // The hosted window's first showing, once it is on screen.
  void FinishFirstShow();
  void Open(int32_t tableId);
  void Discard();
  void ShowNotice(const std::string& text);

  PreviewModel model_;
  QPointer<client::CModuleWindow> hosted_;
  int32_t hostedKind_ = 0;
  bool firstShowPending_ = false;
};

}  // namespace koval::designer
