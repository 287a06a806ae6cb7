#include "client/widgets/InPlaceEditor.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QFocusEvent>
#include <QGuiApplication>
#include <QHeaderView>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QScrollBar>
#include <QStringList>
#include <QStyle>
#include <QTimer>
#include <algorithm>
#include <utility>

#include "client/widgets/RefusedTyping.h"
#include "platform/ui/qt/FlexGrid.h"
#include "platform/ui/qt/RowHeading.h"

namespace koval::client {
namespace {

// The picker button beside a list, at the cell's right end.
constexpr int kButtonWidth = 20;

struct EditorRule {
  EditorEvent event;
  EditorOutcome outcome;
};

constexpr EditorRule kRules[] = {
    {EditorEvent::Enter, EditorOutcome::CommitThenGo},
    {EditorEvent::Tab, EditorOutcome::CommitThenGo},
    {EditorEvent::Backtab, EditorOutcome::CommitThenGo},
    {EditorEvent::Up, EditorOutcome::CommitThenGo},
    {EditorEvent::Down, EditorOutcome::CommitThenGo},
    {EditorEvent::Left, EditorOutcome::CommitThenGo},
    {EditorEvent::Right, EditorOutcome::CommitThenGo},
    {EditorEvent::Home, EditorOutcome::CommitThenGo},
    {EditorEvent::End, EditorOutcome::CommitThenGo},
    {EditorEvent::ClickElsewhere, EditorOutcome::CommitThenGo},
    {EditorEvent::Escape, EditorOutcome::Revert},
    {EditorEvent::PopupOpened, EditorOutcome::Keep},
    {EditorEvent::WindowDeactivated, EditorOutcome::Keep},
};

// Keys and input-method text that go on into the text of a list whose entries are open: the
// entries keep their moving, choosing and closing keys.
bool TypedIntoText(const QEvent& event) {
  if (event.type() == QEvent::InputMethod) return true;
  if (event.type() != QEvent::KeyPress) return false;
  const auto& key = static_cast<const QKeyEvent&>(event);
  if (key.modifiers() & (Qt::AltModifier | Qt::ControlModifier)) return false;
  switch (key.key()) {
    case Qt::Key_Up:
    case Qt::Key_Down:
    case Qt::Key_PageUp:
    case Qt::Key_PageDown:
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Escape:
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
    case Qt::Key_F4:
      return false;
    default:
      return true;
  }
}

bool IsEscape(const QEvent& event) {
  if (event.type() != QEvent::KeyPress && event.type() != QEvent::ShortcutOverride) return false;
  const auto& key = static_cast<const QKeyEvent&>(event);
  return KeyEventOf(key.key(), key.modifiers(), 0, 0, 0) == EditorEvent::Escape;
}

// The flag that marks the editor running its window's calls, set for a scope.
class Busy {
 public:
  explicit Busy(bool& flag) : flag_(flag), was_(std::exchange(flag, true)) {}
  ~Busy() { flag_ = was_; }
  Busy(const Busy&) = delete;
  Busy& operator=(const Busy&) = delete;

