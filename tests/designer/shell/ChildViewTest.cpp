/*
 * Checks which window the view makes, reuses, hides or closes for each design message. The message
 * names the kind of table, while the globals DesignMode and CurTableID say how and for which table
 * it is opened. Recording windows registered for six slots write their calls to one shared log,
 * which a test takes and compares in order.
 */
#include "designer/shell/ChildView.h"

#include <gtest/gtest.h>

#include <QApplication>

#include "designer/shell/DesignMessages.h"
#include "designer/shell/DesignState.h"
#include "platform/ui/MessageHook.h"

namespace koval::designer {
namespace {

using Lines = std::vector<std::string>;

// A window as the query designers and preview forms of their own library register one: it
// records what the view makes it do.
class RecordingWindow : public DesignWindow {
 public:
  // The id is read while the window is being made, so the log shows which table was current at
  // that moment.
  RecordingWindow(QWidget* parent, Lines& log, std::string name)
      : DesignWindow(parent), log_(log), name_(std::move(name)) {
    Note("made for " + std::to_string(CurTableID));
  }
  ~RecordingWindow() override { Note("gone"); }
  void LoadDefinition() override { Note("load " + std::to_string(CurTableID)); }
  void ResetGridCursor() override { Note("reset"); }
  void SetTableId(int32_t tableId) override { Note("table " + std::to_string(tableId)); }
  void FillGridHead() override { Note("head"); }
  void ShowHeadFields() override { Note("fields"); }

 private:
  void Note(const std::string& what) { log_.push_back(name_ + " " + what); }
  Lines& log_;
  std::string name_;
};

class ChildViewTest : public ::testing::Test {
 protected:
  static constexpr std::pair<DesignSlot, const char*> kSlots[] = {
      {DesignSlot::BasicTablePreview, "basic preview"},
      {DesignSlot::QueryBillPreview, "query preview"},
      {DesignSlot::TreeQueryPreview, "tree preview"},
      {DesignSlot::TreeQueryDesigner, "tree query"},
      {DesignSlot::EasyTreeQueryDesigner, "easy query"},
      {DesignSlot::DetailDesigner, "ledger"},
  };

  ChildViewTest() {
    ResetDesignState();
    for (const auto& [slot, name] : kSlots)
      RegisterDesignWindow(slot, [this, name = std::string(name)](QWidget* parent) {
        return new RecordingWindow(parent, log_, name);
      });
    view_.resize(800, 600);
    // A child widget counts as visible only while its parent is shown, and the tests check
    // isVisible on the windows.
    view_.show();
  }
  ~ChildViewTest() override {
    view_.OnClosePreviews();
    // The registered makers hold this fixture's address and the registry outlives it, so each slot
    // is emptied before the fixture goes.
    for (const auto& [slot, name] : kSlots) RegisterDesignWindow(slot, {});
    ResetDesignState();
  }
  Lines Take() {
    Lines log = log_;
    log_.clear();
    return log;
  }

