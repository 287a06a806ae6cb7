/*
 * Operates the small print windows with simulated mouse input and checks what they report. The
 * setup-access and printing dialogs send events to the widget in m_pOwner, and a Receiver stands
 * in for that owner and records them. The font lister has no window: its lifetime fills and
 * empties a shared list of families.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QFontDatabase>
#include <QPushButton>
#include <QTest>

#include "print/CEnumFonts.h"
#include "print/CIsPrinting.h"
#include "print/CWhichDefaultDialog.h"
#include "print/StatusTextEvent.h"
#include "print/WindowMessages.h"
#include "tests/support/qt/UserInput.h"

namespace koval::pressroom {
namespace {

namespace input = koval::test;

// Stands for the print dialog or a grid page: keeps what it is sent.
class Receiver : public QWidget {
 public:
  // The event types are custom numbers outside Qt's own enumeration, so the switch works on int.
  // Matching the type first is what makes each cast valid. Other events go on to QWidget, which
  // needs them to be shown.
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
      default:
        return QWidget::event(event);
    }
  }
  std::vector<int> setupButtons;
  std::vector<int> hints;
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
  // Puts the pointer on a known button first and then drops the hints gathered so far, so the two
  // moves that follow give exactly two entries.
  input::Hover(dialog.Control(CWhichDefaultDialog::kCancel));
  owner.hints.clear();
  input::Hover(dialog.Control(CWhichDefaultDialog::kSaveSecond));
  input::Hover(dialog.Control(CWhichDefaultDialog::kCancel));
  EXPECT_EQ(owner.hints, (std::vector<int>{1024, 2}));
  EXPECT_EQ(dialog.windowTitle(), "设置存取");
}

TEST(FontFamilies, OneEntryPerFamilyWhileTheListerLives) {
  const auto families = QFontDatabase::families();
  {
    CEnumFonts first;
    // A second lister must not add the families again. The inner block ends both lifetimes, and
    // the list is empty after it.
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
  // Without an owner the button still closes the dialog, and nothing is sent.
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
