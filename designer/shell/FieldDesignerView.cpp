/*
 * Binds the window's buttons, inputs, grids and in-place editors to a FieldDesignerModel, which
 * holds the state. A button or grid event goes through Act: the open cell editor commits, the
 * model's operation runs, and Show copies the model back into the widgets. The name and module
 * inputs write to the model directly as they are typed in. Show raises showing_ while it writes,
 * so that signals caused by its own writes are not taken for the implementer's input.
 */
#include "designer/shell/FieldDesignerView.h"

#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QSignalBlocker>

#include "client/widgets/CTamselGrid.h"
#include "client/widgets/FieldLabel.h"
#include "client/widgets/RefusedTyping.h"
#include "client/widgets/WindowEnd.h"
#include "designer/shell/DesignLook.h"
#include "designer/shell/DesignState.h"

namespace koval::designer {
namespace {

QString Q(const std::string& text) {
  return QString::fromStdString(text);
}

}  // namespace

FieldDesignerView::FieldDesignerView(QWidget* parent, std::unique_ptr<FieldDesignerModel> model)
    : DesignWindow(parent), model_(std::move(model)) {
  PaintDesignerBackground(*this);
  NewButton = MakeButton(this, Q(model_->NewCaption()));
  AbandonButton = MakeButton(this, "放   弃(&G)");
  ConfirmButton = MakeButton(this, Q(model_->ConfirmCaption()));
  ConfirmNewButton = MakeButton(this, "确认新建(&E)");
  NameEdit = new QLineEdit(this);
  ModuleCombo = new client::CMycombobox(this);
  ModuleCombo->setEditable(true);
  nameLabel_ = new QLabel("表名称:", this);
  moduleLabel_ = new QLabel("所属模块名称:", this);
  client::NameByCaption(*NameEdit, *nameLabel_);
  client::NameByCaption(*ModuleCombo, *moduleLabel_);
  // NewButton and ConfirmNewButton are left out because Show enables them from flags of their own,
  // not from InputsEnabled.
  inputs_ = {AbandonButton, ConfirmButton, NameEdit, ModuleCombo};

  connect(NewButton, &QPushButton::clicked, this, [this] { Act([this] { model_->OnNew(); }); });
  connect(AbandonButton, &QPushButton::clicked, this,
          [this] { Act([this] { model_->OnAbandon(); }); });
  connect(ConfirmButton, &QPushButton::clicked, this,
          [this] { Act([this] { model_->OnConfirm(); }); });
  connect(ConfirmNewButton, &QPushButton::clicked, this,
          [this] { Act([this] { model_->OnConfirmNew(); }); });
  connect(NameEdit, &QLineEdit::textEdited, this,
          [this](const QString& text) { model_->SetName(text.toStdString()); });
  // editTextChanged is also raised when the program changes the text, unlike textEdited above,
  // hence the check of showing_.
  connect(ModuleCombo, &QComboBox::editTextChanged, this, [this](const QString& text) {
    if (!showing_) model_->SetModuleText(text.toStdString());
  });
}

FieldDesignerView::~FieldDesignerView() {
  // The editors may lose the focus while the window goes; nothing is committed then.
  client::DisconnectControls(*this);
}

// Grid numbers start at 1, so grid n is element n - 1. An ActiveGrid of 0 gives null, which Show
// tests before it sets the focus.
FlexGrid* FieldDesignerView::GridControl(int index) const {
  return index >= 1 && index <= static_cast<int>(grids_.size()) ? grids_[index - 1] : nullptr;
}

client::InPlaceEditor* FieldDesignerView::CellEditor(int index) const {
  return index >= 1 && index <= static_cast<int>(editors_.size()) ? editors_[index - 1].get()
                                                                  : nullptr;
}

client::InPlaceEditor::Owner FieldDesignerView::EditorOwner() {
  return {
      .commit =
          [this](const client::InPlaceEditor::Typed& typed) {
            model_->CommitEditor(typed.text.toStdString(), typed.index);
            Show();
            return true;
          },
      .go =
          [this](client::EditorEvent event) {
            // A key without a grid meaning skips the model, yet the window is still shown again.
            if (const GridKey key = client::GridKeyOf(event); key != GridKey::Other)
              model_->OnKeyDown(key);
            Show();
          },
      .tab = [this](bool forward) { return TabTo(forward); },
      .closed = client::ModelEditorClosed([this] { model_->HideEditors(); }, [this] { Show(); }),
      // The model opens an editor wherever a cell takes typing: the current cell without one
      // (a number, a flag, a formula) takes none.
      .refusesTyping = client::TypingRefusedBySound([](int, int) { return true; })};
}

// Tab walks the grid as Right does (Shift+Tab as Left), over the cells that open no editor.
bool FieldDesignerView::TabTo(bool forward) {
  if (model_->ActiveGrid < 1 || model_->ActiveGrid > model_->GridCount()) return false;
  const DesignGrid& grid = model_->Grid(model_->ActiveGrid);
  // The number of cells bounds the walk: 5 rows of 6 columns allow 30 steps, so it ends even when
  // no cell opens an editor.
  for (int steps = grid.Rows() * grid.Cols(); steps > 0; --steps) {
    const int row = grid.Row(), col = grid.Col();
    model_->OnKeyDown(forward ? GridKey::Right : GridKey::Left);
    if (model_->Editor().Open()) {
      Show();
      return true;
    }
    // The key left the cell where it was and opened nothing, so repeating it would not lead
    // further.
    if (grid.Row() == row && grid.Col() == col) break;
  }
  Show();
  return false;
}

FlexGrid* FieldDesignerView::AddGrid(int index, const QGroupBox& frame) {
  auto* grid = new client::CTamselGrid(this);
  grid->setAccessibleName(client::CaptionName(frame.title()));
  // The list only grows. Adding grid 2 first would leave a null for grid 1, and Show dereferences
  // every element, so the lower numbers must be added before the first Show.
  grids_.resize(std::max<size_t>(grids_.size(), static_cast<size_t>(index)));
  grids_[index - 1] = grid;
  editors_.resize(grids_.size());
  editors_[index - 1] = std::make_unique<client::InPlaceEditor>(*grid, EditorOwner());
  LayOutGrid(*grid, model_->Grid(index));
  connect(grid, &QTableWidget::cellClicked, this, [this, index, grid](int row, int col) {
    // The cell is worked out before Act runs, because the commit and the Show inside it may refill
    // the grid; the lambda then carries the model's row and column by value.
    const ModelCell cell = ModelCellOf(*grid, row, col);
    Act([=, this] { model_->OnCellClick(index, cell.row, cell.col); });
  });
  connect(grid, &QTableWidget::currentCellChanged, this, [this, index, grid](int row, int col) {
    // Show can move the current cell itself, which must not come back as the implementer's move.
    // Qt reports -1 when no cell is current.
    if (showing_ || row < 0 || col < 0) return;
    const ModelCell cell = ModelCellOf(*grid, row, col);
    Act([=, this] { model_->OnCellChanged(index, cell.row, cell.col); });
  });
  return grid;
}

void FieldDesignerView::AddInputs(std::vector<QWidget*> inputs) {
  inputs_.insert(inputs_.end(), inputs.begin(), inputs.end());
}

// Each button takes 98 pixels, 90 of width and a gap of 8, starting at 10. With three buttons they
// stand at 10, 108 and 206, and ConfirmNewButton follows at 304.
void FieldDesignerView::LayOutHeader(const std::vector<QWidget*>& buttons) {
  constexpr int kWidth = 90, kHeight = 26, kGap = 8;
  int x = 10;
  for (QWidget* button : buttons) {
    button->setGeometry(x, 10, kWidth, kHeight);
    x += kWidth + kGap;
  }
  // Beside 确认修改 in a designer made in modify mode; hidden otherwise.
  ConfirmNewButton->setGeometry(x, 10, kWidth, kHeight);
  nameLabel_->setGeometry(10, 50, 60, 24);
  NameEdit->setGeometry(75, 50, 200, 24);
  moduleLabel_->setGeometry(295, 50, 100, 24);
  ModuleCombo->setGeometry(400, 50, 200, 24);
}

void FieldDesignerView::SetButtonTips(const QString& newTip, const QString& createTitle,
                                      const QString& createTip, const QString& confirmNewTip) {
  // In modify mode the tips are built from the noun, and newTip, createTitle and createTip go
  // unused: the noun 树 gives 修改当前树 and 确认修改树.
  const bool modify = model_->CreatedMode() == 1;
  const QString noun = Q(model_->Noun());
  SetTip(NewButton, modify ? "修改" : "新建", modify ? "修改当前" + noun : newTip);
  SetTip(ConfirmButton, modify ? "确认修改" : createTitle, modify ? "确认修改" + noun : createTip);
  SetTip(AbandonButton, "放弃", (modify ? "放弃修改" : "放弃创建") + noun);
  if (!confirmNewTip.isEmpty()) SetTip(ConfirmNewButton, "确认新建", confirmNewTip);
}

void FieldDesignerView::LoadDefinition() {
  // The editor closes without a commit, so that text typed over the former rows does not end up in
  // the loaded ones.
  model_->HideEditors();
  model_->LoadStored();
  Show();
}

void FieldDesignerView::CommitOpenEditor() {
  for (const std::unique_ptr<client::InPlaceEditor>& editor : editors_)
    if (editor) editor->Commit();
}

void FieldDesignerView::Show() {
  // Show can run inside another Show, since the editors' callbacks call it too. Putting the
  // earlier value back at the end keeps an inner call from clearing the flag while the outer one
  // is still writing.
  const bool wasShowing = std::exchange(showing_, true);
  const FieldDesignerModel& m = *model_;
  NewButton->setEnabled(m.NewEnabled());
  for (QWidget* input : inputs_) input->setEnabled(m.InputsEnabled());
  NewButton->setText(Q(m.NewCaption()));
  ConfirmButton->setText(Q(m.ConfirmCaption()));
  ConfirmNewButton->setVisible(m.ConfirmNewVisible());
  ConfirmNewButton->setEnabled(m.ConfirmNewEnabled());
  // Setting an equal text would still send the cursor to the end, disturbing someone who types in
  // the middle of the name.
  if (NameEdit->text() != Q(m.Name())) NameEdit->setText(Q(m.Name()));
  ShowModules();
  for (int g = 1; g <= static_cast<int>(grids_.size()); ++g) ShowGrid(m.Grid(g), *grids_[g - 1]);
  ShowEditor();
  // TakeFocus yields a request once, so a later Show does not pull the focus back.
  switch (model_->TakeFocus()) {
    case DesignFocus::Name:
      NameEdit->setFocus();
      break;
    case DesignFocus::Module:
      ModuleCombo->setFocus();
      break;
    case DesignFocus::Grid:
      if (!model_->Editor().Open())
        if (FlexGrid* grid = GridControl(model_->ActiveGrid)) grid->setFocus();
      break;
    case DesignFocus::None:
      break;
  }
  showing_ = wasShowing;
}

void FieldDesignerView::ShowModules() {
  const std::vector<std::string>& modules = model_->Modules();
  bool same = ModuleCombo->count() == static_cast<int>(modules.size());
  for (int i = 0; same && i < ModuleCombo->count(); ++i)
    same = ModuleCombo->itemText(i) == Q(modules[static_cast<size_t>(i)]);
  // Clearing and refilling the list changes the edit text, which would otherwise be reported as if
  // it had been typed.
  const QSignalBlocker quiet(ModuleCombo);
  if (!same) {
    ModuleCombo->clear();
    for (const std::string& module : modules) ModuleCombo->addItem(Q(module));
  }
  const QString text = Q(model_->ModuleText());
  const int entry = ModuleCombo->findText(text);
  // Choosing an entry replaces the edit text, so it comes first; the line after it then restores
  // the model's text when no entry matches exactly.
  if (entry >= 0 && ModuleCombo->currentIndex() != entry) ModuleCombo->setCurrentIndex(entry);
  if (ModuleCombo->currentText() != text) ModuleCombo->setEditText(text);
}

// Each editor is updated, not just the open one: EditorOn answers with a closed editor for the
// other grid, so that one goes away.
void FieldDesignerView::ShowEditor() {
  for (int g = 1; g <= static_cast<int>(editors_.size()); ++g)
    if (editors_[g - 1]) editors_[g - 1]->Show(model_->EditorOn(g));
}

void FieldDesignerView::keyPressEvent(QKeyEvent* event) {
  if (const GridKey key = client::GridKeyOf(event->key()); key != GridKey::Other) {
    // Keys that arrive at the window also go through Act, so the open cell commits before the
    // model moves away from it.
    Act([&] { model_->OnKeyDown(key); });
    event->accept();
    return;
  }
  DesignWindow::keyPressEvent(event);
}

}  // namespace koval::designer
