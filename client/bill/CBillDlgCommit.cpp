// Committing a body cell (typed values, looked-up names, derived columns, formulas and totals),
// picking items into the body, and the blanks that keep equal neighbours apart.
#include <QComboBox>
#include <QPushButton>
#include <cstdio>

#include "client/bill/CBillDlg.h"
#include "client/bill/CellInput.h"
#include "client/shell/CFlatEdit.h"
#include "client/shell/CMycombobox.h"
#include "client/shell/CMyedit.h"
#include "client/shell/CTamselGrid.h"
#include "client/shell/CTradedeskApp.h"
#include "client/shell/ItemPicker.h"
#include "client/shell/MyClass.h"
#include "client/shell/Prompt.h"
#include "client/shell/ServerObject.h"
#include "client/shell/WaitingProgram.h"
#include "platform/text/Trim.h"
#include "server/trees/ITree.h"

namespace koval::client {
namespace {

// The item data of a combo's selection, or nothing when no item is selected or the text was
// typed over it.
std::optional<int32_t> SelectionData(const QComboBox& combo) {
  // Text typed over a selected item leaves the old index in place, so the index counts only while
  // the item's text still equals what the box shows.
  const int index = combo.currentIndex();
  if (index < 0 || combo.itemText(index) != combo.currentText()) return std::nullopt;
  return combo.itemData(index).toInt();
}

// The value and the id of a DeriveData answer ("value\tid").
std::pair<std::string, int32_t> ReadDerived(const std::string& answer) {
  // An answer without a tab is all value, with id 0; "12.5\t7" gives the value "12.5" and the id
  // 7.
  const size_t tab = answer.find('\t');
  if (tab == std::string::npos) return {answer, 0};
  return {answer.substr(0, tab), text::LeadingInt(answer.substr(tab + 1))};
}

}  // namespace

// Commits what the open edit or list holds into the cell at m_gridRow and m_gridCol. True means
// the text was committed or had not changed; false means the position or state takes no input, the
// text was refused, or no id could be found for it.
bool CBillDlg::RecalcRowAfterPick() {
  const int rows = m_Grid->Rows();
  if (m_bAudited || m_bConfirmed) return false;
  if (theApp.TwoHeaderRows && rows <= 3) return false;
  if (theApp.CurrentModuleKind == 11 && m_nDDTag >= 1) return false;
  if (m_nCurRow == 0 || m_nCurCol == 0 || rows == 2) return false;
  const int row = m_gridRow, col = m_gridCol;
  // The last row holds the totals and is never committed to.
  if (row == rows - 1) return false;
  // Every successful exit goes through here, because a freshly written cell lacks the blanks its
  // row's parity calls for when there are two header rows.
  auto endStep = [this] {
    if (theApp.TwoHeaderRows) StripeRows();
    return true;
  };
  // Column 1 carries the row number, so there is nothing to commit, yet leaving it counts as
  // success.
  if (m_nCurCol == 1) return endStep();
  const BillColumn* column = ColumnOf(col);
  if (!column) return endStep();

  if (!column->IsLookup()) {
    std::string typed(text::Trim(m_cellEdit->text().toStdString()));
    // Copied before the cell is overwritten: both the unchanged test and the substitution below
    // need the former text. The comparison trims it because StripeRow may have padded it.
    const std::string old = Cell(row, col);
    if (text::Trim(old) == typed) return endStep();
    if (!CheckCellInput(column->typeCode, typed)) return false;
    if (column->isBit) typed = BillFormulas::AmountText(*column, MyClass().RemoveCommas(typed));
    SetCell(row, col, typed);
    MarkChanged();
    if (column->total) SumColumn(col);
    if (IsFormulaSource(col)) {
      // A column whose heading contains 率 first has its old value replaced by the new one, and
      // only then are the row's formulas evaluated.
      if (text::Trim(Cell(0, col)).find("率") != std::string_view::npos)
        SubstituteCellValue(std::string(text::Trim(old)), typed, col);
      EvaluateRowFormulas(row, col);
    }
    return endStep();
  }

  std::string text(text::Trim(m_cellCombo->currentText().toStdString()));
  // A derive 2 column is compared by id, not by text. The id list has no header entry, so row 1
  // reads index 0, and a list too short for the row counts as id 0, which never matches.
  if (column->derive == 2) {
    const std::optional<int32_t> selected = SelectionData(*m_cellCombo);
    const int32_t kept =
        m_lookupIds.List(1).size() >= static_cast<size_t>(row) ? m_lookupIds.List(1)[row - 1] : 0;
    if (kept != 0 && selected && *selected == kept) return endStep();
  } else if (text == Cell(row, col)) {
    return endStep();
  }

  int32_t chosen = 0;
  // In column 2 a text of 12 or 13 characters whose first seven parse as a number is taken as a
  // barcode carrying both item and weight.
  const bool barcode = col == 2 && (text.size() == 12 || text.size() == 13) &&
                       ParseAmount(text.substr(0, 7)).has_value();
  if (barcode) {
    const int32_t item = text::LeadingInt(text.substr(0, text.size() == 12 ? 7 : 8));
    for (int i = 0; i < m_cellCombo->count(); ++i) {
      if (m_cellCombo->itemData(i).toInt() != item) continue;
      // The last character is dropped and the four after the item id are tenths: "200001201505"
      // gives item 2000012 and "0150", so column 9 gets "15.00" and column 7 gets "1".
      const std::string digits = text.substr(0, text.size() - 1);
      const std::string weight = digits.substr(digits.size() == 11 ? 7 : 8);
      m_cellCombo->setCurrentIndex(i);
      char buffer[64];
      std::snprintf(buffer, sizeof buffer, "%.02f", std::strtod(weight.c_str(), nullptr) / 10.0);
      SetCell(row, 9, buffer);
      SetCell(row, 7, "1");
      const BillColumn* weightColumn = ColumnOf(9);
      if (weightColumn && weightColumn->total) {
        SumColumn(7);
        SumColumn(9);
      }
      if (IsFormulaSource(9)) EvaluateRowFormulas(row, 9);
      text = m_cellCombo->itemText(i).toStdString();
      chosen = item;
    }
  } else {
    // Free text has no selection and starts at 0; the server lookup below must then supply the id.
    chosen = SelectionData(*m_cellCombo).value_or(0);
  }

  auto tree =
      CreateServerObject<ITree>("billcore.Tree", CreationFailure::Text("创建中间层组件失败"));
  if (!tree) return false;
  if (!text.empty()) {
    std::string lookup = text;
    // For column 2 only the part before the first double blank is looked up: "A01  Bolt" sends
    // "A01".
    if (col == 2) {
      const size_t blanks = text.find("  ");
      lookup = blanks == std::string::npos ? std::string() : text.substr(0, blanks);
    }
    const std::string answer =
        tree->HelpCodeNew(column->sourceTable, lookup, column->sourceField).str();
    if (!answer.empty()) {
      // The answer starts with the id, then the text to show: "57\tBolt\tM8" gives id 57 and
      // "Bolt". An id of 0 or less leaves the list's own selection in force.
      const size_t tab = answer.find('\t');
      const int32_t id = text::LeadingInt(answer.substr(0, tab));
      if (id > 0) {
        const int index = m_cellCombo->findData(id);
        if (index >= 0) m_cellCombo->setCurrentIndex(index);
        chosen = id;
        const size_t next = tab == std::string::npos ? tab : answer.find('\t', tab + 1);
        text = tab == std::string::npos
                   ? std::string()
                   : answer.substr(tab + 1, next == std::string::npos ? next : next - tab - 1);
      }
    }
  }
  // Without a positive id the looked-up cell keeps its former text and id.
  if (chosen <= 0) return false;
  SetLookupId(row, col, chosen, 1);

  // A derive 2 column is the row's key: its new id refills each derive 1 column of the row.
  if (column->derive == 2) {
    for (int c = 2; c < m_Grid->Cols(); ++c) {
      const BillColumn* derived = ColumnOf(c);
      if (!derived || derived->derive != 1) continue;
      const auto [value, id] =
          ReadDerived(tree->DeriveData(derived->sourceTable, derived->fieldId, chosen).str());
      // An empty answer clears text and id together, so nothing of the previously chosen item
      // stays behind.
      if (value.empty()) {
        SetCell(row, c, "");
        SetLookupId(row, c, 0, 1);
        continue;
      }
      SetCell(row, c,
              derived->isBit ? BillFormulas::AmountText(*derived, MyClass().RemoveCommas(value))
                             : value);
      SetLookupId(row, c, id, 1);
    }
    // Each totalled column is summed again, but the formulas run once, from the first column that
    // feeds one.
    bool evaluated = false;
    for (int c = 2; c < m_Grid->Cols(); ++c) {
      const BillColumn* data = ColumnOf(c);
      if (data && data->total) SumColumn(c);
      if (!evaluated && IsFormulaSource(c)) {
        EvaluateRowFormulas(row, c);
        evaluated = true;
      }
    }
  }
  SetCell(row, col, text);
  if (IsFormulaSource(col)) EvaluateRowFormulas(row, col);
  MarkChanged();
  return endStep();
}

// --- Picking items ---

void CBillDlg::OnProducts() {
  const BillColumn* column = ColumnOf(m_gridCol);
  ItemPickRequest request;
  request.m_bMulti = 1;
  request.m_nTableID = column ? column->sourceTable : 0;
  request.m_nShowTableID = m_nTableID;
  request.m_bBomAllowed = m_bShowBom;
  ItemPickResult picked;
  if (!RunItemPicker(this, request, picked)) return;
  WaitingProgram waiting("导入数据");

  // The first item goes into the cell being edited, the others into rows of their own.
  auto intoEditedCell = [this](int32_t id) {
    // Only selects the item in the open list; RecalcRowAfterPick then reads it from there. An id
    // the list lacks is passed over.
    const int index = m_cellCombo->findData(id);
    if (index < 0) return false;
    m_cellCombo->setFocus();
    m_cellCombo->setCurrentIndex(index);
    return true;
  };
  const size_t count = picked.m_arrIDs.size();
  // Each exit below has to turn redrawing on again.
  m_Grid->SetRedraw(false);
  if (!picked.m_bBomResult) {
    for (size_t i = 0; i < count; ++i) {
      const std::string name = i < picked.m_arrNames.size() ? picked.m_arrNames[i] : "";
      if (i == 0 || count == 1) {
        if (intoEditedCell(picked.m_arrIDs[i])) RecalcRowAfterPick();
      } else {
        HideCellEditors();
        DeriveRowFromItem(picked.m_arrIDs[i], name);
      }
      SetGridRow(m_Grid->Rows() - 2);
    }
    SetGridCol(0);
    m_Grid->SetRedraw(true);
    return;
  }

  // The search starts at column 2, so 0 can stand for "not found".
  int quantityCol = 0;
  for (int c = 2; c < m_Grid->Cols() && quantityCol == 0; ++c)
    if (const BillColumn* q = ColumnOf(c); q && q->property == 2) quantityCol = c;
  if (quantityCol == 0) {
    m_Grid->SetRedraw(true);
    Prompt("缺少信息列,请与软件供应商联系!", ui::MessageIcon::Warning);
    return;
  }
  const int decimals = ColumnOf(quantityCol)->decimals;
  const MyClass helper;
  for (size_t i = 0; i < count; ++i) {
    const std::string name = i < picked.m_arrNames.size() ? picked.m_arrNames[i] : "";
    const std::string quantity = i < picked.m_arrQuantities.size() ? picked.m_arrQuantities[i] : "";
    if (i == 0 || count == 1) {
      if (intoEditedCell(picked.m_arrIDs[i])) {
        SetCell(m_Grid->Rows() - 2, quantityCol, helper.FormatDecimal(quantity, decimals));
        RecalcRowAfterPick();
      }
    } else {
      HideCellEditors();
      DeriveRowWithQuantity(picked.m_arrIDs[i], name, quantity, quantityCol, decimals);
    }
    SetGridRow(m_Grid->Rows() - 2);
  }
  // Summed afresh over the body rows, without the totals row. Commas must go first, since strtod
  // would read "1,250" as 1.
  double sum = 0;
  for (int r = FirstDataRow(); r <= m_Grid->Rows() - 2; ++r)
    sum += std::strtod(helper.RemoveCommas(Cell(r, quantityCol)).c_str(), nullptr);
  char buffer[64];
  std::snprintf(buffer, sizeof buffer, "%.8f", sum);
  SetCell(m_Grid->Rows() - 1, quantityCol, helper.FormatDecimal(buffer, decimals));
  SetGridCell(m_Grid->Rows() - 2, 0);
  m_Grid->SetRedraw(true);
  m_editTemplateCount->setEnabled(true);
}

// Inserts a row at the totals row's index, which pushes the totals down; the new row is then at
// Rows() - 2, where the callers look for it. If the server object can't be created, the row stays
// with just its number, name and id.
void CBillDlg::DeriveRowFromItem(int32_t id, const std::string& name) {
  const int row = m_Grid->Rows() - 1;
  m_Grid->AddItem("", row);
  // With the first data row at 2, a row inserted at 4 is numbered 3.
  SetCell(row, 1, std::to_string(row - FirstDataRow() + 1));
  SetCell(row, m_gridCol, name);
  SetLookupId(row, m_gridCol, id, 1);
  auto tree =
      CreateServerObject<ITree>("billcore.Tree", CreationFailure::Text("创建中间层组件失败"));
  if (!tree) return;
  for (int c = 2; c < m_Grid->Cols(); ++c) {
    const BillColumn* derived = ColumnOf(c);
    if (!derived || derived->derive != 1) continue;
    const auto [value, valueId] =
        ReadDerived(tree->DeriveData(derived->sourceTable, derived->fieldId, id).str());
    SetCell(row, c,
            derived->isBit && !value.empty()
                ? BillFormulas::AmountText(*derived, MyClass().RemoveCommas(value))
                : value);
    SetLookupId(row, c, value.empty() ? 0 : valueId, 1);
  }
}

// The quantity is written after the derived values, so it wins if the quantity column is itself a
// derived one.
void CBillDlg::DeriveRowWithQuantity(int32_t id, const std::string& name,
                                     const std::string& quantity, int quantityCol, int decimals) {
  DeriveRowFromItem(id, name);
  SetCell(m_Grid->Rows() - 2, quantityCol, MyClass().FormatDecimal(quantity, decimals));
}

// --- Blanks on odd rows ---

void CBillDlg::StripeRow(int row) {
  for (int c = 0; c < m_Grid->Cols(); ++c) {
    // Trimmed first, so repeated striping does not pile up blanks and a row whose parity changed
    // loses its old ones.
    std::string text(text::Trim(Cell(row, c)));
    if (row % 2 == 1) {
      // Odd rows are padded on the side away from the alignment's edge: "12" becomes "12 " for 1,
      // " 12 " for 4 and " 12" for 7. Even rows stay bare, so equal texts in adjacent rows differ.
      const int align = c == 1 ? 4 : ColumnOf(c) ? ColumnOf(c)->align : 0;
      if (align == 1)
        text += " ";
      else if (align == 4)
        text = " " + text + " ";
      else if (align == 7)
        text = " " + text;
    }
    SetCell(row, c, text);
  }
}

// Covers the totals row too, but leaves rows 0 and 1 alone as the two header rows.
void CBillDlg::StripeRows() {
  for (int r = m_Grid->Rows() - 1; r >= 2; --r) StripeRow(r);
}

}  // namespace koval::client