 private:
  bool& flag_;
  bool was_;
};

}  // namespace

EditorOutcome OutcomeOf(EditorEvent event) {
  for (const EditorRule& rule : kRules)
    if (rule.event == event) return rule.outcome;
  return EditorOutcome::Keep;
}

int QtKeyOf(EditorEvent event) {
  switch (event) {
    case EditorEvent::Enter:
      return Qt::Key_Return;
    case EditorEvent::Up:
      return Qt::Key_Up;
    case EditorEvent::Down:
      return Qt::Key_Down;
    case EditorEvent::Left:
      return Qt::Key_Left;
    case EditorEvent::Right:
      return Qt::Key_Right;
    case EditorEvent::Home:
      return Qt::Key_Home;
    case EditorEvent::End:
      return Qt::Key_End;
    default:
      return 0;
  }
}

GridKey GridKeyOf(EditorEvent event) {
  switch (event) {
    case EditorEvent::Enter:
      return GridKey::Enter;
    case EditorEvent::Right:
      return GridKey::Right;
    case EditorEvent::Left:
      return GridKey::Left;
    case EditorEvent::Up:
      return GridKey::Up;
    case EditorEvent::Down:
      return GridKey::Down;
    case EditorEvent::Home:
      return GridKey::Home;
    case EditorEvent::End:
      return GridKey::End;
    default:
      return GridKey::Other;
  }
}

GridKey GridKeyOf(int qtKey) {
  const std::optional<EditorEvent> event = KeyEventOf(qtKey, {}, 0, 0, 0);
  return event ? GridKeyOf(*event) : GridKey::Other;
}

std::optional<EditorEvent> KeyEventOf(int key, Qt::KeyboardModifiers modifiers, int length,
                                      int start, int end) {
  const Qt::KeyboardModifiers held = modifiers & ~Qt::KeypadModifier;
  if (held & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier)) return std::nullopt;
  switch (key) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
      return EditorEvent::Enter;
    case Qt::Key_Tab:
      return held & Qt::ShiftModifier ? EditorEvent::Backtab : EditorEvent::Tab;
    case Qt::Key_Backtab:
      return EditorEvent::Backtab;
    case Qt::Key_Escape:
      return EditorEvent::Escape;
    default:
      break;
  }
  if (held & Qt::ShiftModifier) return std::nullopt;
  const bool whole = start == 0 && end == length;
  switch (key) {
    case Qt::Key_Up:
      return EditorEvent::Up;
    case Qt::Key_Down:
      return EditorEvent::Down;
    case Qt::Key_Left:
      return start == 0 ? std::optional(EditorEvent::Left) : std::nullopt;
    case Qt::Key_Right:
      return end == length ? std::optional(EditorEvent::Right) : std::nullopt;
    case Qt::Key_Home:
      return whole ? std::optional(EditorEvent::Home) : std::nullopt;
    case Qt::Key_End:
      return whole ? std::optional(EditorEvent::End) : std::nullopt;
    default:
      return std::nullopt;
  }
}

// After a refused commit that a click began, the click itself goes nowhere: the press on its way
// to the clicked cell or button and the release that ends it. Watches the application only that
// long. The release may never come (the button came up while the box telling why was up, which
// no window behind it hears): a new press shows it went, and is let through.
class InPlaceEditor::ClickGuard : public QObject {
 public:
  explicit ClickGuard(QObject* parent) : QObject(parent) {}
  ~ClickGuard() override { Disarm(); }
  ClickGuard(const ClickGuard&) = delete;
  ClickGuard& operator=(const ClickGuard&) = delete;

  // The press on its way, and its release.
  void DropClickIn(QWidget* window) {
    Arm(window);
    pressing_ = true;
    // A press still on its way comes before the events posted now.
    QTimer::singleShot(0, this, [this] {
      pressing_ = false;
      if (!releasing_) Disarm();
    });
  }
  // The release of a press already kept from its widget, while its button is held.
  void DropReleaseIn(QWidget* window, Qt::MouseButton button) {
    if (!(QGuiApplication::mouseButtons() & button)) return;
    Arm(window);
    releasing_ = true;
  }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    const auto* widget = qobject_cast<const QWidget*>(watched);
    if (!widget || !window_ || widget->window() != window_) return false;
    switch (event->type()) {
      case QEvent::MouseButtonPress:
      case QEvent::MouseButtonDblClick:
        if (!pressing_) {
          // A click of its own: the release waited for went elsewhere.
          Disarm();
          return false;
        }
        releasing_ = (QGuiApplication::mouseButtons() &
                      static_cast<const QMouseEvent*>(event)->button()) != 0;
        return true;
      case QEvent::MouseButtonRelease:
        if (!releasing_) return false;
        releasing_ = false;
        if (!pressing_) Disarm();
        return true;
      default:
        return false;
    }
  }

 private:
  void Arm(QWidget* window) {
    window_ = window;
    if (!armed_) qApp->installEventFilter(this);
    armed_ = true;
  }
  void Disarm() {
    if (armed_) qApp->removeEventFilter(this);
    armed_ = false;
    pressing_ = releasing_ = false;
  }

  QPointer<QWidget> window_;
  bool armed_ = false;
  bool pressing_ = false;
  bool releasing_ = false;
};

// Hands the application's presses to the editor while it is open (PressedOnGrid).
class InPlaceEditor::PressWatch : public QObject {
 public:
  explicit PressWatch(InPlaceEditor& editor) : QObject(&editor), editor_(editor) {}
  ~PressWatch() override { Watch(false); }
  PressWatch(const PressWatch&) = delete;
  PressWatch& operator=(const PressWatch&) = delete;

