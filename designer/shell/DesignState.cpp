#include "designer/shell/DesignState.h"

#include <QCoreApplication>

#include "designer/shell/CFormsmithApp.h"
#include "designer/shell/CMainFrame.h"
#include "platform/ui/MessageHook.h"

namespace koval::designer {

void ResetDesignState() {
  DesignMode = 0;
  CurTableID = 0;
  EditInProgress = 0;
  PageSwitched = 0;
  NavSelectionHandled = 0;
  ModifyTreeWnd = nullptr;
  PreviewTreeWnd = nullptr;
}

QEvent::Type DesignMessageEvent::EventType() {
  static const auto type = static_cast<QEvent::Type>(QEvent::registerEventType());
  return type;
}

void SendDesignMessage(QObject* target, int message) {
  if (!target) return;
  DesignMessageEvent event(message);
  QCoreApplication::sendEvent(target, &event);
}

int DesignMessageOf(const QEvent* event) {
  if (event->type() != DesignMessageEvent::EventType()) return 0;
  return static_cast<const DesignMessageEvent*>(event)->message();
}

void SetMainTitle(std::string_view title) {
  if (theApp.m_pMainWnd) theApp.m_pMainWnd->setWindowTitle(QString::fromUtf8(title));
}

bool RefusedWhileEditing() {
  if (EditInProgress != 1) return false;
  ui::ShowMessage("提示", std::string(kEditInProgressText), ui::MessageIcon::Warning);
  return true;
}

void RefreshDefinitionTrees() {
  SendDesignMessage(ModifyTreeWnd, WM_REFRESH_MODIFYTREE);
  SendDesignMessage(PreviewTreeWnd, WM_REFRESH_PREVIEWTREE);
}

}  // namespace koval::designer
