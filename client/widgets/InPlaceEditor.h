#pragma once
// The one in-place editor of every grid: an edit, or a list to choose from (or type into), laid
// over a cell of a FlexGrid, and the one rule of what each way of leaving it does with what was
// typed. The window shows the CellEditor its model has open (Show) and lends the editor its model's
// commit and moves (Owner); the editor decides, by the table below, when to commit and where to
// go, so no grid has rules of its own for Enter, Tab, Escape or a click elsewhere.
//
//   event                                   outcome
//   Enter, Up, Down; Left, Right, Home, End  commit; taken: the grid's own step for the key
//     where they would leave the text
//   Enter, Tab, Shift+Tab in an open list   the entry chosen, then as the key above
//     with an entry highlighted
//   Up, Down in a list only chosen from     the entry above (below) chosen, the cell staying
//     whose window asks it (arrowsChoose)     open
//   a word typed into a list only chosen    the entry it begins (else holds) chosen, searched
//     from                                  from the one after the entry chosen
//   Tab, Shift+Tab                          commit; taken: the next (previous) cell that has an
//                                           editor, or out of the grid when there is none
//   a click on another cell or control      commit; taken: the click acts
//     (on the grid, also while the keys
//     are elsewhere: its window not yet
//     given them, say)
//   Escape                                  the text as it was when the editor opened; when
//                                           nothing was changed, the editor closed (the grid
//                                           keeps the keyboard); with its list open, the list
//                                           closed alone. Only with no editor open is Escape
//                                           the window's
//   its own list, a menu, a message box or  nothing: the edit goes on where it was
//     dialog opening; the window losing
//     the keyboard
//   text typed on a cell with no editor     the window tells why the cell takes none
//
// A refused commit (its window has told the operator why) moves nothing: the editor stays over
// its cell with the text as typed and the keyboard, and the key's step or the click is dropped
// (its press and, while its button is held, its release; nothing of a later click).
// A cell filled only by the window's picker has the picker button alone for its editor: it takes
// the keyboard and leaves by the same rule, and Space presses it. The controls are named for a
// reader by the cell they edit: the column's heading and the row.
#include <QObject>
#include <QPointer>
#include <QString>
#include <Qt>
#include <functional>
#include <optional>
#include <utility>
#include <vector>

#include "client/widgets/CellEditor.h"
#include "client/widgets/GridKeys.h"

class QComboBox;
class QFocusEvent;
class QKeyEvent;
class QLineEdit;
class QWidget;

namespace koval::ui {
class FlexGrid;
}

namespace koval::client {

enum class EditorEvent {
  Enter,
  Tab,
  Backtab,
  Up,
  Down,
  Left,
  Right,
  Home,
  End,
  Escape,
  ClickElsewhere,
  PopupOpened,
  WindowDeactivated,
};

enum class EditorOutcome {
  CommitThenGo,  // commit; where it was taken, the event's step
  Revert,        // the opening text back, nothing committed; nothing to bring back: closed
  Keep,          // nothing changes
};

// The rule: what each event does with an open editor.
EditorOutcome OutcomeOf(EditorEvent event);

// The key of a step event (Enter, an arrow, Home, End): what a window whose grid steps by Qt's
// keys takes after a commit; 0 for the other events.
int QtKeyOf(EditorEvent event);

// The grid's step of a step event, and of a key pressed in the grid; Other for the rest.
GridKey GridKeyOf(EditorEvent event);
GridKey GridKeyOf(int qtKey);

// The event a key pressed in the editor stands for; nullopt for a key that edits the text.
// `length` is the text's length and [start, end) its selection (start == end: the caret); a list
// that cannot be typed into counts as a text wholly selected. Keys held with Ctrl or Alt, and
// arrows with Shift (they select), edit.
std::optional<EditorEvent> KeyEventOf(int key, Qt::KeyboardModifiers modifiers, int length,
                                      int start, int end);

class InPlaceEditor : public QObject {
  Q_OBJECT

 public:
  // What the operator has in the editor: the text, and the entry it is (its index and data: the
  // one chosen, or the one whose text was typed), -1 for both when the text is no entry's.
  struct Typed {
    QString text;
    int index = -1;
    int data = -1;
  };
  struct Owner {
    // The typed text into the cell the editor was opened on; false when refused (the operator
    // has been told why). The window shows its model again before it answers.
    std::function<bool(const Typed&)> commit;
    // The grid's own step for Enter, Up, Down, Left, Right, Home or End after a taken commit.
    std::function<void(EditorEvent)> go;
    // The cells Tab and Shift+Tab stop at, and the move there (the window opens its editor).
    std::function<bool(int row, int col)> editable;
    std::function<void(int row, int col)> moveTo;
    // In place of the two above, a window that knows no more than its own moves: its step to the
    // next (previous) cell that has an editor, opened; false when there is none.
    std::function<bool(bool forward)> tab;
    // Escape closed the editor: the window's model lets its editor go, the cell holding what it
    // held, so no later key commits the text thrown away.
    std::function<void()> closed;
    // Text typed on the grid while no editor is open over its current cell: true when the window
    // has told why that cell takes none (the text goes nowhere else), false to let the grid have
    // it. A window that says nothing of such typing leaves it unset.
    std::function<bool(int row, int col)> refusesTyping;
  };

