/*
 * Runs the list of a bill's templates: loads it from the middle tier, lets the operator edit names
 * and accumulate columns in place, deletes entries and hands over the chosen one. Grid row 0 holds
 * the heads and row r shows entries[r - 1]. Moving by key or confirming first commits the open
 * editor, and a refused text stops the action. The local list changes only after the server call
 * has succeeded.
 */
#include "client/bill/BillTemplateListModel.h"

#include <algorithm>

#include "client/widgets/Prompt.h"
#include "common/PackedGrid.h"
#include "platform/text/Trim.h"
#include "server/billcore/ISaveBillMoBan.h"

namespace koval::client {

bool BillTemplateListModel::OnInitDialog() {
  // Both stay 0 until OnConfirm picks a template.
  m_nTemplateID = m_nAccumulateCol = 0;
  LoadTemplates();
  return true;
}

void BillTemplateListModel::LoadTemplates() {
  // Emptied before the server is asked, so a failed load leaves an empty list instead of the old
  // one.
  entries.clear();
  editorOpen = false;
  auto templates = server_.Open<ISaveBillMoBan>(kSaveBillMoBan, "创建中间层组件失败!");
  if (!templates) return;
  auto answer = server_.Ask(templates, [&](ISaveBillMoBan& t) { return t.Bill(m_nTableID); });
  if (!answer) return;
  auto grid = PackedGrid::FromVariant(*answer);
  // An answer that is no packed grid gives a null grid, and the list stays empty.
  for (int r = 0; grid && r < grid->Rows(); ++r)
    entries.push_back(
        {text::LeadingInt(grid->Cell(r, 0)), grid->CellString(r, 2), grid->CellString(r, 3)});
  if (HasTemplates()) SetCell(1, 1);
}

std::string BillTemplateListModel::Cell(int row, int col) const {
  if (row == 0) {
    static const char* const kHeads[] = {"", "序号", "模板名称", "累加列"};
    return col >= 0 && col < 4 ? kHeads[col] : "";
  }
  if (row < 1 || row >= Rows()) return {};
  const TemplateEntry& entry = entries[row - 1];
  switch (col) {
    case 0:
      return row == m_nCurRow ? "★" : " ";
    case 1:
      return std::to_string(row);
    case 2:
      return entry.name;
    case 3:
      return entry.column;
    default:
      return {};
  }
}

void BillTemplateListModel::SetCell(int row, int col) {
  // The row may be clamped to 0, the header, where PlaceEditor opens nothing.
  m_nCurRow = std::clamp(row, 0, std::max(0, Rows() - 1));
  m_nCurCol = std::clamp(col, 0, 3);
  PlaceEditor();
}

int BillTemplateListModel::PlaceEditor() {
  // Closes the editor without saving its text, so callers commit first. The result is 0 on the
  // header row and 1 on any other.
  editorOpen = false;
  if (m_nCurRow == 0) return 0;
  if (Editable(m_nCurRow, m_nCurCol)) {
    editorOpen = true;
    editorText = Cell(m_nCurRow, m_nCurCol);
  }
  return 1;
}

// Returns 1 when the cell may be left, also when nothing changed, and 0 when the text is refused
// or the server call fails.
int BillTemplateListModel::CommitCell() {
  if (m_nCurRow == 0 || m_nCurCol == 0 || !HasTemplates()) return 0;
  const std::string text(text::Trim(editorText));
  // An unchanged text is let through before the checks and costs no server call.
  if (text == Cell(m_nCurRow, m_nCurCol) || (m_nCurCol != 2 && m_nCurCol != 3)) return 1;
  if (m_nCurCol == 2) {
    for (int r = 1; r < Rows(); ++r) {
      // The row itself is left out of the search for an equal name; the other rows are compared
      // with the trimmed text.
      if (r == m_nCurRow || entries[r - 1].name != text) continue;
      Prompt("已有此名称,请重新输入!", ui::MessageIcon::Warning);
      return 0;
    }
  }
  // The accumulate column is a column's number (an empty one is stored as 0).
  if (m_nCurCol == 3 &&
      !std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; })) {
    Prompt("请输入整数!", ui::MessageIcon::Warning);
    return 0;
  }
  auto templates = server_.Open<ISaveBillMoBan>(kSaveBillMoBan, "创建中间层组件失败!");
  if (!templates) return 0;
  TemplateEntry& entry = entries[m_nCurRow - 1];
  // The column number goes along to tell the server which field changes: 2 for the name, 3 for the
  // accumulate column.
  if (!server_.Ask(templates, [&](ISaveBillMoBan& t) {
        return t.AlterBill(hostId_, entry.id, m_nCurCol, text);
      }))
    return 0;
  (m_nCurCol == 2 ? entry.name : entry.column) = text;
  return 1;
}