  void Watch(bool watch) {
    if (watch == watching_) return;
    watching_ = watch;
    if (watch)
      qApp->installEventFilter(this);
    else
      qApp->removeEventFilter(this);
  }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    return editor_.PressedOnGrid(watched, *event);
  }

 private:
  InPlaceEditor& editor_;
  bool watching_ = false;
};

namespace {

// Every editor alive, so that a window's exits find the ones open in it whatever kind of window
// it is.
std::vector<InPlaceEditor*>& LiveEditors() {
  static std::vector<InPlaceEditor*> editors;
  return editors;
}

}  // namespace

InPlaceEditor::InPlaceEditor(ui::FlexGrid& grid, Owner owner, QWidget* button)
    : grid_(grid),
      owner_(std::move(owner)),
      guard_(new ClickGuard(this)),
      pressWatch_(new PressWatch(*this)) {
  LiveEditors().push_back(this);
  QWidget* viewport = grid_.viewport();
  edit_ = new QLineEdit(viewport);
  list_ = new QComboBox(viewport);
  list_->setEditable(true);
  list_->setInsertPolicy(QComboBox::NoInsert);
  // Typed text is looked up by the window's commit, not completed to an entry on the way.
  list_->setCompleter(nullptr);
  choice_ = new QComboBox(viewport);
  // A word of an input method finds an entry as letters do.
  choice_->setAttribute(Qt::WA_InputMethodEnabled);
  for (QWidget* control : {static_cast<QWidget*>(edit_.data()), static_cast<QWidget*>(list_.data()),
                           static_cast<QWidget*>(choice_.data())}) {
    control->hide();
    Watch(control);
  }
  Watch(list_->lineEdit());
  for (QComboBox* list : {list_.data(), choice_.data()}) {
    list->view()->installEventFilter(this);
    // The popup the entries drop down in, whose closing the editor hears.
    list->view()->window()->installEventFilter(this);
  }
  connect(list_->lineEdit(), &QLineEdit::textEdited, this, [this](const QString& text) {
    if (!busy_ && shown_.kind == CellEditor::Kind::Combo && shown_.typed) emit TextEdited(text);
  });
  if (button) {
    button_ = button;
    button->setParent(viewport);
    // A click on it beside an edit or list would hand the keyboard to the grid around it, which is
    // a click on another cell: the control it serves keeps the keyboard instead (Show).
    button->setFocusPolicy(Qt::ClickFocus);
    button->hide();
    Watch(button);
  }
  if (owner_.refusesTyping) grid_.installEventFilter(this);
  // The editor keeps to its cell as columns and rows change their size, and as the rows scroll
  // sideways: they take it along, but a held cell stays where it is.
  const auto follow = [this] {
    if (IsOpen()) Place();
  };
  for (QHeaderView* header : {grid_.horizontalHeader(), grid_.verticalHeader()})
    connect(header, &QHeaderView::sectionResized, this, follow);
  connect(grid_.horizontalScrollBar(), &QScrollBar::valueChanged, this, follow);
}

InPlaceEditor::~InPlaceEditor() {
  dying_ = true;
  pressWatch_->Watch(false);
  std::erase(LiveEditors(), this);
  delete edit_.data();
  delete list_.data();
  delete choice_.data();
}

void InPlaceEditor::Watch(QWidget* control) {
  control->installEventFilter(this);
}

bool InPlaceEditor::Owns(const QObject* object) const {
  for (const QWidget* control :
       {static_cast<const QWidget*>(edit_.data()), static_cast<const QWidget*>(list_.data()),
        static_cast<const QWidget*>(choice_.data()), static_cast<const QWidget*>(button_.data())})
    if (control &&
        (object == control || control->isAncestorOf(qobject_cast<const QWidget*>(object))))
      return true;
  return false;
}

QWidget* InPlaceEditor::Control() const {
  switch (shown_.kind) {
    case CellEditor::Kind::Edit:
      return edit_;
    case CellEditor::Kind::Combo:
      return shown_.typed ? static_cast<QWidget*>(list_) : choice_;
    case CellEditor::Kind::Button:
      return button_;
    case CellEditor::Kind::None:
      break;
  }
  return nullptr;
}

