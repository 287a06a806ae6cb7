/*
 * Builds the comma-separated texts that carry a bill's head, body and row links to a save. Head
 * fields and body cells become numbers or quoted text; lookup cells take their id from the shared
 * LookupIdCache, other cells are normalised by PlainCellText first. BuildHeadData also writes into
 * the caller's chosen ids, so calling it changes state.
 */
#include "client/bill/BillSaveTexts.h"

#include "platform/text/Trim.h"
#include "server/base/MyClass.h"

namespace koval::client {

std::string Quoted(const std::string& text) {
  std::string quoted = "'";
  for (char c : text) {
    quoted += c;
    // it's becomes 'it''s'.
    if (c == '\'') quoted += '\'';
  }
  return quoted + "'";
}

std::string BuildHeadData(const std::vector<BillHeadField>& fields,
                          const std::vector<HeadControlState>& controls,
                          std::vector<int32_t>& chosenIds) {
  // The ids only grow here, so index k is valid below and earlier choices survive.
  if (chosenIds.size() < fields.size()) chosenIds.resize(fields.size(), 0);
  std::string text;
  for (size_t k = 0; k < fields.size(); ++k) {
    const BillHeadField& f = fields[k];
    const HeadControlState control = k < controls.size() ? controls[k] : HeadControlState{};
    // Disabled fields and combos without a source table keep this 0, which holds their place in
    // the list.
    std::string value = "0";
    if (f.enabled && f.IsEdit()) {
      // An emptied edit sends '' even if an id is still kept for it.
      if (f.sourceTable != 0 && !control.editText.empty())
        value = std::to_string(chosenIds[k]);
      else
        value = Quoted(control.editText);
    } else if (f.enabled && f.IsCombo()) {
      if (control.comboExists && control.comboSelection) chosenIds[k] = *control.comboSelection;
      if (f.sourceTable != 0) value = std::to_string(chosenIds[k]);
    }
    text += value + ",";
  }
  return text;
}

std::string PlainCellText(const BillColumn* column, const std::string& cellText) {
  std::string text(text::Trim(cellText));
  if (!column || !column->isBit) return text;
  const MyClass helper;
  if (column->typeCode == 2) return std::string(text::Trim(helper.FormatWhole(text)));
  if (text.empty()) text = "0.00";
  return helper.RemoveCommas(text);
}

std::string LookupCellValue(const BillColumn& column, LookupIdCache& ids, const GridTexts& grid,
                            int gridCol, int row) {
  std::string value = std::to_string(ids.IdAt(gridCol, row));
  // Two values result, such as 12,'Box'.
  if (column.isVar) value += "," + Quoted(PlainCellText(&column, grid.Text(row, gridCol)));
  return value;
}

std::string BuildGridData(const GridTexts& grid, const std::vector<BillColumn>& columns,
                          LookupIdCache& ids, bool twoHeaderRows) {
  std::string text;
  // With one header row and 6 grid rows, rows 1 to 4 are sent; row 5 is the total.
  for (int row = twoHeaderRows ? 2 : 1; row <= grid.Rows() - 2; ++row) {
    for (int col = 2; col < grid.Cols(); ++col) {
      const BillColumn* column = ColumnAt(columns, col);
      if (column && column->IsLookup())
        text += LookupCellValue(*column, ids, grid, col, row);
      else
        text += Quoted(PlainCellText(column, grid.Text(row, col)));
      text += ",";
    }
    text += "\t;";
  }
  return text;
}

std::string BuildRowLinks(const std::vector<std::string>& entries, int dataRows) {
  std::string text;
  for (int i = 0; i < dataRows && i < static_cast<int>(entries.size()); ++i)
    text += entries[i] + ",";
  return text;
}

}  // namespace koval::client
