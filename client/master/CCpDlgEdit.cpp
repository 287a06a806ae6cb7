// The product window's changes: the commit of an in-place edited cell, adding and deleting
// nodes and detail items, renumbering detail items, the locate filter and the drawing upload.
// Each change goes to the server at once.
#include <QFileDialog>
#include <QFileInfo>
#include <QTreeWidget>
#include <algorithm>
#include <cstdio>

#include "client/master/CCpDlg.h"
#include "client/master/CCpOptionDlg.h"
#include "client/master/CellCheck.h"
#include "client/master/MasterGrid.h"
#include "client/master/MasterLook.h"
#include "client/master/MasterRights.h"
#include "client/master/MasterText.h"
#include "client/master/ProductTree.h"
#include "client/query/CKeHuOptionDlg.h"
#include "client/shell/CMycombobox.h"
#include "client/shell/CMyedit.h"
#include "client/shell/CTamselGrid.h"
#include "client/shell/CTradedeskApp.h"
#include "client/shell/CXPButton.h"
#include "client/shell/Prompt.h"
#include "client/shell/ServerObject.h"
#include "platform/text/Trim.h"
#include "server/base/IAlterData.h"
#include "server/base/ICustomizeBill.h"
#include "server/base/IShowTable.h"
#include "server/trees/ITree.h"