QComboBox* InPlaceEditor::OpenList() const {
  if (shown_.kind != CellEditor::Kind::Combo) return nullptr;
  return shown_.typed ? list_.data() : choice_.data();
}

InPlaceEditor::Typed InPlaceEditor::Current() const {
  Typed typed;
  if (shown_.kind == CellEditor::Kind::Edit && edit_) {
    typed.text = edit_->text();
    return typed;
  }
  const QComboBox* list = OpenList();
  if (!list) return typed;
  typed.text = list->currentText();
  // A text typed as an entry reads is that entry, as one chosen in the list is.
  int index = list->currentIndex();
  if (index < 0 || list->itemText(index) != typed.text)
    index = list->findText(typed.text, Qt::MatchExactly | Qt::MatchCaseSensitive);
  if (index >= 0) {
    typed.index = index;
    typed.data = list->itemData(index).toInt();
  }
  return typed;
}

bool InPlaceEditor::Changed() const {
  if (!IsOpen() || dying_) return false;
  const Typed now = Current();
  return now.text != opened_.text || now.index != opened_.index;
}

bool HoldsOpenEdit(const QWidget& window) {
  for (const InPlaceEditor* editor : LiveEditors())
    if (editor->Changed() && window.isAncestorOf(editor->Control())) return true;
  return false;
}

bool SettleOpenEdits(const QWidget& window) {
  // A commit may end editors (a window refilled): each one is looked for among the live ones
  // before it is committed, once.
  const std::vector<InPlaceEditor*> editors = LiveEditors();
  for (InPlaceEditor* editor : editors) {
    if (std::find(LiveEditors().begin(), LiveEditors().end(), editor) == LiveEditors().end())
      continue;
    if (editor->Changed() && window.isAncestorOf(editor->Control()) && !editor->Commit())
      return false;
  }
  return true;
}

void InPlaceEditor::Show(const CellEditor& cell) {
  if (dying_) return;
  const Busy busy(busy_);
  if (cell.kind == CellEditor::Kind::None) {
    Hide();
    return;
  }
  QWidget* before = Control();
  const bool same = IsOpen() && !stale_ && cell.kind == shown_.kind && cell.typed == shown_.typed &&
                    cell.row == shown_.row && cell.col == shown_.col && before &&
                    !before->isHidden();
  if (!same) {
    Hide();
    Fill(cell);
    shown_ = cell;
    opened_ = Current();
  } else if (QComboBox* list = OpenList(); list && ItemsDiffer(*list, cell.items)) {
    // New entries (a search's) under what the operator is typing: the text stays as it is.
    const QString text = list->currentText();
    SetItems(*list, cell.items);
    list->setCurrentIndex(cell.selected);
    if (list->isEditable() && list->currentText() != text) {
      list->setEditText(text);
      list->lineEdit()->setCursorPosition(static_cast<int>(text.size()));
    }
    WidenList(*list);
    shown_.items = cell.items;
  }
  stale_ = false;
  if (!same) Name();
  Place();
  QWidget* control = Control();
  if (!control) return;
  if (button_) {
    // The picker beside a control hands the keyboard a click gives it to that control; alone, it
    // takes the keyboard itself.
    const bool beside = shown_.kind != CellEditor::Kind::Button && cell.button;
    button_->setFocusProxy(beside ? control : nullptr);
    button_->setVisible(beside || shown_.kind == CellEditor::Kind::Button);
  }
  pressWatch_->Watch(true);
  if (!same) {
    control->show();
    control->raise();
    control->setFocus(Qt::OtherFocusReason);
    if (shown_.kind == CellEditor::Kind::Edit) edit_->selectAll();
    if (shown_.kind == CellEditor::Kind::Combo && shown_.typed) list_->lineEdit()->selectAll();
  }
  QComboBox* list = OpenList();
  // A list a search emptied is closed: open, it would hold the keys meant for the text.
  if (list && list->count() == 0 && list->view()->isVisible()) list->hidePopup();
  if (cell.dropDown && list && list->count() > 0) {
    const QString text = list->currentText();
    if (!list->view()->isVisible()) list->showPopup();
    // The best match is marked, so Enter chooses it; the text stays as typed.
    if (!list->view()->currentIndex().isValid())
      list->view()->setCurrentIndex(
          list->model()->index(0, list->modelColumn(), list->rootModelIndex()));
    if (list->isEditable() && list->currentText() != text) list->setEditText(text);
  }
}

