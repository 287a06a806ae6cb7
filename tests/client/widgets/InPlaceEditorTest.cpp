// The grids' one in-place editor as a person meets it: the rule of what each key, click, menu
// and window change does with what was typed, once for the editor over a small sheet of its own.
// Every grid of the client and the designer runs the same table in its own tests.
#include "client/widgets/InPlaceEditor.h"

#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QAccessible>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QDialog>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>
#include <QTimer>
#include <QVBoxLayout>
#include <array>
#include <functional>
#include <vector>

#include "platform/ui/MessageHook.h"
#include "platform/ui/qt/FlexGrid.h"
#include "tests/support/client/EditorKeys.h"
#include "tests/support/client/Screens.h"
#include "tests/support/qt/Accessibility.h"
#include "tests/support/qt/GridSight.h"
#include "tests/support/qt/MessageBoxes.h"
#include "tests/support/qt/PastTheMoment.h"
#include "tests/support/qt/UserInput.h"

namespace koval::client {
namespace {

using Kind = CellEditor::Kind;

// --- The rule, without widgets ---

TEST(EditorRuleTest, ArrowsLeaveTheTextOnlyAtItsEnds) {
  using E = EditorEvent;
  struct Case {
    int key;
    Qt::KeyboardModifiers modifiers;
    int length, start, end;
    std::optional<E> event;
  };
  const Case cases[] = {
      {Qt::Key_Return, {}, 3, 1, 1, E::Enter},
      {Qt::Key_Enter, Qt::KeypadModifier, 3, 1, 1, E::Enter},
      {Qt::Key_Tab, {}, 3, 1, 1, E::Tab},
      {Qt::Key_Tab, Qt::ShiftModifier, 3, 1, 1, E::Backtab},
      {Qt::Key_Backtab, Qt::ShiftModifier, 3, 1, 1, E::Backtab},
      {Qt::Key_Escape, {}, 3, 0, 3, E::Escape},
      {Qt::Key_Up, {}, 3, 1, 1, E::Up},
      {Qt::Key_Down, {}, 3, 1, 1, E::Down},
      // The text wholly selected, as an editor opens: every arrow leaves.
      {Qt::Key_Left, {}, 3, 0, 3, E::Left},
      {Qt::Key_Right, {}, 3, 0, 3, E::Right},
      {Qt::Key_Home, {}, 3, 0, 3, E::Home},
      {Qt::Key_End, {}, 3, 0, 3, E::End},
      // Inside the text they move the caret.
      {Qt::Key_Left, {}, 3, 3, 3, std::nullopt},
      {Qt::Key_Right, {}, 3, 0, 0, std::nullopt},
      {Qt::Key_Home, {}, 3, 3, 3, std::nullopt},
      {Qt::Key_End, {}, 3, 0, 0, std::nullopt},
      {Qt::Key_Left, {}, 3, 0, 0, E::Left},
      {Qt::Key_Right, {}, 3, 3, 3, E::Right},
      // A list only chosen from counts as its text wholly selected.
      {Qt::Key_Left, {}, 0, 0, 0, E::Left},
      {Qt::Key_Home, {}, 0, 0, 0, E::Home},
      // Shift selects, Ctrl and Alt edit or belong to the window's keys.
      {Qt::Key_Left, Qt::ShiftModifier, 3, 0, 0, std::nullopt},
      {Qt::Key_Right, Qt::ControlModifier, 3, 3, 3, std::nullopt},
      {Qt::Key_Return, Qt::AltModifier, 3, 3, 3, std::nullopt},
      {Qt::Key_S, Qt::AltModifier, 3, 3, 3, std::nullopt},
      {Qt::Key_A, {}, 3, 3, 3, std::nullopt},
  };
  for (const Case& c : cases)
    EXPECT_EQ(KeyEventOf(c.key, c.modifiers, c.length, c.start, c.end), c.event)
        << c.key << " " << c.modifiers << " " << c.start << "-" << c.end;
}

// --- The editor over a grid ---

// A sheet of three rows with a name (column 2), an amount that must read as a number (3) and a
// kind chosen from a list (4), in a dialog with a button after the grid; cells commit into the
// sheet at once. Enter and the arrows step as the windows' grids do. With `pickers`, the name has
// the window's picker beside it and the number (1) is a cell the picker alone fills.
class Sheet : public QDialog {
 public:
  static constexpr int kRows = 4, kCols = 5;
  static constexpr int kName = 2, kAmount = 3, kKind = 4;

