/*
 * Shows the detail rows for one figure in a grid that is read once per run. The opener fills the
 * public fields, then exec names the window, asks StockDetailGrid for the rows and shows them
 * before the modal loop starts.
 */
#include "client/query/CKcMingXiDlg.h"

#include <QApplication>
#include <QVBoxLayout>

#include "client/query/GridDisplay.h"
#include "client/query/StockDetailModel.h"
#include "client/widgets/CXPButton.h"
#include "client/widgets/DialogLook.h"
#include "client/widgets/FieldLabel.h"

namespace koval::client {

CKcMingXiDlg::CKcMingXiDlg(QWidget* parent)
    : QDialog(parent),
      Subject(new QLabel(this)),
      m_grid(new ui::FlexGrid(this)),
      ExitButton(new CXPButton(QStringLiteral("退出(&C)"), this)) {
  setWindowTitle(QStringLiteral("明细"));
  SetDialogBackground(*this, QColor(212, 208, 220));
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(Subject);
  layout->addWidget(m_grid, 1);
  // The totals are pinned once here, so that OnInitDialog can look them up and name them on each
  // run.
  query::PinTotals(*m_grid);
  layout->addWidget(ExitButton, 0, Qt::AlignRight);
  resize(420, 360);
  connect(ExitButton, &QPushButton::clicked, this, &QDialog::accept);
}

int CKcMingXiDlg::exec() {
  OnInitDialog();
  return QDialog::exec();
}

void CKcMingXiDlg::OnInitDialog() {
  // The title is set first because the names given to the grid and its totals are read back from
  // it.
  setWindowTitle(QString::fromStdString(m_strCaption));
  NameList(*m_grid, windowTitle(), QStringLiteral("明细"));
  PinnedTotals::Of(*m_grid)->NameFor(windowTitle());
  // The title names only the figure: which product and period it is of stand above the grid.
  Subject->setText(QStringLiteral("产品: %1    期间: %2 至 %3")
                       .arg(QString::fromStdString(m_strProduct).trimmed(),
                            QString::fromStdString(m_strBTime),
                            QString::fromStdString(m_strETime)));
  FillGrid();
}

// Override cursors stack in Qt, so the wait cursor set here is paired with one restore, made once
// the rows are in and before they are shown.
void CKcMingXiDlg::FillGrid() {
  QApplication::setOverrideCursor(Qt::WaitCursor);
  m_rows = query::StockDetailGrid({m_strCaption, m_strBTime, m_strETime, m_nTag, m_nCPID, m_nCKID,
                                   m_nMainDecimals, m_nAuxDecimals});
  QApplication::restoreOverrideCursor();
  query::ShowGrid(m_rows, *m_grid);
}

}  // namespace koval::client