bool InPlaceEditor::ItemsDiffer(const QComboBox& list, const std::vector<ChoiceItem>& items) {
  if (list.count() != static_cast<int>(items.size())) return true;
  for (int i = 0; i < list.count(); ++i)
    if (list.itemText(i) != QString::fromStdString(items[static_cast<size_t>(i)].text) ||
        list.itemData(i).toInt() != items[static_cast<size_t>(i)].id)
      return true;
  return false;
}

void InPlaceEditor::Fill(const CellEditor& cell) {
  if (cell.kind == CellEditor::Kind::Button) return;
  if (cell.kind == CellEditor::Kind::Edit) {
    edit_->setMaxLength(cell.maxLength > 0 ? cell.maxLength : 32767);
    edit_->setText(QString::fromStdString(cell.text));
    return;
  }
  QComboBox& list = cell.typed ? *list_ : *choice_;
  if (ItemsDiffer(list, cell.items)) SetItems(list, cell.items);
  list.setCurrentIndex(cell.selected);
  const QString text = QString::fromStdString(cell.text);
  if (cell.typed && list.currentText() != text) list.setEditText(text);
  WidenList(list);
}

void InPlaceEditor::SetItems(QComboBox& list, const std::vector<ChoiceItem>& items) {
  list.clear();
  for (const ChoiceItem& item : items) list.addItem(QString::fromStdString(item.text), item.id);
}

void InPlaceEditor::WidenList(QComboBox& list) {
  // The open list shows its entries whole, however narrow the cell: as wide as its widest entry
  // draws, with the list's frame and scroll bar.
  QAbstractItemView* view = list.view();
  const QFontMetrics metrics(view->font());
  int widest = -1, widestAdvance = 0;
  for (int i = 0; i < list.count(); ++i)
    if (const int advance = metrics.horizontalAdvance(list.itemText(i)); advance > widestAdvance) {
      widest = i;
      widestAdvance = advance;
    }
  if (widest < 0) return;
  const QModelIndex entry = list.model()->index(widest, list.modelColumn(), list.rootModelIndex());
  const int scroll = list.count() > list.maxVisibleItems()
                         ? view->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, view)
                         : 0;
  view->setMinimumWidth(std::max(view->sizeHintForIndex(entry).width(), widestAdvance) +
                        2 * view->frameWidth() + scroll + 4);
}

QString InPlaceEditor::CellName(int row, int col) const {
  // The column as its heading reads (both rows of a two-row heading), and the row as counted
  // below the heading.
  QStringList heads;
  for (int r = 0; r < grid_.FixedRows() && r < grid_.Rows(); ++r)
    if (const QString head = grid_.TextMatrix(r, col).simplified();
        !head.isEmpty() && (heads.isEmpty() || heads.back() != head))
      heads << head;
  const QString column = heads.isEmpty() ? QStringLiteral("第%1列").arg(col) : heads.join(u' ');
  return column + QStringLiteral(" ") + ui::RowHeard(row - grid_.FixedRows());
}

void InPlaceEditor::Name() {
  // A reader names a control by its accessible name: the cell it edits, as a reader names a
  // grid's cell, in place of the text or value it would otherwise fall back on.
  const QString name = CellName(shown_.row, shown_.col);
  for (QWidget* control :
       {static_cast<QWidget*>(edit_.data()), static_cast<QWidget*>(list_.data()),
        static_cast<QWidget*>(list_->lineEdit()), static_cast<QWidget*>(list_->view()),
        static_cast<QWidget*>(choice_.data()), static_cast<QWidget*>(choice_->view())})
    control->setAccessibleName(name);
  if (button_) button_->setAccessibleName(name + QStringLiteral(" 选择"));
}

void InPlaceEditor::Place() {
  QWidget* control = Control();
  if (!control) return;
  QRect cell = grid_.CellRect(shown_.row, shown_.col);
  cell.translate(-grid_.viewport()->geometry().topLeft());
  if (shown_.kind == CellEditor::Kind::Button) {
    control->setGeometry(cell.x() + std::max(0, cell.width() - kButtonWidth), cell.y(),
                         std::min(kButtonWidth, cell.width()), cell.height());
    control->raise();
    return;
  }
  QRect rect = cell;
  const bool button = button_ && shown_.button;
  if (button) rect.setWidth(std::max(0, rect.width() - kButtonWidth));
  control->setGeometry(rect);
  if (button) {
    button_->setGeometry(rect.x() + rect.width(), cell.y(), kButtonWidth, cell.height());
    button_->raise();
  }
}

