/*
 * Asks the server for a partner's bills, lists them and returns the ones marked. The caller sets
 * m_nKind, m_nBillID and m_nGYSID before exec, which fills the grid anew on each call. The m_arr
 * vectors filled from the answer run in parallel, one entry per answer row, and entry r stands in
 * grid row r + 1 under the heading. Clicks change m_rows, which is then shown again, and OnOK
 * turns the marks into indexes into those vectors.
 */
#include "client/query/CDanJuListDlg.h"

#include <QHBoxLayout>
#include <QVBoxLayout>
#include <cstdio>

#include "client/query/GridDisplay.h"
#include "client/shell/MyClass.h"
#include "client/widgets/CXPButton.h"
#include "client/widgets/DialogLook.h"
#include "client/widgets/Prompt.h"
#include "client/widgets/ServerObject.h"
#include "client/widgets/ShownTexts.h"
#include "common/PackedGrid.h"
#include "platform/text/Trim.h"
#include "server/bills/IBillTable.h"

namespace koval::client {
namespace {

constexpr int kChoiceCol = 7;

}  // namespace

CDanJuListDlg::CDanJuListDlg(QWidget* parent)
    : QDialog(parent),
      m_grid(new ui::FlexGrid(this)),
      OkButton(new CXPButton(QStringLiteral("确定(&O)"), this)),
      CancelButton(new CXPButton(QStringLiteral("取消(&C)"), this)) {
  setWindowTitle(QStringLiteral("单据列表"));
  SetDialogBackground(*this, QColor(212, 208, 220));
  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  buttons->addWidget(OkButton);
  buttons->addWidget(CancelButton);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(20, 25, 20, 20);
  layout->addWidget(m_grid, 1);
  layout->addLayout(buttons);
  resize(720, 420);
  connect(OkButton, &QPushButton::clicked, this, &CDanJuListDlg::OnOK);
  connect(CancelButton, &QPushButton::clicked, this, &QDialog::reject);
  // The signal counts rows without the fixed ones, while OnGridClick counts the heading too: with
  // one fixed row, table row 0 is grid row 1.
  connect(m_grid, &QTableWidget::cellClicked, this,
          [this](int tableRow, int) { OnGridClick(tableRow + m_grid->FixedRows()); });
}

int CDanJuListDlg::exec() {
  OnInitDialog();
  return QDialog::exec();
}

void CDanJuListDlg::OnInitDialog() {
  FillGrid();
}

void CDanJuListDlg::FillGrid() {
  m_rows = query::QueryGrid();
  m_rows.SetCols(8);
  m_rows.SetRows(1);
  m_rows.SetFixedCols(0);
  const bool receivable = m_nKind != 0;
  const char* heads[] = {"单据号",
                         "当日单号",
                         "单据名称",
                         "日  期",
                         receivable ? "应收金额" : "应付金额",
                         receivable ? "已收金额" : "已付金额",
                         receivable ? "未收金额" : "未付金额",
                         "选择"};
  const int widths[] = {60, 80, 80, 80, 80, 80, 80, 30};
  for (int c = 0; c < 8; ++c) {
    m_rows.SetText(0, c, heads[c]);
    m_rows.SetColWidth(c, widths[c] * 15);
    m_rows.SetColAlignment(c, 4);
  }
  m_rows.SetMergeCol(0, true);
  // Emptied before the server is asked, so a failed call leaves the heading alone and no entries
  // from an earlier fill.
  for (auto* list : {&m_arrTableIds, &m_arrBillIds}) list->clear();
  for (auto* list : {&m_arrBillTexts, &m_arrSerialTexts, &m_arrDates, &m_arrNames, &m_arrAmounts,
                     &m_arrPaid, &m_arrOpen})
    list->clear();
  auto bills = CreateServerObject<IBillTable>("Billcore.BillTable",
                                              CreationFailure::Text("创建中间层组件失败"));
  if (bills) {
    const Variant answer = bills->DWHKD(m_nBillID, m_nGYSID, m_nKind);
    // A failed call and an answer that cannot be unpacked end alike: no rows are added, and the
    // dialog still opens.
    if (auto rows = bills.Failed() ? std::nullopt : PackedGrid::FromVariant(answer)) {
      const MyClass number;
      for (int r = 0; r < rows->Rows(); ++r) {
        auto cell = [&](int c) { return rows->CellString(r, c); };
        const int32_t bill = text::LeadingInt(cell(1));
        m_arrTableIds.push_back(text::LeadingInt(cell(0)));
        m_arrBillIds.push_back(bill);
        m_arrBillTexts.push_back(BillNumberText(bill));
        m_arrSerialTexts.push_back(BillNumberText(text::LeadingInt(cell(2))));
        m_arrNames.push_back(cell(3));
        m_arrDates.push_back(cell(4));
        m_arrAmounts.push_back(number.FormatDecimal(cell(5), 2));
        m_arrPaid.push_back(number.FormatDecimal(cell(6), 2));
        m_arrOpen.push_back(number.FormatDecimal(cell(7), 2));
        // Seven fields fill columns 0 to 6. The choice column 7 gets no text, which OnGridClick
        // and OnOK take as unmarked.
        m_rows.AddItem(m_arrBillTexts.back() + "\t" + m_arrSerialTexts.back() + "\t" +
                       m_arrNames.back() + "\t" + m_arrDates.back() + "\t" + m_arrAmounts.back() +
                       "\t" + m_arrPaid.back() + "\t" + m_arrOpen.back());
      }
    }
  }
  query::ShowGrid(m_rows, *m_grid);
}

void CDanJuListDlg::OnGridClick(int row) {
  // The heading row and rows past the end cannot be marked.
  if (row < 1 || row >= m_rows.Rows()) return;
  // Anything but the tick counts as unmarked, so the first click on a fresh row marks it and the
  // next one writes a blank and turns the row white again.
  const bool mark = m_rows.Text(row, kChoiceCol) != "√";
  m_rows.SetText(row, kChoiceCol, mark ? "√" : " ");
  m_rows.SetRowColour(row, 0, mark ? query::Rgb(210, 230, 255) : query::Rgb(255, 255, 255));
  query::ShowGrid(m_rows, *m_grid);
}

void CDanJuListDlg::OnOK() {
  // Rebuilt here and nowhere else, so the list describes the current choice only after exec has
  // returned as accepted.
  m_arrChosenRows.clear();
  // Grid row 3 gives index 2, the place of that bill in m_arrBillIds and the other vectors. With
  // no row marked the dialog stays open.
  for (int r = 1; r < m_rows.Rows(); ++r)
    if (m_rows.Text(r, kChoiceCol) == "√") m_arrChosenRows.push_back(r - 1);
  if (m_arrChosenRows.empty()) {
    Prompt("请选择列表项目!", ui::MessageIcon::Warning);
    return;
  }
  accept();
}

}  // namespace koval::client