  Sheet() {
    setWindowTitle(QStringLiteral("表"));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(grid);
    layout->addWidget(done);
    grid->SetRows(kRows);
    grid->SetCols(kCols);
    const char* heads[kCols] = {"", "序号", "名称", "数量", "类别"};
    for (int c = 0; c < kCols; ++c) grid->SetTextMatrix(0, c, QString::fromUtf8(heads[c]));
    grid->SetColWidth(kKind, 50);
    for (int r = 1; r < kRows; ++r) {
      texts[r] = {"", QString::number(r), QStringLiteral("名%1").arg(r), QString::number(r * 10),
                  QString::fromStdString(kinds[0].text)};
      for (int c = 0; c < kCols; ++c) grid->SetTextMatrix(r, c, texts[r][c]);
    }
    connect(done, &QPushButton::clicked, this, [this] { ++doneClicks; });
    connect(picker, &QPushButton::clicked, this, [this] { ++picks; });
    connect(grid, &QTableWidget::currentCellChanged, this, [this](int row, int col) {
      if (!moving && row >= 0) Open(row + 1, col + 1);
    });
    editor = std::make_unique<InPlaceEditor>(
        *grid,
        InPlaceEditor::Owner{
            .commit = [this](const InPlaceEditor::Typed& typed) { return Commit(typed); },
            .go = [this](EditorEvent event) { Go(event); },
            .editable =
                [this](int row, int col) {
                  return row >= 1 && (col >= kName || (pickers && col == 1));
                },
            .moveTo = [this](int row, int col) { Open(row, col); }},
        picker);
  }

  void Open(int row, int col) {
    moving = true;
    grid->SetCurrent(row, col);
    moving = false;
    CellEditor spec;
    if (row >= 1 && pickers && col == 1) {
      spec.kind = Kind::Button;
      spec.row = row;
      spec.col = col;
    }
    if (row >= 1 && col >= kName) {
      spec.kind = col == kKind ? Kind::Combo : Kind::Edit;
      spec.row = row;
      spec.col = col;
      spec.text = texts[row][col].toStdString();
      if (col == kKind) {
        spec.items.assign(kinds.begin(), kinds.end());
        spec.typed = false;
        spec.arrowsChoose = arrowsChoose;
        for (size_t i = 0; i < kinds.size(); ++i)
          if (kinds[i].text == spec.text) spec.selected = static_cast<int>(i);
      }
      spec.button = pickers && col == kName;
    }
    editor->Show(spec);
  }

  bool Commit(const InPlaceEditor::Typed& typed) {
    const CellEditor cell = editor->Shown();
    if (cell.kind == Kind::Button) {
      editor->Show({});
      return true;
    }
    if (cell.col == kAmount && !typed.text.isEmpty()) {
      bool number = false;
      typed.text.toDouble(&number);
      if (!number) {
        ui::ShowMessage("提示", "数据格式错误!", ui::MessageIcon::Warning);
        return false;
      }
    }
    texts[cell.row][cell.col] = typed.text;
    grid->SetTextMatrix(cell.row, cell.col, typed.text);
    editor->Show({});
    return true;
  }

  void Go(EditorEvent event) {
    const int r = grid->Row(), c = grid->Col();
    switch (event) {
      case EditorEvent::Enter:
      case EditorEvent::Right:
        if (c < kCols - 1)
          Open(r, c + 1);
        else if (r < kRows - 1)
          Open(r + 1, kName);
        else
          Open(r, c);
        break;
      case EditorEvent::Left:
        Open(r, std::max(kName, c - 1));
        break;
      case EditorEvent::Up:
        Open(std::max(1, r - 1), c);
        break;
      case EditorEvent::Down:
        Open(std::min(kRows - 1, r + 1), c);
        break;
      case EditorEvent::Home:
        Open(r, kName);
        break;
      case EditorEvent::End:
        Open(r, kCols - 1);
        break;
      default:
        break;
    }
  }