void InPlaceEditor::Hide() {
  const Busy busy(busy_);
  // A hidden editor with the keyboard would hand it to the next control of the window, where the
  // next text would land: the grid keeps it.
  const QWidget* focus = QApplication::focusWidget();
  if (focus && Owns(focus)) grid_.setFocus(Qt::OtherFocusReason);
  for (QComboBox* list : {list_.data(), choice_.data()})
    if (list) {
      list->hidePopup();
      list->hide();
    }
  if (edit_) edit_->hide();
  if (button_) button_->hide();
  shown_ = {};
  pressWatch_->Watch(false);
}

bool InPlaceEditor::Commit() {
  if (!IsOpen() || busy_) return true;
  return CommitOpen();
}

bool InPlaceEditor::CommitOpen() {
  const CellEditor opened = shown_;
  const Typed typed = Current();
  bool taken = false;
  {
    const Busy busy(busy_);
    taken = owner_.commit(typed);
  }
  if (taken) {
    // What the window shows next over this cell is what its model now holds.
    stale_ = true;
    return true;
  }
  if (QWidget* control = Control();
      control && !control->isHidden() && shown_.row == opened.row && shown_.col == opened.col) {
    const Busy busy(busy_);
    control->setFocus(Qt::OtherFocusReason);
    if (shown_.kind == CellEditor::Kind::Edit) edit_->deselect();
  }
  return false;
}

void InPlaceEditor::Revert() {
  const Busy busy(busy_);
  if (shown_.kind == CellEditor::Kind::Edit) {
    edit_->setText(opened_.text);
    edit_->selectAll();
    return;
  }
  QComboBox* list = OpenList();
  if (!list) return;
  list->setCurrentIndex(shown_.selected);
  if (list->isEditable()) {
    list->setEditText(opened_.text);
    list->lineEdit()->selectAll();
  }
}

bool InPlaceEditor::Handle(EditorEvent event) {
  switch (OutcomeOf(event)) {
    case EditorOutcome::Keep:
      return true;
    case EditorOutcome::Revert:
      // Each Escape undoes one thing: the typing, then the open editor; the window's own Escape
      // comes only once no editor is open.
      if (Changed()) {
        Revert();
      } else {
        Hide();
        if (owner_.closed) owner_.closed();
      }
      return true;
    case EditorOutcome::CommitThenGo:
      break;
  }
  const CellEditor opened = shown_;
  if (!CommitOpen()) return false;
  const Busy busy(busy_);
  switch (event) {
    case EditorEvent::ClickElsewhere:
      break;
    case EditorEvent::Tab:
    case EditorEvent::Backtab:
      Tab(opened, event == EditorEvent::Tab);
      break;
    default:
      if (owner_.go) owner_.go(event);
      break;
  }
  return true;
}

void InPlaceEditor::Tab(const CellEditor& from, bool forward) {
  if (owner_.tab) {
    if (!owner_.tab(forward)) LeaveGrid(forward);
    return;
  }
  const int rows = grid_.Rows(), cols = grid_.Cols();
  int row = from.row, col = from.col;
  if (owner_.editable && owner_.moveTo) {
    for (;;) {
      col += forward ? 1 : -1;
      if (col >= cols) {
        col = 0;
        ++row;
      } else if (col < 0) {
        col = cols - 1;
        --row;
      }
      if (row < 0 || row >= rows) break;
      if (owner_.editable(row, col)) {
        owner_.moveTo(row, col);
        return;
      }
    }
  }
  LeaveGrid(forward);
}

void InPlaceEditor::LeaveGrid(bool forward) {
  Hide();
  // The next control of the window in its tab order, as Tab from the grid would reach it.
  QWidget* next = &grid_;
  for (;;) {
    next = forward ? next->nextInFocusChain() : next->previousInFocusChain();
    if (!next || next == &grid_) break;
    if (grid_.isAncestorOf(next) || next->focusProxy() || !next->isVisible() ||
        !next->isEnabled() || (next->focusPolicy() & Qt::TabFocus) != Qt::TabFocus)
      continue;
    next->setFocus(forward ? Qt::TabFocusReason : Qt::BacktabFocusReason);
    return;
  }
  grid_.setFocus(Qt::OtherFocusReason);
}

