/*
 * Drives the page range dialog as a user would, with real clicks, typing and pointer moves, and
 * reads the outcome from its controls and public members. Each test builds its dialog on the
 * fixture's job, opens it with a page count, and then acts on controls found by their ids.
 * Refusals show up as message boxes, which the fixture collects, and hints as events posted to a
 * receiver object. What the user chose is read from the dialog's members after OK.
 */
#include "print/CBeginPrint.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QAccessible>
#include <QApplication>
#include <QGroupBox>
#include <QSpinBox>

#include "platform/ui/MessageHook.h"
#include "print/StatusTextEvent.h"
#include "tests/support/qt/MessageBoxes.h"
#include "tests/support/qt/UserInput.h"

namespace koval::pressroom {
namespace {

namespace input = koval::test;

// Stands for the print dialog: collects the ids of the hints asked for.
class HintReceiver : public QObject {
 public:
  // Status text events end here and only their control id is kept; other events go on to QObject,
  // so the receiver still behaves as a normal object.
  bool event(QEvent* event) override {
    if (event->type() != StatusTextEvent::kType) return QObject::event(event);
    ids.push_back(static_cast<StatusTextEvent*>(event)->controlId());
    return true;
  }
  std::vector<int> ids;
};

class PageRangeDialog : public ::testing::Test {
 protected:
  // With Preview at 0 the page setup choice is visible, which the tests that click its radios
  // need.
  PageRangeDialog() { job.Preview = 0; }

  // The page count is set before the dialog is shown, as the To field opens on it and the range
  // check uses it as the upper limit. The title becomes the front part of the message caption: 销售单
  // gives 销售单打印.
  void Open(CBeginPrint& dialog, int pages) {
    dialog.m_nPageCount = pages;
    dialog.m_pNotifyWnd = &receiver;
    dialog.m_strTitle = "销售单";
    input::ShowOnDesktop(dialog);
  }
  // The cast is unchecked, so the id must be that of a spin box: the From, To or Copies field.
  QSpinBox* Field(CBeginPrint& dialog, int id) {
    return static_cast<QSpinBox*>(dialog.Control(id));
  }
  void Click(CBeginPrint& dialog, int id) { input::Click(dialog.Control(id)); }

