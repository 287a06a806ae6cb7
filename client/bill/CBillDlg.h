#pragma once
// The bill window as the main view hosts it: the widgets of one bill type's window, bound to its
// BillWindowModel. Each handler keeps the name the main view routes its commands to; it hands
// what the operator typed to the model, runs the model's handler and shows the result.
#include <QFont>
#include <array>
#include <memory>
#include <string>

#include "client/bill/BillSession.h"
#include "client/bill/BillWindowModel.h"
#include "client/shell/CModuleWindow.h"

class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QToolButton;

namespace koval::client {

class CFlatDatetime1;
class CFlatEdit;
class CMyStatic;
class CTamselGrid;
class InPlaceEditor;

class CBillDlg : public CModuleWindow {
  Q_OBJECT

 public:
  explicit CBillDlg(QWidget* parent = nullptr);
  ~CBillDlg() override;

  BillWindowModel& Model() { return m_model; }
  InPlaceEditor& InPlace() { return *m_editor; }

  // --- The main view's side ---
  void ApplyModule(const ModuleRecord& record, Moment moment) override;
  bool HandleCommand(int commandId) override;
  std::optional<bool> CommandAvailable(int commandId) const override;
  bool SaveForQuestion() override;
  bool SettleFocusedField() override;
  bool CarriesTyping() const override { return true; }
  std::unique_ptr<Typing> TakeTyping() override;
  std::string ShowTyping(const Typing& typing) override;
  void Reused() override;
  bool OnlyDiscardedTyping() const override;
  void FirstShown() override;
  int ContextPopup() const override;
  const ui::FlexGrid* MainGrid() const override;
  void SaveColumnWidths() override;

  // --- The window's handlers, as the main view and the controls reach them ---
  bool OnInitDialog();
  void OnSize();
  void OnOK();
  void OnHeadLookup(int slot);
  void OnHeadComboKillFocus(int slot);
  void OnHeadEditKillFocus(int slot);
  void OnGridRowColChange();
  void OnCellComboEditChange();
  void OnKeyDown(int key);
  bool OnSave();
  void OnNew();
  void OnFirst();
  void OnPrevious();
  void OnNext();
  void OnLast();
  void OnSearch();
  void OnAdd();
  void OnInsertRow();
  void OnDelete();
  void OnAudit();
  void OnBatchAudit();
  void OnPrint(int preview = 0);
  void OnPreview();
  void OnSelectTemplate();
  void OnSaveTemplate();
  void OnTemplateCount();
  void OnExport();
  void OnRefreshCombos();
  void OnProducts();
  void OnDiscount(int mode);
  void OnUnifyPrice();
  void OnUnifyUnit();
  void OnPasteData();
  void OnImportOrder();
  void OnStopOrder();
  void OnDeleteBill();
  void OnScaleImport();
  void OnImportStocktaking();
  void OnConfirm();
  void OnImportDelivery();
  void OnImportSourceBills();
  void OnShowSourceBill();
  void OnTurnVoucher();
  void OnTurnCashier();
  void OnUndoVoucher();
  void OnOpenVoucher();
  void OnFileLocation() {}
  void OnGridDblClick() {}

  // Shows the model as it is now: grid, editors, head, fixed controls, marks.
  void Sync();