bool InPlaceEditor::KeyPressed(QKeyEvent& key) {
  int length = 0, start = 0, end = 0;
  const QLineEdit* line = shown_.kind == CellEditor::Kind::Edit    ? edit_.data()
                          : OpenList() && OpenList()->isEditable() ? OpenList()->lineEdit()
                                                                   : nullptr;
  if (line) {
    length = static_cast<int>(line->text().size());
    start = end = line->cursorPosition();
    if (line->hasSelectedText()) {
      start = line->selectionStart();
      end = start + static_cast<int>(line->selectedText().size());
    }
  }
  const std::optional<EditorEvent> event =
      KeyEventOf(key.key(), key.modifiers(), length, start, end);
  if (!event) return false;
  if (OpenList() && ClosedEntries(*OpenList(), key)) return true;
  // The arrows choose in a list that takes no text, where its window asks it, as the list
  // itself does.
  if ((*event == EditorEvent::Up || *event == EditorEvent::Down) && shown_.arrowsChoose &&
      OpenList() && !OpenList()->isEditable())
    return false;
  Handle(*event);
  return true;
}

void InPlaceEditor::FindTyped(const QString& word) {
  QComboBox* list = OpenList();
  if (!list || word.isEmpty()) return;
  const int count = list->count();
  const int from = list->currentIndex() + 1;
  for (const bool begins : {true, false})
    for (int i = 0; i < count; ++i) {
      const int entry = (from + i) % count;
      const QString text = list->itemText(entry);
      if (begins ? text.startsWith(word, Qt::CaseInsensitive)
                 : text.contains(word, Qt::CaseInsensitive)) {
        list->setCurrentIndex(entry);
        return;
      }
    }
}

void InPlaceEditor::FocusLost(const QFocusEvent& focus) {
  QWidget* control = Control();
  if (busy_ || dying_ || !control) return;
  if (focus.reason() == Qt::PopupFocusReason) {
    Handle(EditorEvent::PopupOpened);
    return;
  }
  // Qt names the widget that takes the focus before it tells the one that loses it.
  QWidget* now = QApplication::focusWidget();
  if (focus.reason() == Qt::ActiveWindowFocusReason || !now || now->window() != control->window()) {
    Handle(EditorEvent::WindowDeactivated);
    return;
  }
  if (Owns(now)) return;
  // A click on the window's background hands the focus to a window around the editor: the edit
  // goes on. The grid is no background: a click there is on another cell.
  if (now != &grid_ && now->isAncestorOf(control)) return;
  const bool byMouse = focus.reason() == Qt::MouseFocusReason;
  QPointer<QWidget> window = control->window();
  if (!Handle(EditorEvent::ClickElsewhere) && byMouse && window) guard_->DropClickIn(window);
}

bool InPlaceEditor::PressedOnGrid(QObject* watched, QEvent& event) {
  if (event.type() != QEvent::MouseButtonPress && event.type() != QEvent::MouseButtonDblClick)
    return false;
  auto* pressed = qobject_cast<QWidget*>(watched);
  if (dying_ || !IsOpen() || busy_ || !pressed || Owns(pressed) || !grid_.isAncestorOf(pressed))
    return false;
  // The scroll bars move the rows under the editor, which goes on.
  for (const QWidget* above = pressed; above && above != &grid_; above = above->parentWidget())
    if (qobject_cast<const QScrollBar*>(above)) return false;
  // With the keys in the editor, their leaving it takes the click (FocusLost).
  if (const QWidget* focus = QApplication::focusWidget(); focus && Owns(focus)) return false;
  QPointer<QWidget> window = grid_.window();
  if (Handle(EditorEvent::ClickElsewhere)) return false;
  if (window) guard_->DropReleaseIn(window, static_cast<const QMouseEvent&>(event).button());
  return true;
}