  PrintJob job;
  HintReceiver receiver;
  input::MessageBoxes boxes;
};

TEST_F(PageRangeDialog, OpensOnAllPagesWithTheCopiesFieldFocused) {
  // One page is the smallest job, where From and To both open at 1; with three pages they open at
  // 1 and 3.
  for (int pages : {1, 3}) {
    CBeginPrint dialog(job);
    Open(dialog, pages);
    EXPECT_EQ(Field(dialog, CBeginPrint::kFromField)->value(), 1);
    EXPECT_EQ(Field(dialog, CBeginPrint::kToField)->value(), pages);
    EXPECT_EQ(Field(dialog, CBeginPrint::kCopiesField)->value(), 1);
    EXPECT_TRUE(
        static_cast<QAbstractButton*>(dialog.Control(CBeginPrint::kAllPagesRadio))->isChecked());
    EXPECT_TRUE(
        static_cast<QAbstractButton*>(dialog.Control(CBeginPrint::kFirstSetupRadio))->isChecked());
    EXPECT_FALSE(dialog.Control(CBeginPrint::kFromField)->isEnabled());
    EXPECT_FALSE(dialog.Control(CBeginPrint::kToField)->isEnabled());
    EXPECT_EQ(QApplication::focusWidget(), dialog.Control(CBeginPrint::kCopiesField));
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("打印"));
    EXPECT_EQ(dialog.m_nRange, 0);
  }
}

TEST_F(PageRangeDialog, OnlyTheFromToRangeEnablesThePageFields) {
  CBeginPrint dialog(job);
  Open(dialog, 5);
  // The range radio is chosen twice so that leaving it is tried towards both other choices, and
  // the fields must be disabled again each time.
  const std::pair<int, bool> steps[] = {{CBeginPrint::kRangeRadio, true},
                                        {CBeginPrint::kCurrentPageRadio, false},
                                        {CBeginPrint::kRangeRadio, true},
                                        {CBeginPrint::kAllPagesRadio, false}};
  for (auto [radio, enabled] : steps) {
    Click(dialog, radio);
    EXPECT_EQ(dialog.Control(CBeginPrint::kFromField)->isEnabled(), enabled);
    EXPECT_EQ(dialog.Control(CBeginPrint::kToField)->isEnabled(), enabled);
    EXPECT_TRUE(dialog.Control(CBeginPrint::kCopiesField)->isEnabled());
  }
}

TEST_F(PageRangeDialog, APageOutsideTheJobIsRefusedWhenTheFieldIsLeft) {
  CBeginPrint dialog(job);
  Open(dialog, 3);
  Click(dialog, CBeginPrint::kRangeRadio);
  // The nearest values outside a job of 3 pages, one below and one above.
  for (int typed : {0, 4}) {
    // Emptied on each turn, so that the one box counted below belongs to this value.
    boxes.Clear();
    QSpinBox* from = Field(dialog, CBeginPrint::kFromField);
    input::ReplaceText(*from, QString::number(typed));
    // The click moves the focus out of the From field, which sets off the check; after the refusal
    // the focus is back in From, not in Copies.
    input::Click(dialog.Control(CBeginPrint::kCopiesField));
    ASSERT_EQ(boxes.Boxes().size(), 1u) << typed;
    EXPECT_EQ(boxes.Boxes()[0].text, "请您输入一个在 1和 3之间的有效数字");
    EXPECT_EQ(boxes.Boxes()[0].caption, "销售单打印");
    EXPECT_EQ(input::FocusWidget(), from);
    EXPECT_EQ(from->value(), typed);  // left as typed
  }
  boxes.Clear();
  // 2 lies within 1 to 3, so the same way of leaving the field raises no message and the focus
  // stays where the click put it.
  input::ReplaceText(*Field(dialog, CBeginPrint::kFromField), "2");
  input::Click(dialog.Control(CBeginPrint::kToField));
  EXPECT_EQ(boxes.Texts(), std::vector<std::string>{});
  EXPECT_EQ(input::FocusWidget(), dialog.Control(CBeginPrint::kToField));
}

TEST_F(PageRangeDialog, OkHandsBackTheChoice) {
  CBeginPrint dialog(job);
  Open(dialog, 4);
  Click(dialog, CBeginPrint::kRangeRadio);
  input::ReplaceText(*Field(dialog, CBeginPrint::kFromField), "3");
  input::ReplaceText(*Field(dialog, CBeginPrint::kToField), "2");  // from above to is accepted
  input::ReplaceText(*Field(dialog, CBeginPrint::kCopiesField), "2");
  Click(dialog, CBeginPrint::kSecondSetupRadio);
  Click(dialog, CBeginPrint::kOk);
  EXPECT_EQ(dialog.result(), QDialog::Accepted);
  // The range is 2 for the From/To radio and 0 when the dialog opens on all pages. The page setup
  // counts from 0, so the second radio gives 1.
  EXPECT_EQ(dialog.m_nRange, 2);
  EXPECT_EQ(dialog.m_nFromPage, 3);
  EXPECT_EQ(dialog.m_nToPage, 2);
  EXPECT_EQ(dialog.m_nCopies, 2);
  EXPECT_EQ(dialog.m_nPageSetup, 1);
  EXPECT_EQ(boxes.Texts(), std::vector<std::string>{});
}

TEST_F(PageRangeDialog, OkChecksTheRangeOnceMore) {
  CBeginPrint dialog(job);
  Open(dialog, 4);
  Click(dialog, CBeginPrint::kRangeRadio);
  QSpinBox* to = Field(dialog, CBeginPrint::kToField);
  input::ReplaceText(*to, "9");
  input::Press(Qt::Key_Return);  // Enter in the field: no lost focus before it
  // The 9 is beyond the 4 pages, so the default button's check must keep the dialog open and
  // return the user to the field at fault.
  EXPECT_NE(dialog.result(), QDialog::Accepted);
  EXPECT_TRUE(dialog.isVisible());
  EXPECT_EQ(boxes.Texts(), std::vector<std::string>{"请您输入一个在 1和 4之间的有效数字"});
  EXPECT_EQ(input::FocusWidget(), to);
}

TEST_F(PageRangeDialog, APreviewJobOffersNoPageSetupChoice) {
  for (int preview : {0, 1}) {
    // Set before the dialog is built, since the dialog gets the job in its constructor.
    job.Preview = preview;
    CBeginPrint dialog(job);
    Open(dialog, 2);
    EXPECT_EQ(dialog.Control(CBeginPrint::kSetupGroup)->isVisible(), preview == 0);
    EXPECT_EQ(dialog.Control(CBeginPrint::kSecondSetupRadio)->isVisible(), preview == 0);
  }
}

TEST_F(PageRangeDialog, ThePointerTellsTheNotificationWindowTheControl) {
  CBeginPrint dialog(job);
  Open(dialog, 2);
  // The pointer is first parked on the bare dialog, then the ids gathered so far are dropped, so
  // the list starts from a known position.
  input::Hover(&dialog, {2, 2});
  receiver.ids.clear();
  // Over each control in turn, then back over the dialog's own face.
  for (int id : {CBeginPrint::kAllPagesRadio, CBeginPrint::kCopiesField, CBeginPrint::kOk}) {
    input::Hover(dialog.Control(id));
    input::Hover(&dialog, {2, 2});
  }
  // Each control reports its own id and the dialog's face reports 0, so three controls with a
  // return after each give six entries in this order.
  EXPECT_EQ(receiver.ids, (std::vector<int>{1010, 0, 1017, 0, 1, 0}));
  // Without a notification window the hover must pass without a hint, leaving the count at its
  // earlier value.
  dialog.m_pNotifyWnd = nullptr;
  const size_t told = receiver.ids.size();
  input::Hover(dialog.Control(CBeginPrint::kOk));
  EXPECT_EQ(receiver.ids.size(), told);
}

TEST_F(PageRangeDialog, ButtonsCarryTheirTips) {
  CBeginPrint dialog(job);
  Open(dialog, 2);
  EXPECT_TRUE(dialog.Control(CBeginPrint::kOk)->toolTip().contains(QStringLiteral("开始打印")));
  EXPECT_TRUE(dialog.Control(CBeginPrint::kCancel)->toolTip().contains(QStringLiteral("取消打印")));
  // The leading space is part of the button's text, while the accessible name checked below comes
  // without the space and the shortcut.
  EXPECT_EQ(static_cast<QAbstractButton*>(dialog.Control(CBeginPrint::kCancel))->text(),
            QStringLiteral(" 取消(&C)"));
  // A reader hears the tip's words, not its markup.
  for (const auto& [id, heard] : {std::pair{CBeginPrint::kOk, "打印: 开始打印"},
                                  std::pair{CBeginPrint::kCancel, "取消: 取消打印"}}) {
    QAccessibleInterface* reader = QAccessible::queryAccessibleInterface(dialog.Control(id));
    ASSERT_NE(reader, nullptr);
    EXPECT_EQ(reader->text(QAccessible::Description).toStdString(), heard);
  }
}

}  // namespace
}  // namespace koval::pressroom
