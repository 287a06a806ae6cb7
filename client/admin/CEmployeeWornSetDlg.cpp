/*
 * Shows the alarm modules of one operator with a tick for each and lets the ticks be changed and
 * saved. The ticks live in the model: double clicks and the two buttons for all or none change
 * them there, and ShowTicks() redraws the column from the model. Grid row r stands for entry r - 1
 * of model_.Rows(). Changes are handed to Save() by the save button; leaving the dialog does not
 * call it.
 */
#include "client/admin/CEmployeeWornSetDlg.h"

#include <QGroupBox>
#include <QKeyEvent>

#include "client/admin/AdminGrid.h"
#include "client/widgets/CXPButton.h"
#include "client/widgets/ClientToolTip.h"
#include "client/widgets/FieldLabel.h"
#include "client/widgets/RefusedTyping.h"

namespace koval::client {
namespace {

using ui::FlexGrid;

// Counted from 0, this is the third column set up in OnInitDialog() and the one where a double
// click has an effect.
constexpr int kTickColumn = 2;

}  // namespace

CEmployeeWornSetDlg::CEmployeeWornSetDlg(int32_t operatorId, std::string operatorName,
                                         QWidget* parent)
    : AdminDialog(QString(), parent),
      Grid(new CTamselGrid(this)),
      SaveButton(new CXPButton(QStringLiteral("保存(&A)"), this)),
      AllButton(new CXPButton(QStringLiteral("全选(&L)"), this)),
      ClearButton(new CXPButton(QStringLiteral("清除(&D)"), this)),
      RefreshButton(new CXPButton(QStringLiteral("刷新(&R)"), this)),
      ExitButton(new CXPButton(QStringLiteral("退出(&C)"), this)),
      Frame(new QGroupBox(this)),
      model_(session_, operatorId, std::move(operatorName)) {
  resize(480, 360);
  Frame->lower();
  connect(SaveButton, &QPushButton::clicked, this, &CEmployeeWornSetDlg::OnSave);
  connect(AllButton, &QPushButton::clicked, this, &CEmployeeWornSetDlg::OnSelectAll);
  connect(ClearButton, &QPushButton::clicked, this, &CEmployeeWornSetDlg::OnClearAll);
  connect(RefreshButton, &QPushButton::clicked, this, &CEmployeeWornSetDlg::FillGrid);
  connect(ExitButton, &QPushButton::clicked, this, &QDialog::reject);
  connect(Grid, &QTableWidget::cellDoubleClicked, this, [this] { OnGridDblClick(); });
  // A double click ticks; nothing is typed.
  RefuseTypingOn(*Grid);
}

void CEmployeeWornSetDlg::OnInitDialog() {
  SetClientToolTip(SaveButton, QStringLiteral("保存"), QStringLiteral("保存操作员的报警设置"));
  SetClientToolTip(AllButton, QStringLiteral("全选"), QStringLiteral("选择全部报警"));
  SetClientToolTip(ClearButton, QStringLiteral("清除"), QStringLiteral("清除全部报警"));
  SetClientToolTip(ExitButton, QStringLiteral("退出"), QStringLiteral("退出操作员报警设置"));
  SetClientToolTip(RefreshButton, QStringLiteral("刷新"), QStringLiteral("刷新表格"));
  SetUpGrid(*Grid, {{"序号", 600, FlexGrid::Align::Center},
                    {"报警模块名称", 3240, FlexGrid::Align::Left},
                    {"是否报警", 1500, FlexGrid::Align::Center}});
  Grid->SetMergeCol(0, true);
  FillGrid();
  setWindowTitle(QString::fromStdString(model_.Caption()));
  // Takes its text from the window title, which therefore has to be set first.
  NameList(*Grid, windowTitle(), QStringLiteral("列表"));
  // Places the grid and the buttons by hand, without waiting for a resize; the null event is
  // allowed for in resizeEvent().
  resizeEvent(nullptr);
}

void CEmployeeWornSetDlg::FillGrid() {
  model_.FillGrid();
  // Keeps the heading and drops the rows of an earlier filling, as the refresh button calls this
  // method again.
  Grid->SetRows(1);
  for (const AlarmModuleRow& module : model_.Rows()) {
    const int row = Grid->Rows();
    // The first module gives "1", its name and an empty third cell, which ShowTicks() fills
    // afterwards. The name is inserted last, so a percent sign in it is not taken for a
    // placeholder.
    Grid->AddItem(QStringLiteral("%1\t%2\t").arg(row).arg(QString::fromStdString(module.name)),
                  row);
    Grid->SetRowData(row, module.id);
  }
  ShowFilledRows(*Grid);
  // With no modules there is no row 1 to make current.
  if (Grid->Rows() > 1) Grid->SetCurrent(1, 1);
  ShowTicks();
}

void CEmployeeWornSetDlg::ShowTicks() {
  const std::vector<AlarmModuleRow>& rows = model_.Rows();
  // Writes the whole column, blanks included, so that a tick taken away also disappears from the
  // grid.
  for (size_t i = 0; i < rows.size(); ++i)
    Grid->SetTextMatrix(static_cast<int>(i) + 1, kTickColumn,
                        rows[i].ticked ? QStringLiteral("√") : QString());
}

void CEmployeeWornSetDlg::OnGridDblClick() {
  // Goes by the grid's current cell; the heading and the other two columns are ignored.
  if (Grid->Row() < 1 || Grid->Col() != kTickColumn) return;
  model_.Toggle(Grid->Row() - 1);
  ShowTicks();
}

void CEmployeeWornSetDlg::OnSelectAll() {
  model_.SetAll(true);
  ShowTicks();
}

void CEmployeeWornSetDlg::OnClearAll() {
  model_.SetAll(false);
  ShowTicks();
}

void CEmployeeWornSetDlg::OnSave() {
  model_.Save();
}

void CEmployeeWornSetDlg::keyPressEvent(QKeyEvent* event) {
  // Enter does nothing here; Escape closes.
  if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) return;
  QDialog::keyPressEvent(event);
}

void CEmployeeWornSetDlg::resizeEvent(QResizeEvent* event) {
  // OnInitDialog() calls with null, which the base class must not receive.
  if (event) QDialog::resizeEvent(event);
  PlaceGrid(*Grid, *Frame, {SaveButton, AllButton, ClearButton, RefreshButton, ExitButton});
}

}  // namespace koval::client