  ui::FlexGrid* grid = new ui::FlexGrid;
  QPushButton* done = new QPushButton(QStringLiteral("完成"));
  QPushButton* picker = new QPushButton(QStringLiteral("…"));
  std::unique_ptr<InPlaceEditor> editor;
  std::array<std::array<QString, kCols>, kRows> texts;
  const std::vector<ChoiceItem> kinds = {{1, "原料"}, {2, "外购半成品及配件"}};
  int doneClicks = 0;
  int picks = 0;
  bool pickers = false;
  bool arrowsChoose = false;
  bool moving = false;

 protected:
  void contextMenuEvent(QContextMenuEvent* event) override {
    QMenu menu;
    menu.addAction(QStringLiteral("刷新"));
    QTimer::singleShot(0, &menu, [&menu] { menu.close(); });
    menu.exec(event->globalPos());
    ++menus;
  }

 public:
  int menus = 0;
};

// The accessible object of `object` as a screen reader finds it: walked down from `root` through
// the children each object lists. Null when it is not there.
QAccessibleInterface* Reached(QAccessibleInterface* root, const QObject* object) {
  if (!root) return nullptr;
  if (root->object() == object) return root;
  for (int i = 0; i < root->childCount(); ++i)
    if (QAccessibleInterface* found = Reached(root->child(i), object)) return found;
  return nullptr;
}

// The texts of the items of the list under a combo's accessible object.
QStringList ListedItems(QAccessibleInterface& combo) {
  QStringList items;
  for (int i = 0; i < combo.childCount(); ++i)
    if (QAccessibleInterface* list = combo.child(i); list && list->role() == QAccessible::List)
      for (int j = 0; j < list->childCount(); ++j)
        if (QAccessibleInterface* item = list->child(j)) items << item->text(QAccessible::Name);
  return items;
}

class InPlaceEditorTest : public ::testing::Test {
 protected:
  void SetUp() override {
    test::ShowOnDesktop(sheet, {420, 260});
    sheet.Open(1, Sheet::kName);
  }
  // Where the editor is open now: (row, col), or (0, 0) when closed.
  std::pair<int, int> At() const {
    const CellEditor& shown = sheet.editor->Shown();
    return sheet.editor->IsOpen() ? std::pair(shown.row, shown.col) : std::pair(0, 0);
  }
  QString Typed() const { return sheet.editor->Current().text; }

