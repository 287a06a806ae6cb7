#pragma once
// The bill card ("单据卡片"): the widgets of a BillCardModel, read-only. Escape and the close box
// keep the grid's widths before the card closes.
#include <QDialog>
#include <array>

#include "client/bill/BillCardModel.h"

class QLabel;
class QLineEdit;
class QPushButton;
class QTableView;
class QTableWidget;

namespace koval::client {

// The grid's alignment codes: 0 to 2 left, 3 to 5 centred, 6 to 8 right.
Qt::Alignment AlignmentOf(int code);

class CShowBillDlg : public QDialog {
  Q_OBJECT

 public:
  explicit CShowBillDlg(QWidget* parent = nullptr);

  // Shows the card over `parent` on the bills given; the window's own openers use this.
  static void Open(QWidget* parent, int32_t table, const std::string& caption,
                   const std::vector<int32_t>& bills, int32_t shown);

  int DoModal();
  void Sync();
  void SaveColumnWidths();
  void reject() override;
  bool eventFilter(QObject* watched, QEvent* event) override;
  // The frozen columns' view laid over the left of the grid, sized to them.
  void PlaceFrozen();

  BillCardModel m_model;
  QLabel* m_title = nullptr;
  QLineEdit* m_editDate = nullptr;      // 1002
  QLineEdit* m_editAuditor = nullptr;   // 1005
  QLineEdit* m_editRecorder = nullptr;  // 1006
  std::array<QLabel*, 8> m_headLabels{};
  std::array<QLineEdit*, 8> m_headEdits{};
  QTableWidget* m_grid = nullptr;  // 1007
  // The model's frozen columns: a second view over the grid's cells, laid over its left part,
  // that scrolls only up and down with it.
  QTableView* m_frozen = nullptr;
  QPushButton* m_sourceNote = nullptr;   // 1145
  QPushButton* m_btnFirst = nullptr;     // 173
  QPushButton* m_btnPrevious = nullptr;  // 1015
  QPushButton* m_btnNext = nullptr;      // 172
  QPushButton* m_btnLast = nullptr;      // 170
};

}  // namespace koval::client