bool InPlaceEditor::ClosedEntries(QComboBox& list, const QEvent& event) {
  if (event.type() != QEvent::KeyPress || !list.view()->isVisible()) return false;
  const auto& key = static_cast<const QKeyEvent&>(event);
  if (KeyEventOf(key.key(), key.modifiers(), 0, 0, 0) != EditorEvent::Escape) return false;
  // Escape in the open entries closes them alone: the cell's editor stays as it is, with the
  // keyboard.
  list.hidePopup();
  return true;
}

bool InPlaceEditor::ChoseHighlighted(QComboBox& list, const QEvent& event) {
  if (event.type() != QEvent::KeyPress) return false;
  const auto& key = static_cast<const QKeyEvent&>(event);
  const std::optional<EditorEvent> leaving = KeyEventOf(key.key(), key.modifiers(), 0, 0, 0);
  if (leaving != EditorEvent::Enter && leaving != EditorEvent::Tab &&
      leaving != EditorEvent::Backtab)
    return false;
  const QModelIndex highlighted = list.view()->currentIndex();
  if (!highlighted.isValid()) return false;
  {
    const Busy busy(busy_);
    list.setCurrentIndex(highlighted.row());
    list.hidePopup();
  }
  // The entry is what the operator chose: the key takes it and goes on, as on the cell.
  Handle(*leaving);
  return true;
}

bool InPlaceEditor::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::Hide)
    for (QComboBox* list : {list_.data(), choice_.data()})
      if (list && watched == list->view()->window())
        // A closed list's entry is current there no more, or a reader would hear the keyboard on
        // it: once the choice the closing made is taken, unless it opened again meanwhile.
        QTimer::singleShot(0, list, [list] {
          if (!list->view()->isVisible()) list->view()->setCurrentIndex(QModelIndex());
        });
  // Typing on a cell that opened no editor is told, not taken by the grid's search for a row.
  if (watched == &grid_ && !dying_ && !IsOpen() && IsTyping(*event) &&
      owner_.refusesTyping(grid_.Row(), grid_.Col()))
    return true;
  if (dying_ || !IsOpen()) return QObject::eventFilter(watched, event);
  QComboBox* list = OpenList();
  // Qt closes open entries on the shortcut check of Escape, before the key itself is delivered;
  // the key then lands where the keyboard went back to, the editor, and would undo the typing
  // too. One Escape closes the entries alone.
  if (IsEscape(*event)) {
    if (event->type() == QEvent::ShortcutOverride && list && watched == list->view() &&
        list->view()->isVisible()) {
      escapeClosingList_ = true;
      QTimer::singleShot(0, this, [this] { escapeClosingList_ = false; });
    } else if (event->type() == QEvent::KeyPress && std::exchange(escapeClosingList_, false)) {
      if (list && list->view()->isVisible()) list->hidePopup();
      return true;
    }
  }
  if (list && watched == list->view() && ChoseHighlighted(*list, *event)) return true;
  if (list && watched == list->view() && ClosedEntries(*list, *event)) return true;
  // The entries dropped down for a typed text take the keyboard: the typing goes on in the text,
  // and the entries keep the keys that choose among them.
  if (list && list->isEditable() && watched == list->view() && TypedIntoText(*event)) {
    QCoreApplication::sendEvent(list->lineEdit(), event);
    return true;
  }
  if (!Owns(watched)) return QObject::eventFilter(watched, event);
  switch (event->type()) {
    case QEvent::KeyPress:
      if (!busy_ && KeyPressed(static_cast<QKeyEvent&>(*event))) return true;
      break;
    case QEvent::InputMethod:
      if (list && !list->isEditable() && watched == list) {
        FindTyped(static_cast<const QInputMethodEvent&>(*event).commitString());
        return true;
      }
      break;
    case QEvent::FocusOut:
      FocusLost(static_cast<const QFocusEvent&>(*event));
      break;
    case QEvent::ContextMenu: {
      // The grid's own menu, as on a cell without an editor.
      const auto& asked = static_cast<const QContextMenuEvent&>(*event);
      QContextMenuEvent forwarded(asked.reason(),
                                  grid_.viewport()->mapFromGlobal(asked.globalPos()),
                                  asked.globalPos(), asked.modifiers());
      QCoreApplication::sendEvent(grid_.viewport(), &forwarded);
      return true;
    }
    default:
      break;
  }
  return QObject::eventFilter(watched, event);
}

}  // namespace koval::client