bool BillTemplateListModel::Editable(int row, int col) const {
  return row >= 1 && row < Rows() && (col == 2 || col == 3);
}

bool BillTemplateListModel::OnEditorKillFocus() {
  // The caller must not move on after false, or the refused text would be lost.
  if (!editorOpen) return true;
  // A refused text stays in the editor, which stays open over its cell.
  if (CommitCell() == 0) return false;
  editorOpen = false;
  return true;
}

CellEditor BillTemplateListModel::Editor() const {
  // As long a text as a body cell takes.
  constexpr int kTextLimit = 200;
  return editorOpen ? CellEditor::Edit(m_nCurRow, m_nCurCol, editorText, kTextLimit) : CellEditor{};
}

void BillTemplateListModel::OnKeyDown(GridKey key) {
  // The commit has closed the editor by now. That is why a key that cannot move further calls
  // PlaceEditor, which reopens it on the same cell.
  if (!OnEditorKillFocus()) return;
  const int r = m_nCurRow, c = m_nCurCol, R = Rows(), C = 4;
  switch (key) {
    // Both keys go through the columns and then to column 1 of the next row. On the very last cell
    // Right reopens the editor, while Enter leaves it closed.
    case GridKey::Enter:
    case GridKey::Right:
      if (c < C - 1)
        SetCell(r, c + 1);
      else if (r < R - 1)
        SetCell(r + 1, 1);
      else if (key == GridKey::Right)
        PlaceEditor();
      break;
    case GridKey::End:
      SetCell(r, C - 1);
      break;
    case GridKey::Home:
      SetCell(r, 1);
      break;
    case GridKey::Left:
      // Column 1 is the leftmost stop; from there Left goes to the last column of the row above,
      // and in row 1 it stays.
      if (c != 1)
        SetCell(r, c - 1);
      else if (r != 1)
        SetCell(r - 1, C - 1);
      else
        PlaceEditor();
      break;
    case GridKey::Up:
      if (r != 1)
        SetCell(r - 1, c);
      else
        PlaceEditor();
      break;
    case GridKey::Down:
      if (r < R - 1)
        SetCell(r + 1, c);
      else
        PlaceEditor();
      break;
    case GridKey::Other:
      break;
  }
}

void BillTemplateListModel::OnDelete() {
  if (!HasTemplates() || m_nCurRow < 1) return;
  if (Prompt("您真的要删除此模板吗?", ui::MessageIcon::Question, ui::MessageButtons::YesNo) !=
      ui::MessageResult::Yes)
    return;
  auto templates = server_.Open<ISaveBillMoBan>(kSaveBillMoBan);
  if (!templates) return;
  const int row = m_nCurRow, col = m_nCurCol;
  if (!server_.Ask(templates,
                   [&](ISaveBillMoBan& t) { return t.Delete(hostId_, entries[row - 1].id); }))
    return;
  entries.erase(entries.begin() + (row - 1));
  editorOpen = false;
  // The same row number now shows the next template. If the last of three was deleted, the
  // position moves from row 3 to row 2; with none left it goes to the header.
  SetCell(HasTemplates() ? std::min(row, Rows() - 1) : 0, col);
}

bool BillTemplateListModel::OnConfirm() {
  if (!HasTemplates() || m_nCurRow < 1 || !OnEditorKillFocus()) return false;
  const TemplateEntry& entry = entries[m_nCurRow - 1];
  // Both fields are set before they are checked, so they count only when the result is true.
  m_nTemplateID = entry.id;
  m_nAccumulateCol = text::LeadingInt(entry.column);
  if (m_nTemplateID <= 0) return false;
  // CommitCell accepts an empty column text, which reads as 0 here; the choice is refused until a
  // column above 0 is entered.
  if (m_nAccumulateCol > 0) return true;
  Prompt("模板的累加列不能为零,请修改!", ui::MessageIcon::Warning);
  return false;
}

}  // namespace koval::client
