// The view tests' person at the keyboard and mouse: what it does reaches a window as a user's
// input does, through focus, popups and the window system's queue.
#include "tests/support/qt/UserInput.h"

#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QAbstractNativeEventFilter>
#include <QComboBox>
#include <QDateEdit>
#include <QFormLayout>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QVBoxLayout>

#include <xcb/xcb.h>

#include "platform/ui/MessageHook.h"
#include "platform/ui/qt/FlexGrid.h"
#include "tests/support/client/Screens.h"
#include "tests/support/qt/MessageBoxes.h"

namespace koval::test {
namespace {

// A form with an editable combo that applies its text when it loses the focus, an edit, a
// button that asks a question, and a grid.
class Form : public QWidget {
 public:
  Form() {
    auto* layout = new QVBoxLayout(this);
    auto* fields = new QFormLayout;
    fields->addRow(new QLabel(QStringLiteral("购货单位:")), partner);
    fields->addRow(new QLabel(QStringLiteral("(&R)备注:")), remark);
    fields->addRow(new QLabel(QStringLiteral("日期:")), date);
    layout->addLayout(fields);
    layout->addWidget(save);
    layout->addWidget(grid);
    date->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
    date->setCalendarPopup(true);
    date->setDate(QDate(2026, 12, 14));
    partner->setEditable(true);
    partner->addItems({QStringLiteral("甲公司"), QStringLiteral("乙公司")});
    partner->setCurrentIndex(-1);
    partner->installEventFilter(this);
    grid->SetRows(4);
    grid->SetCols(4);
    for (int r = 1; r < 4; ++r)
      for (int c = 1; c < 4; ++c) grid->SetTextMatrix(r, c, QStringLiteral("%1,%2").arg(r).arg(c));
    connect(grid, &QTableWidget::cellDoubleClicked, this, [this](int row, int col) {
      doubleClicked = grid->TextMatrix(row + grid->FixedRows(), col + 1);
    });
    connect(save, &QPushButton::clicked, this, [this] {
      answer = ui::ShowMessage("提示", "真的保存吗?", ui::MessageIcon::Question,
                               ui::MessageButtons::YesNo);
    });
  }

  QComboBox* partner = new QComboBox;
  QLineEdit* remark = new QLineEdit;
  QDateEdit* date = new QDateEdit;
  QPushButton* save = new QPushButton(QStringLiteral("保存(&S)"));
  ui::FlexGrid* grid = new ui::FlexGrid;
  QString applied;
  QString doubleClicked;
  ui::MessageResult answer = ui::MessageResult::Ok;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (watched == partner && event->type() == QEvent::FocusOut) applied = partner->currentText();
    return QWidget::eventFilter(watched, event);
  }
};

TEST(UserInput, ACombosChoiceIsAppliedWhenTheFocusMovesOnByTab) {
  Form form;
  ShowOnDesktop(form, {400, 360});
  ChooseInCombo(*FieldBeside(form, "购货单位:"), "乙公司");
  EXPECT_EQ(form.partner->currentText(), "乙公司");
  EXPECT_TRUE(form.applied.isEmpty()) << "opening the list is no leaving of the combo";
  Press(Qt::Key_Tab);
  EXPECT_EQ(form.applied, "乙公司");
  EXPECT_EQ(FocusWidget(), form.remark);
  Type("Abc 螺丝");
  EXPECT_EQ(form.remark->text(), "Abc 螺丝");
  GrabScreen(form, "UserInput_form");
}

// Another program takes the keys from the application the first time the pointer moves over the
// open list (the display's focus goes to no window of ours): the toolkit closes every list of an
// application that lost the focus. A person opens the list again and chooses.
class FocusTakenOverTheList : public QObject {
 public:
  explicit FocusTakenOverTheList(QComboBox& combo) : list_(*combo.view()) {
    list_.viewport()->installEventFilter(this);
    list_.window()->installEventFilter(this);
  }
  ~FocusTakenOverTheList() override {
    list_.viewport()->removeEventFilter(this);
    list_.window()->removeEventFilter(this);
  }
  int opened = 0;
  bool taken = false;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (watched == list_.window() && event->type() == QEvent::Show) ++opened;
    if (watched == list_.viewport() && event->type() == QEvent::MouseMove && !taken) {
      taken = true;
      auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
      if (!x11) {
        ADD_FAILURE() << "the tests' display is not an X server";
        return false;
      }
      xcb_set_input_focus(x11->connection(), XCB_INPUT_FOCUS_NONE, XCB_NONE, XCB_CURRENT_TIME);
      xcb_flush(x11->connection());
      EXPECT_TRUE(QTest::qWaitFor(
          [] { return QGuiApplication::applicationState() != Qt::ApplicationActive; }, 10000))
          << "the application kept the focus";
    }
    return false;
  }

