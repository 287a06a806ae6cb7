// The product window's category radios, its print, preview and export, the scale files and the
// stocktaking terminal. The scale files are written only once the server's answer is in hand,
// so a failed request leaves an existing file as it was; the terminal gets data.dbf only when
// the middle tier has just written it.
#include <filesystem>

#include "client/master/MasterCalls.h"
#include "client/master/MasterPrint.h"
#include "client/master/MasterText.h"
#include "client/master/ProductModel.h"
#include "client/master/ProductTree.h"
#include "client/master/TerminalExport.h"
#include "client/widgets/Prompt.h"
#include "client/widgets/ServerAsk.h"
#include "common/PackedGrid.h"
#include "common/PanDianJiStatus.h"
#include "common/ScaleFiles.h"
#include "server/period/IOperatPanDianJi.h"
#include "server/trees/ITree.h"

namespace koval::client::master {
namespace {

namespace fs = std::filesystem;

constexpr const char* kWrongNode = "选择类别不正确!";
constexpr const char* kScaleFileFailed = "创建电子秤文件失败!";
// The terminal's status for a file that could not be written, whose text tells of it.
constexpr int32_t kWriteFileError = -15;

}  // namespace

// Returns the selected node's record only when the node hangs directly under the root; a deeper
// node, or one without a record, gives null. ScaleExport, ScaleBasicData and TerminalImport refuse
// on null, while ChangeCategory then merely moves the radio.
const TreeNodeRecord* ProductModel::FirstLevelNode() const {
  const TreeNodeRecord* record = RecordOf(current_);
  return record && tree_.Parent(current_) == ModelTree::kRoot ? record : nullptr;
}

// Stores a new category for a first-level node and its subtree, or just moves the radio when no
// such node is selected or the node already holds the clicked category. A missing category counts
// as 0 throughout.
void ProductModel::ChangeCategory(int32_t clicked) {
  editor_ = {};
  if (CategoryRight(category_) == 0) return;
  TreeNodeRecord* record = Selected();
  if (!FirstLevelNode() || clicked == record->category.value_or(0)) {
    category_ = clicked;
    return;
  }
  // The id and old category are copied out here because the tree may be read again below, after
  // which record need not point at a live node.
  const int32_t id = record->id;
  const int32_t before = record->category.value_or(0);
  // The radios show what the selected node holds after the tree was read again.
  const auto showStored = [this] {
    // Selected is asked afresh since the reread may have replaced or dropped the node; without one
    // the radios fall back to 0.
    const TreeNodeRecord* stored = Selected();
    category_ = stored ? stored->category.value_or(0) : 0;
  };
  // A node changed or deleted since it was read is told before the question.
  if (!MayChangeRow(tableId_, id)) {
    // category_ has not been touched yet, so returning here leaves the radio where it stood.
    if (stamps_.Unreachable()) return;
    return showStored();
  }
  // The new category goes in before the question because the server call below sends category_
  // itself; declining puts the old value back.
  category_ = clicked;
  if (Prompt("您真的要改变类别吗!", ui::MessageIcon::Question, ui::MessageButtons::YesNo) !=
      ui::MessageResult::Yes) {
    category_ = before;
    return;
  }
  ServerAsk<ITree> tree("Billcore.Tree");
  if (!tree) return;
  // Every node of the subtree whose category changes moves its version on: the window's next
  // changes of them are made on the versions answered.
  const bool changed = stamps_.StampedRows(tableId_, id, [&](int32_t read) {
    return tree([&](ITree& t) { return t.AlterLeiBieStamped(tableId_, id, category_, read); });
  });
  if (!changed) {
    tree.Release();
    // A node changed by someone else gets the stored tree and its stored category; any other
    // failure restores the old category and is reported as one.
    if (stamps_.ChangedElsewhere(tableId_, id)) {
      ShowStoredTree();
      return showStored();
    }
    category_ = before;
    Prompt("修改类别失败!", ui::MessageIcon::Error);
    return;
  }
  // The records in memory follow what the server changed, so the whole subtree takes the category
  // without another read. Nodes without a record are passed over.
  tree_.Walk(current_, [this](int node) {
    if (TreeNodeRecord* below = Record(node)) below->category = category_;
  });
  Prompt("修改类别成功!", ui::MessageIcon::Information);
  session_.WriteOperationLog(Fill("执行修改%s类别操作", title_));
}

// Fills print with every row read anew from the server instead of what the grid shows: details
// from table tableId_ + 1 in detail mode, nodes from tableId_ otherwise. If the field list fails
// to load, print stays untouched; if only the rows fail, it has its headings and no lines.
void ProductModel::BuildPrintGrid(TextGrid& print) {
  const int32_t table = detailMode_ ? tableId_ + 1 : tableId_;
  const std::optional<FieldList> fields = LoadFieldList(table, std::string(kCreateServerFailed));
  if (!fields) return;
  StartFieldGrid(print, *fields);
  const std::optional<PackedGrid> rows =
      detailMode_ ? LoadRows(tableId_ + 1, 3, 0, std::string(kCreateServerFailed))
                  : LoadRows(tableId_, 2, 0, std::string(kCreateServerFailed));
  // Dereferencing DetailRowText is sound because reformat is false: it gives nullopt only for a
  // figure it fails to reformat.
  for (int r = 0; rows && r < rows->Rows(); ++r)
    print.AddItem(detailMode_ ? *DetailRowText(*rows, r, {}, false)
                              : PrintNodeRowText(NodeRecordOf(*rows, r)));
}

// Prints the grid on screen, or, at the root with the pressroom available, a freshly loaded grid
// of everything once the operator agrees. A row still being offered has to be left first, and
// printing_ decides both whether to go on and whether the result is a preview.
void ProductModel::Print(int preview) {
  if (!LeaveOfferedRow()) return;
  const std::optional<bool> asPreview = printing_.Print(session_, preview, rights_.print);
  if (!asPreview) return;
  editor_ = {};
  // Declared at this level because printed may point at it until PrintGrid returns.
  TextGrid all;
  const TextGrid* printed = &grid_;
  if (current_ == ModelTree::kRoot && PressroomAvailable()) {
    const char* question = *asPreview ? "您是否想预览全部信息?" : "您是否想打印全部信息?";
    if (Prompt(question, ui::MessageIcon::Question, ui::MessageButtons::YesNo) !=
        ui::MessageResult::Yes)
      return;
    BuildPrintGrid(all);
    printed = &all;
  }
  const int32_t zt = session_.ZtId();
  PrintGrid(session_, *printed,
            {.layoutPath = LayoutPath(session_.SoftPath(), zt, tableId_, detailMode_),
             .title = title_,
             .fieldAligns = fields_.Aligns(),
             .mode = 1,
             .preview = *asPreview,
             .pressroomFailure = std::string(kCreateServerFailed)});
}

void ProductModel::Preview() {
  if (printing_.Preview(session_, rights_.print)) Print(1);
}

bool ProductModel::MayExport() const {
  return RequireRight(session_, rights_.exportData);
}

// Exports grid_ as it stands, without the reload that Print can make at the root. False also
// covers an offered row that could not be left, in which case nothing is written.
bool ProductModel::ExportTo(const std::string& path) {
  if (!LeaveOfferedRow()) return false;
  return ExportGridTo(session_, path, grid_, title_, ExportOrder::TellThenLog);
}

// The category of the first-level node doubles as the PLU kind, so it picks both the file and the
// data asked for. kOtherGoods is turned away before any file or server is touched.
void ProductModel::ScaleExport() {
  editor_ = {};
  const TreeNodeRecord* record = FirstLevelNode();
  if (!record) {
    Prompt(kWrongNode, ui::MessageIcon::Warning);
    return;
  }
  if (record->category.value_or(0) == kOtherGoods) {
    Prompt("该类别不支持以电子秤文件格式导出!", ui::MessageIcon::Warning);
    return;
  }
  ExportScalePlu(record->category.value_or(0), BeforeFirstBlank(tree_.At(current_).label));
}

// Uses the fixed BasicData kind and so never looks at the node's category: a node that ScaleExport
// refuses as kOtherGoods is accepted here.
void ProductModel::ScaleBasicData() {
  editor_ = {};
  if (!FirstLevelNode()) {
    Prompt(kWrongNode, ui::MessageIcon::Warning);
    return;
  }
  ExportScalePlu(static_cast<int32_t>(scalefiles::PluKind::BasicData),
                 BeforeFirstBlank(tree_.At(current_).label));
}

void ProductModel::CustomerScaleData() {
  LabelScaleData(false);
}

void ProductModel::RetailScaleData() {
  LabelScaleData(true);
}

// Takes a finished-goods node at any depth, unlike the PLU exports, which need a first-level one.
// The label is split at its first blank: the front part selects the data on the server, the rest
// goes into the file name.
void ProductModel::LabelScaleData(bool retail) {
  editor_ = {};
  const TreeNodeRecord* record = RecordOf(current_);
  if (!record || record->category.value_or(0) != kFinishedGoods) {
    Prompt(kWrongNode, ui::MessageIcon::Warning);
    return;
  }
  const std::string& label = tree_.At(current_).label;
  ExportScaleTxp(BeforeFirstBlank(label), AfterFirstBlank(label), retail);
}

// Common path of the PLU and TXP exports: ask selects the server call and linesOf turns its answer
// into file content. The operator settles replace or append first, so cancelling costs no server
// call, and the file is opened for writing only after the answer has been unpacked.
void ProductModel::ExportScaleFile(const std::string& path, const ScaleQuestion& ask,
                                   const ScaleLines& linesOf) {
  auto mode = scalefiles::WriteMode::Replace;
  if (fs::exists(path)) {
    switch (
        Prompt("     电子秤文件已经存在,您是否重新创建该文件 ?\n重新创建该文件请点'是',"
               "追加请点'否',退出该操作点'取消'",
               ui::MessageIcon::Question, ui::MessageButtons::YesNoCancel)) {
      case ui::MessageResult::Yes:
        break;
      case ui::MessageResult::No:
        mode = scalefiles::WriteMode::Append;
        break;
      default:
        return;
    }
  }
  // An empty result here means the call itself failed; the check after unpacking handles a call
  // that returned without a usable grid. Both end before the file is touched.
  const std::optional<Variant> rows = AskServer<ITree>("Billcore.Tree", ask);
  if (!rows) return;
  const std::optional<PackedGrid> answer = PackedGrid::FromVariant(*rows);
  // No answer: the server has said why, and the file stays as it was.
  if (!answer) return;
  if (!scalefiles::WriteScaleFile(path, linesOf(*answer), mode)) {
    Prompt(kScaleFileFailed, ui::MessageIcon::Warning);
    return;
  }
  Prompt("导出电子秤文件成功!", ui::MessageIcon::Information);
}

// kind must be a valid PluKind value, as it is cast for the path and sent unchanged to the server;
// path and data therefore belong to the same kind.
void ProductModel::ExportScalePlu(int32_t kind, const std::string& code) {
  ExportScaleFile(
      scalefiles::PluFilePath(session_.SoftPath(), static_cast<scalefiles::PluKind>(kind)).string(),
      [&](ITree& tree) { return tree.AclasData(tableId_, kind, code); },
      [](const PackedGrid& answer) { return scalefiles::PluFileBytes(answer); });
}

// variant is worked out once and used for both the path and the bytes, so retail content cannot
// land in the customer file.
void ProductModel::ExportScaleTxp(const std::string& code, const std::string& name, bool retail) {
  const auto variant = retail ? scalefiles::TxpVariant::Retail : scalefiles::TxpVariant::Customer;
  ExportScaleFile(
      scalefiles::TxpFilePath(session_.SoftPath(), name, variant).string(),
      [&](ITree& tree) { return tree.AclasDorvaneData(tableId_, 0, code); },
      [&](const PackedGrid& answer) { return scalefiles::TxpFileBytes(answer, variant); });
}

// Runs in a fixed order: confirm, delete the old data.dbf, have the middle tier write a new one,
// send it, then tidy up. Each failure stops the chain with its own message, and success is told
// only for status 0.
void ProductModel::TerminalImport() {
  editor_ = {};
  const TreeNodeRecord* record = FirstLevelNode();
  if (!record || record->category.value_or(0) != kFinishedGoods) {
    Prompt(kWrongNode, ui::MessageIcon::Warning);
    return;
  }
  if (Prompt("数据一旦导入，以前盘点机内的数据将被覆盖，是否继续？", ui::MessageIcon::Question,
             ui::MessageButtons::YesNo) != ui::MessageResult::Yes)
    return;
  const std::string code = BeforeFirstBlank(tree_.At(current_).label);
  const fs::path folder = fs::path(session_.SoftPath()) / "Pelmarix";
  const fs::path exported = folder / "data.dbf";
  // The list of an earlier export must never reach the terminal in place of this one.
  std::error_code ignored;
  fs::remove(exported, ignored);
  {
    const bool added = AskServer<IOperatPanDianJi>(
        "Billcore.OperatPanDianJi", [&](IOperatPanDianJi& e) { e.AddData(tableId_, 0, code); });
    if (!added) return;
  }
  // The lambda above passes on no result from AddData, so a call that went through does not prove
  // a file was written; its presence in the folder is checked separately.
  if (!fs::exists(exported)) {
    Prompt(PanDianJiFailureText(kWriteFileError), ui::MessageIcon::Error);
    return;
  }
  // Two failures are kept apart: no status means the transfer could not be started through the
  // terminal's library, a nonzero one is a code turned into text by PanDianJiFailureText.
  const std::optional<int32_t> status = SendToTerminal(exported.string(), "data.dbf");
  if (!status) {
    Prompt(kTerminalLoadFailed, ui::MessageIcon::Error);
    return;
  }
  if (*status != 0) {
    Prompt(PanDianJiFailureText(*status), ui::MessageIcon::Error);
    return;
  }
  Prompt("导入成功!", ui::MessageIcon::Information);
  // Cleanup happens only after a successful transfer, and a file that cannot be removed does not
  // spoil the reported success.
  for (const char* file : {"data.dbf", "FOXUSER.DBF", "FOXUSER.FPT"})
    fs::remove(folder / file, ignored);
}

}  // namespace koval::client::master
