/*
 * Turns menu commands and VM_* messages into windows shown in the client area. Both routes end in
 * the same OnShow handlers, which read DesignMode and pick a designer or a preview slot. The
 * helpers then hide the current window, reuse or make the slot's window, fit it to the view and
 * record it in current_. Reused and new windows need their loading, sizing and showing in
 * different orders, which is why the helpers differ.
 */
#include "designer/shell/ChildView.h"

#include <QEvent>

#include "client/shell/CModuleWindow.h"
#include "designer/shell/CMainFrame.h"
#include "designer/shell/DesignMessages.h"
#include "designer/shell/DesignState.h"
#include "designer/shell/DesignerCommon.h"

namespace koval::designer {
namespace {

using enum DesignSlot;

// The slots the view fits again when it is resized: the designers and the delete dialog.
constexpr DesignSlot kRefitted[] = {QueryBillDesigner,     BillDesigner,      TreeDesigner,
                                    BasicTableDesigner,    TreeQueryDesigner, DetailDesigner,
                                    EasyTreeQueryDesigner, DeleteTable,       OrderDesigner};

// The order in which VM_CLOSEPREVIEWS empties the slots.
constexpr DesignSlot kClosingOrder[] = {QueryBillDesigner,     BillDesigner,      TreeDesigner,
                                        BasicTableDesigner,    TreeQueryDesigner, DetailDesigner,
                                        EasyTreeQueryDesigner, DeleteTable,       TreePreview,
                                        BasicTablePreview,     BillPreview,       QueryBillPreview,
                                        TreeQueryPreview,      OrderDesigner};

// The frame's start-up order: the bill designer first.
constexpr DesignSlot kStartOrder[] = {BillDesigner,          QueryBillDesigner, TreeDesigner,
                                      BasicTableDesigner,    TreeQueryDesigner, DetailDesigner,
                                      EasyTreeQueryDesigner, DeleteTable,       OrderDesigner};

}  // namespace

ChildView::ChildView(QWidget* parent) : QWidget(parent) {
  setAutoFillBackground(true);
}

// The windows go in kClosingOrder while slots_ still exists, rather than being left to QWidget's
// own clean-up of its children.
ChildView::~ChildView() {
  current_ = nullptr;
  for (DesignSlot slot : kClosingOrder) Empty(slot);
}

// The slot is emptied first, so a slot never holds two windows. The result may be null, and
// callers test it before use.
DesignWindow* ChildView::Create(DesignSlot slot) {
  Empty(slot);
  DesignWindow* window = MakeDesignWindow(slot, this);
  slots_[Index(slot)] = window;
  return window;
}

// The slots are QPointers: a window already destroyed elsewhere reads as null here, and deleting
// null does nothing. If the window was the current one, current_ becomes null by itself.
void ChildView::Empty(DesignSlot slot) {
  delete slots_[Index(slot)].data();
  slots_[Index(slot)] = nullptr;
}

void ChildView::CreateDesignersHidden() {
  for (DesignSlot slot : kStartOrder)
    if (DesignWindow* window = Create(slot)) window->hide();
}

void ChildView::HideCurrent() {
  if (current_) current_->hide();
}

void ChildView::ShowMaximized(DesignWindow* window) {
  window->setGeometry(rect());
  window->show();
}

void ChildView::Finish(DesignWindow* window) {
  window->raise();
  current_ = window;
  window->setFocus();
}

// An existing designer is reused with whatever it holds, so mode 1 has to load the definition of
// CurTableID into it again. The delete dialog shares this path but is never asked to load.
void ChildView::ShowDesigner(DesignSlot slot) {
  HideCurrent();
  if (DesignWindow* window = Window(slot)) {
    ShowMaximized(window);
    if (DesignMode == 1 && slot != DeleteTable) window->LoadDefinition();
    Finish(window);
    return;
  }
  // A new designer prepares itself for the mode, loading the definition in mode 1.
  if (DesignWindow* window = Create(slot)) {
    ShowMaximized(window);
    Finish(window);
  }
}

// Create destroys the slot's previous form, so nothing from the table previewed before can remain.
void ChildView::ShowNewPreview(DesignSlot slot) {
  HideCurrent();
  if (DesignWindow* window = Create(slot)) {
    ShowMaximized(window);
    Finish(window);
  }
}

void ChildView::ShowQueryDesigner(DesignSlot slot) {
  DesignWindow* window = Window(slot);
  // Noted before Create changes window, because the steps below depend on whether the designer was
  // already there.
  const bool present = window != nullptr;
  // Their designers come from a library of their own; without it the request says so and the
  // window on show stays.
  if (!present && !HasDesignWindow(slot)) {
    const char* name = slot == DetailDesigner          ? "明细账"
                       : slot == EasyTreeQueryDesigner ? "不带明细的树的查询"
                                                       : "树查询";
    Tell(client::WindowNotBuiltText(name));
    return;
  }
  HideCurrent();
  if (!present && !(window = Create(slot))) return;
  // An existing designer is sized before it loads, and a new one loads before it is first shown.
  // Unlike in ShowDesigner, a new window is told here to load in mode 1.
  if (present) ShowMaximized(window);
  if (DesignMode == 1) window->LoadDefinition();
  if (!present) ShowMaximized(window);
  window->raise();
  current_ = window;
  window->ResetGridCursor();
}

// A reused form still belongs to the table shown last, so it gets CurTableID before its head is
// filled. A new form is sized first and then filled, with no SetTableId call here.
void ChildView::ShowTreeQueryPreview() {
  HideCurrent();
  DesignWindow* window = Window(TreeQueryPreview);
  if (window) {
    window->SetTableId(CurTableID);
    window->FillGridHead();
    window->ShowHeadFields();
    ShowMaximized(window);
  } else {
    if (!(window = Create(TreeQueryPreview))) return;
    ShowMaximized(window);
    window->FillGridHead();
    window->ShowHeadFields();
  }
  Finish(window);
}

void ChildView::OnShowBasicTable() {
  if (DesignMode == 2)
    ShowNewPreview(BasicTablePreview);
  else
    ShowDesigner(BasicTableDesigner);
}

void ChildView::OnShowTree() {
  if (DesignMode == 2)
    ShowNewPreview(TreePreview);
  else
    ShowDesigner(TreeDesigner);
}

void ChildView::OnShowBill() {
  if (DesignMode == 2)
    ShowNewPreview(BillPreview);
  else
    ShowDesigner(BillDesigner);
}

// Unlike the other bill preview, this form is kept and pointed at the new table. It ends with
// ResetGridCursor where Finish would set the focus on the window.
void ChildView::OnShowQueryBill() {
  if (DesignMode != 2) {
    ShowDesigner(QueryBillDesigner);
    return;
  }
  HideCurrent();
  DesignWindow* window = Window(QueryBillPreview);
  if (window) {
    window->SetTableId(CurTableID);
    window->FillGridHead();
    ShowMaximized(window);
    window->raise();
    // Again at the form's full size.
    window->FillGridHead();
  } else {
    if (!(window = Create(QueryBillPreview))) return;
    ShowMaximized(window);
    window->raise();
  }
  current_ = window;
  window->ResetGridCursor();
}

void ChildView::OnShowTreeQuery() {
  if (DesignMode == 2)
    ShowTreeQueryPreview();
  else
    ShowQueryDesigner(TreeQueryDesigner);
}

// In mode 2 this shares the TreeQueryPreview slot with OnShowTreeQuery, so either request reuses
// the form the other one made.
void ChildView::OnShowEasyTreeQuery() {
  if (DesignMode == 2)
    ShowTreeQueryPreview();
  else
    ShowQueryDesigner(EasyTreeQueryDesigner);
}

// There is no preview form for this kind: in mode 2 the request is dropped and the window on show
// stays.
void ChildView::OnShowDetail() {
  if (DesignMode != 2) ShowQueryDesigner(DetailDesigner);
}

void ChildView::OnShowDeleteTable() {
  ShowDesigner(DeleteTable);
}

void ChildView::OnShowOrder() {
  if (DesignMode != 2) ShowDesigner(OrderDesigner);
}

void ChildView::OnClosePreviews() {
  current_ = nullptr;
  for (DesignSlot slot : kClosingOrder) Empty(slot);
}

// The edit check sits here and not in the show handlers, which event() calls as well.
void ChildView::OnCommand(int commandId) {
  if (RefusedWhileEditing()) return;
  switch (commandId) {
    case command::kBasicTable:
      return OnShowBasicTable();
    case command::kTree:
      return OnShowTree();
    case command::kBill:
      return OnShowBill();
    case command::kQueryBill:
      return OnShowQueryBill();
    case command::kTreeQuery:
      return OnShowTreeQuery();
    case command::kDetail:
      return OnShowDetail();
    case command::kEasyTreeQuery:
      return OnShowEasyTreeQuery();
    case command::kDeleteTable:
      return OnShowDeleteTable();
    default:
      return;
  }
}

// Returning true marks a design message as handled. Everything else must reach QWidget::event,
// which dispatches painting, resizing and the other ordinary events, resizeEvent below among them.
bool ChildView::event(QEvent* event) {
  switch (DesignMessageOf(event)) {
    case VM_BASICTABLE:
      OnShowBasicTable();
      return true;
    case VM_TREE:
      OnShowTree();
      return true;
    case VM_BILL:
      OnShowBill();
      return true;
    case VM_QUERYBILL:
      OnShowQueryBill();
      return true;
    case VM_TREEQUERY:
      OnShowTreeQuery();
      return true;
    case VM_EASYTREEQUERY:
      OnShowEasyTreeQuery();
      return true;
    case VM_DETAIL:
      OnShowDetail();
      return true;
    case VM_DELETETABLE:
      OnShowDeleteTable();
      return true;
    case VM_ORDER:
      OnShowOrder();
      return true;
    case VM_CLOSEPREVIEWS:
      OnClosePreviews();
      return true;
    default:
      return QWidget::event(event);
  }
}

void ChildView::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  // Needed before the loop: an empty slot is null and would match a null current_, which would
  // then be dereferenced.
  if (!current_) return;
  for (DesignSlot slot : kRefitted) {
    // Only a current window from a kRefitted slot is fitted again. A current preview form matches
    // none of them and keeps its geometry.
    if (Window(slot) != current_) continue;
    current_->hide();
    ShowMaximized(current_);
    current_->raise();
    return;
  }
}

}  // namespace koval::designer
