// The console's group and function buttons, their layout, and the moving banner text.
#include <QToolButton>

#include "client/shell/CTradedeskApp.h"
#include "client/shell/CTradedeskView.h"
#include "client/shell/CommandIds.h"
#include "client/shell/ConsoleLayout.h"
#include "client/shell/ConsoleModel.h"
#include "client/shell/ConsolePictures.h"
#include "client/widgets/CXPButton.h"

namespace koval::client {
namespace {

// Same colour as the view's area right of the left panel, so a function button shows no edge
// against it.
const QColor kButtonBack(236, 240, 252);
constexpr int kIconSize = 32;

// The console shows a module's picture as the console settings offer it to choose.
QIcon ConsoleIcon(int32_t pictureId) {
  return QIcon(ConsolePicture(pictureId).pixmap(QSize(kIconSize, kIconSize)));
}

}  // namespace

// Clearing the list drops only the pointers: old buttons would stay on the view as its children,
// so DeleteConsoleButtons has to run before a second build.
void CTradedeskView::RebuildGroupButtons() {
  GroupButtons.clear();
  // The cap keeps the ids given below within the group button command range, as a button's id is
  // the first id plus its index.
  const int groups = std::min<int>(static_cast<int>(theApp.ConsoleGroupNames.size()),
                                   command::kLastGroupButton - command::kFirstGroupButton + 1);
  for (int i = 0; i < groups; ++i) {
    auto* button = new CXPButton(QString::fromStdString(theApp.ConsoleGroupNames[i]), this);
    button->setGeometry(ConsoleLayout::GroupButtonRect(i));
    button->setFont(GroupButtonFont);
    const int id = command::kFirstGroupButton + i;
    connect(button, &QPushButton::clicked, this, [this, id] { OnModuleGroup(id); });
    button->show();
    GroupButtons.push_back(button);
  }
}

// Deleting a button also takes it off its parent view, so Qt does not delete it again.
// FunctionButtonCount keeps its old value here, which is why the show and hide loops also check
// the list's size.
void CTradedeskView::DeleteConsoleButtons() {
  for (QToolButton* button : FunctionButtons) delete button;
  FunctionButtons.clear();
  FunctionButtonRects.clear();
  for (CXPButton* button : GroupButtons) delete button;
  GroupButtons.clear();
}

// Replaces the function buttons with those of the chosen group. Painting is off meanwhile, so the
// half-built row is not seen; an index out of range keeps the old buttons but still reaches the
// line that turns painting on again.
void CTradedeskView::OnModuleGroup(int commandId) {
  setUpdatesEnabled(false);
  const int index = commandId - command::kFirstGroupButton;
  if (index >= 0 && index < static_cast<int>(theApp.ConsoleGroupNames.size()) &&
      index < static_cast<int>(theApp.ConsoleGroupItems.size())) {
    for (QToolButton* button : FunctionButtons) delete button;
    FunctionButtons.clear();
    FunctionButtonRects.clear();
    const std::vector<std::string>& items = theApp.ConsoleGroupItems[index];
    // The console has places for eight function buttons; the menus offer every module.
    const int count =
        std::min<int>(static_cast<int>(items.size()), ConsoleLayout::kMaxFunctionButtons);
    FunctionButtonCount = count;
    // Must come before the loop, which takes its button places from the rectangles cleared above.
    LayoutFunctionButtons(count);
    for (int k = 0; k < count; ++k) {
      auto* button = new QToolButton(this);
      button->setText(QStringLiteral("  ") + QString::fromStdString(items[k]));
      button->setGeometry(FunctionButtonRects[k]);
      button->setFont(FunctionButtonFont);
      // Pictures are read by the same group and item index as the texts, so the two lists must
      // stay parallel.
      button->setIcon(ConsoleIcon(theApp.ConsoleGroupPictures[index][k]));
      button->setIconSize(QSize(kIconSize, kIconSize));
      button->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
      button->setAutoRaise(true);
      button->setCursor(Qt::PointingHandCursor);
      button->setStyleSheet(
          QStringLiteral("QToolButton { border: none; background: %1; }").arg(kButtonBack.name()));
      const int id = command::kFirstFunctionButton + k;
      connect(button, &QToolButton::clicked, this, [this, id] { OnFunctionButton(id); });
      button->show();
      FunctionButtons.push_back(button);
    }
    CurrentGroupIndex = index;
  }
  setUpdatesEnabled(true);
  update(rect().adjusted(ConsoleLayout::kPanelWidth, ConsoleLayout::kTopBand, 0, 0));
}

void CTradedeskView::LayoutFunctionButtons(int count) {
  FunctionButtonRects = ConsoleLayout::FunctionButtonRects(width(), height(), count);
}

void CTradedeskView::OnFunctionButton(int commandId) {
  const int k = commandId - command::kFirstFunctionButton;
  int answer = 0;
  // Group 0 is the fixed group of system windows: its button k opens entry k of kSystemItems.
  // Other groups hold modules, whose command the console model looks up.
  if (CurrentGroupIndex == 0) {
    if (k < 0 || k >= static_cast<int>(std::size(kSystemItems))) return;
    answer = OpenSystemWindow(kSystemItems[k].window);
  } else {
    const std::optional<int32_t> command =
        ConsoleModel(theApp).FunctionButtonCommand(CurrentGroupIndex, k);
    if (!command) return;
    answer = OnOpenModule(*command);
  }
  // A module whose kind opens nothing leaves the console shown.
  if (answer == 1 && CurrentWindow) HideConsoleButtons();
}

void CTradedeskView::ShowConsoleButtons() {
  for (CXPButton* button : GroupButtons) button->show();
  for (int k = 0; k < FunctionButtonCount && k < static_cast<int>(FunctionButtons.size()); ++k)
    FunctionButtons[k]->show();
}

void CTradedeskView::HideConsoleButtons() {
  for (CXPButton* button : GroupButtons) button->hide();
  for (int k = 0; k < FunctionButtonCount && k < static_cast<int>(FunctionButtons.size()); ++k)
    FunctionButtons[k]->hide();
}

void CTradedeskView::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  // The window on display fills the view.
  if (CurrentWindow) CurrentWindow->setGeometry(rect());
  OnSize();
}

void CTradedeskView::OnSize() {
  // A window on display covers the view, so the console is neither laid out nor shown again
  // beneath it.
  if (CurrentWindow) return;
  const int groups = static_cast<int>(GroupButtons.size());
  for (int i = 0; i < groups; ++i) {
    GroupButtons[i]->setGeometry(ConsoleLayout::SpacedGroupButtonRect(i, groups, height()));
    GroupButtons[i]->show();
  }
  update();
  // The function buttons are made anew rather than moved, since their places depend on the view's
  // width and height; -1 means no group has been chosen yet.
  if (CurrentGroupIndex != -1) OnModuleGroup(command::kFirstGroupButton + CurrentGroupIndex);
  // OnOpenModule hides the console before it maximizes the frame, and the resize that follows
  // shows the buttons again above; this hides them once more before the module's window appears.
  if (MaximizingFlag == 1) HideConsoleButtons();
}

void CTradedeskView::OnTimer() {
  StepBanner();
}

void CTradedeskView::StepBanner() {
  // The text is painted in mode 0 only, and BannerMode is -1 until a paint has met a known screen
  // size.
  if (CurrentWindow || BannerMode != 0) return;
  // The wrap is tested before the step: from 460 the text still moves to 450, and the next tick
  // sets 620 and draws it at 610.
  if (BannerTextX < 460) BannerTextX = 620;
  BannerTextX -= 10;
  repaint(kBannerBand);
}

}  // namespace koval::client