  // --- Controls (public so the view tests drive them as an operator would) ---
  CTamselGrid* m_Grid = nullptr;             // 1007
  CFlatDatetime1* m_datePicker = nullptr;    // 1093
  CFlatEdit* m_editNumber = nullptr;         // 1092
  CFlatEdit* m_editRecorder = nullptr;       // 1012
  CFlatEdit* m_editAuditor = nullptr;        // 1032
  CFlatEdit* m_editSearch = nullptr;         // 19020
  CFlatEdit* m_editTemplateCount = nullptr;  // 19021
  QPushButton* m_btnSearch = nullptr;        // 1004
  QPushButton* m_btnSaveTemplate = nullptr;  // 1009
  QPushButton* m_btnSave = nullptr;          // 1030
  QPushButton* m_btnPrint = nullptr;         // 9009
  QPushButton* m_btnPreview = nullptr;       // 9015
  QPushButton* m_btnFirst = nullptr;         // 1003
  QPushButton* m_btnPrevious = nullptr;      // 1005
  QPushButton* m_btnNext = nullptr;          // 1008
  QPushButton* m_btnLast = nullptr;          // 19000
  QPushButton* m_btnTurnVoucher = nullptr;   // 1112 转凭证(&V), hidden
  QPushButton* m_btnUndoVoucher = nullptr;   // 1117 反结转(&Q), hidden
  QLineEdit* m_cellEdit = nullptr;           // 1002, the in-place editor's edit
  QComboBox* m_cellCombo = nullptr;          // 1000, and its list
  QPushButton* m_btnProducts = nullptr;      // 1016 产品, beside the list
  QLabel* m_stampAudited = nullptr;          // 1046 已审核
  QLabel* m_stampStopped = nullptr;          // 1047 已停用
  QLabel* m_stampCarried = nullptr;          // 1048 已结转
  QLabel* m_stampAllocated = nullptr;        // 1049 已分配
  CMyStatic* m_staticSource = nullptr;       // 1107
  CMyStatic* m_staticStatus = nullptr;       // 1109
  CMyStatic* m_staticPrinted = nullptr;      // 1110 此单据已打印
  CMyStatic* m_staticVoucher = nullptr;      // 1113 已转入财务凭证
  struct HeadSlot {
    QLabel* label = nullptr;
    CFlatEdit* edit = nullptr;      // kind 编辑框
    QComboBox* combo = nullptr;     // kind 组合框
    QToolButton* lookup = nullptr;  // '..' of an edit with a source table
  };
  std::array<HeadSlot, kHeadSlots> m_slots;

 protected:
  void resizeEvent(QResizeEvent* event) override;
  void paintEvent(QPaintEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void CreateControls();
  void ConnectSignals();
  void SetHooks();
  // What the operator typed, handed to the model before a handler runs.
  void Push();
  // A command of the window: the open cell committed first and the focused head field settled,
  // then the model's handler between Push and Sync; nothing runs when either refused its text.
  template <class Fn>
  auto Command(Fn&& fn) {
    if (!CommitOpenCell() || !SettleFocusedField()) return decltype(fn())();
    return Run(std::forward<Fn>(fn));
  }
  // The open cell committed through the in-place editor; false when its text was refused.
  bool CommitOpenCell();
  // Runs a model handler between Push and Sync.
  template <class Fn>
  auto Run(Fn&& fn) {
    Push();
    if constexpr (std::is_void_v<decltype(fn())>) {
      fn();
      Sync();
    } else {
      auto result = fn();
      Sync();
      return result;
    }
  }
  void SyncGrid();
  void SyncEditor();
  void SyncHead();
  void SyncControls();
  void MakeHeadControl(int slot);
  void PlaceHeadControl(int slot, const QRect& rect);
  void NameHeadControl(int slot);
  // The columns widened to their texts (all of them anew after a new layout), then shown with the
  // grid's room shared out.
  void FitColumns(bool layout);
  void ShowColumnWidths();
  void OnColumnDragged(int tableCol, int pixels);
  std::vector<int> ColumnWidthsTwips() const;

  AppBillSession m_session;
  BillWindowModel m_model;
  // After the model: it goes first, and no commit reaches a model that is gone.
  std::unique_ptr<InPlaceEditor> m_editor;
  bool m_initialised = false;
  bool m_syncing = false;
  // Set when a field left refused what was typed into it (the template count).
  bool m_leftRefused = false;
  uint64_t m_shownLayout = ~0ULL;
  // Pixels per grid column before the room is shared out: what is saved as the operator's.
  std::vector<int> m_columnWidths;
  bool m_settingWidths = false;
  QFont m_fontHead;
  QGroupBox* m_frameGrid = nullptr;
  QGroupBox* m_frameHead = nullptr;
  QGroupBox* m_frameSearch = nullptr;
  QLabel* m_picture1119 = nullptr;
  QLabel* m_labelDate = nullptr;
  QLabel* m_labelNumber = nullptr;
  QLabel* m_labelAuditor = nullptr;
  QLabel* m_labelRecorder = nullptr;
  QLabel* m_labelSearch = nullptr;
  QLabel* m_labelCount = nullptr;
  int m_titleBand = 45;
};

}  // namespace koval::client
