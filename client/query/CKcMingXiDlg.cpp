#include "client/query/CKcMingXiDlg.h"

#include <QApplication>
#include <QVBoxLayout>

#include "client/query/GridDisplay.h"
#include "client/shell/CXPButton.h"
#include "client/shell/DialogLook.h"
#include "client/shell/MyClass.h"
#include "client/shell/ServerObject.h"
#include "common/PackedGrid.h"
#include "server/trees/IQueryBill.h"

namespace koval::client {

CKcMingXiDlg::CKcMingXiDlg(QWidget* parent)
    : QDialog(parent),
      m_grid(new ui::FlexGrid(this)),
      ExitButton(new CXPButton(QStringLiteral("退出(&C)"), this)) {
  setWindowTitle(QStringLiteral("明细"));
  SetDialogBackground(*this, QColor(212, 208, 220));
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(m_grid, 1);
  layout->addWidget(ExitButton, 0, Qt::AlignRight);
  resize(420, 360);
  connect(ExitButton, &QPushButton::clicked, this, &QDialog::accept);
}

int CKcMingXiDlg::exec() {
  OnInitDialog();
  return QDialog::exec();
}

void CKcMingXiDlg::OnInitDialog() {
  setWindowTitle(QString::fromStdString(m_strCaption));
  FillGrid();
}

void CKcMingXiDlg::FillGrid() {
  m_rows = query::QueryGrid();
  m_rows.SetCols(3);
  m_rows.SetRows(1);
  m_rows.SetFixedCols(0);
  const char* heads[] = {"单号", "主数量", "辅数量"};
  const int widths[] = {60, 100, 100};
  for (int c = 0; c < 3; ++c) {
    m_rows.SetText(0, c, heads[c]);
    m_rows.SetColWidth(c, widths[c] * 15);
    m_rows.SetColAlignment(c, 4);
  }
  m_rows.SetMergeCol(0, true);
  QApplication::setOverrideCursor(Qt::WaitCursor);
  if (auto bills = CreateServerObject<IQueryBill>("Billcore.QueryBill",
                                                  CreationFailure::Text("打开中间层组件失败!"))) {
    const MyClass number;
    const Variant answer = bills->DWKC_ShowDanJu(m_nTag, m_nCPID, m_strBTime, m_strETime, m_nCKID);
    if (auto rows = bills.Failed() ? std::nullopt : PackedGrid::FromVariant(answer)) {
      for (int r = 0; r < rows->Rows(); ++r)
        m_rows.AddItem(rows->CellString(r, 0) + "\t" +
                       number.FormatDecimal(rows->Cell(r, 1), m_nMainDecimals) + "\t" +
                       number.FormatDecimal(rows->Cell(r, 2), m_nAuxDecimals));
    }
    // The answer's last row is its total; without rows the heading keeps "单号".
    if (m_rows.Rows() > 1) m_rows.SetText(m_rows.Rows() - 1, 0, "合 计");
  }
  QApplication::restoreOverrideCursor();
  query::ShowGrid(m_rows, *m_grid);
}

}  // namespace koval::client