namespace koval::client {
namespace {

using namespace master;

// Applies the user's changes to nodes and detail items, sending each to the server and then
// bringing the grid, tree and records into line. An in-place edit ends when the editor loses
// focus; CommitCell then picks the commit for its column. Adding and deleting work on the selected
// node and keep three lists in step: m_arrSiblingIds by row, m_arrNewRowIds for rows changed
// without a question, and m_arrOwnRowIds for rows the user may edit without the general right. In
// tree mode a row's datum leads to its tree item, in detail mode it is the detail id.
bool Contains(const std::vector<int32_t>& list, int32_t value) {
  return std::find(list.begin(), list.end(), value) != list.end();
}

// Erases at most one entry and does nothing if the value is absent, so callers need not check
// first.
template <class T>
void RemoveFirst(std::vector<T>& list, T value) {
  if (auto it = std::find(list.begin(), list.end(), value); it != list.end()) list.erase(it);
}

// An empty text counts as all digits, so callers must rule it out themselves; a sign or a decimal
// point does not pass.
bool AllDigits(std::string_view text) {
  return std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// "<own number>,<node id>" of ITree::NewAdd.
bool ReadNewNode(const Variant& answer, int32_t& number, int32_t& id) {
  // Both numbers must be read: "12,345" gives number 12 and id 345, while "12" alone fails. A
  // failed read may still have written the first number, so the outputs count only on true.
  return answer.isString() && std::sscanf(answer.str().c_str(), "%d,%d", &number, &id) == 2;
}

// Grid redrawing off while a command works, on again on every way out.
class RedrawOff {
 public:
  // The destructor turns redrawing on without regard to its earlier state, so an inner object in a
  // nested pair would end the quiet period early. The grid must outlive this object.
  explicit RedrawOff(ui::FlexGrid& grid) : grid_(grid) { grid_.SetRedraw(false); }
  ~RedrawOff() { grid_.SetRedraw(true); }
  RedrawOff(const RedrawOff&) = delete;
  RedrawOff& operator=(const RedrawOff&) = delete;

 private:
  ui::FlexGrid& grid_;
};

}  // namespace

void CCpDlg::OnEditKillFocus() {
  // Committing may open a message box, which takes the focus and can bring this handler in again;
  // the flag stops a second commit. A hidden editor has nothing to commit. The combo's handler
  // shares the same flag.
  if (m_edit->isHidden() || inKillFocus_) return;
  inKillFocus_ = true;
  // A result of 0 means the change was refused or failed, and disarms the editor. The edit is
  // hidden either way.
  if (CommitCell() == 0) m_bEditArmed = 0;
  m_edit->hide();
  inKillFocus_ = false;
}

void CCpDlg::OnComboKillFocus() {
  if (m_combo->isHidden() || inKillFocus_) return;
  inKillFocus_ = true;
  if (CommitCell() == 0) m_bEditArmed = 0;
  m_combo->hide();
  inKillFocus_ = false;
}

bool CCpDlg::RequireRights(int32_t rightId, bool ownRowsCount, bool categoryCounts) {
  // The right itself is enough; without it, a row the user added is accepted if the caller lets
  // own rows count. Thus deleting passes true, while adding passes false.
  if (!HoldsRight(rightId) && !(ownRowsCount && CurrentRowIsOwn())) {
    Prompt("您没有操作此功能的权限!", ui::MessageIcon::Warning);
    return false;
  }
  // The category is checked only for kind 2 and only on request. It is read from the radios first,
  // so the check applies to what they show now.
  if (!categoryCounts || m_nKind != 2) return true;
  ReadCategory();
  if (CategoryRight(m_nCategory) != 0) return true;
  Prompt("您没有设置该类别的权限!", ui::MessageIcon::Warning);
  return false;
}

bool CCpDlg::ConfirmChange(int32_t key, const std::string& oldText, const std::string& newText) {
  // A row added in this window is still being filled in, so its cells change without a question.
  // The key is the node or detail id, not the row number.
  if (Contains(m_arrNewRowIds, key)) return true;
  const std::string question = ChangeQuestion(
      m_grid->TextMatrix(m_nRow, 1).toStdString(), m_grid->TextMatrix(m_nRow, 2).toStdString(),
      m_grid->TextMatrix(0, m_nCol).toStdString(), oldText, newText);
  return Prompt(question, ui::MessageIcon::Question, ui::MessageButtons::YesNo) ==
         ui::MessageResult::Yes;
}

int CCpDlg::CommitCell() {
  // Row 0 and column 0 are headings, and the remembered row may lie past the end after rows were
  // removed. Here and in the commits below, 1 means done or nothing to do, 0 means refused or
  // failed.
  if (m_nRow <= 0 || m_nCol <= 0 || m_grid->Rows() < 2 || m_nRow >= m_grid->Rows()) return 0;
  if (m_nCol == 1) return m_bDetailMode ? CommitDetailNumber() : CommitNumberInTree();
  // Field columns start at 2, so column 4 is field 2 in the m_arrCol arrays. Column 1, the number,
  // was handled above and never reaches this subtraction.
  const size_t k = static_cast<size_t>(m_nCol - 2);
  if (k >= m_arrColFieldId.size()) return 0;
  // A field with a source table holds an id chosen from a list; the others hold the typed text
  // itself.
  return m_arrColSourceTable[k] != 0 ? CommitLookupCell(m_bDetailMode != 0)
                                     : CommitTypedCell(m_bDetailMode != 0);
}

int CCpDlg::CommitNumberInTree() {
  if (!m_bEditorReady) return 1;
  const std::string typed = Trimmed(m_edit->text().toStdString());
  if (typed.empty()) return 1;
  QTreeWidgetItem* item = ItemOfDatum(RowDatum(m_nRow));
  TreeNodeRecord* node = RecordOf(item);
  if (!node) return 0;
  const int32_t number = LeadingNumber(typed);
  const std::string padded = PaddedNumber(number, LevelWidth(node->widths, node->grade));
  // The comparison uses the padded form, so typing the same number with or without its padding is
  // no change and causes no server call.
  if (padded == m_grid->TextMatrix(m_nRow, 1).toStdString()) return 1;
  if (!AllDigits(typed)) {
    Prompt("请输入整数!", ui::MessageIcon::Warning);
    return 0;
  }
  // Numbers are compared by value, not as text, so two spellings of one number collide. The edited
  // row is left out.
  for (int r = 1; r < m_grid->Rows(); ++r)
    if (r != m_nRow && LeadingNumber(m_grid->TextMatrix(r, 1).toStdString()) == number) {
      Prompt("编号重复!", ui::MessageIcon::Warning);
      return 0;
    }
  auto tree = CreateServerObject<ITree>("Billcore.Tree");
  if (!tree) return 0;
  // The new number travels to the server in the record's editText, so it must be set before the
  // record is packed for AlterTree.
  node->editText = std::to_string(number);
  tree->AlterTree(m_nTableID, 2, node->ToVariant());
  m_grid->SetTextMatrix(m_nRow, 1, QString::fromStdString(padded));
  // RecodeSubtree appends to this member, so it must be emptied first or codes from an earlier
  // change would be sent again.
  m_strCodeList.clear();
  const std::string structure = node->widths;
  RecodeSubtree(item, node->grade, number, structure);
  if (item->parent()) SortChildren(item->parent());
  // The codes of the node and its descendants contain its number, so the whole list collected by
  // RecodeSubtree goes to the server in one call.
  tree->AlterAllCode(m_nTableID, m_strCodeList);
  return 1;
}

void CCpDlg::RecodeSubtree(QTreeWidgetItem* item, int32_t level, int32_t number,
                           const std::string& structure) {
  // An item without a record ends the walk there, and its children are not visited.
  TreeNodeRecord* node = RecordOf(item);
  if (!node) return;
  node->widths = structure;
  // Levels count from 1, the array from 0. The level stays the same down the recursion, because
  // descendants carry the changed number in their ancestor's place: renumbering a level 2 node
  // from 3 to 5 turns a grandchild's 1, 3, 4 into 1, 5, 4.
  if (level >= 1 && level <= TreeNodeRecord::kLevels)
    node->levels[static_cast<size_t>(level - 1)] = number;
  // The code is built after the level number is set, since the label and the list entry both use
  // it.
  const std::string code = NodeCode(*node);
  item->setText(0, QString::fromStdString(NodeLabel(code, node->name)));
  m_strCodeList += CodeListEntry(code, node->id);
  for (int i = 0; i < item->childCount(); ++i)
    RecodeSubtree(item->child(i), level, number, structure);
}

int CCpDlg::CommitTypedCell(bool detail) {
  const size_t k = static_cast<size_t>(m_nCol - 2);
  const std::string typed = Trimmed(m_edit->text().toStdString());
  const std::string old = m_grid->TextMatrix(m_nRow, m_nCol).toStdString();
  if (typed == old) return 1;
  // A detail row carries its id as datum. A tree row's datum is its tree item, so the node id
  // comes from m_arrSiblingIds, where row 1 is entry 0; a row beyond the list gives 0.
  const int32_t rowId = detail ? static_cast<int32_t>(RowDatum(m_nRow))
                               : (static_cast<size_t>(m_nRow - 1) < m_arrSiblingIds.size()
                                      ? m_arrSiblingIds[static_cast<size_t>(m_nRow - 1)]
                                      : 0);
  if (!ConfirmChange(rowId, old, typed)) return 0;
  // In tree mode column 2 is the node name, which must be unique among the rows shown. The edited
  // row needs no exception, as its old text differs from the typed one.
  if (!detail && m_nCol == 2) {
    for (int r = 1; r < m_grid->Rows(); ++r)
      if (m_grid->TextMatrix(r, 2).toStdString() == typed) {
        Prompt("重复,请重新输入!", ui::MessageIcon::Warning);
        return 0;
      }
  }
  if (!CheckCellType(m_arrColType[k], typed)) return 0;
  auto alter = CreateServerObject<IAlterData>("Billcore.AlterData");
  if (!alter) return 0;
  // These two fields are known by their captions alone. They go to the server under another
  // command, and a refusal is then reported as a duplicate; renaming a caption changes this.
  const bool helpCode = m_arrColCaption[k] == "助记符" || m_arrColCaption[k] == "条形码";
  const int32_t table = detail ? m_nTableID + 1 : m_nTableID;
  // An answer of 0 means the value was not stored. The grid and the record are written only after
  // this test, so they never run ahead of the server here.
  if (alter->Alter(table, helpCode ? "helpcode" : "aa", m_arrColFieldId[k], rowId, typed,
                   m_arrColType[k])
          .asInt() == 0) {
    if (helpCode) Prompt("助记符或条形码不能相同,请从新输入!", ui::MessageIcon::Error);
    return 0;
  }
  m_grid->SetTextMatrix(m_nRow, m_nCol, QString::fromStdString(typed));
  if (detail) return 1;
  QTreeWidgetItem* item = ItemOfDatum(RowDatum(m_nRow));
  // The tree label repeats the name, so it is rebuilt from the code it already shows and the new
  // name.
  if (TreeNodeRecord* node = RecordOf(item); node && m_nCol == 2) {
    node->name = typed;
    const std::string code = BeforeFirstBlank(item->text(0).toStdString());
    item->setText(0, QString::fromStdString(NodeLabel(code, typed)));
  }
  // Reads the texts back from the grid row, so it has to follow the cell update above.
  UpdateFieldTexts(item);
  return 1;
}

void CCpDlg::UpdateFieldTexts(QTreeWidgetItem* item) {
  TreeNodeRecord* node = RecordOf(item);
  if (!node) return;
  const std::string texts = FieldTextsOfRow(FlexGridCells(*m_grid), m_nRow);
  // Texts that don't fit are not cut; the record keeps the ones it had.
  if (!FitsFieldTexts(texts)) {
    Prompt("字数过多!", ui::MessageIcon::Warning);
    return;
  }
  node->columns = texts;
}

int32_t CCpDlg::SelectedComboId() const {
  // A text typed into the combo chooses no entry, even when an entry was chosen before.
  const int index = m_combo->currentIndex();
  // Returns -1 for no choice, which CommitLookupCell takes as the signal to ask the server about
  // the typed text.
  if (index < 0 || m_combo->itemText(index) != m_combo->currentText()) return -1;
  return m_combo->itemData(index).toInt();
}

int CCpDlg::CommitLookupCell(bool detail) {
  const size_t k = static_cast<size_t>(m_nCol - 2);
  std::string typed = Trimmed(m_combo->currentText().toStdString());
  const std::string old = m_grid->TextMatrix(m_nRow, m_nCol).toStdString();
  if (typed == old) return 1;
  const int32_t rowId = detail ? static_cast<int32_t>(RowDatum(m_nRow))
                               : (static_cast<size_t>(m_nRow - 1) < m_arrSiblingIds.size()
                                      ? m_arrSiblingIds[static_cast<size_t>(m_nRow - 1)]
                                      : 0);
  if (!ConfirmChange(rowId, old, typed)) return 0;
  int32_t chosen = SelectedComboId();
  // The typed text matches no chosen entry, so the server is asked to look it up as a help code in
  // the field's source table.
  if (chosen == -1) {
    auto tree = CreateServerObject<ITree>("Billcore.Tree",
                                          CreationFailure::Text("创建中间层组件失败"));
    if (!tree) return 0;
    const Variant found =
        tree->HelpCodeNew(m_arrColSourceTable[k], typed, m_arrColSourceField[k]);
    const std::string answer = found.isString() ? found.str() : std::string();
    if (!answer.empty()) {
      // The answer is an id, a tab and the text, perhaps followed by more fields. "42\tBolt\tpcs"
      // gives id 42 and the text "Bolt": the tabs are at 2 and 7, so 7 - 2 - 1 = 4 characters are
      // taken.
      const size_t tab = answer.find('\t');
      const int32_t id = LeadingNumber(answer.substr(0, tab));
      // An id counts only if the combo has an entry for it; otherwise chosen stays -1 and nothing
      // is stored.
      if (id > 0) {
        const int index = m_combo->findData(id);
        if (index >= 0) {
          m_combo->setCurrentIndex(index);
          chosen = id;
        }
      }
      if (tab != std::string::npos) {
        const size_t next = answer.find('\t', tab + 1);
        typed = answer.substr(tab + 1, next == std::string::npos ? std::string::npos
                                                                 : next - tab - 1);
      }
    }
  }
  // The server gets the id while the cell shows the text. With nothing found, the cell keeps its
  // old text and the commit still counts as done.
  if (chosen != -1) {
    auto alter = CreateServerObject<IAlterData>("Billcore.AlterData");
    if (!alter) return 0;
    alter->Alter(detail ? m_nTableID + 1 : m_nTableID, "dfdf", m_arrColFieldId[k], rowId,
                 std::to_string(chosen), kIntegerCell);
    m_grid->SetTextMatrix(m_nRow, m_nCol, QString::fromStdString(typed));
  }
  if (!detail) UpdateFieldTexts(ItemOfDatum(RowDatum(m_nRow)));
  return 1;
}

int CCpDlg::CommitDetailNumber() {
  const std::string typed = Trimmed(m_edit->text().toStdString());
  if (typed == m_grid->TextMatrix(m_nRow, 1).toStdString()) return 1;
  const int32_t detailId = static_cast<int32_t>(RowDatum(m_nRow));
  if (!ConfirmChange(detailId, m_grid->TextMatrix(m_nRow, 1).toStdString(), typed)) return 0;
  const TreeNodeRecord* node = SelectedRecord();
  auto tree = CreateServerObject<ITree>("Billcore.Tree");
  if (!tree) return 0;
  // Here the server judges whether the number is free under this node, rather than a loop over the
  // rows; anything but 1 is taken as a duplicate.
  if (tree->AlterTreeNumber(m_nTableID + 1, detailId, LeadingNumber(typed), node ? node->id : 0)
          .asInt() != 1) {
    Prompt("编号重复 !", ui::MessageIcon::Warning);
    return 0;
  }
  m_grid->SetTextMatrix(m_nRow, 1, QString::fromStdString(typed));
  return 1;
}

void CCpDlg::OnAddSibling() {
  if (!RequireRights(m_nRightAdd, false, true)) return;
  if (!HasNode()) return;
  HideEditors();
  RedrawOff redraw(*m_grid);
  TreeNodeRecord* node = SelectedRecord();
  if (!node) return;
  auto tree = CreateServerObject<ITree>("Billcore.Tree");
  if (!tree) return;
  int32_t number = 0, id = 0;
  // The number and the id both come from the server. Nothing local has changed yet, so a failed
  // answer can simply end the command.
  if (!ReadNewNode(tree->NewAdd(m_nTableID, 2, node->ToVariant()), number, id)) return;
  tree = {};
  // Entry r - 1 of this list belongs to grid row r, so the id goes to the end just as the row is
  // added at the bottom. The tree is sorted, the grid is not.
  m_arrSiblingIds.push_back(id);
  m_arrNewRowIds.push_back(id);
  // The copy keeps the category, the level widths and the numbers of the upper levels. Only the
  // own level changes: beside 1, 3 a new number 5 gives 1, 5. The name and texts start empty, and
  // the code is built last from the new levels.
  TreeNodeRecord added = *node;
  added.id = id;
  added.levels[static_cast<size_t>(added.grade - 1)] = number;
  added.name.clear();
  added.editText.clear();
  added.columns.clear();
  added.isDetail = 1;
  added.code = NodeCode(added);
  QTreeWidgetItem* parent = m_hSelItem->parent();
  QTreeWidgetItem* item = AddNodeItem(parent, added);
  SortChildren(parent);
  const int row = m_grid->Rows();
  {
    // Signals stay blocked until the row has its datum, so no handler sees a row that leads to no
    // tree item.
    QSignalBlocker quiet(m_grid);
    m_grid->AddItem(QString::fromStdString("\t" + OwnPaddedNumber(added)), row);
    m_grid->SetRowData(row, DatumOf(item));
    SetRowHeight(*m_grid, row, kRowTwips);
  }
  // Without the right to modify, the user could not fill in the row just added. Listing it as own
  // lets RequireRights accept it where own rows count. Tree mode stores the item's datum, detail
  // mode the detail id.
  if (!HoldsRight(m_nRightModify)) m_arrOwnRowIds.push_back(DatumOf(item));
  MoveTo(row, 1);
  theApp.WriteOperationLog(Fill("执行增加%s同级操作", m_strTitle), 1);
}

void CCpDlg::OnAddChild() {
  if (!RequireRights(m_nRightAdd, false, true)) return;
  WaitCursor wait;
  QTreeWidgetItem* chosen = m_tree->currentItem();
  if (!chosen) return;
  HideEditors();
  auto tree = CreateServerObject<ITree>("Billcore.Tree");
  if (!tree) return;
  const bool underRoot = IsRoot(chosen);
  TreeNodeRecord* node = RecordOf(chosen);
  if (!underRoot && !node) return;
  TreeNodeRecord added;
  // A node under the root has no parent record to copy, so it starts at level 1 with the standard
  // widths and the window's category. Deeper nodes copy their parent and go one level down.
  if (underRoot) {
    added.grade = 1;
    added.widths = std::string(kNewTreeStructure);
    added.category = m_nCategory;
  } else {
    added = *node;
    added.grade = node->grade + 1;
  }
  // Set when the chosen node is already in use and the user agrees that its data goes to the new
  // child. Kind 2 and kind 7 ask the server in different ways.
  bool moving = false;
  if (!underRoot && m_nKind == 2) {
    auto show = CreateServerObject<IShowTable>("Billcore.ShowTable");
    if (!show) return;
    if (show->ISUse(node->id, m_nTableID).asInt() != 0) {
      if (Prompt("已经有明细了，如果要增加下级明细将会转到下级,\n确定要增加下级吗？",
                 ui::MessageIcon::Question,
                 ui::MessageButtons::YesNo) != ui::MessageResult::Yes)
        return;
      moving = true;
    }
  } else if (!underRoot && m_nKind == 7) {
    if (tree->CheckDelData(m_nTableID, 7, node->id).asInt() != 0) {
      if (Prompt("已经使用了，如果要增加下级发生数据将全部转到下级,\n确定要增加下级吗？",
                 ui::MessageIcon::Question,
                 ui::MessageButtons::YesNo) != ui::MessageResult::Yes)
        return;
      moving = true;
    }
  }
  int32_t number = 0, id = 0;
  if (!ReadNewNode(tree->NewAdd(m_nTableID, 2, added.ToVariant()), number, id)) return;
  // When data moves, the two swap ids: if node 10 gets a child for which the server gave 57, the
  // child takes 10 and the parent 57. What refers to 10 then means the child.
  if (moving) {
    tree->AddNextISDetail(m_nTableID, node->id, id);
    added.id = node->id;
    node->id = id;
  } else {
    added.id = id;
  }
  added.levels[static_cast<size_t>(added.grade - 1)] = number;
  added.name.clear();
  added.columns.clear();
  added.editText.clear();
  added.isDetail = 1;
  added.code = NodeCode(added);
  // Uses the id after a possible swap, so the new child is the one that can be filled in without
  // questions.
  m_arrNewRowIds.push_back(added.id);
  // Kept apart because the record is moved into the tree on the next line and can't be read
  // afterwards.
  const int32_t addedId = added.id;
  QTreeWidgetItem* item = AddNodeItem(chosen, std::move(added));
  SortChildren(chosen);
  chosen->setExpanded(true);
  SelectItem(item);
  // The parent has stopped being a leaf, which both the server and its record must learn. The root
  // has no record and is left out.
  if (!underRoot) {
    tree->AlterBillData(m_nTableID, node->id, addedId);
    tree->NewDetail(m_nTableID, 2, node->id);
    node->isDetail = 0;
  }
  tree = {};
  const int last = m_grid->Rows() - 1;
  if (last >= 1) MoveTo(last, 1);
  if (!HoldsRight(m_nRightModify) && last >= 1) m_arrOwnRowIds.push_back(RowDatum(last));
  wait.Release();
  theApp.WriteOperationLog(Fill("执行增加%s下级操作", m_strTitle), 1);
}

void CCpDlg::OnAddDetail() {
  // While the grid is filtered its last row need not be the node's last item, so the next number
  // could not be taken from it.
  if (m_bLocated) return;
  if (!RequireRights(m_nRightAdd, false, true)) return;
  WaitCursor wait;
  HideEditors();
  RedrawOff redraw(*m_grid);
  const TreeNodeRecord* node = SelectedRecord();
  // Only a node without children holds detail items.
  if (!node || m_hSelItem->childCount() > 0) return;
  auto tree = CreateServerObject<ITree>("Billcore.Tree");
  if (!tree) return;
  const Variant added = tree->FillTreeDetail(m_nTableID + 1, node->id, theApp.CurrentModuleKind);
  tree = {};
  // The server has told why no item was added; no row appears for it.
  if (!added.isInt()) return;
  const int32_t id = added.asInt();
  const int row = m_grid->Rows();
  const std::string last = m_grid->TextMatrix(row - 1, 1).toStdString();
  // With only the heading left, row - 1 is row 0 and its text is no number, so a null pointer says
  // there is no last item. With three items the new row is 4 and row 3 gives the number to follow.
  const std::string number = NumberText(NextDetailNumber(row > 1 ? &last : nullptr));
  {
    QSignalBlocker quiet(m_grid);
    m_grid->AddItem(QString(), row);
    SetRowHeight(*m_grid, row, kRowTwips);
    m_grid->SetTextMatrix(row, 1, QString::fromStdString(number));
    m_grid->SetRowData(row, id);
  }
  m_arrNewRowIds.push_back(id);
  if (!HoldsRight(m_nRightModify)) m_arrOwnRowIds.push_back(id);
  MoveTo(row, 1);
  m_edit->setText(QString::fromStdString(number));
  wait.Release();
  theApp.WriteOperationLog(Fill("执行增加%s明细操作", m_strTitle), 1);
}

void CCpDlg::OnDelete() {
  if (!RequireRights(m_nRightModify, true, true)) return;
  if (!HasNode()) return;
  HideEditors();
  if (Prompt("您确定要删除吗?", ui::MessageIcon::Warning, ui::MessageButtons::OkCancel) !=
      ui::MessageResult::Ok)
    return;
  RedrawOff redraw(*m_grid);
  QTreeWidgetItem* item = m_hSelItem;
  TreeNodeRecord* node = RecordOf(item);
  if (!node) return;
  auto tree = CreateServerObject<ITree>("Billcore.Tree");
  if (!tree) return;
  // The server is asked whether the node is in use before anything is deleted; any answer but 0
  // refuses.
  if (tree->CheckDelData(m_nTableID, m_nKind, node->id).asInt() != 0) {
    Prompt("已经使用不能删除!", ui::MessageIcon::Warning);
    return;
  }
  const Variant deleted = tree->Del(theApp.HostID, node->ToVariant(), m_nKind, m_nTableID);
  tree = {};
  // The datum is derived from the item, so it must be taken from the list before the item is
  // deleted.
  RemoveFirst(m_arrOwnRowIds, DatumOf(item));
  if (deleted.asInt() != 0) {
    {
      // The records of the subtree are dropped while the item still exists. Deleting the item also
      // deletes its children and takes them out of the tree; signals are blocked so that no
      // selection handler runs halfway.
      QSignalBlocker quiet(m_tree);
      ForgetSubtree(item);
      delete item;
    }
    // Called by hand because the blocked tree did not report its new selection.
    OnTreeSelChanged();
    {
      QSignalBlocker quiet(m_grid);
      CutRows(*m_grid, 1);
    }
    // The old row number points at a row that is gone. Zero stands for no row, and CommitCell then
    // does nothing.
    m_nRow = 0;
    if (!m_bDetailMode) FillSiblingRows();
  }
  HideEditors();
  m_btnUpload->hide();
  theApp.WriteOperationLog(Fill("执行删除%s操作", m_strTitle), 1);
}

void CCpDlg::OnDeleteDetail() {
  if (!RequireRights(m_nRightModify, true, true)) return;
  HideEditors();
  m_btnUpload->hide();
  WaitCursor wait;
  RedrawOff redraw(*m_grid);
  const TreeNodeRecord* node = SelectedRecord();
  if (m_nRow < 1 || m_grid->Rows() < 2 || !node || m_hSelItem->childCount() > 0) return;
  // The wait cursor is given up before the question, so the user does not answer under it.
  wait.Release();
  if (Prompt("您确定要删除吗?", ui::MessageIcon::Warning, ui::MessageButtons::OkCancel) !=
      ui::MessageResult::Ok)
    return;
  const int32_t detailId = static_cast<int32_t>(RowDatum(m_nRow));
  auto tree = CreateServerObject<ITree>("Billcore.Tree");
  if (!tree) return;
  if (tree->CheckDelDataDetail(m_nTableID, detailId).asInt() != 0) {
    Prompt("已经使用不能删除!", ui::MessageIcon::Warning);
    return;
  }
  const Variant deleted = tree->DeleteMX(m_nTableID + 1, detailId, m_nRow, node->id);
  tree = {};
  RemoveFirst<qint64>(m_arrOwnRowIds, detailId);
  if (deleted.asInt() != 0) {
    const int row = m_nRow;
    {
      QSignalBlocker quiet(m_grid);
      // The only item left is cut away below the heading, otherwise the single row is removed.
      if (m_grid->Rows() == 2)
        CutRows(*m_grid, 1);
      else
        m_grid->RemoveItem(row);
    }
    m_nRow = 0;
    // The selection goes to the row that moved up, or to the new last one: after deleting row 5 of
    // 5, Rows() is 5 and min(5, 4) gives row 4.
    if (m_grid->Rows() > 1) MoveTo(std::min(row, m_grid->Rows() - 1), 1);
  }
  theApp.WriteOperationLog(Fill("执行删除%s明细操作", m_strTitle), 1);
}

void CCpDlg::StepNumbers(int32_t step, const char* logFormat) {
  const TreeNodeRecord* node = SelectedRecord();
  if (!node) return;
  // The row is remembered because OnRefresh reloads the grid and may move the current row. It is
  // selected again only if it still exists.
  const int row = m_nRow;
  auto tree = CreateServerObject<ITree>("Billcore.Tree");
  if (!tree) return;
  tree->AlterNumber(m_nTableID + 1, LeadingNumber(m_grid->TextMatrix(row, 1).toStdString()),
                    node->id, step);
  tree = {};
  OnRefresh();
  if (row >= 1 && row < m_grid->Rows()) MoveTo(row, std::max(m_nCol, 1));
  theApp.WriteOperationLog(Fill(logFormat, m_strTitle), 1);
}

void CCpDlg::OnNumberUp() {
  if (!RequireRights(m_nRightModify, true, true)) return;
  HideEditors();
  m_btnUpload->hide();
  if (m_grid->Rows() < 2 || m_nRow < 1) return;
  StepNumbers(1, "执行%s明细编号递增操作");
}

void CCpDlg::OnNumberDown() {
  if (!RequireRights(m_nRightModify, true, true)) return;
  HideEditors();
  m_btnUpload->hide();
  if (m_grid->Rows() < 2 || m_nRow < 1) return;
  const int32_t number = LeadingNumber(m_grid->TextMatrix(m_nRow, 1).toStdString());
  // The first item has no row above it, so 0 stands in for its number.
  const int32_t previous =
      m_nRow > 1 ? LeadingNumber(m_grid->TextMatrix(m_nRow - 1, 1).toStdString()) : 0;
  // Checked before the server call: with 5 below a 4, a step of -1 would give 4 twice.
  if (NumberDownCollides(m_nRow, number, previous)) return;
  StepNumbers(-1, "执行%s明细编号递减操作");
}

void CCpDlg::OnRenumberDetails() {
  if (!RequireRights(m_nRightModify, true, false)) return;
  HideEditors();
  std::vector<int32_t> ids;
  // The ids are collected in grid order, and this order alone decides the new numbers. The loop
  // below writes 1, 2, 3 and so on to the same rows without a reload.
  for (int r = 1; r < m_grid->Rows(); ++r) ids.push_back(static_cast<int32_t>(RowDatum(r)));
  auto tree = CreateServerObject<ITree>("Billcore.Tree");
  if (!tree) return;
  tree->AlterTreeDetailNumber(m_nTableID + 1, RenumberList(ids));
  tree = {};
  for (int r = 1; r < m_grid->Rows(); ++r)
    m_grid->SetTextMatrix(r, 1, QString::fromStdString(NumberText(r)));
  theApp.WriteOperationLog(Fill("执行%s明细编号连续操作", m_strTitle), 1);
}

void CCpDlg::OnLocate() {
  HideEditors();
  std::vector<std::string> names, texts;
  // Kind 7 filters the nodes themselves by their fields, the other kind filters the detail items,
  // whose table is one above the node table. Cancelling either dialog leaves the grid as it is.
  if (m_nKind == 7) {
    CKeHuOptionDlg filter(this);
    filter.m_strNameCaption = m_grid->TextMatrix(0, 2).toStdString();
    if (filter.exec() != QDialog::Accepted) return;
    names = filter.m_arrFieldNames;
    texts = filter.m_arrValues;
  } else {
    CCpOptionDlg filter(this);
    filter.m_nTableID = m_nTableID + 1;
    if (filter.exec() != QDialog::Accepted) return;
    names = filter.m_arrNames;
    texts = filter.m_arrValues;
  }
  const FlexGridCells cells(*m_grid);
  const std::vector<int> kept = LocatedRows(cells, names, texts);
  std::vector<std::pair<std::string, qint64>> rows;
  std::vector<int32_t> siblingIds;
  // The kept rows are copied out with their data before the grid is cut, since their row numbers
  // mean nothing afterwards. Cells are joined with tabs, the form in which AddItem takes a row.
  for (int r : kept) {
    std::string text;
    for (int c = 0; c < m_grid->Cols(); ++c) text += cells.Text(r, c) + "\t";
    rows.emplace_back(text, RowDatum(r));
    if (static_cast<size_t>(r - 1) < m_arrSiblingIds.size())
      siblingIds.push_back(m_arrSiblingIds[static_cast<size_t>(r - 1)]);
  }
  {
    QSignalBlocker quiet(m_grid);
    RedrawOff redraw(*m_grid);
    CutRows(*m_grid, 1);
    for (const auto& [text, datum] : rows) {
      const int row = m_grid->Rows();
      m_grid->AddItem(QString::fromStdString(text), row);
      m_grid->SetRowData(row, datum);
    }
    SetRowHeights(*m_grid, kRowTwips);
  }
  m_nRow = 0;
  // Sibling ids are found by row number, so in kind 7 the list must shrink together with the rows.
  if (m_nKind == 7) m_arrSiblingIds = siblingIds;
  // The grid now shows only part of the rows. The commands that add, delete or renumber are
  // hidden, since they count on the full list, and OnAddDetail also tests this flag.
  m_bLocated = 1;
  if (m_nKind == 7) {
    for (QWidget* w : {m_btnAddSibling, m_btnAddChild, m_btnDelete}) w->hide();
  } else {
    for (QWidget* w : {m_btnAddDetail, m_btnDeleteDetail, m_btnNumberDown, m_btnNumberUp,
                       m_btnRenumber}) {
      w->hide();
      w->setEnabled(false);
    }
  }
}

void CCpDlg::OnUploadDrawing() {
  QFileDialog open(this, QStringLiteral("上传AutoCAD文件"), QString(),
                   QStringLiteral("AutoCAD文件(*.dwg);;所有文件(*.*)"));
  open.setFileMode(QFileDialog::ExistingFile);
  open.setDefaultSuffix(QStringLiteral("dwg"));
  open.setOption(QFileDialog::DontUseNativeDialog);
  if (open.exec() != QDialog::Accepted || open.selectedFiles().isEmpty()) return;
  const QString path = open.selectedFiles().front();
  // Only the last extension is dropped: "plate.v2.dwg" gives the title "plate.v2".
  const std::string title = QFileInfo(path).completeBaseName().toStdString();
  auto drawings = CreateServerObject<ICustomizeBill>("Billcore.CustomizeBill");
  if (!drawings) return;
  // The row's item: the node's id in tree mode (its grid row carries the tree item), the
  // detail id in detail mode.
  const int32_t itemId = m_bDetailMode ? static_cast<int32_t>(RowDatum(m_nRow))
                         : static_cast<size_t>(m_nRow - 1) < m_arrSiblingIds.size()
                             ? m_arrSiblingIds[static_cast<size_t>(m_nRow - 1)]
                             : 0;
  const std::string operatorName =
      theApp.SessionHostInfo ? theApp.SessionHostInfo->userName : std::string();
  const Variant date =
      drawings->SaveVMTuBiao(itemId, path.toStdString(), title, operatorName);
  // Success is answered with the date as text; anything else is a failure, and the row keeps its
  // old cells.
  if (!date.isString()) {
    Prompt("上传图表失败!", ui::MessageIcon::Error);
    return;
  }
  m_grid->SetTextMatrix(m_nRow, m_nCol, QString::fromStdString(title));
  m_grid->SetTextMatrix(m_nRow, 11, QStringLiteral("已上传"));
  m_grid->SetTextMatrix(m_nRow, 12, QString::fromStdString(operatorName));
  m_grid->SetTextMatrix(m_nRow, 13, QString::fromStdString(date.str()));
}

}  // namespace koval::client