  Sheet sheet;
};

// Each key after a typed name: the name is in the sheet, and the editor where the key leads.
TEST_F(InPlaceEditorTest, EveryKeyThatLeavesTheCellCommitsWhatWasTypedAndGoesOn) {
  struct Case {
    const char* name;
    std::pair<int, int> from;
    Qt::Key key;
    Qt::KeyboardModifiers modifiers;
    std::pair<int, int> to;
  };
  const Case cases[] = {
      {"Enter", {1, 2}, Qt::Key_Return, {}, {1, 3}},
      {"Tab", {1, 2}, Qt::Key_Tab, {}, {1, 3}},
      {"Tab wraps to the next row", {1, 4}, Qt::Key_Tab, {}, {2, 2}},
      {"Shift+Tab", {2, 2}, Qt::Key_Tab, Qt::ShiftModifier, {1, 4}},
      {"Down", {1, 2}, Qt::Key_Down, {}, {2, 2}},
      {"Up", {2, 3}, Qt::Key_Up, {}, {1, 3}},
      {"Right at the text's end", {2, 2}, Qt::Key_Right, {}, {2, 3}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    sheet.editor->Show({});
    sheet.Open(c.from.first, c.from.second);
    const bool list = c.from.second == Sheet::kKind;
    if (list)
      test::ChooseInCombo(*sheet.editor->Choice(), 1);
    else
      test::Type(QStringLiteral("77"));
    test::Press(c.key, c.modifiers);
    EXPECT_EQ(sheet.texts[c.from.first][c.from.second],
              list ? QStringLiteral("外购半成品及配件") : QStringLiteral("77"));
    EXPECT_EQ(At(), c.to);
    EXPECT_TRUE(sheet.editor->Control()->hasFocus());
  }
}

// In a list only chosen from, Up and Down choose the entry above and below and the cell stays
// open where the window asks it (else Down leaves as from an edit); a typed word finds the entry
// it begins; Enter and Tab commit the entry chosen.
TEST_F(InPlaceEditorTest, InAListTheArrowsAndTypingChooseAndEnterOrTabCommit) {
  sheet.Open(1, Sheet::kKind);
  test::Press(Qt::Key_Down);
  EXPECT_EQ(At(), std::pair(2, static_cast<int>(Sheet::kKind)));
  sheet.arrowsChoose = true;
  struct Case {
    const char* name;
    std::vector<std::function<void()>> keys;
    QString chosen;
    Qt::Key leave;
    std::pair<int, int> to;
  };
  const auto press = [](Qt::Key key) { return [key] { test::Press(key); }; };
  const auto type = [](const char* text) {
    return [text] { test::Type(QString::fromUtf8(text)); };
  };
  const Case cases[] = {
      {"Down", {press(Qt::Key_Down)}, QStringLiteral("外购半成品及配件"), Qt::Key_Tab, {2, 2}},
      {"Down, Up",
       {press(Qt::Key_Down), press(Qt::Key_Up)},
       QStringLiteral("原料"),
       Qt::Key_Return,
       {2, 2}},
      {"typed", {type("外购")}, QStringLiteral("外购半成品及配件"), Qt::Key_Return, {2, 2}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    sheet.texts[1][Sheet::kKind] = QStringLiteral("原料");
    sheet.editor->Show({});
    sheet.Open(1, Sheet::kKind);
    for (const auto& key : c.keys) key();
    EXPECT_EQ(At(), std::pair(1, static_cast<int>(Sheet::kKind)));
    EXPECT_EQ(Typed(), c.chosen);
    EXPECT_EQ(sheet.texts[1][Sheet::kKind], QStringLiteral("原料"));
    test::Press(c.leave);
    EXPECT_EQ(sheet.texts[1][Sheet::kKind], c.chosen);
    EXPECT_EQ(At(), c.to);
  }
}

// Left and Home inside the text move the caret; at its start they leave the cell.
TEST_F(InPlaceEditorTest, ArrowsInsideTheTextEditIt) {
  test::Type(QStringLiteral("ab"));
  test::Press(Qt::Key_Left);
  test::Type(QStringLiteral("x"));
  EXPECT_EQ(At(), std::pair(1, 2));
  EXPECT_EQ(Typed(), "axb");
  test::Press(Qt::Key_Home);
  test::Press(Qt::Key_Left);
  EXPECT_EQ(sheet.texts[1][2], "axb");
  EXPECT_EQ(At(), std::pair(1, 2));
}

// Escape undoes one thing at a time: the typing, then the open editor (the grid keeps the keys),
// and only then the dialog.
TEST_F(InPlaceEditorTest, EscapeBringsBackTheCellsTextThenClosesTheEditorAndOnlyThenTheDialog) {
  test::Type(QStringLiteral("乙"));
  test::Press(Qt::Key_Escape);
  EXPECT_EQ(Typed(), "名1");
  EXPECT_EQ(sheet.texts[1][2], "名1");
  EXPECT_EQ(At(), std::pair(1, 2));
  EXPECT_TRUE(sheet.isVisible());
  test::Press(Qt::Key_Escape);
  EXPECT_EQ(At(), std::pair(0, 0));
  EXPECT_EQ(test::FocusWidget(), sheet.grid);
  EXPECT_EQ(sheet.texts[1][2], "名1");
  EXPECT_TRUE(sheet.isVisible());
  test::Press(Qt::Key_Escape);
  EXPECT_FALSE(sheet.isVisible());
}

// With the cell's list open, Escape closes the list alone; the next closes the editor, and the
// dialog goes only with the third.
TEST_F(InPlaceEditorTest, EscapeClosesAnOpenListThenTheEditorThenTheDialog) {
  sheet.Open(1, Sheet::kKind);
  test::EscapeStepsOut(sheet, *sheet.grid, *sheet.editor);
  EXPECT_EQ(sheet.texts[1][Sheet::kKind], QString::fromStdString(sheet.kinds[0].text));
  test::Press(Qt::Key_Escape);
  EXPECT_FALSE(sheet.isVisible());
}

TEST_F(InPlaceEditorTest, AClickOnAnotherCellOrControlCommitsFirst) {
  test::Type(QStringLiteral("乙"));
  test::ClickCell(*sheet.grid, 3, Sheet::kAmount);
  EXPECT_EQ(sheet.texts[1][2], "乙");
  EXPECT_EQ(At(), std::pair(3, 3));
  test::Type(QStringLiteral("5"));
  test::Click(sheet.done);
  EXPECT_EQ(sheet.texts[3][3], "5");
  EXPECT_EQ(sheet.doneClicks, 1);
  EXPECT_FALSE(sheet.editor->IsOpen());
}

// A menu, a message box or another window over the sheet interrupts the edit and nothing more.
TEST_F(InPlaceEditorTest, MenusBoxesAndOtherWindowsLeaveTheEditGoingOn) {
  test::Type(QStringLiteral("乙"));
  test::RightClick(sheet.editor->Control());
  EXPECT_EQ(sheet.menus, 1) << "the grid's menu, as on a cell without an editor";
  {
    test::MessageBoxes boxes;
    ui::ShowMessage("提示", "请稍候", ui::MessageIcon::Information);
    EXPECT_EQ(boxes.Texts(), std::vector<std::string>{"请稍候"});
  }
  QDialog other;
  other.setWindowTitle(QStringLiteral("另一个窗口"));
  test::ShowOnDesktop(other, {200, 100});
  other.close();
  test::GiveFocusBackTo(&sheet);
  EXPECT_EQ(sheet.texts[1][2], "名1");
  EXPECT_EQ(At(), std::pair(1, 2));
  EXPECT_EQ(Typed(), "乙");
  test::Type(QStringLiteral("丙"));
  test::Press(Qt::Key_Return);
  EXPECT_EQ(sheet.texts[1][2], "乙丙");
}

// A refused value: told once, and whatever asked to leave the cell is dropped; the text stays
// as typed, with the keyboard.
TEST_F(InPlaceEditorTest, ARefusedValueKeepsTheEditorOnItsCellWithTheText) {
  struct Case {
    const char* name;
    std::function<void(Sheet&)> leave;
  };
  const Case cases[] = {
      {"Enter", [](Sheet&) { test::Press(Qt::Key_Return); }},
      {"Tab", [](Sheet&) { test::Press(Qt::Key_Tab); }},
      {"Shift+Tab", [](Sheet&) { test::Press(Qt::Key_Tab, Qt::ShiftModifier); }},
      {"Down", [](Sheet&) { test::Press(Qt::Key_Down); }},
      {"a click on another cell", [](Sheet& s) { test::ClickCell(*s.grid, 3, Sheet::kName); }},
      {"a click on a button", [](Sheet& s) { test::Click(s.done); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    sheet.editor->Show({});
    sheet.Open(2, Sheet::kAmount);
    test::MessageBoxes boxes;
    test::Type(QStringLiteral("12a"));
    c.leave(sheet);
    EXPECT_EQ(boxes.Texts(), std::vector<std::string>{"数据格式错误!"});
    EXPECT_EQ(At(), std::pair(2, 3));
    EXPECT_EQ(Typed(), "12a");
    EXPECT_EQ(sheet.texts[2][3], "20");
    EXPECT_EQ(sheet.doneClicks, 0);
    EXPECT_EQ(test::FocusWidget(), sheet.editor->Control());
    // The next keys go on in the text.
    test::Press(Qt::Key_Backspace);
    EXPECT_EQ(Typed(), "12");
  }
  test::Press(Qt::Key_Return);
  EXPECT_EQ(sheet.texts[2][3], "12");
}

TEST_F(InPlaceEditorTest, TabFromTheLastCellAndShiftTabFromTheFirstLeaveTheGrid) {
  sheet.Open(3, Sheet::kAmount);
  test::Type(QStringLiteral("9"));
  test::Press(Qt::Key_Tab);
  EXPECT_EQ(At(), std::pair(3, 4));
  test::ChooseInCombo(*sheet.editor->Choice(), 1);
  test::Press(Qt::Key_Tab);
  EXPECT_EQ(sheet.texts[3][3], "9");
  EXPECT_EQ(sheet.texts[3][4], "外购半成品及配件");
  EXPECT_FALSE(sheet.editor->IsOpen());
  EXPECT_EQ(test::FocusWidget(), sheet.done);

  sheet.Open(1, Sheet::kName);
  test::Type(QStringLiteral("甲"));
  test::Press(Qt::Key_Tab, Qt::ShiftModifier);
  EXPECT_EQ(sheet.texts[1][2], "甲");
  EXPECT_FALSE(sheet.editor->IsOpen());
  EXPECT_EQ(test::FocusWidget(), sheet.done);
}

// The editor keeps to its cell as the grid scrolls, and what was typed stays in it.
TEST_F(InPlaceEditorTest, TheEditorScrollsWithItsCell) {
  // Rows too high for all of them to be in view.
  for (int r = 1; r < Sheet::kRows; ++r) sheet.grid->SetRowHeight(r, 90);
  ASSERT_TRUE(test::AwaitPostedCalls()) << "the grid never laid out its rows";
  sheet.editor->Show({});
  sheet.Open(1, Sheet::kName);
  test::Type(QStringLiteral("乙"));
  const auto overCell = [this] {
    const QRect cell = sheet.grid->CellRect(1, Sheet::kName);
    return sheet.editor->Control()->geometry().translated(
               sheet.grid->viewport()->geometry().topLeft()) == cell;
  };
  EXPECT_TRUE(overCell());
  test::Wheel(sheet.grid->viewport(), -120);
  ASSERT_GT(sheet.grid->verticalScrollBar()->value(), 0) << "the grid did not scroll";
  EXPECT_TRUE(overCell());
  EXPECT_EQ(At(), std::pair(1, 2));
  test::Type(QStringLiteral("丙"));
  test::Press(Qt::Key_Return);
  EXPECT_EQ(sheet.texts[1][2], "乙丙");
}

// A cell held at the left of a grid scrolled sideways is edited as any other: a click on it opens
// the editor over it, in sight, named for it and with the keyboard, the rows staying where they
// were scrolled; the editor stays over it as the rows scroll on, and Enter takes what was typed
// and goes on to the next cell, which comes out from under the held ones.
TEST_F(InPlaceEditorTest, AHeldCellIsEditedWhereItShows) {
  ui::FlexGrid& grid = *sheet.grid;
  sheet.editor->Show({});
  grid.SetFixedCols(Sheet::kName + 1);
  for (int c = Sheet::kName; c < Sheet::kCols; ++c) grid.SetColWidth(c, 160);
  ASSERT_TRUE(test::AwaitPostedCalls()) << "the grid never laid out its columns";
  test::DragSliderToEnd(grid, Qt::Horizontal);
  const QScrollBar& sideways = *grid.horizontalScrollBar();
  const int scrolled = sideways.value();
  ASSERT_GT(scrolled, 0);
  test::ClickCell(grid, 2, Sheet::kName);
  ASSERT_EQ(At(), std::pair(2, static_cast<int>(Sheet::kName)));
  EXPECT_EQ(sideways.value(), scrolled);
  QWidget* edit = sheet.editor->Edit();
  const auto seenOverTheCell = [&] {
    const QRect cell = grid.CellRect(2, Sheet::kName);
    const QWidget* seen = test::WidgetSeenAt(grid.mapToGlobal(cell.center()));
    return edit->geometry().translated(grid.viewport()->geometry().topLeft()) == cell &&
           (seen == edit || edit->isAncestorOf(seen));
  };
  EXPECT_TRUE(seenOverTheCell()) << "the editor is out of sight";
  EXPECT_EQ(test::FocusWidget(), edit);
  EXPECT_EQ(test::AccessibleName(edit), "名称 第2行");
  test::Type(QStringLiteral("乙"));
  test::GrabScreen(sheet, "InPlaceEditor_heldCell");
  // The wheel turned over the sideways scroll bar, which scrolls the rows back a step.
  test::Wheel(grid.horizontalScrollBar(), 120);
  ASSERT_LT(sideways.value(), scrolled);
  EXPECT_TRUE(seenOverTheCell()) << "the editor left its cell as the rows scrolled";
  test::Press(Qt::Key_Return);
  EXPECT_EQ(sheet.texts[2][Sheet::kName], "乙");
  ASSERT_EQ(At(), std::pair(2, static_cast<int>(Sheet::kAmount)));
  EXPECT_GE(grid.CellRect(2, Sheet::kAmount).left(), grid.CellRect(2, Sheet::kName).right());
}

// Opening the list is no leaving; its entries show whole however narrow the cell.
TEST_F(InPlaceEditorTest, TheListOpensAsWideAsItsEntriesAndChoosingInItLeavesTheCellOpen) {
  sheet.Open(1, Sheet::kKind);
  QComboBox* list = sheet.editor->Choice();
  ASSERT_LT(list->width(), 60);
  QAbstractItemView* entries = test::OpenList(*list);
  ASSERT_TRUE(entries);
  const int widest = entries->fontMetrics().horizontalAdvance(QStringLiteral("外购半成品及配件"));
  EXPECT_GE(entries->viewport()->width(), widest);
  test::GrabScreen(sheet, "in_place_list");
  test::GrabScreen(*entries->window(), "in_place_list_open");
  test::Press(Qt::Key_Escape);
  test::ChooseInCombo(*list, 1);
  EXPECT_EQ(sheet.texts[1][4], "原料");
  EXPECT_EQ(At(), std::pair(1, 4));
  test::Press(Qt::Key_Return);
  EXPECT_EQ(sheet.texts[1][4], "外购半成品及配件");
}

// The window's picker beside a text takes clicks without ending the edit; a cell only the picker
// fills has the picker alone, which takes the keyboard and leaves by the same rule (Space picks).
TEST_F(InPlaceEditorTest, APickerBesideTheTextOrAloneKeepsToTheRule) {
  sheet.pickers = true;
  sheet.editor->Show({});
  sheet.Open(2, Sheet::kName);
  QPushButton* picker = sheet.picker;
  ASSERT_TRUE(picker->isVisible());
  const QRect cell = sheet.grid->CellRect(2, Sheet::kName);
  const QRect edit =
      sheet.editor->Control()->geometry().translated(sheet.grid->viewport()->geometry().topLeft());
  const QRect button = picker->geometry().translated(sheet.grid->viewport()->geometry().topLeft());
  EXPECT_EQ(edit.united(button), cell) << "the text and the picker share the cell";
  EXPECT_FALSE(edit.intersects(button));
  test::Type(QStringLiteral("乙"));
  test::Click(picker);
  EXPECT_EQ(sheet.picks, 1);
  EXPECT_EQ(At(), std::pair(2, 2));
  EXPECT_EQ(Typed(), "乙");
  EXPECT_EQ(test::FocusWidget(), sheet.editor->Control());

  test::Press(Qt::Key_Tab, Qt::ShiftModifier);
  EXPECT_EQ(sheet.texts[2][2], "乙");
  EXPECT_EQ(At(), std::pair(2, 1));
  EXPECT_EQ(test::FocusWidget(), picker);
  EXPECT_TRUE(sheet.grid->CellRect(2, 1).contains(
      picker->geometry().translated(sheet.grid->viewport()->geometry().topLeft())));
  test::Press(Qt::Key_Space);
  EXPECT_EQ(sheet.picks, 2);
  EXPECT_EQ(sheet.texts[2][1], "2");
  test::Press(Qt::Key_Return);
  EXPECT_EQ(At(), std::pair(2, 2));
  EXPECT_EQ(test::FocusWidget(), sheet.editor->Control());
  test::Press(Qt::Key_Tab, Qt::ShiftModifier);
  test::Press(Qt::Key_Tab);
  EXPECT_EQ(At(), std::pair(2, 2));
  EXPECT_EQ(sheet.texts[2][1], "2");
}

// A screen reader finds the open editor, its picker and its list where the window lists its
// controls, with their roles and values, and the keyboard on the editor, not on the cell under it.
TEST_F(InPlaceEditorTest, TheOpenEditorItsPickerAndItsListAreInTheAccessibilityTree) {
  sheet.pickers = true;
  sheet.editor->Show({});
  sheet.Open(2, Sheet::kName);
  test::Type(QStringLiteral("乙"));
  QAccessibleInterface* window = QAccessible::queryAccessibleInterface(&sheet);
  QAccessibleInterface* grid = QAccessible::queryAccessibleInterface(sheet.grid);
  ASSERT_TRUE(window && grid);

  QAccessibleInterface* edit = Reached(window, sheet.editor->Edit());
  ASSERT_TRUE(edit) << "the editor is not in the tree";
  EXPECT_EQ(edit->role(), QAccessible::EditableText);
  EXPECT_EQ(edit->text(QAccessible::Value), "乙");
  EXPECT_TRUE(edit->state().focused);
  ASSERT_TRUE(grid->focusChild());
  EXPECT_EQ(grid->focusChild()->object(), sheet.editor->Edit());
  // Each object above the editor lists the one below it, up to the window.
  for (QAccessibleInterface* below = edit; below->object() != &sheet;) {
    QAccessibleInterface* above = below->parent();
    ASSERT_TRUE(above);
    EXPECT_GE(above->indexOfChild(below), 0) << above->object()->metaObject()->className();
    below = above;
  }
  QAccessibleInterface* picker = Reached(window, sheet.picker);
  ASSERT_TRUE(picker) << "the picker is not in the tree";
  EXPECT_EQ(picker->role(), QAccessible::Button);
  EXPECT_FALSE(picker->state().invisible);

  test::Press(Qt::Key_Return);
  sheet.Open(2, Sheet::kKind);
  QAccessibleInterface* list = Reached(window, sheet.editor->Choice());
  ASSERT_TRUE(list) << "the list is not in the tree";
  EXPECT_EQ(list->role(), QAccessible::ComboBox);
  EXPECT_EQ(list->text(QAccessible::Value), "原料");
  EXPECT_EQ(ListedItems(*list), (QStringList{"原料", "外购半成品及配件"}));
  ASSERT_TRUE(grid->focusChild());
  EXPECT_EQ(grid->focusChild()->object(), sheet.editor->Choice());
}

// A reader hears the open editor, its list and its picker by the cell they edit (the column's
// heading and the row), and only the control that has the keyboard says it has it: after Enter
// on an entry of an open list too, which takes the entry and goes on at once.
TEST_F(InPlaceEditorTest, AReaderHearsTheCellOfTheEditorAndTheFocusWhereTheKeyboardIs) {
  sheet.pickers = true;
  sheet.editor->Show({});
  sheet.Open(2, Sheet::kName);
  const auto named = [](QWidget* control) { return test::AccessibleName(control); };
  EXPECT_EQ(named(sheet.editor->Edit()), "名称 第2行");
  EXPECT_EQ(named(sheet.picker), "名称 第2行 选择");
  // No other object says it has the keyboard: not the picker, whose keyboard goes to the edit.
  using Lines = std::vector<std::string>;
  EXPECT_EQ(test::FocusedObjects(sheet), Lines{"QLineEdit: 名称 第2行"});
  EXPECT_EQ(test::FocusFollowed(sheet), sheet.editor->Edit());

  test::Press(Qt::Key_Return);
  test::Press(Qt::Key_Return);
  ASSERT_EQ(At(), std::pair(2, static_cast<int>(Sheet::kKind)));
  QComboBox* list = sheet.editor->Choice();
  EXPECT_EQ(named(list), "类别 第2行");
  QAbstractItemView* entries = test::OpenList(*list);
  ASSERT_TRUE(entries);
  EXPECT_EQ(named(entries), "类别 第2行");
  test::Press(Qt::Key_Down);
  test::Press(Qt::Key_Return);
  EXPECT_EQ(sheet.texts[2][Sheet::kKind], "外购半成品及配件");
  ASSERT_EQ(At(), std::pair(3, static_cast<int>(Sheet::kName)));
  EXPECT_FALSE(entries->isVisible());
  EXPECT_EQ(test::FocusedObjects(sheet), Lines{"QLineEdit: 名称 第3行"});
  EXPECT_EQ(test::FocusFollowed(sheet), sheet.editor->Edit());
}

}  // namespace
}  // namespace koval::client
