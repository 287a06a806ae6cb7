#include <gtest/gtest.h>

#include <QApplication>
#include <QFontDatabase>
#include <QKeyEvent>
#include <QPushButton>
#include <QTest>

#include "print/CEnumFonts.h"
#include "print/CIsPrinting.h"
#include "print/CMyedit.h"
#include "print/CWhichDefaultDialog.h"
#include "print/Mycombobox.h"
#include "print/StatusTextEvent.h"
#include "print/WindowMessages.h"
#include "tests/support/qt/UserInput.h"

namespace koval::pressroom {
namespace {

namespace input = koval::test;

// Stands for the print dialog or a grid page: keeps what it is sent.
class Receiver : public QWidget {
 public:
  bool event(QEvent* event) override {
    switch (static_cast<int>(event->type())) {
      case SetupAccessEvent::kType:
        setupButtons.push_back(static_cast<SetupAccessEvent*>(event)->buttonId());
        return true;
      case StatusTextEvent::kType:
        hints.push_back(static_cast<StatusTextEvent*>(event)->controlId());
        return true;
      case CancelPrintEvent::kType:
        ++cancels;
        return true;
      case QEvent::KeyPress:
        keys.push_back(static_cast<QKeyEvent*>(event)->key());
        return true;
      default:
        return QWidget::event(event);
    }
  }
  std::vector<int> setupButtons;
  std::vector<int> hints;
  std::vector<int> keys;
  int cancels = 0;
};

TEST(SetupAccessDialog, ReportsItsButtonsAndHintsToItsOwnerOnly) {
  CWhichDefaultDialog dialog;
  Receiver owner;
  // The buttons close the dialog: it is shown again for each.
  auto click = [&](int id) {
    input::ShowOnDesktop(dialog);
    input::Click(dialog.Control(id));
  };
  click(CWhichDefaultDialog::kLoadFirst);  // no owner: nothing happens
  EXPECT_TRUE(owner.setupButtons.empty());

  dialog.m_pOwner = &owner;
  for (int id : {1020, 1021, 1022, 1023, 1024}) click(id);
  EXPECT_EQ(owner.setupButtons, (std::vector<int>{1020, 1021, 1022, 1023, 1024}));
  input::ShowOnDesktop(dialog);
  input::Hover(dialog.Control(CWhichDefaultDialog::kCancel));
  owner.hints.clear();
  input::Hover(dialog.Control(CWhichDefaultDialog::kSaveSecond));
  input::Hover(dialog.Control(CWhichDefaultDialog::kCancel));
  EXPECT_EQ(owner.hints, (std::vector<int>{1024, 2}));
  EXPECT_EQ(dialog.windowTitle(), "设置存取");
}

TEST(NoteCellEditor, KeysLeaveTheTextOnlyAtItsEdges) {
  using A = CMyedit::KeyAction;
  const struct {
    int key;
    int length, start, end;
    A action;
  } cases[] = {
      {Qt::Key_Return, 3, 1, 1, A::Forward}, {Qt::Key_Up, 3, 1, 1, A::Forward},
      {Qt::Key_Down, 0, 0, 0, A::Forward},   {Qt::Key_Home, 3, 0, 3, A::Forward},
      {Qt::Key_Home, 0, 0, 0, A::Forward},   {Qt::Key_End, 3, 1, 1, A::Default},
      {Qt::Key_Left, 3, 0, 0, A::Forward},   {Qt::Key_Left, 3, 2, 2, A::Default},
      {Qt::Key_Right, 3, 3, 3, A::Forward},  {Qt::Key_Right, 3, 0, 3, A::CollapseToStart},
      {Qt::Key_Right, 3, 1, 1, A::Default},  {Qt::Key_A, 3, 3, 3, A::Default},
  };
  for (const auto& c : cases)
    EXPECT_EQ(CMyedit::ActionOf(c.key, c.length, c.start, c.end), c.action)
        << c.key << " " << c.start << "-" << c.end;

  Receiver page;
  CMyedit editor(&page);
  editor.setText("abc");
  editor.setGeometry(10, 10, 200, 24);
  input::ShowOnDesktop(page, {240, 60});
  input::Click(&editor);
  input::Press(Qt::Key_A, Qt::ControlModifier);
  input::Press(Qt::Key_Right);
  EXPECT_FALSE(editor.hasSelectedText());
  EXPECT_EQ(editor.cursorPosition(), 0);
  input::Press(Qt::Key_Left);
  input::Press(Qt::Key_End);
  input::Press(Qt::Key_Left);
  input::Press(Qt::Key_Left);
  EXPECT_EQ(editor.cursorPosition(), 1);
  input::Press(Qt::Key_Return);
  EXPECT_EQ(page.keys, (std::vector<int>{Qt::Key_Left, Qt::Key_Return}));
}

TEST(NoteCellEditor, TheListsHandOverEnterAndArrowsWhileClosed) {
  for (int key :
       {Qt::Key_Return, Qt::Key_Enter, Qt::Key_Left, Qt::Key_Up, Qt::Key_Right, Qt::Key_Down}) {
    EXPECT_TRUE(Mycombobox::Forwards(key, false)) << key;
    EXPECT_FALSE(Mycombobox::Forwards(key, true)) << key;
  }
  EXPECT_FALSE(Mycombobox::Forwards(Qt::Key_Home, false));
  Receiver page;
  Mycombobox list(&page);
  list.addItems({"居左", "居中"});
  list.setGeometry(10, 10, 120, 24);
  input::ShowOnDesktop(page, {160, 60});
  input::Press(Qt::Key_Tab);
  ASSERT_EQ(input::FocusWidget(), &list);
  input::Press(Qt::Key_Down);
  EXPECT_EQ(page.keys, (std::vector<int>{Qt::Key_Down}));
  EXPECT_EQ(list.currentIndex(), 0);
}

TEST(FontFamilies, OneEntryPerFamilyWhileTheListerLives) {
  const auto families = QFontDatabase::families();
  {
    CEnumFonts first;
    CEnumFonts second;
    EXPECT_EQ(FontFamilies.size(), static_cast<size_t>(families.size()));
    if (!families.isEmpty())
      EXPECT_EQ(FontFamilies.front().FaceName(), families.front().toStdString());
  }
  EXPECT_TRUE(FontFamilies.empty());
}

TEST(PrintingDialog, CancelAsksTheOwnerToStop) {
  Receiver owner;
  CIsPrinting printing;
  EXPECT_EQ(printing.windowTitle(), "正在打印中");
  input::ShowOnDesktop(printing);
  input::Click(printing.CancelButton());
  EXPECT_EQ(owner.cancels, 0);
  EXPECT_FALSE(printing.isVisible());
  printing.m_pOwner = &owner;
  input::ShowOnDesktop(printing);
  input::Click(printing.CancelButton());
  EXPECT_EQ(owner.cancels, 1);
  EXPECT_FALSE(printing.isVisible());
}

}  // namespace
}  // namespace koval::pressroom
