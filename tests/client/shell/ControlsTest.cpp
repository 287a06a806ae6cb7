// The client's shared controls: button gradient, flat borders, in-place editors, link label.
#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QApplication>
#include <QEnterEvent>
#include <QHBoxLayout>
#include <QImage>
#include <QKeyEvent>
#include <QTest>
#include <QVBoxLayout>
#include <functional>

#include "client/shell/CFocusButton.h"
#include "client/shell/CHoverEdit.h"
#include "client/widgets/CFlatDatetime1.h"
#include "client/widgets/CFlatEdit.h"
#include "client/widgets/CMyStatic.h"
#include "client/widgets/CMycombobox.h"
#include "client/widgets/CMyedit.h"
#include "client/widgets/CXPButton.h"
#include "client/widgets/DateField.h"
#include "tests/support/client/Legibility.h"
namespace koval::client {
namespace {

// Counts the hover calls the edit makes on itself.
class CountingHoverEdit : public CHoverEdit {
 public:
  using CHoverEdit::CHoverEdit;
  int entered = 0;
  int left = 0;

 protected:
  // The override counts first and then calls the base, so the edit under test still does its own
  // hover work.
  void HoverEntered() override {
    ++entered;
    CHoverEdit::HoverEntered();
  }
  void HoverLeft() override {
    ++left;
    CHoverEdit::HoverLeft();
  }
};

TEST(CHoverEdit, TheFrameIsABoxUnderTheMouseAndASunkenEdgeOtherwise) {
  CountingHoverEdit edit;
  edit.resize(120, 24);
  edit.show();
  const QRgb box = edit.palette().color(QPalette::WindowText).rgb();
  const QRgb sunken = edit.palette().color(QPalette::Dark).rgb();
  // The pixel checks below tell the two frames apart by colour alone, so they would prove nothing
  // if the palette gave both the same one.
  ASSERT_NE(box, sunken);
  EXPECT_EQ(edit.FrameNow(), CHoverEdit::Frame::SunkenFlat);
  EXPECT_EQ(edit.grab().toImage().pixel(0, 10), sunken);

  // The event is sent straight to the widget and handled before sendEvent returns, so the test
  // needs no real mouse pointer over the window.
  QEnterEvent enter(QPointF(5, 5), QPointF(5, 5), QPointF(5, 5));
  QApplication::sendEvent(&edit, &enter);
  EXPECT_TRUE(edit.Hovered());
  EXPECT_EQ(edit.entered, 1);
  const QImage hovered = edit.grab().toImage();
  EXPECT_EQ(hovered.pixel(0, 10), box);
  // In a width of 120, column 119 is the last one: the hover box has the same colour on its left
  // and right sides.
  EXPECT_EQ(hovered.pixel(119, 10), box);

  QEvent leave(QEvent::Leave);
  QApplication::sendEvent(&edit, &leave);
  EXPECT_FALSE(edit.Hovered());
  EXPECT_EQ(edit.left, 1);
  EXPECT_EQ(edit.grab().toImage().pixel(0, 10), sunken);
}

TEST(CFocusButton, TheButtonHidesWhenItLosesTheFocus) {
  CFocusButton button(QStringLiteral("..."));
  button.show();
  ASSERT_TRUE(button.isVisible());
  // Focus events are sent by hand because setFocus() only takes effect in an active window. The
  // focus-in goes first to show that gaining the focus leaves the button visible.
  QFocusEvent in(QEvent::FocusIn);
  QApplication::sendEvent(&button, &in);
  EXPECT_TRUE(button.isVisible());
  QFocusEvent out(QEvent::FocusOut);
  QApplication::sendEvent(&button, &out);
  EXPECT_FALSE(button.isVisible());
}

TEST(CXPButton, TheGradientDarkensDownwardsAndLightensBlueWithHoverAndFocus) {
  // Index 0 is white in the plain state. At index 63 red and green have dropped by 21 without
  // hover and by 15 with it, while blue has dropped by 12, by 15 with focus alone and by 21 with
  // both. So at index 12 with both, red is 255 - 3 = 252 and blue is 255 - 4 = 251.
  struct Case {
    bool hover, focus;
    int i;
    QColor colour;
  } cases[] = {
      {false, false, 0, QColor(255, 255, 255)}, {false, false, 63, QColor(234, 234, 243)},
      {true, false, 63, QColor(240, 240, 243)}, {false, true, 63, QColor(234, 234, 240)},
      {true, true, 63, QColor(240, 240, 234)},  {true, true, 12, QColor(252, 252, 251)},
  };
  for (const Case& c : cases)
    EXPECT_EQ(CXPButton::GradientColour(c.i, c.hover, c.focus), c.colour)
        << c.hover << c.focus << c.i;
}

TEST(CXPButton, EveryRowOfTheInnerRectangleGetsAColourIndexUpTo63) {
  // The expected indexes fit y * 63 / height, cut to a whole number and capped at 63: row 11 of 20
  // gives 693 / 20 = 34, while row 21 would give 66 and is held at 63. Here y counts from the top
  // of the button, not of the inner rectangle.
  struct Case {
    int y, height, index;
  } cases[] = {{2, 20, 6}, {21, 20, 63}, {11, 20, 34}, {2, 1, 63}, {3, 2, 63}, {2, 126, 1}};
  for (const Case& c : cases)
    EXPECT_EQ(CXPButton::GradientIndex(c.y, c.height), c.index) << c.y << "/" << c.height;
  // Very low rectangles are where the cap matters: at height 1, row 2 would reach 126, past the
  // end of the gradient.
  for (int height : {1, 2, 3})
    for (int y = CXPButton::kEdge; y < height + CXPButton::kEdge; ++y) {
      EXPECT_GE(CXPButton::GradientIndex(y, height), 0);
      EXPECT_LE(CXPButton::GradientIndex(y, height), 63);
    }
}

TEST(CXPButton, TheButtonIsDrawnWithItsGradientAndAHoverFrame) {
  CXPButton button("确定");
  button.resize(80, 30);
  QImage plain = button.grab().toImage();
  const int mid = 40;
  EXPECT_EQ(plain.pixelColor(0, 0).alpha() == 0 || plain.pixelColor(mid, 0) == QColor(Qt::black),
            true);
  EXPECT_EQ(plain.pixelColor(mid, 0), QColor(Qt::black));
  // A button 30 high has 26 inner rows between its two edges, so row 2 gets index 2 * 63 / 26 = 4
  // and row 27, the last inner one, is capped at 63.
  EXPECT_EQ(plain.pixelColor(mid, CXPButton::kEdge), CXPButton::GradientColour(4, false, false));
  EXPECT_EQ(plain.pixelColor(mid, 27), CXPButton::GradientColour(63, false, false));

  QEnterEvent enter(QPointF(10, 10), QPointF(10, 10), QPointF(10, 10));
  QCoreApplication::sendEvent(&button, &enter);
  EXPECT_TRUE(button.hovered());
  QImage hovered = button.grab().toImage();
  // Under the mouse the hover frame covers the first inner row, where the gradient showed before.
  EXPECT_EQ(hovered.pixelColor(mid, CXPButton::kEdge), QColor(252, 210, 121));
  QEvent leave(QEvent::Leave);
  QCoreApplication::sendEvent(&button, &leave);
  EXPECT_FALSE(button.hovered());
  EXPECT_EQ(button.grab().toImage().pixelColor(mid, CXPButton::kEdge),
            plain.pixelColor(mid, CXPButton::kEdge));
}

TEST(FlatBorder, TheEditHasAFlatBandThatSinksUnderTheMouse) {
  // Default colours are enough here: the rings are computed from state, enabled flag and colours,
  // without any widget.
  const FlatColours c;
  using R = std::vector<FlatRing>;
  EXPECT_EQ(FlatEditRings(FlatState::Normal, true, c),
            (R{{0, c.face, c.face}, {1, c.face, c.face}}));
  // In a ring the second member colours the top side and the third the bottom side, so shadow
  // before highlight looks sunken. Hover adds two such rings to the two flat ones, at 0 and 2, and
  // the order of the list is part of what is compared.
  EXPECT_EQ(FlatEditRings(FlatState::Hover, true, c), (R{{0, c.shadow, c.highlight},
                                                         {1, c.face, c.face},
                                                         {1, c.face, c.face},
                                                         {2, c.shadow, c.highlight}}));
  // Disabled: the highlight ring and no hover frame, however the mouse moves.
  for (FlatState state : {FlatState::Normal, FlatState::Hover})
    EXPECT_EQ(FlatEditRings(state, false, c)[1], (FlatRing{1, c.highlight, c.highlight}));
  // Two rings, not the four of an enabled edit under the mouse.
  EXPECT_EQ(FlatEditRings(FlatState::Hover, false, c).size(), 2u);
}

TEST(FlatBorder, TheDateFieldHasAWiderBand) {
  const FlatColours c;
  using R = std::vector<FlatRing>;
  EXPECT_EQ(FlatDatetimeRings(FlatState::Normal, true, c), (R{{0, c.face, c.face},
                                                              {1, c.face, c.face},
                                                              {2, c.face, c.face},
                                                              {3, c.face, c.face},
                                                              {4, c.face, c.face}}));
  const R hover = FlatDatetimeRings(FlatState::Hover, true, c);
  // Besides guarding front() and back() against an empty list, the count shows that hover adds two
  // rings to the five of the normal state.
  ASSERT_EQ(hover.size(), 7u);
  EXPECT_EQ(hover.front(), (FlatRing{0, c.shadow, c.highlight}));
  EXPECT_EQ(hover.back(), (FlatRing{4, c.shadow, c.highlight}));
  EXPECT_EQ(FlatDatetimeRings(FlatState::Hover, false, c).size(), 5u);
}

TEST(FlatBorder, TheFieldsDrawTheirRingsAtTheirEdge) {
  CFlatEdit edit;
  edit.resize(100, 24);
  QImage normal = edit.grab().toImage();
  EXPECT_EQ(normal.pixelColor(50, 2), edit.colours().face);
  EXPECT_EQ(normal.pixelColor(50, 1), edit.colours().face);
  QEnterEvent enter(QPointF(5, 5), QPointF(5, 5), QPointF(5, 5));
  QCoreApplication::sendEvent(&edit, &enter);
  EXPECT_EQ(edit.flatState(), FlatState::Hover);
  QImage hover = edit.grab().toImage();
  EXPECT_EQ(hover.pixelColor(50, 0), edit.colours().shadow);
  // Row 23 is the last of 24, so rows 0 and 23 show the two sides of the outermost ring.
  EXPECT_EQ(hover.pixelColor(50, 23), edit.colours().highlight);

  CFlatDatetime1 date;
  date.resize(120, 28);
  EXPECT_EQ(date.grab().toImage().pixelColor(60, 0), date.colours().face);
  EXPECT_EQ(date.displayFormat(), "yyyy-MM-dd");
}

// The client's date fields, laid out as narrow as their window lets them be, in the dialogs'
// font, still show a whole date.
TEST(DateFields, AWholeDateShowsWhereTheLayoutGivesTheLeastRoom) {
  // Both makers return the common base QDateEdit, so one loop can put either field through the
  // same layout. The window passed as parent owns the field and deletes it at the end of each
  // round.
  const std::function<QDateEdit*(QWidget*)> makers[] = {
      [](QWidget* parent) { return new CFlatDatetime1(parent); },
      [](QWidget* parent) { return new DateField(parent); },
  };
  for (const auto& make : makers) {
    QWidget window;
    QFont font(QStringLiteral("宋体"));
    font.setPointSize(9);
    window.setFont(font);
    auto* line = new QHBoxLayout(&window);
    QDateEdit* field = make(&window);
    line->addWidget(field);
    // The stretch takes any room left over, so the field is not widened beyond what it asks for.
    line->addStretch();
    // A width of 10 is less than the layout needs, so the window ends up at the layout's minimum
    // and the field at its own minimum width, the narrowest case a dialog can give it.
    window.resize(10, 40);
    window.show();
    // The layout places the field once the window is shown.
    if (!QTest::qWaitFor([&] { return field->width() == field->minimumSizeHint().width(); }))
      EXPECT_EQ(field->width(), field->minimumSizeHint().width());
    EXPECT_TRUE(test::WholeDateShows(*field)) << field->metaObject()->className();
    EXPECT_EQ(field->displayFormat(), "yyyy-MM-dd");
    EXPECT_TRUE(field->calendarPopup());
  }
}

TEST(CMyedit, KeysThatWouldLeaveTheTextGoToTheParent) {
  using A = CMyedit::KeyAction;
  // Return, Up and Down are forwarded wherever the cursor is. Home and End are forwarded when the
  // whole text is selected, and Home also on an empty text, where 0 to 0 is the whole. Left is
  // forwarded once the selection starts at 0. Right depends on the end: 3-3 of 3 is forwarded, 1-3
  // of 3 collapses, and 1-1 is left to the edit.
  struct Case {
    int key, length, start, end;
    A action;
  } cases[] = {
      {Qt::Key_Return, 3, 1, 1, A::Forward},
      {Qt::Key_Up, 3, 1, 1, A::Forward},
      {Qt::Key_Down, 0, 0, 0, A::Forward},
      {Qt::Key_Home, 3, 0, 3, A::Forward},
      {Qt::Key_Home, 0, 0, 0, A::Forward},
      {Qt::Key_Home, 3, 1, 1, A::Default},
      {Qt::Key_End, 3, 0, 3, A::Forward},
      {Qt::Key_End, 3, 3, 3, A::Default},
      {Qt::Key_Left, 3, 0, 0, A::Forward},
      {Qt::Key_Left, 3, 0, 2, A::Forward},
      {Qt::Key_Left, 3, 2, 2, A::Default},
      {Qt::Key_Right, 3, 3, 3, A::Forward},
      {Qt::Key_Right, 3, 1, 3, A::CollapseToStart},
      {Qt::Key_Right, 3, 1, 1, A::Default},
      {Qt::Key_A, 3, 3, 3, A::Default},
  };
  for (const Case& c : cases)
    EXPECT_EQ(CMyedit::ActionOf(c.key, c.length, c.start, c.end), c.action)
        << c.key << " " << c.start << "-" << c.end << "/" << c.length;
}

// A grid window stand-in that notes the keys its editors hand it.
class KeyCatcher : public QWidget {
 public:
  std::vector<int> keys;

