#include "designer/shell/FieldDesignerView.h"

#include <QAbstractItemView>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QScrollBar>
#include <QSignalBlocker>

#include "client/shell/CTamselGrid.h"
#include "client/widgets/WindowEnd.h"
#include "designer/shell/DesignLook.h"
#include "designer/shell/DesignState.h"

namespace koval::designer {
namespace {

QString Q(const std::string& text) {
  return QString::fromStdString(text);
}

bool SameEditor(const DesignEditor& a, const DesignEditor& b) {
  return a.kind == b.kind && a.grid == b.grid && a.row == b.row && a.col == b.col;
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
  CellEdit = new client::CMyedit(this);
  CellList = new client::CMycombobox(this);
  for (QWidget* editor : {static_cast<QWidget*>(CellEdit), static_cast<QWidget*>(CellList)}) {
    editor->hide();
    editor->installEventFilter(this);
  }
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
  connect(ModuleCombo, &QComboBox::editTextChanged, this, [this](const QString& text) {
    if (!showing_) model_->SetModuleText(text.toStdString());
  });
}

FieldDesignerView::~FieldDesignerView() {
  // The editors may lose the focus while the window goes; nothing is committed then.
  client::DisconnectControls(*this);
}

FlexGrid* FieldDesignerView::GridControl(int index) const {
  return index >= 1 && index <= static_cast<int>(grids_.size()) ? grids_[index - 1] : nullptr;
}

FlexGrid* FieldDesignerView::AddGrid(int index) {
  auto* grid = new client::CTamselGrid(this);
  grids_.resize(std::max<size_t>(grids_.size(), static_cast<size_t>(index)));
  grids_[index - 1] = grid;
  LayOutGrid(*grid, model_->Grid(index));
  connect(grid, &QTableWidget::cellClicked, this, [this, index, grid](int row, int col) {
    const ModelCell cell = ModelCellOf(*grid, row, col);
    Act([=, this] { model_->OnCellClick(index, cell.row, cell.col); });
  });
  connect(grid, &QTableWidget::currentCellChanged, this, [this, index, grid](int row, int col) {
    if (showing_ || row < 0 || col < 0) return;
    const ModelCell cell = ModelCellOf(*grid, row, col);
    Act([=, this] { model_->OnCellChanged(index, cell.row, cell.col); });
  });
  // Scrolling closes the editor without a commit.
  for (QScrollBar* bar : {grid->verticalScrollBar(), grid->horizontalScrollBar()})
    connect(bar, &QScrollBar::valueChanged, this, [this] {
      if (showing_) return;
      model_->HideEditors();
      Show();
    });
  return grid;
}

void FieldDesignerView::AddInputs(std::vector<QWidget*> inputs) {
  inputs_.insert(inputs_.end(), inputs.begin(), inputs.end());
}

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
  const bool modify = model_->CreatedMode() == 1;
  const QString noun = Q(model_->Noun());
  SetTip(NewButton, modify ? "修改" : "新建", modify ? "修改当前" + noun : newTip);
  SetTip(ConfirmButton, modify ? "确认修改" : createTitle, modify ? "确认修改" + noun : createTip);
  SetTip(AbandonButton, "放弃", (modify ? "放弃修改" : "放弃创建") + noun);
  if (!confirmNewTip.isEmpty()) SetTip(ConfirmNewButton, "确认新建", confirmNewTip);
}

void FieldDesignerView::LoadDefinition() {
  model_->HideEditors();
  model_->LoadDefinition();
  Show();
}

void FieldDesignerView::CommitOpenEditor() {
  if (!shown_.Open()) return;
  const DesignEditor open = std::exchange(shown_, {});
  if (!SameEditor(open, model_->Editor())) return;
  if (open.kind == DesignEditor::Kind::Edit)
    model_->CommitEditor(CellEdit->text().toStdString(), -1);
  else
    model_->CommitEditor({}, CellList->currentIndex());
}

void FieldDesignerView::Show() {
  const bool wasShowing = std::exchange(showing_, true);
  const FieldDesignerModel& m = *model_;
  NewButton->setEnabled(m.NewEnabled());
  for (QWidget* input : inputs_) input->setEnabled(m.InputsEnabled());
  NewButton->setText(Q(m.NewCaption()));
  ConfirmButton->setText(Q(m.ConfirmCaption()));
  ConfirmNewButton->setVisible(m.ConfirmNewVisible());
  ConfirmNewButton->setEnabled(m.ConfirmNewEnabled());
  if (NameEdit->text() != Q(m.Name())) NameEdit->setText(Q(m.Name()));
  ShowModules();
  for (int g = 1; g <= static_cast<int>(grids_.size()); ++g) ShowGrid(m.Grid(g), *grids_[g - 1]);
  ShowEditor();
  switch (model_->TakeFocus()) {
    case DesignFocus::Name:
      NameEdit->setFocus();
      break;
    case DesignFocus::Module:
      ModuleCombo->setFocus();
      break;
    case DesignFocus::Grid:
      if (!shown_.Open())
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
  const QSignalBlocker quiet(ModuleCombo);
  if (!same) {
    ModuleCombo->clear();
    for (const std::string& module : modules) ModuleCombo->addItem(Q(module));
  }
  const QString text = Q(model_->ModuleText());
  const int entry = ModuleCombo->findText(text);
  if (entry >= 0 && ModuleCombo->currentIndex() != entry) ModuleCombo->setCurrentIndex(entry);
  if (ModuleCombo->currentText() != text) ModuleCombo->setEditText(text);
}

void FieldDesignerView::ShowEditor() {
  const DesignEditor& editor = model_->Editor();
  FlexGrid* grid = GridControl(editor.grid);
  if (!editor.Open() || !grid) {
    shown_ = {};
    CellEdit->hide();
    CellList->hide();
    return;
  }
  const bool edit = editor.kind == DesignEditor::Kind::Edit;
  QWidget* control = edit ? static_cast<QWidget*>(CellEdit) : CellList;
  (edit ? static_cast<QWidget*>(CellList) : CellEdit)->hide();
  if (!SameEditor(shown_, editor) || !control->isVisible()) {
    if (edit) {
      CellEdit->setMaxLength(editor.maxLength > 0 ? editor.maxLength : 32767);
      CellEdit->setText(Q(editor.text));
    } else {
      CellList->clear();
      for (const ListItem& item : editor.items) CellList->addItem(Q(item.text), item.data);
      CellList->setCurrentIndex(editor.selected);
    }
    PlaceOverCell(*control, *grid, editor.row, editor.col);
    if (edit) CellEdit->selectAll();
    shown_ = editor;
  }
  control->setFocus();
}

bool FieldDesignerView::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::FocusOut && !showing_ &&
      (watched == CellEdit || watched == CellList)) {
    // The list's own popup takes the focus as it opens (the first time twice, the second time
    // for its list): choosing in it is no leaving.
    const bool intoPopup = static_cast<QFocusEvent*>(event)->reason() == Qt::PopupFocusReason ||
                           (watched == CellList && CellList->view()->window()->isVisible());
    // Leaving an editor commits it, as moving away from a cell does.
    if (!intoPopup) {
      CommitOpenEditor();
      Show();
    }
  }
  return DesignWindow::eventFilter(watched, event);
}

void FieldDesignerView::keyPressEvent(QKeyEvent* event) {
  if (std::optional<GridKey> key = GridKeyOf(event->key())) {
    Act([&] { model_->OnKeyDown(*key); });
    event->accept();
    return;
  }
  DesignWindow::keyPressEvent(event);
}

}  // namespace koval::designer
