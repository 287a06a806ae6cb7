#pragma once
// What the master-data windows share around their model: the session it works in, the one
// in-place editor over the grid, the first showing and the showing again for another table, the
// main view's print, preview, refresh and export commands, the grid's keys and the title; and,
// for the windows with the tree on the left, the tree, its frames and its mirror of the model's
// tree. Each window adds its own controls, their layout and the model's other commands.
#include <QGroupBox>
#include <QKeyEvent>
#include <QPainter>
#include <QTreeWidget>
#include <Qt>
#include <functional>
#include <memory>
#include <utility>

#include "client/master/MasterCommandIds.h"
#include "client/master/MasterLook.h"
#include "client/master/MasterView.h"
#include "client/shell/CModuleWindow.h"
#include "client/shell/ClientSession.h"
#include "client/shell/CommandIds.h"
#include "client/widgets/CTamselGrid.h"
#include "client/widgets/FieldLabel.h"
#include "client/widgets/PinnedTotals.h"
#include "client/widgets/WholeLabels.h"

namespace koval::client::master {

template <class WindowModel>
class MasterWindow : public CModuleWindow {
 public:
  const WindowModel& Model() const { return model_; }
  WindowModel& Model() { return model_; }
  InPlaceEditor& Editor() { return *editor_; }

  void FirstShown() override { InitialiseOnce(); }
  void Reused() override {
    if (initialised_ && shownTable_ != TableShown()) {
      shownTable_ = TableShown();
      ReloadForTable();
      NameLists();
    }
  }
  bool HandleCommand(int commandId) override {
    switch (commandId) {
      case client::command::kPrint:
      case command::kMenuPrint:
        OnPrint(0);
        return true;
      case client::command::kPreview:
      case command::kMenuPreview:
        OnPreview(1);
        return true;
      case client::command::kRefresh:
      case command::kMenuRefresh:
        OnRefresh();
        return true;
      case client::command::kExport:
        OnExport();
        return true;
      default:
        return false;
    }
  }

  // The windows whose models offer new rows (code tables, products, coded trees).
  bool SettleOfferedRow() override {
    if constexpr (requires(WindowModel & model) { model.LeaveOfferedRow(); }) {
      const bool left = model_.LeaveOfferedRow();
      ShowModel();
      return left;
    }
    return true;
  }

  virtual void OnInitDialog() = 0;
  virtual void ReloadForTable() = 0;
  void OnRefresh() {
    WaitCursor wait;
    Run([this] { model_.Refresh(); });
  }
  void OnPrint(int preview) {
    Run([this, preview] { model_.Print(preview); });
  }
  void OnPreview(int) {
    Run([this] { model_.Preview(); });
  }
  void OnExport() {
    if (CloseEditors()) ExportThroughDialog(this, model_);
  }
  void OnOK() { OnKeyDown(Qt::Key_Return); }
  void OnCancel() {}
  void OnKeyDown(int key) {
    const GridKey move = GridKeyOf(key);
    if (move == GridKey::Other || !CloseEditors()) return;
    m_grid->setFocus();
    model_.Key(move);
    ShowModel();
  }

  CTamselGrid* m_grid = nullptr;

 protected:
  explicit MasterWindow(QWidget* parent) : CModuleWindow(parent) {}

  // Every control as the model has it now.
  virtual void ShowModel() = 0;
  // What the window was opened for (its table, and its module kind where that changes what it
  // shows): a window reused for something else is filled again.
  virtual std::pair<int32_t, int32_t> TableShown() const = 0;

  void InitialiseOnce() {
    if (initialised_) return;
    initialised_ = true;
    shownTable_ = TableShown();
    OnInitDialog();
    NameLists();
  }
  // The grid (and tree) named for a reader by the title of the table shown and what they list.
  virtual void NameLists() {
    const QString title = QString::fromStdString(model_.Title());
    NameList(*m_grid, title, gridLists_);
    if (PinnedTotals* totals = PinnedTotals::Of(*m_grid)) totals->NameFor(title);
  }
  // What the grid lists, where no frame's caption says it.
  QString gridLists_ = QStringLiteral("列表");
  // The in-place editor over m_grid, which commits through `commit`; `button` is the window's
  // picker button beside it, where it has one.
  void MakeEditor(std::function<void(const InPlaceEditor::Typed&)> commit,
                  QWidget* button = nullptr) {
    editor_ = std::make_unique<InPlaceEditor>(
        *m_grid, EditorOwner(model_, std::move(commit), [this] { ShowModel(); }), button);
  }
  // Commits an open editor before anything else is done: false when it was refused (nothing else
  // is done then).
  bool CloseEditors() { return editor_->Commit(); }
  // Runs a model command after committing the open editor, then shows the model.
  template <class Command>
  void Run(Command&& command) {
    if (!CloseEditors()) return;
    command();
    ShowModel();
  }

  void keyPressEvent(QKeyEvent* event) override {
    OnKeyDown(event->key());
    event->accept();
  }
  void paintEvent(QPaintEvent* event) override {
    CModuleWindow::paintEvent(event);
    QPainter painter(this);
    PaintTitle(painter, width(), QString::fromStdString(model_.Title()));
  }

  AppSession session_;
  WindowModel model_{session_};
  // After the model: it goes first, and no commit reaches a model that is gone.
  std::unique_ptr<InPlaceEditor> editor_;

 private:
  bool initialised_ = false;
  std::pair<int32_t, int32_t> shownTable_;
};

// A master-data window with the model's tree on the left of its grid.
template <class WindowModel>
class MasterTreeWindow : public MasterWindow<WindowModel> {
 public:
  // The tree item of a node of the model.
  QTreeWidgetItem* ItemOf(int node) const { return mirror_->Item(node); }
  void OnTreeSetFocus() {
    this->Run([this] { this->model_.TreeFocused(); });
  }

  QTreeWidget* m_tree = nullptr;
  QGroupBox* m_frameTree = nullptr;  // 9004
  QGroupBox* m_frameGrid = nullptr;  // 9005

 protected:
  explicit MasterTreeWindow(QWidget* parent) : MasterWindow<WindowModel>(parent) {}

  // The frames, titled "全部(&T)" and `gridCaption`, and the tree, which tells the window of its
  // focus (eventFilter).
  void MakeTree(const QString& gridCaption) {
    m_frameTree = new QGroupBox(QStringLiteral("全部(&T)"), this);
    m_frameGrid = new QGroupBox(gridCaption, this);
    m_tree = new QTreeWidget(this);
    m_tree->setHeaderHidden(true);
    ShowWholeLabels(*m_tree);
    m_tree->installEventFilter(this);
    QPalette colours = m_tree->palette();
    colours.setColor(QPalette::Base, kTreeBack);
    m_tree->setPalette(colours);
    mirror_ = std::make_unique<TreeMirror>(*m_tree);
    this->gridLists_ = gridCaption;
  }
  void NameLists() override {
    MasterWindow<WindowModel>::NameLists();
    NameList(*m_tree, QString::fromStdString(this->model_.Title()), m_frameTree->title());
  }

  std::unique_ptr<TreeMirror> mirror_;
  PaneSplitter* splitter_ = nullptr;
  uint64_t shownHead_ = 0;
  // While the model is shown, the controls' change signals are the window's own doing.
  bool showing_ = false;
};

}  // namespace koval::client::master
