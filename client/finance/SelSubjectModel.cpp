/*
 * Turns the subject service's flat, level-numbered rows into a tree of nodes and takes one leaf of
 * it as the choice. LoadSubjectTree asks the service and hands the answer to BuildTree; OnOK later
 * climbs the parent pointers to put the path together. Each node is owned by its parent's
 * children, so loading again ends the life of any node pointer a caller still holds below the
 * root.
 */
#include "client/finance/SelSubjectModel.h"

#include <array>

#include "client/shell/CGetSubject.h"
#include "client/shell/DispatchDriver.h"
#include "client/widgets/Prompt.h"

namespace koval::client {
namespace {

constexpr int kMaxLevels = 6;

// The part of a node's text after its first blank, and before it.
std::string NameOf(const std::string& text) {
  // Only the first blank splits, so a name that itself has blanks stays whole.
  const size_t blank = text.find(' ');
  return blank == std::string::npos ? std::string() : text.substr(blank + 1);
}
std::string CodeOf(const std::string& text) {
  return text.substr(0, text.find(' '));
}

}  // namespace

bool SelSubjectModel::LoadSubjectTree() {
  root_.children.clear();
  DispatchDriver subjects;
  if (!subjects.CreateDispatch("Acctchart.Subject")) {
    ui::ShowMessage("提示 ", "创建中间层组件失败", ui::MessageIcon::Error);
    return false;
  }
  // Mode 1 asks for every subject, mode 2 for those the cashier's subject list holds.
  const std::optional<Variant> answer =
      subjects.Ask("FillSubjectTree", {Variant::Int(1), Variant::Int(Mode == 1 ? 0 : 7)});
  if (!answer) return false;
  const std::optional<PackedGrid> grid = PackedGrid::FromVariant(*answer);
  if (!grid) return false;
  BuildTree(*grid);
  return true;
}

void SelSubjectModel::BuildTree(const PackedGrid& answer) {
  root_.children.clear();
  // latest[n] is the node last placed at level n, with the root at 0. After rows of levels 1, 2,
  // 3, 1, a row of level 3 finds latest[2] null and is dropped.
  std::array<SubjectNode*, kMaxLevels + 1> latest{};
  latest[0] = &root_;
  for (int r = 0; r < answer.Rows(); ++r) {
    const int level = answer.IntCell(r, 0);
    if (level < 1 || level > kMaxLevels || !latest[level - 1]) continue;
    const std::string widths = answer.CellString(r, 11);
    std::string code;
    for (int k = 0; k < level; ++k) {
      // One digit per level: "322" gives width 3 for k = 0, then 2 and 2; a level beyond the text
      // gets 0.
      const int width = k < static_cast<int>(widths.size()) ? widths[k] - '0' : 0;
      code += CGetSubject::LevelPiece(answer.IntCell(r, 2 + k), width);
    }
    SubjectNode* parent = latest[level - 1];
    auto node = std::make_unique<SubjectNode>();
    node->id = answer.IntCell(r, 1);
    node->text = code + " " + answer.CellString(r, 10);
    node->parent = parent;
    latest[level] = node.get();
    // A deeper level left behind is no parent for the levels that follow.
    for (int deeper = level + 1; deeper <= kMaxLevels; ++deeper) latest[deeper] = nullptr;
    parent->children.push_back(std::move(node));
  }
}

bool SelSubjectModel::OnOK(const SubjectNode* selected) {
  if (!selected || selected == &root_) return false;
  if (!selected->children.empty()) {
    Prompt("请选择明细科目", ui::MessageIcon::Warning);
    return false;
  }
  ChosenId = selected->id;
  ChosenCode = CodeOf(selected->text);
  std::string path;
  // The climb starts at the leaf, so each name goes in front of those already gathered.
  for (const SubjectNode* node = selected; node && node != &root_; node = node->parent)
    path = NameOf(node->text) + (path.empty() ? "" : "/" + path);
  ChosenPath = path;
  return true;
}

}  // namespace koval::client
