/*
 * Keeps the title, the tree refills and the busy indicator in one object created on first use,
 * next to the header's globals. Callbacks are attached from outside; setting the title, refreshing
 * the trees or opening a busy scope then runs the callback concerned if there is one and goes on
 * without it otherwise.
 */
#include "designer/shell/DesignState.h"

#include "platform/ui/MessageHook.h"

namespace koval::designer {
namespace {

struct Attachments {
  std::string title{kIdleTitle};
  std::function<void(const std::string&)> titleSink;
  std::function<void()> modifyTree;
  std::function<void()> previewTree;
  std::function<void(bool)> busy;
  int refreshes = 0;
};

Attachments& Attached() {
  static Attachments attachments;
  return attachments;
}

}  // namespace

void ResetDesignState() {
  DesignMode = 0;
  CurTableID = 0;
  EditInProgress = 0;
  PageSwitched = 0;
  NavSelectionHandled = 0;
  // Replacing the whole object also drops every attached callback, so sink, trees and indicator
  // must be attached again after a reset.
  Attached() = Attachments{};
}

void SetMainTitle(std::string_view title) {
  Attached().title = std::string(title);
  if (Attached().titleSink) Attached().titleSink(Attached().title);
}

const std::string& MainTitle() {
  return Attached().title;
}

void AttachTitleSink(std::function<void(const std::string&)> sink) {
  Attached().titleSink = std::move(sink);
}

bool RefusedWhileEditing() {
  if (EditInProgress != 1) return false;
  ui::ShowMessage("提示", std::string(kEditInProgressText), ui::MessageIcon::Warning);
  return true;
}

void AttachModifyTree(std::function<void()> refill) {
  Attached().modifyTree = std::move(refill);
}

void AttachPreviewTree(std::function<void()> refill) {
  Attached().previewTree = std::move(refill);
}

void RefreshDefinitionTrees() {
  // Counted before the refills run, so a request counts even when no tree is attached.
  ++Attached().refreshes;
  // Copies: a refill may attach its tree again.
  if (auto refill = Attached().modifyTree) refill();
  if (auto refill = Attached().previewTree) refill();
}

int TreeRefreshes() {
  return Attached().refreshes;
}

BusyScope::BusyScope() {
  if (Attached().busy) Attached().busy(true);
}

BusyScope::~BusyScope() {
  if (Attached().busy) Attached().busy(false);
}

void AttachBusyIndicator(std::function<void(bool busy)> indicator) {
  Attached().busy = std::move(indicator);
}

}  // namespace koval::designer