  // Declared before view_ and so destroyed after it: a window writes its last line here as it
  // dies.
  Lines log_;
  ChildView view_;
};

TEST_F(ChildViewTest, PreviewsOfBasicTablesAreMadeAnewForEveryRequest) {
  DesignMode = 2;
  CurTableID = 5;
  SendDesignMessage(&view_, VM_BASICTABLE);
  // A QPointer turns null when its window is destroyed, which lets the test see that the first
  // preview is gone.
  QPointer<DesignWindow> first = view_.CurrentWindow();
  CurTableID = 6;
  SendDesignMessage(&view_, VM_BASICTABLE);
  EXPECT_EQ(Take(),
            (Lines{"basic preview made for 5", "basic preview gone", "basic preview made for 6"}));
  EXPECT_FALSE(first);
  ASSERT_TRUE(view_.CurrentWindow());
  EXPECT_TRUE(view_.CurrentWindow()->isVisible());
  EXPECT_EQ(view_.CurrentWindow()->geometry(), view_.rect());
}

TEST_F(ChildViewTest, TheQueryPreviewsAreReusedAndToldTheNewTable) {
  DesignMode = 2;
  CurTableID = 7;
  SendDesignMessage(&view_, VM_QUERYBILL);
  CurTableID = 8;
  SendDesignMessage(&view_, VM_QUERYBILL);
  EXPECT_EQ(Take(),
            (Lines{"query preview made for 7", "query preview reset", "query preview table 8",
                   "query preview head", "query preview head", "query preview reset"}));
  // Both tree messages share one preview slot: the easy request makes no window but passes table 9
  // to the one made for 8.
  SendDesignMessage(&view_, VM_TREEQUERY);
  CurTableID = 9;
  SendDesignMessage(&view_, VM_EASYTREEQUERY);
  EXPECT_EQ(Take(), (Lines{"tree preview made for 8", "tree preview head", "tree preview fields",
                           "tree preview table 9", "tree preview head", "tree preview fields"}));
  EXPECT_FALSE(view_.Window(DesignSlot::QueryBillPreview)->isVisible());
  // Ledgers and orders have no preview.
  SendDesignMessage(&view_, VM_DETAIL);
  SendDesignMessage(&view_, VM_ORDER);
  EXPECT_TRUE(Take().empty());
  EXPECT_EQ(view_.CurrentWindow(), view_.Window(DesignSlot::TreeQueryPreview));
}

TEST_F(ChildViewTest, QueryDesignersLoadInModifyModeAndAreAllClosedTogether) {
  CurTableID = 11;
  // Sent in the mode ResetDesignState left, the next in mode 1. One window serves both requests
  // and loads only once.
  SendDesignMessage(&view_, VM_TREEQUERY);
  DesignMode = 1;
  SendDesignMessage(&view_, VM_TREEQUERY);
  SendDesignMessage(&view_, VM_DETAIL);
  EXPECT_EQ(Take(),
            (Lines{"tree query made for 11", "tree query reset", "tree query load 11",
                   "tree query reset", "ledger made for 11", "ledger load 11", "ledger reset"}));
  EXPECT_FALSE(view_.Window(DesignSlot::TreeQueryDesigner)->isVisible());
  EXPECT_TRUE(view_.Window(DesignSlot::DetailDesigner)->isVisible());

  // Closing also destroys the tree designer, which was merely hidden when the ledger came up.
  SendDesignMessage(&view_, VM_CLOSEPREVIEWS);
  EXPECT_EQ(Take(), (Lines{"tree query gone", "ledger gone"}));
  EXPECT_FALSE(view_.CurrentWindow());
}

TEST_F(ChildViewTest, ADesignerFollowsTheViewsSizeAndAPreviewDoesNot) {
  SendDesignMessage(&view_, VM_EASYTREEQUERY);
  view_.resize(900, 650);
  EXPECT_EQ(view_.CurrentWindow()->size(), QSize(900, 650));
  DesignMode = 2;
  SendDesignMessage(&view_, VM_TREEQUERY);
  // The preview was made while the view was 900 by 650 and keeps that size as the view shrinks.
  view_.resize(700, 500);
  EXPECT_EQ(view_.CurrentWindow()->size(), QSize(900, 650));
}

TEST_F(ChildViewTest, AQueryDesignerNoLibraryOffersIsRefusedAndTheWindowOnShowStays) {
  SendDesignMessage(&view_, VM_DETAIL);
  QPointer<DesignWindow> ledger = view_.CurrentWindow();
  // Drops the ledger's own lines, so the empty log below proves that the refused request touched
  // no window.
  Take();
  // An empty maker stands for a library that does not offer this designer.
  RegisterDesignWindow(DesignSlot::TreeQueryDesigner, {});
  ui::MessageRecorder messages;
  DesignMode = 1;
  SendDesignMessage(&view_, VM_TREEQUERY);
  ASSERT_EQ(messages.Count(), 1u);
  EXPECT_EQ(messages.Messages()[0].text, "树查询的窗口尚未提供,暂时不能打开!");
  EXPECT_TRUE(Take().empty());
  EXPECT_EQ(view_.CurrentWindow(), ledger.data());
  EXPECT_TRUE(ledger->isVisible());
}

}  // namespace
}  // namespace koval::designer
