#pragma once
// The client area of the design platform's frame. It owns every designer and preview form in a
// slot of its own, shows one of them at a time filling the view, and decides by the design mode
// whether a request opens a designer empty (0), a designer loaded with the definition of
// CurTableID (1) or the preview form of that table (2).
#include <QPointer>
#include <array>

#include "designer/shell/DesignWindow.h"

namespace koval::designer {

class ChildView : public QWidget {
  Q_OBJECT

 public:
  explicit ChildView(QWidget* parent = nullptr);
  ~ChildView() override;

  // The frame's start-up: every designer made once and hidden, in the frame's order. The bill
  // designer's making is the test for a logged-in client.
  void CreateDesignersHidden();

  void OnShowBasicTable();
  void OnShowTree();
  void OnShowBill();
  void OnShowQueryBill();
  void OnShowTreeQuery();
  void OnShowEasyTreeQuery();
  void OnShowDetail();
  void OnShowDeleteTable();
  void OnShowOrder();
  // Every designer and preview form destroyed; the next request makes a fresh one.
  void OnClosePreviews();

  // A command of the 创建模块 menu: refused while an edit is in progress, else the show
  // handler in the current mode.
  void OnCommand(int commandId);

  DesignWindow* Window(DesignSlot slot) const { return slots_[Index(slot)]; }
  DesignWindow* CurrentWindow() const { return current_; }

 protected:
  bool event(QEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;

 private:
  static int Index(DesignSlot slot) { return static_cast<int>(slot); }
  DesignWindow* Create(DesignSlot slot);
  void Empty(DesignSlot slot);
  void HideCurrent();
  void ShowMaximized(DesignWindow* window);
  // To the top, the current window, with the focus.
  void Finish(DesignWindow* window);
  // Modes 0 and 1 of a designer slot: the existing designer (loaded again in mode 1) or a new
  // one, which loads itself.
  void ShowDesigner(DesignSlot slot);
  // Mode 2 of the basic-table, tree and bill previews: always a new form.
  void ShowNewPreview(DesignSlot slot);
  // The tree-query designers (with detail, without detail) and the detail-ledger designer.
  void ShowQueryDesigner(DesignSlot slot);
  void ShowTreeQueryPreview();

  std::array<QPointer<DesignWindow>, kDesignSlots> slots_;
  QPointer<DesignWindow> current_;
};

}  // namespace koval::designer