 private:
  QAbstractItemView& list_;
};

TEST(UserInput, AListTheDesktopClosedIsOpenedAgainForTheChoice) {
  Form form;
  ShowOnDesktop(form, {400, 360});
  FocusTakenOverTheList takeFocus(*form.partner);
  ChooseInCombo(*form.partner, "乙公司");
  EXPECT_TRUE(takeFocus.taken);
  EXPECT_EQ(takeFocus.opened, 2);
  EXPECT_EQ(form.partner->currentText(), "乙公司");
  EXPECT_TRUE(form.isActiveWindow());
}

// The display gives the focus elsewhere the first two times the window gets it (as it may give it
// to a window shown a moment after the one asked for): the window never hears of those, and it
// has the focus only if it is asked for again.
class FocusGoesElsewhereTwice : public QAbstractNativeEventFilter {
 public:
  explicit FocusGoesElsewhereTwice(QWidget& window) : window_(window.winId()) {
    QCoreApplication::instance()->installNativeEventFilter(this);
  }
  ~FocusGoesElsewhereTwice() override {
    QCoreApplication::instance()->removeNativeEventFilter(this);
  }
  int taken = 0;

  bool nativeEventFilter(const QByteArray&, void* message, qintptr*) override {
    const auto* event = static_cast<const xcb_generic_event_t*>(message);
    if ((event->response_type & 0x7f) != XCB_FOCUS_IN || taken == 2) return false;
    if (reinterpret_cast<const xcb_focus_in_event_t*>(event)->event != window_) return false;
    ++taken;
    auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    xcb_set_input_focus(x11->connection(), XCB_INPUT_FOCUS_NONE, XCB_NONE, XCB_CURRENT_TIME);
    xcb_flush(x11->connection());
    return true;
  }

 private:
  const WId window_;
};

TEST(UserInput, AWindowWhoseFocusWentElsewhereIsAskedForItAgain) {
  ASSERT_TRUE(qGuiApp->nativeInterface<QNativeInterface::QX11Application>())
      << "the tests' display is not an X server";
  Form form;
  form.resize(400, 360);
  FocusGoesElsewhereTwice elsewhere(form);
  ShowOnDesktop(form);
  EXPECT_EQ(elsewhere.taken, 2);
  EXPECT_TRUE(form.isActiveWindow());
  Click(form.remark);
  Type("到了");
  EXPECT_EQ(form.remark->text(), "到了");
}

TEST(UserInput, TextTypedOverAFieldReplacesWhatItHeld) {
  Form form;
  ShowOnDesktop(form, {400, 360});
  ReplaceText(*FieldBeside(form, "日期:"), "2024-02-29");
  EXPECT_EQ(form.date->date(), QDate(2024, 2, 29));
  form.remark->setText(QStringLiteral("旧的"));
  ReplaceText(*FieldBeside(form, "备注:"), "new");
  EXPECT_EQ(form.remark->text(), "new");
}

TEST(UserInput, CellsAreClickedWhereTheyAreDrawn) {
  Form form;
  ShowOnDesktop(form, {400, 360});
  ClickCell(*form.grid, 2, 3);
  EXPECT_EQ(form.grid->Row(), 2);
  EXPECT_EQ(form.grid->Col(), 3);
  DoubleClickCell(*form.grid, 3, 1);
  EXPECT_EQ(form.doubleClicked, "3,1");
}

// The window server tells that the pointer left the window (a window shown over it took the
// pointer) after the pointer was set over the button: the pointer is set over it again.
TEST(UserInput, APointerTheWindowServerTookIsSetOverTheWidgetAgain) {
  Form form;
  ShowOnDesktop(form, {400, 360});
  Hover(form.save);
  ASSERT_TRUE(form.save->underMouse());
  QEvent left(QEvent::Leave);
  QCoreApplication::sendEvent(form.windowHandle(), &left);
  ASSERT_FALSE(form.save->underMouse());
  Hover(form.save);
  EXPECT_TRUE(form.save->underMouse());
}

TEST(UserInput, AQuestionIsAnsweredByItsButton) {
  Form form;
  ShowOnDesktop(form, {400, 360});
  MessageBoxes boxes;
  boxes.Answer(QMessageBox::No);
  Click(Button(form, "保存"));
  EXPECT_EQ(form.answer, ui::MessageResult::No);
  ASSERT_EQ(boxes.Texts(), std::vector<std::string>{"真的保存吗?"});
  EXPECT_EQ(boxes.Boxes()[0].buttons.size(), 2u);
}

}  // namespace
}  // namespace koval::test
