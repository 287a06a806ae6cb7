// Committing a body cell (typed values, looked-up names, derived columns, formulas and totals),
// picking items into the body, and the rows built from items.
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "client/bill/BillWindowModel.h"
#include "client/bill/CellInput.h"
#include "client/shell/MyClass.h"
#include "client/shell/WaitingProgram.h"
#include "client/widgets/Prompt.h"
#include "platform/text/Printf.h"
#include "platform/text/Trim.h"
#include "server/trees/ITree.h"

namespace koval::client {
namespace {

// A TAB in a cell would shift the columns of every text the bill is written into (the save, the
// print job, the export, a template): typed cells lose them.
std::string WithoutTabs(std::string text) {
  std::erase(text, '\t');
  return text;
}

// The value and the id of a DeriveData answer ("value\tid"); an answer without a TAB, or one
// that is no text, counts as an empty value.
std::pair<std::string, int32_t> ReadDerived(const Variant& answer) {
  // "12.50\t8" gives {"12.50", 8}. "\t8" gives an empty value with id 8, so callers test the value
  // first and store id 0 when it is empty.
  if (!answer.isString()) return {};
  const std::string& text = answer.str();
  const size_t tab = text.find('\t');
  if (tab == std::string::npos) return {};
  return {text.substr(0, tab), text::LeadingInt(text.substr(tab + 1))};
}

}  // namespace

// Commits the open editor's text into the current grid cell. True means the cell was stored or
// needed no change. False means the commit was refused or a server call failed. Plain columns are
// checked, formatted, summed and evaluated locally. Lookup columns must resolve to a positive id
// on the way. The text and selection come from m_editor, so callers must not clear the editor
// before this returns.
bool BillWindowModel::RecalcRowAfterPick() {
  const int rows = m_sheet.Rows();
  if (m_audit.audited || m_orderLinks.confirmed) return false;
  // With two header rows, three rows are the two headers and the total row, so there is no data
  // row to commit. The rows == 2 test below covers the same case for one header row.
  if (m_session.TwoHeaderRows() && rows <= 3) return false;
  if (m_session.CurrentModuleKind() == 11 && m_orderLinks.orderState >= 1) return false;
  if (m_nCurRow == 0 || m_nCurCol == 0 || rows == 2) return false;
  const int row = m_gridRow, col = m_gridCol;
  // The last row holds the totals, which are computed and not typed.
  if (row == rows - 1) return false;
  // Shared ending of the successful paths. A commit writes cells without alignment blanks, so with
  // two header rows the whole body is striped again.
  auto endStep = [this] {
    if (m_session.TwoHeaderRows()) StripeRows();
    return true;
  };
  if (m_nCurCol == 1) return endStep();
  const BillColumn* column = ColumnOf(col);
  if (!column) return endStep();

  if (!column->IsLookup()) {
    std::string typed(text::Trim(WithoutTabs(m_editor.text)));
    const std::string old = Cell(row, col);
    // Both sides are trimmed because odd rows carry alignment blanks. Leaving a cell untouched
    // must not mark the bill as changed.
    if (text::Trim(old) == typed) return endStep();
    if (!CheckCellInput(column->typeCode, typed)) return false;
    // Existing separators are removed before the amount is formatted, so "1,200" and "1200" take
    // the same path.
    if (column->isBit) typed = BillFormulas::AmountText(*column, MyClass().RemoveCommas(typed));
    SetCell(row, col, typed);
    MarkChanged();
    // A quantity typed over a counted one is taken back through the count at the next count.
    m_templates.QuantityTyped(row - FirstDataRow(), col);
    // The cell is already stored here, so the sum includes the new value. The formulas run after
    // it.
    if (column->total) SumColumn(col);
    if (IsFormulaSource(col)) {
      // For a column whose top caption contains "率", the old and new texts are handed to the
      // formula list before the row is evaluated.
      if (text::Trim(Cell(0, col)).find("率") != std::string_view::npos)
        SubstituteCellValue(std::string(text::Trim(old)), typed, col);
      EvaluateRowFormulas(row, col);
    }
    return endStep();
  }

  std::string text(text::Trim(WithoutTabs(m_editor.text)));
  if (column->derive == 2) {
    // The column that drives derived ones is compared by id and not by text, since two items can
    // show the same text. Ids are kept per data position: row 1 reads first[0]. A list too short
    // for the row counts as no id, and the commit goes on.
    const std::optional<int32_t> selected = m_editor.SelectedId();
    const std::vector<int32_t>& first = m_lookupIds.List(1);
    const int32_t kept = first.size() >= static_cast<size_t>(row) ? first[row - 1] : 0;
    if (kept != 0 && selected && *selected == kept) return endStep();
  } else if (text == text::Trim(Cell(row, col))) {
    return endStep();
  }

  int32_t chosen = 0;
  // In column 2, a text of 12 or 13 characters whose first seven parse as an amount is read as a
  // scale label holding item id and weight.
  const bool barcode = col == 2 && (text.size() == 12 || text.size() == 13) &&
                       ParseAmount(text.substr(0, 7)).has_value();
  if (barcode) {
    // The item id is the first 7 characters of a 12-character label, or the first 8 of 13. The
    // last character is dropped, which leaves four for the weight in tenths. "123456701505" gives
    // item 1234567 and "0150", written as "15.00".
    const int32_t item = text::LeadingInt(text.substr(0, text.size() == 12 ? 7 : 8));
    for (size_t i = 0; i < m_editor.items.size(); ++i) {
      if (m_editor.items[i].id != item) continue;
      const std::string digits = text.substr(0, text.size() - 1);
      const std::string weight = digits.substr(digits.size() == 11 ? 7 : 8);
      m_editor.selected = static_cast<int>(i);
      // A bill type without the weight and count columns gets nothing written there.
      if (ColumnOf(9))
        SetCell(row, 9, text::Printf("%.02f", std::strtod(weight.c_str(), nullptr) / 10.0));
      if (ColumnOf(7)) SetCell(row, 7, "1");
      if (const BillColumn* weightColumn = ColumnOf(9); weightColumn && weightColumn->total) {
        SumColumn(7);
        SumColumn(9);
      }
      if (IsFormulaSource(9)) EvaluateRowFormulas(row, 9);
      // The label is replaced by the item's list text, which the server lookup below then works
      // from. If no item matches, chosen stays 0 and the label itself goes to that lookup.
      text = m_editor.items[i].text;
      chosen = item;
    }
  } else {
    chosen = m_editor.SelectedId().value_or(0);
  }

  auto tree = m_server.Open<ITree>(kTree);
  if (!tree) return false;
  if (!text.empty()) {
    std::string lookup = text;
    if (col == 2) {
      // Column 2 texts put the code before the first double blank: "A01  Bolt" is looked up as
      // "A01". Without a double blank an empty code is sent.
      const size_t blanks = text.find("  ");
      lookup = blanks == std::string::npos ? std::string() : text.substr(0, blanks);
    }
    auto answer = m_server.Ask(tree, [&](ITree& t) {
      return t.HelpCodeNew(column->sourceTable, lookup, column->sourceField);
    });
    if (!answer) return false;
    const std::string& found = answer->str();
    if (!found.empty()) {
      // The answer is read as id, TAB, text, with further fields ignored: "15\tBolt\tM8" gives id
      // 15 and "Bolt". A positive id replaces the editor's selection, even when the combo list
      // does not hold it. Otherwise the earlier choice stands.
      const size_t tab = found.find('\t');
      const int32_t id = text::LeadingInt(found.substr(0, tab));
      if (id > 0) {
        m_editor.Select(id);
        chosen = id;
        const size_t next = tab == std::string::npos ? tab : found.find('\t', tab + 1);
        text = tab == std::string::npos
                   ? std::string()
                   : found.substr(tab + 1, next == std::string::npos ? next : next - tab - 1);
      }
    }
  }
  // A lookup cell takes no free text. Without an id the commit stops before the cell's own text
  // and id are replaced.
  if (chosen <= 0) return false;
  SetLookupId(row, col, chosen, 1);

  if (column->derive == 2) {
    for (int c = 2; c < m_sheet.Cols(); ++c) {
      const BillColumn* derived = ColumnOf(c);
      // Only columns marked derive == 1 are refilled from the chosen item. The others keep what
      // was typed in them.
      if (!derived || derived->derive != 1) continue;
      auto answer = m_server.Ask(tree, [&](ITree& t) {
        return t.DeriveData(derived->sourceTable, derived->fieldId, chosen);
      });
      if (!answer) return false;
      const auto [value, id] = ReadDerived(*answer);
      // The id is cleared along with the text, so the row does not keep the previous item's id
      // under an empty cell.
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
    // This runs after all derived cells are in, because formulas may read several of them. One
    // evaluation, started from the first source column found, serves the whole row.
    bool evaluated = false;
    for (int c = 2; c < m_sheet.Cols(); ++c) {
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

void BillWindowModel::OnProducts() {
  // Lets the user pick several items and puts them into the body. The first goes through the open
  // combo and the normal commit, the rest become appended rows. A BOM result also carries
  // quantities and needs a quantity column.
  const BillColumn* column = ColumnOf(m_gridCol);
  if (!hooks.pickItems) return;
  ItemPickRequest request;
  request.m_bMulti = 1;
  request.m_nTableID = column ? column->sourceTable : 0;
  request.m_nShowTableID = m_nTableID;
  request.m_bBomAllowed = m_bShowBom;
  ItemPickResult picked;
  if (!hooks.pickItems(request, picked)) return;
  WaitingProgram waiting(m_session.SoftPath(), "导入数据");

  // The first item goes into the cell being edited, the others into rows of their own.
  auto intoEditedCell = [this](int32_t id) { return m_editor.Select(id) && RecalcRowAfterPick(); };
  const size_t count = picked.m_arrIDs.size();
  auto nameOf = [&](size_t i) { return i < picked.m_arrNames.size() ? picked.m_arrNames[i] : ""; };
  if (!picked.m_bBomResult) {
    for (size_t i = 0; i < count; ++i) {
      if (i == 0 || count == 1) {
        // The first item is committed through the combo editor, so that editor must still be open.
        if (m_editor.kind != CellEditor::Kind::Combo) {
          Prompt("网络忙请重试！", ui::MessageIcon::Error);
          return;
        }
        intoEditedCell(picked.m_arrIDs[i]);
      } else {
        HideCellEditors();
        DeriveRowFromItem(picked.m_arrIDs[i], nameOf(i));
      }
      // Rows() - 2 is the last data row, just above the total row. It is set directly, so no cell
      // change is triggered between items.
      m_gridRow = m_sheet.Rows() - 2;
    }
    // Moving to column 0 triggers the cell change that was held back in the loop. It moves the row
    // marker and opens no editor there.
    SetGridCell(m_gridRow, 0);
    return;
  }

  int quantityCol = 0;
  for (int c = 2; c < m_sheet.Cols() && quantityCol == 0; ++c)
    if (const BillColumn* q = ColumnOf(c); q && q->property == costingrole::kQuantity)
      quantityCol = c;
  if (quantityCol == 0) {
    Prompt("缺少信息列,请与软件供应商联系!", ui::MessageIcon::Warning);
    return;
  }
  const int decimals = ColumnOf(quantityCol)->decimals;
  const MyClass helper;
  for (size_t i = 0; i < count; ++i) {
    const std::string quantity = i < picked.m_arrQuantities.size() ? picked.m_arrQuantities[i] : "";
    if (i == 0 || count == 1) {
      if (m_editor.kind != CellEditor::Kind::Combo) {
        Prompt("网络忙请重试！", ui::MessageIcon::Error);
        return;
      }
      // The quantity is stored before the item is committed, so it is already in the grid when the
      // commit evaluates formulas.
      SetCell(m_sheet.Rows() - 2, quantityCol, helper.FormatDecimal(quantity, decimals));
      intoEditedCell(picked.m_arrIDs[i]);
    } else {
      HideCellEditors();
      DeriveRowWithValue(picked.m_arrIDs[i], nameOf(i), quantity, quantityCol, decimals);
    }
    m_gridRow = m_sheet.Rows() - 2;
  }
  // Appended rows are filled without summing, so the total is rebuilt over every data row. Commas
  // must go first: strtod would read "1,200.50" as 1.
  double sum = 0;
  for (int r = FirstDataRow(); r <= m_sheet.Rows() - 2; ++r)
    sum += std::strtod(helper.RemoveCommas(Cell(r, quantityCol)).c_str(), nullptr);
  SetCell(m_sheet.Rows() - 1, quantityCol,
          helper.FormatDecimal(text::Printf("%.8f", sum), decimals));
  SetGridCell(m_sheet.Rows() - 2, 0);
  m_controls.templateCountEnabled = true;
}

// --- Rows built from items ---

void BillWindowModel::SetDiscountDefaults(int row) {
  // A new row takes the rate of the data row before it; the first row gets "1".
  for (int c = 2; c < m_sheet.Cols(); ++c) {
    const BillColumn* column = ColumnOf(c);
    if (!column || !column->discount) continue;
    SetCell(row, c, row == FirstDataRow() ? "1" : Cell(row - 1, c));
  }
}

// Inserts a data row above the total by appending an empty row and moving the total's cells down
// into it. The old total row becomes the new data row, whose index is returned. With one header
// and two data rows, the total moves from row 3 to row 4 and row 3 is returned. The item belongs
// to column m_gridCol, so the current column must be the item column when this is called.
int BillWindowModel::AppendItemRow(int32_t id, const std::string& name) {
  const int r = m_sheet.Rows();
  m_sheet.AppendRow({});
  for (int c = 2; c < m_sheet.Cols(); ++c) {
    SetCell(r, c, Cell(r - 1, c));
    SetCell(r - 1, c, "");
  }
  SetCell(r - 1, 1, "");
  // The caption stands in column 1 only when column 2 is totalled. Otherwise it is in column 2 and
  // has already moved with the loop.
  if (const BillColumn* first = ColumnOf(2); first && first->total) SetCell(r, 1, "合 计");
  const int row = r - 1;
  SetCell(row, 1, DataRowNumber());
  // The defaults go in before the derived values, so a derived column can still overwrite them.
  SetDiscountDefaults(row);
  SetLookupId(row, m_gridCol, id, 1);

  auto tree = m_server.Open<ITree>(kTree);
  if (!tree) return row;
  const BillColumn* current = ColumnOf(m_gridCol);
  if (current && current->derive == 2) {
    for (int c = 2; c < m_sheet.Cols(); ++c) {
      const BillColumn* derived = ColumnOf(c);
      if (!derived || derived->derive != 1) continue;
      auto answer = m_server.Ask(
          tree, [&](ITree& t) { return t.DeriveData(derived->sourceTable, derived->fieldId, id); });
      if (!answer) return row;
      const auto [value, valueId] = ReadDerived(*answer);
      SetCell(row, c,
              derived->isBit && !value.empty()
                  ? BillFormulas::AmountText(*derived, MyClass().RemoveCommas(value))
                  : value);
      SetLookupId(row, c, value.empty() ? 0 : valueId, 1);
    }
  }
  SetCell(row, m_gridCol, name);
  return row;
}

void BillWindowModel::DeriveRowFromItem(int32_t id, const std::string& name) {
  AppendItemRow(id, name);
}

void BillWindowModel::DeriveRowWithValue(int32_t id, const std::string& name,
                                         const std::string& value, int targetCol, int decimals) {
  const int row = AppendItemRow(id, name);
  // A targetCol of -1 means there is no extra value to write.
  if (targetCol != -1) SetCell(row, targetCol, MyClass().FormatDecimal(value, decimals));
}

namespace {

// The decimals of a column, 2 when it is not a body field.
int DecimalsOf(const BillColumn* column) {
  return column ? column->decimals : 2;
}

}  // namespace

void BillWindowModel::DeriveScaleRowWithWeight(int32_t id, const std::string& name,
                                               const std::string& quantity,
                                               const std::string& price, const std::string& amount,
                                               const std::string& weight) {
  const MyClass helper;
  const int row = AppendItemRow(id, name);
  // The weight shares the quantity's decimals: with 2 decimals a weight of "1.5" is written as
  // "1.50(重量)".
  const int quantityDecimals = DecimalsOf(ColumnOf(6));
  SetCell(row, 6, helper.FormatDecimal(quantity, quantityDecimals));
  // A weight of nothing, whether as a line read it ("0.00") or as lines added up ("%.8f"), has
  // no text: "(重量)" stands only after a number.
  if (m_nTableID == 131 || m_nTableID == 148)
    SetCell(row, 9,
            std::strtod(weight.c_str(), nullptr) == 0
                ? ""
                : helper.FormatDecimal(weight, quantityDecimals) + "(重量)");
  SetCell(row, 5, helper.FormatDecimal(price, DecimalsOf(ColumnOf(5))));
  SetCell(row, 7, helper.FormatDecimal(amount, DecimalsOf(ColumnOf(7))));
}

void BillWindowModel::DeriveScaleRow(int32_t id, const std::string& name,
                                     const std::string& quantity, const std::string& price,
                                     const std::string& amount) {
  const MyClass helper;
  const int row = AppendItemRow(id, name);
  SetCell(row, 6, helper.FormatDecimal(quantity, DecimalsOf(ColumnOf(6))));
  SetCell(row, 5, helper.FormatDecimal(price, DecimalsOf(ColumnOf(5))));
  SetCell(row, 7, helper.FormatDecimal(amount, DecimalsOf(ColumnOf(7))));
}

void BillWindowModel::DeriveScaleDataRow(int32_t id, const std::string& name,
                                         const std::string& quantity, const std::string& price,
                                         const std::string& received, const std::string& amount,
                                         const std::string& difference) {
  const MyClass helper;
  const int row = AppendItemRow(id, name);
  // Decimals are fixed here, three for the quantity and two for the others, and do not follow the
  // column definitions.
  SetCell(row, 6, helper.FormatDecimal(quantity, 3));
  SetCell(row, 5, helper.FormatDecimal(price, 2));
  SetCell(row, 7, helper.FormatDecimal(received, 2));
  std::string rest = helper.FormatDecimal(difference, 2);
  // No difference is shown as an empty cell. "-0.00" is tested too, because a tiny negative
  // difference can round to it.
  if (rest == "0.00" || rest == "-0.00") rest.clear();
  SetCell(row, 8, rest);
  SetCell(row, 9, helper.FormatDecimal(amount, 2));
}

void BillWindowModel::DeriveRowWithText(int32_t id, const std::string& name,
                                        const std::string& text) {
  const int row = AppendItemRow(id, name);
  SetCell(row, 7, "1");
  SetCell(row, 8, text);
}

}  // namespace koval::client