  // The editor's controls live in the grid's viewport, so they scroll with their cell. `button`
  // (may be null) is the window's picker button, which the editor places beside its edit or list,
  // or alone for a Button cell.
  InPlaceEditor(ui::FlexGrid& grid, Owner owner, QWidget* button = nullptr);
  ~InPlaceEditor() override;
  InPlaceEditor(const InPlaceEditor&) = delete;
  InPlaceEditor& operator=(const InPlaceEditor&) = delete;

  // Mirrors the window's model: opens the editor over a new cell with its text and the
  // keyboard, keeps what is typed while the same cell stays open, hides it for None.
  void Show(const CellEditor& cell);
  // The open editor committed, as a command of the window does before it runs: false when
  // refused (the command does not go on). True when nothing is open.
  bool Commit();
  bool IsOpen() const { return shown_.Open(); }
  // Open with a text or choice other than the one it opened with: what the operator typed there
  // is an unsaved change of its window.
  bool Changed() const;
  const CellEditor& Shown() const { return shown_; }
  Typed Current() const;

  // The control open now (null when none is), and the three it is one of besides the picker
  // button: the edit, the list that takes typed text, and the list only chosen from.
  QWidget* Control() const;
  QLineEdit* Edit() const { return edit_; }
  QComboBox* List() const { return list_; }
  QComboBox* Choice() const { return choice_; }

 signals:
  // The operator changed the text of a list that takes typed text (a search may follow).
  void TextEdited(const QString& text);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  class ClickGuard;
  class PressWatch;

  bool Owns(const QObject* object) const;
  // The list open now; null when none is.
  QComboBox* OpenList() const;
  bool KeyPressed(QKeyEvent& key);
  // A word typed into the list only chosen from: the entry it finds chosen.
  void FindTyped(const QString& word);
  void FocusLost(const QFocusEvent& focus);
  // A press on the grid around the editor (a cell, a heading, the pinned totals) while the keys
  // are not in the editor, so that no leaving of it is heard before the grid moves: its window
  // had not the keys yet (the desktop hands them over after the click), or a click on the
  // window's background had taken them. The click leaves the editor as a click elsewhere does;
  // true when its commit was refused and the click is to go nowhere.
  bool PressedOnGrid(QObject* watched, QEvent& event);
  // The rule's outcome of `event`; false when its commit was refused.
  bool Handle(EditorEvent event);
  // The commit of the open editor; on a refusal the editor keeps the keyboard and false is
  // answered.
  bool CommitOpen();
  void Revert();
  void Tab(const CellEditor& from, bool forward);
  void LeaveGrid(bool forward);
  void Hide();
  // The open cell as a reader names it ("数量 第2行"), given to the editor's controls.
  QString CellName(int row, int col) const;
  void Name();
  // Escape while the list's entries are dropped down: they close, and nothing more.
  bool ClosedEntries(QComboBox& list, const QEvent& event);
  // Enter or Tab in an open list on a highlighted entry: the entry chosen and the cell left.
  bool ChoseHighlighted(QComboBox& list, const QEvent& event);
  void Place();
  void Fill(const CellEditor& cell);
  static bool ItemsDiffer(const QComboBox& list, const std::vector<ChoiceItem>& items);
  static void SetItems(QComboBox& list, const std::vector<ChoiceItem>& items);
  static void WidenList(QComboBox& list);
  void Watch(QWidget* control);

  ui::FlexGrid& grid_;
  Owner owner_;
  QPointer<QLineEdit> edit_;
  QPointer<QComboBox> list_;
  QPointer<QComboBox> choice_;
  QPointer<QWidget> button_;
  ClickGuard* guard_ = nullptr;
  CellEditor shown_;
  // What the editor held as it opened, which Escape brings back.
  Typed opened_;
  // A commit was taken: the next Show fills the editor from the model again, even on the same
  // cell.
  bool stale_ = false;
  // Set while the editor itself runs the window's calls or changes its controls: the focus
  // moves that brings are no leaving.
  bool busy_ = false;
  bool dying_ = false;
  // Watches the application's presses while an editor is open.
  PressWatch* pressWatch_ = nullptr;
  // The Escape whose shortcut check closes the open entries: its key does nothing more.
  bool escapeClosingList_ = false;
};

// The close hook of a window whose model holds the open editor: Escape that closes the editor
// lets the model's go too and the window shows the model again, so the next Escape is the
// window's and no later key or showing brings back or commits the text thrown away.
//
//   .closed = ModelEditorClosed([this] { model_->CloseEditor(); }, [this] { Sync(); })
inline std::function<void()> ModelEditorClosed(std::function<void()> close,
                                               std::function<void()> show) {
  return [close = std::move(close), show = std::move(show)] {
    close();
    if (show) show();
  };
}

// The one rule of leaving a window: every path that leaves or replaces what a window shows (its
// close, another module, a new login, the program's end, paging, a new bill) first takes what an
// editor open in it holds that differs from its cell, by that editor's commit, as the window's
// own commands do; the window's question of unsaved work then counts it. False when a commit was
// refused (the operator has been told why): the path stops and the editor stays open.
bool SettleOpenEdits(const QWidget& window);
// Whether an editor open in the window holds such a change.
bool HoldsOpenEdit(const QWidget& window);

}  // namespace koval::client
