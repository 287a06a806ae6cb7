// Committing a body cell (typed values, looked-up names, derived columns, formulas and totals),
// picking items into the body, and the rows built from items.
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "client/bill/BillAudit.h"
#include "client/bill/BillCellEntry.h"
#include "client/bill/BillItemRows.h"
#include "client/bill/BillOrderLinks.h"
#include "client/bill/BillRows.h"
#include "client/bill/BillTemplates.h"
#include "client/bill/BillTransfers.h"
#include "client/bill/CellInput.h"
#include "client/widgets/Prompt.h"
#include "client/widgets/WaitingProgram.h"
#include "platform/text/Figure.h"
#include "platform/text/Printf.h"
#include "platform/text/RoundMoney.h"
#include "platform/text/Trim.h"
#include "server/base/MyClass.h"
#include "server/trees/ITree.h"

namespace koval::client {
namespace {

using namespace scalecolumns;

// A TAB in a cell would shift the columns of every text the bill is written into (the save, the
// print job, the export, a template): typed cells lose them.
std::string WithoutTabs(std::string text) {
  std::erase(text, '\t');
  return text;
}

}  // namespace

bool BillCellEntry::Commit() {
  BillServer& server = server_;
  const int rows = bill_.sheet.Rows();
  if (bill_.audited || bill_.confirmed) return false;
  if (session_.TwoHeaderRows() && rows <= 3) return false;
  if (session_.CurrentModuleKind() == 11 && bill_.orderState >= 1) return false;
  if (row_ == 0 || col_ == 0 || rows == 2) return false;
  const int row = bill_.Row(), col = bill_.Col();
  if (row == rows - 1) return false;
  auto endStep = [this] {
    if (session_.TwoHeaderRows()) bill_.StripeRows();
    return true;
  };
  if (col_ == 1) return endStep();
  const BillColumn* column = bill_.ColumnOf(col);
  if (!column) return endStep();

  if (!column->IsLookup()) {
    std::string typed(text::Trim(WithoutTabs(editor.text)));
    const std::string old = bill_.Cell(row, col);
    if (text::Trim(old) == typed) return endStep();
    if (!CellInputAccepted(column->typeCode, typed)) return false;
    if (column->isBit) typed = BillFormulas::AmountText(*column, MyClass().RemoveCommas(typed));
    const BillState::Kept kept = bill_.Keep(row);
    bill_.SetCell(row, col, typed);
    if (column->total) bill_.SumColumn(col);
    if (bill_.IsFormulaSource(col)) {
      bill_.TakeRate(col, typed);
      bill_.EvaluateRowFormulas(row, col);
    }
    // A figure the typed value makes past the bound is told at once, at the cell typed, and the
    // value is not taken: the row stays as it was and the editor keeps the text to be corrected.
    if (const int past = bill_.ColumnPastBound(kept); past != 0) {
      bill_.PutBack(kept);
      Prompt(ComputedBeyondBoundText(column->caption, typed, bill_.ColumnOf(past)->caption),
             ui::MessageIcon::Warning);
      return false;
    }
    rules_.MarkChanged();
    // A quantity typed over a counted one is taken back through the count at the next count.
    bill_.templateChoice.QuantityTyped(row - bill_.FirstDataRow(), col);
    return endStep();
  }

  std::string text(text::Trim(WithoutTabs(editor.text)));
  if (column->derive == 2) {
    const std::optional<int32_t> selected = editor.SelectedId();
    // The same item chosen again in its own column changes nothing.
    const int32_t kept = bill_.lookupIds.IdAt(col, row);
    if (kept != 0 && selected && *selected == kept) return endStep();
  } else if (text == text::Trim(bill_.Cell(row, col))) {
    return endStep();
  }

  int32_t chosen = 0;
  const int productCol = bill_.ColumnFor(fieldrole::kProduct);
  const bool barcode = col == productCol && (text.size() == 12 || text.size() == 13) &&
                       text::ReadAmount(text.substr(0, 7)).has_value();
  if (barcode) {
    const int32_t item = text::LeadingInt(text.substr(0, text.size() == 12 ? 7 : 8));
    for (size_t i = 0; i < editor.items.size(); ++i) {
      if (editor.items[i].id != item) continue;
      const std::string digits = text.substr(0, text.size() - 1);
      const std::string weight = digits.substr(digits.size() == 11 ? 7 : 8);
      editor.selected = static_cast<int>(i);
      // A bill type without the weight and count columns gets nothing written there.
      if (bill_.ColumnOf(kWeightColumn))
        bill_.SetCell(row, kWeightColumn, text::RoundMoneyText(text::ShownFigure(weight) / 10.0));
      if (bill_.ColumnOf(kCountColumn)) bill_.SetCell(row, kCountColumn, "1");
      if (const BillColumn* weightColumn = bill_.ColumnOf(kWeightColumn);
          weightColumn && weightColumn->total) {
        bill_.SumColumn(kCountColumn);
        bill_.SumColumn(kWeightColumn);
      }
      if (bill_.IsFormulaSource(kWeightColumn)) bill_.EvaluateRowFormulas(row, kWeightColumn);
      text = editor.items[i].text;
      chosen = item;
    }
  } else {
    chosen = editor.SelectedId().value_or(0);
  }

  auto tree = server.Open<ITree>(kTree);
  if (!tree) return false;
  if (!text.empty()) {
    // An entry of the mnemonic list reads its help code, two blanks and its values: its help
    // code names it. Any other text is a code, help code or name as typed.
    auto lookupOf = [&](const std::string& entry) {
      const size_t blanks = entry.find("  ");
      return col == productCol && blanks != std::string::npos ? entry.substr(0, blanks) : entry;
    };
    auto find = [&](const std::string& lookup) {
      return server.Ask(tree, [&](ITree& t) {
        return t.HelpCodeNew(column->sourceTable, lookup, column->sourceField);
      });
    };
    auto answer = find(lookupOf(text));
    if (!answer) return false;
    if (answer->str().empty() && col == productCol) {
      // A text the search lists one product for (part of its name, say) is that product, as in
      // the list.
      std::vector<ChoiceItem> listed;
      if (!SearchProducts(text, listed)) return false;
      if (listed.size() == 1) answer = find(lookupOf(listed.front().text));
      if (!answer) return false;
    }
    const std::string& found = answer->str();
    if (!found.empty()) {
      const size_t tab = found.find('\t');
      const int32_t id = text::LeadingInt(found.substr(0, tab));
      if (id > 0) {
        editor.Select(id);
        chosen = id;
        const size_t next = tab == std::string::npos ? tab : found.find('\t', tab + 1);
        text = tab == std::string::npos
                   ? std::string()
                   : found.substr(tab + 1, next == std::string::npos ? next : next - tab - 1);
      }
    }
  }
  if (chosen <= 0) {
    // An emptied cell keeps its item; a text that names none is told and stays to be changed.
    if (text.empty()) return endStep();
    RefuseUnknown(text);
    return false;
  }
  bill_.SetLookupId(row, col, chosen, 1);

  if (column->derive == 2) {
    for (int c = 2; c < bill_.sheet.Cols(); ++c) {
      const BillColumn* derived = bill_.ColumnOf(c);
      if (!derived || derived->derive != 1) continue;
      auto answer = server.Ask(tree, [&](ITree& t) {
        return t.DeriveData(derived->sourceTable, derived->fieldId, chosen);
      });
      if (!answer) return false;
      const auto [value, id] = ReadDerived(*answer);
      if (value.empty()) {
        bill_.SetCell(row, c, "");
        bill_.SetLookupId(row, c, 0, 1);
        continue;
      }
      bill_.SetCell(row, c,
                    derived->isBit
                        ? BillFormulas::AmountText(*derived, MyClass().RemoveCommas(value))
                        : value);
      bill_.SetLookupId(row, c, id, 1);
    }
    bool evaluated = false;
    for (int c = 2; c < bill_.sheet.Cols(); ++c) {
      const BillColumn* data = bill_.ColumnOf(c);
      if (data && data->total) bill_.SumColumn(c);
      if (!evaluated && bill_.IsFormulaSource(c)) {
        bill_.EvaluateRowFormulas(row, c);
        evaluated = true;
      }
    }
  }
  bill_.SetCell(row, col, text);
  if (bill_.IsFormulaSource(col)) bill_.EvaluateRowFormulas(row, col);
  rules_.MarkChanged();
  return endStep();
}

// --- Picking items ---

void BillCellEntry::PickProducts() {
  const BillColumn* column = bill_.ColumnOf(bill_.Col());
  if (!hooks_.pickItems) return;
  ItemPickRequest request;
  request.m_bMulti = 1;
  request.m_nTableID = column ? column->sourceTable : 0;
  request.m_nShowTableID = bill_.type.tableId;
  request.m_bBomAllowed = bill_.type.showBom;
  ItemPickResult picked;
  if (!hooks_.pickItems(request, picked)) return;
  WaitingProgram waiting(session_.SoftPath(), "导入数据");

  // The first item goes into the cell being edited, the others into rows of their own.
  auto intoEditedCell = [this](int32_t id) { return editor.Select(id) && Commit(); };
  const size_t count = picked.m_arrIDs.size();
  auto nameOf = [&](size_t i) { return i < picked.m_arrNames.size() ? picked.m_arrNames[i] : ""; };
  if (!picked.m_bBomResult) {
    for (size_t i = 0; i < count; ++i) {
      if (i == 0 || count == 1) {
        if (editor.kind != CellEditor::Kind::Combo) {
          Prompt("网络忙请重试！", ui::MessageIcon::Error);
          return;
        }
        intoEditedCell(picked.m_arrIDs[i]);
      } else {
        bill_.CloseEditor();
        AppendItemRow(bill_, server_, picked.m_arrIDs[i], nameOf(i));
      }
      bill_.SetPosition(bill_.sheet.Rows() - 2, bill_.Col());
    }
    MoveTo(bill_.Row(), 0);
    return;
  }

  const int quantityCol = ColumnWithRole(bill_.Columns(), fieldrole::kQuantity);
  if (quantityCol == 0) {
    Prompt("缺少信息列,请与软件供应商联系!", ui::MessageIcon::Warning);
    return;
  }
  const int decimals = bill_.ColumnOf(quantityCol)->decimals;
  const MyClass helper;
  for (size_t i = 0; i < count; ++i) {
    const std::string quantity = i < picked.m_arrQuantities.size() ? picked.m_arrQuantities[i] : "";
    if (i == 0 || count == 1) {
      if (editor.kind != CellEditor::Kind::Combo) {
        Prompt("网络忙请重试！", ui::MessageIcon::Error);
        return;
      }
      bill_.SetCell(bill_.sheet.Rows() - 2, quantityCol, helper.FormatDecimal(quantity, decimals));
      intoEditedCell(picked.m_arrIDs[i]);
    } else {
      bill_.CloseEditor();
      AppendItemRowWithValue(bill_, server_, picked.m_arrIDs[i], nameOf(i), quantity, quantityCol,
                             decimals);
    }
    bill_.SetPosition(bill_.sheet.Rows() - 2, bill_.Col());
  }
  double sum = 0;
  for (int r = bill_.FirstDataRow(); r <= bill_.sheet.Rows() - 2; ++r)
    sum += text::ShownFigure(bill_.Cell(r, quantityCol));
  bill_.SetCell(bill_.sheet.Rows() - 1, quantityCol, helper.FormatFigure(sum, decimals));
  MoveTo(bill_.sheet.Rows() - 2, 0);
  bill_.controls.templateCountEnabled = true;
}

}  // namespace koval::client