 protected:
  // The base is not called, so a key that arrives here is noted and goes no further up.
  void keyPressEvent(QKeyEvent* event) override { keys.push_back(event->key()); }
};

TEST(CMyedit, TheEditorHandsOverOrMovesAsTheKeyRequires) {
  KeyCatcher parent;
  // The parent owns the edit and deletes it when it leaves scope.
  auto* edit = new CMyedit(&parent);
  parent.show();
  edit->setText("abc");
  edit->setFocus();

  edit->setCursorPosition(3);
  QTest::keyClick(edit, Qt::Key_Right);
  EXPECT_EQ(parent.keys, std::vector<int>{Qt::Key_Right});

  // Starting at 1 with length 2, the selection ends at 3, the length of the text, which is the
  // CollapseToStart case.
  edit->setSelection(1, 2);  // "bc"
  QTest::keyClick(edit, Qt::Key_Right);
  EXPECT_EQ(parent.keys.size(), 1u);
  EXPECT_FALSE(edit->hasSelectedText());
  // The cursor goes to the start of the text, not to position 1 where the selection began.
  EXPECT_EQ(edit->cursorPosition(), 0);

  edit->setCursorPosition(1);
  QTest::keyClick(edit, Qt::Key_Right);
  EXPECT_EQ(edit->cursorPosition(), 2);
  EXPECT_EQ(parent.keys.size(), 1u);

  // With everything selected Home belongs to the parent. It leaves the selection alone, and the
  // Return that follows is handed over too instead of replacing the selected text.
  edit->selectAll();
  QTest::keyClick(edit, Qt::Key_Home);
  QTest::keyClick(edit, Qt::Key_Return);
  EXPECT_EQ(parent.keys, (std::vector<int>{Qt::Key_Right, Qt::Key_Home, Qt::Key_Return}));
  EXPECT_EQ(edit->text(), "abc");
}

TEST(CMycombobox, EnterAndArrowsGoToTheParentWhileTheListIsClosed) {
  // The second argument says whether the list is open. Enter is forwarded in both states, but an
  // open list keeps the arrows, which then move through its items.
  EXPECT_TRUE(CMycombobox::Forwards(Qt::Key_Return, true));
  EXPECT_TRUE(CMycombobox::Forwards(Qt::Key_Up, false));
  EXPECT_FALSE(CMycombobox::Forwards(Qt::Key_Up, true));
  EXPECT_FALSE(CMycombobox::Forwards(Qt::Key_A, false));

  KeyCatcher parent;
  auto* combo = new CMycombobox(&parent);
  combo->addItems({"甲", "乙", "丙"});
  parent.show();
  combo->setFocus();
  QTest::keyClick(combo, Qt::Key_Down);
  QTest::keyClick(combo, Qt::Key_Enter);
  EXPECT_EQ(parent.keys, (std::vector<int>{Qt::Key_Down, Qt::Key_Enter}));
  // A plain combo box would have moved from the first item to the second on Down. The index stays
  // 0 because the key went to the parent instead.
  EXPECT_EQ(combo->currentIndex(), 0);
}

TEST(CMyStatic, TheLinkTurnsRedWithAHandWhileTheMouseIsOverIt) {
  CMyStatic label("单据来源");
  label.resize(80, 20);
  label.show();
  EXPECT_EQ(label.LinkColour(), QColor(0, 0, 255));
  EXPECT_EQ(label.cursor().shape(), Qt::ArrowCursor);
  QEnterEvent enter(QPointF(5, 5), QPointF(5, 5), QPointF(5, 5));
  QCoreApplication::sendEvent(&label, &enter);
  EXPECT_EQ(label.LinkColour(), QColor(255, 0, 0));
  EXPECT_EQ(label.cursor().shape(), Qt::PointingHandCursor);
  // The palette has to change as well as LinkColour(), since the label's text is painted from it.
  EXPECT_EQ(label.palette().color(QPalette::WindowText), QColor(255, 0, 0));
  QTest::mouseMove(&label, QPoint(10, 10));
  EXPECT_EQ(label.LinkColour(), QColor(255, 0, 0));
  QEvent leave(QEvent::Leave);
  QCoreApplication::sendEvent(&label, &leave);
  EXPECT_EQ(label.LinkColour(), QColor(0, 0, 255));
  EXPECT_EQ(label.cursor().shape(), Qt::ArrowCursor);
}

}  // namespace
}  // namespace koval::client
