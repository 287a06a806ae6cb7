// The product window's category radios, its print, preview and export, the scale files and the
// stocktaking terminal.
#include <QButtonGroup>
#include <QTreeWidget>
#include <filesystem>
#include <fstream>

#include "client/master/CCpDlg.h"
#include "client/master/MasterPrint.h"
#include "client/master/MasterRights.h"
#include "client/master/MasterText.h"
#include "client/master/ProductTree.h"
#include "client/master/TerminalExport.h"
#include "client/shell/CTamselGrid.h"
#include "client/shell/CTradedeskApp.h"
#include "client/shell/Prompt.h"
#include "client/shell/ServerObject.h"
#include "common/PackedGrid.h"
#include "common/PanDianJiStatus.h"
#include "common/ScaleFiles.h"
#include "server/base/IShowTable.h"
#include "server/period/IOperatPanDianJi.h"
#include "server/trees/ITree.h"

namespace koval::client {
namespace {

using namespace master;
namespace fs = std::filesystem;

// Carries out the window's commands that leave the tree as it is, apart from the category change.
// Printing hands either the visible grid or, with the root selected, a separate print grid filled
// from the server to PrintGrid. The scale commands check the selected node and then go through
// ExportScaleFile, which settles the target file, asks the server and appends the answer. The
// terminal command has the server take the data first and sends the file second. Node codes and
// names are read from the tree label, so these commands depend on its "code, blank, name" form.
constexpr const char* kWrongNode = "选择类别不正确!";
constexpr const char* kScaleFileFailed = "创建电子秤文件失败!";

// The label is cut at its first blank: "0102 Bolt" gives the code "0102" here and the name "Bolt"
// in NodeNameOfLabel. Anything that changes how labels are built must keep the code free of
// blanks.
std::string NodeCodeOfLabel(const QTreeWidgetItem* item) {
  return BeforeFirstBlank(item->text(0).toStdString());
}

std::string NodeNameOfLabel(const QTreeWidgetItem* item) {
  return AfterFirstBlank(item->text(0).toStdString());
}

// Walks the subtree depth first. An item without a record is passed over, but its children are
// still visited. The item itself must not be null, because its child count is read without a test.
void SetCategoryBelow(CCpDlg& window, QTreeWidgetItem* item, int32_t category) {
  if (TreeNodeRecord* node = window.RecordOf(item)) node->category = category;
  for (int i = 0; i < item->childCount(); ++i) SetCategoryBelow(window, item->child(i), category);
}

}  // namespace

void CCpDlg::OnCategoryChange() {
  if (CategoryRight(m_nCategory) == 0) {
    ShowCategory();
    return;
  }
  ReadCategory();
  TreeNodeRecord* node = SelectedRecord();
  // Only a node directly under the root can have its category changed, and choosing the category
  // it already has asks nothing. A record without a category counts as 0.
  if (!node || m_hSelItem->parent() != RootItem() || m_nCategory == node->category.value_or(0))
    return;
  if (Prompt("您真的要改变类别吗!", ui::MessageIcon::Question, ui::MessageButtons::YesNo) !=
      ui::MessageResult::Yes) {
    // A refused question puts the radios back: the member takes the record's category first, since
    // ShowCategory has no argument and shows what the window holds.
    m_nCategory = node->category.value_or(0);
    ShowCategory();
    return;
  }
  auto tree = CreateServerObject<ITree>("Billcore.Tree");
  if (!tree) return;
  // An integer answer is the sign of success. The local records are touched only after it, so a
  // failed call leaves them as they were.
  if (!tree->AlterLeiBie(m_nTableID, NodeCodeOfLabel(m_hSelItem), m_nCategory).isInt()) {
    Prompt("修改类别失败!", ui::MessageIcon::Error);
    return;
  }
  // The whole branch takes the new category, not just the top node, because commands such as
  // OnCustomerScaleData read the category from a node at any depth.
  SetCategoryBelow(*this, m_hSelItem, m_nCategory);
  Prompt("修改类别成功!", ui::MessageIcon::Warning);
  theApp.WriteOperationLog(Fill("执行修改%s类别操作", m_strTitle), 1);
}

// Tree mode and detail mode have separate layouts, hence the last argument. Without a session the
// host part of the path is 0.
std::string CCpDlg::LayoutFilePath() const {
  const int32_t zt = theApp.SessionHostInfo ? theApp.SessionHostInfo->ztId : 0;
  return LayoutPath(theApp.SoftPath, zt, m_nTableID, m_bDetailMode != 0);
}

void CCpDlg::OnPrint(int preview) {
  if (!PrintAllowedNow(false)) return;
  // A preview needs both the flag set by OnPreview and a non-zero argument. The flag is used up
  // here, so the next plain print is not shown as a preview.
  const bool asPreview = m_bPreview == 1 && preview != 0;
  m_bPreview = 0;
  if (!RequireRight(m_nRightPrint)) return;
  HideEditors();
  const FlexGridCells visible(*m_grid);
  const GridCells* printed = &visible;
  // With the root selected the user is offered the whole table instead of the visible rows.
  // Declining ends the command; it does not fall back to the visible grid.
  if (IsRoot(m_tree->currentItem())) {
    const char* question = asPreview ? "您是否想预览全部信息?" : "您是否想打印全部信息?";
    if (Prompt(question, ui::MessageIcon::Question, ui::MessageButtons::YesNo) !=
        ui::MessageResult::Yes)
      return;
    // The head comes first because it empties the print grid and sets its columns; rows added
    // earlier would be lost.
    BuildPrintGridHead();
    if (m_bDetailMode)
      FillPrintDetailRows();
    else
      FillPrintNodeRows();
    printed = &m_gridPrint;
  }
  PrintGrid(*printed, {.layoutPath = LayoutFilePath(),
                       .title = m_strTitle,
                       .fieldAligns = m_arrColAlign,
                       .mode = 1,
                       .preview = asPreview,
                       .pressroomFailure = "创建中间层组件失败!"});
}

void CCpDlg::OnPreview(int) {
  if (!PrintAllowedNow(true)) return;
  // The flag has to be set before OnPrint reads it, and is taken back if the right is missing, or
  // it would linger until a later print.
  m_bPreview = 1;
  if (!RequireRight(m_nRightPrint)) {
    m_bPreview = 0;
    return;
  }
  OnPrint(1);
}

void CCpDlg::OnExport() {
  if (!RequireRight(m_nRightExport)) return;
  HideEditors();
  // Takes the grid as it stands on screen, so after OnLocate only the rows that were kept are
  // exported.
  ExportGrid(this, FlexGridCells(*m_grid), m_strTitle, ExportOrder::TellThenLog);
}

void CCpDlg::BuildPrintGridHead() {
  m_gridPrint.Resize(0, 0);
  auto show = CreateServerObject<IShowTable>("Billcore.ShowTable");
  if (!show) return;
  // The detail items belong to the table numbered one above the node table: with m_nTableID 20 the
  // head of 21 is asked for.
  const int32_t table = m_bDetailMode ? m_nTableID + 1 : m_nTableID;
  const std::optional<PackedGrid> head = PackedGrid::FromVariant(show->GridHead(table, 1));
  const FieldList fields = head ? FieldList::FromGridHead(*head) : FieldList{};
  ApplyFieldList(fields, false);
  // Column 0 stays without a caption, column 1 is the running number, and field k goes to column k
  // + 2. Three fields give five columns, with captions in 2, 3 and 4.
  m_gridPrint.Resize(1, fields.Count() + 2);
  m_gridPrint.SetText(0, 1, "序号");
  for (int k = 0; k < fields.Count(); ++k)
    m_gridPrint.SetText(0, k + 2, fields.fields[static_cast<size_t>(k)].caption);
}

void CCpDlg::FillPrintDetailRows() {
  auto show = CreateServerObject<IShowTable>("Billcore.ShowTable");
  if (!show) return;
  const std::optional<PackedGrid> rows =
      PackedGrid::FromVariant(show->FillGrid(m_nTableID + 1, 3, 0));
  // Without an answer the loop does not start, so only the head is left in the print grid.
  for (int r = 0; rows && r < rows->Rows(); ++r)
    m_gridPrint.AddItem(DetailRowText(*rows, r, {}, false));
}

void CCpDlg::FillPrintNodeRows() {
  auto show = CreateServerObject<IShowTable>("Billcore.ShowTable");
  if (!show) return;
  const std::optional<PackedGrid> nodes = PackedGrid::FromVariant(show->FillGrid(m_nTableID, 2, 0));
  for (int r = 0; nodes && r < nodes->Rows(); ++r)
    m_gridPrint.AddItem(PrintNodeRowText(NodeRecordOf(*nodes, r)));
}

void CCpDlg::OnScaleExport() {
  QTreeWidgetItem* item = m_tree->currentItem();
  const TreeNodeRecord* node = RecordOf(item);
  // The record is tested first, so the parent is read only for an item that has one. Only a node
  // directly under the root passes.
  if (!node || item->parent() != RootItem()) {
    Prompt(kWrongNode, ui::MessageIcon::Warning);
    return;
  }
  if (node->category.value_or(0) == kOtherGoods) {
    Prompt("该类别不支持以电子秤文件格式导出!", ui::MessageIcon::Warning);
    return;
  }
  // The category number doubles as the file kind: ExportScalePlu casts it to PluKind for the path
  // and sends the same number to the server. The two numberings must stay in step.
  ExportScalePlu(node->category.value_or(0), NodeCodeOfLabel(item));
}

void CCpDlg::OnScaleBasicData() {
  QTreeWidgetItem* item = m_tree->currentItem();
  if (!RecordOf(item) || item->parent() != RootItem()) {
    Prompt(kWrongNode, ui::MessageIcon::Warning);
    return;
  }
  // Uses a fixed kind instead of the node's category, so there is no category test here, only the
  // test for a top-level node.
  ExportScalePlu(static_cast<int32_t>(scalefiles::PluKind::BasicData), NodeCodeOfLabel(item));
}

void CCpDlg::OnCustomerScaleData() {
  QTreeWidgetItem* item = m_tree->currentItem();
  const TreeNodeRecord* node = RecordOf(item);
  // Unlike OnScaleExport this accepts a node at any depth, as long as its category is finished
  // goods.
  if (!node || node->category.value_or(0) != kFinishedGoods) {
    Prompt(kWrongNode, ui::MessageIcon::Warning);
    return;
  }
  ExportScaleTxp(NodeCodeOfLabel(item), NodeNameOfLabel(item));
}

void CCpDlg::OnRetailScaleData() {
  QTreeWidgetItem* item = m_tree->currentItem();
  const TreeNodeRecord* node = RecordOf(item);
  if (!node || node->category.value_or(0) != kFinishedGoods) {
    Prompt(kWrongNode, ui::MessageIcon::Warning);
    return;
  }
  ExportRetailScaleTxp(NodeCodeOfLabel(item), NodeNameOfLabel(item));
}

// Returns true once the file exists and can be written, false when the user cancels or it can't be
// opened. A new file needs no question.
bool CCpDlg::ScaleFileTarget(const std::string& path) {
  bool append = false;
  if (fs::exists(path)) {
    switch (Prompt("     电子秤文件已经存在,您是否重新创建该文件 ?\n重新创建该文件请点'是',"
                   "追加请点'否',退出该操作点'取消'",
                   ui::MessageIcon::Question, ui::MessageButtons::YesNoCancel)) {
      case ui::MessageResult::Yes:
        break;
      case ui::MessageResult::No:
        append = true;
        break;
      // Cancel, or any answer other than Yes and No, leaves the existing file untouched.
      default:
        return false;
    }
  }
  // The file is made (or emptied) or opened now; the lines the server answers follow later.
  std::ofstream file(path, std::ios::binary | (append ? std::ios::app : std::ios::trunc));
  if (!file) {
    Prompt(kScaleFileFailed, ui::MessageIcon::Warning);
    return false;
  }
  return true;
}

void CCpDlg::ExportScaleFile(const std::string& path, const ScaleQuestion& ask,
                             const ScaleLines& linesOf) {
  if (!ScaleFileTarget(path)) return;
  std::optional<PackedGrid> answer;
  {
    // The server object lives only in this block, so it is released before the file is written.
    auto tree = CreateServerObject<ITree>("Billcore.Tree");
    if (!tree) return;
    answer = PackedGrid::FromVariant(ask(*tree));
  }
  // No answer: the server has said why; the file stays as it was made.
  if (!answer) return;
  // Append is right for both choices: ScaleFileTarget has already emptied the file if it was to be
  // made anew, and older lines must survive if it was not.
  if (!scalefiles::WriteScaleFile(path, linesOf(*answer), scalefiles::WriteMode::Append)) {
    Prompt(kScaleFileFailed, ui::MessageIcon::Warning);
    return;
  }
  Prompt("导出电子秤文件成功!", ui::MessageIcon::Warning);
}

void CCpDlg::ExportScalePlu(int32_t kind, const std::string& code) {
  ExportScaleFile(
      scalefiles::PluFilePath(theApp.SoftPath, static_cast<scalefiles::PluKind>(kind)).string(),
      [&](ITree& tree) { return tree.AclasData(m_nTableID, kind, code); },
      [](const PackedGrid& answer) { return scalefiles::PluFileBytes(answer); });
}

void CCpDlg::ExportScaleTxp(const std::string& code, const std::string& name) {
  // The variant decides both the file path and the layout of its bytes. The question to the server
  // is the same one ExportRetailScaleTxp asks.
  const auto variant = scalefiles::TxpVariant::Customer;
  ExportScaleFile(
      scalefiles::TxpFilePath(theApp.SoftPath, name, variant).string(),
      [&](ITree& tree) { return tree.AclasDorvaneData(m_nTableID, 0, code); },
      [&](const PackedGrid& answer) { return scalefiles::TxpFileBytes(answer, variant); });
}

void CCpDlg::ExportRetailScaleTxp(const std::string& code, const std::string& name) {
  const auto variant = scalefiles::TxpVariant::Retail;
  ExportScaleFile(
      scalefiles::TxpFilePath(theApp.SoftPath, name, variant).string(),
      [&](ITree& tree) { return tree.AclasDorvaneData(m_nTableID, 0, code); },
      [&](const PackedGrid& answer) { return scalefiles::TxpFileBytes(answer, variant); });
}

void CCpDlg::OnTerminalImport() {
  QTreeWidgetItem* item = m_tree->currentItem();
  const TreeNodeRecord* node = RecordOf(item);
  if (!node || item->parent() != RootItem() || node->category.value_or(0) != kFinishedGoods) {
    Prompt(kWrongNode, ui::MessageIcon::Warning);
    return;
  }
  if (Prompt("数据一旦导入，以前盘点机内的数据将被覆盖，是否继续？", ui::MessageIcon::Question,
             ui::MessageButtons::YesNo) != ui::MessageResult::Yes)
    return;
  const std::string code = NodeCodeOfLabel(item);
  {
    auto exchange = CreateServerObject<IOperatPanDianJi>("Billcore.OperatPanDianJi");
    if (!exchange) return;
    // The server has to take the data before data.dbf is sent to the terminal below.
    exchange->AddData(m_nTableID, 0, code);
  }
  const fs::path folder = fs::path(theApp.SoftPath) / "Pelmarix";
  const std::optional<int32_t> status = SendToTerminal((folder / "data.dbf").string(), "data.dbf");
  // Two failures are told apart: no status means the transfer could not be run at all, a status
  // other than 0 is turned into its own message.
  if (!status) {
    Prompt(kTerminalLoadFailed, ui::MessageIcon::Error);
    return;
  }
  if (*status != 0) {
    Prompt(PanDianJiFailureText(*status), ui::MessageIcon::Error);
    return;
  }
  Prompt("导入成功!", ui::MessageIcon::Warning);
  // The files are removed only after a successful transfer. With the error code given, a missing
  // or locked file raises no exception and is passed over.
  std::error_code ignored;
  for (const char* file : {"data.dbf", "FOXUSER.DBF", "FOXUSER.FPT"}) fs::remove(folder / file, ignored);
}

}  // namespace koval::client
