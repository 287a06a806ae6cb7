/*
 * Holds the fixed tables of system rights and the right names per module kind, and works on the
 * comma-separated id texts that record who holds what. HoldingOf takes the rights text from a
 * session answer and HeldIdsOf turns it into the ids that Allows searches. WithoutFineRights edits
 * such a text directly and, unlike those readers, applies no length limit.
 */
#include "common/FineRights.h"

#include <algorithm>

#include "common/PackedGrid.h"
#include "platform/text/Trim.h"

namespace koval::fineright {
namespace {

// Ids run without a gap from 5000 to 5018, just below kFirstModuleRight, so another row needs that
// constant raised too. The second value restarts at 1 under each parent.
constexpr SystemRight kSystemRights[] = {
    {5000, 1, "新建帐套", 10000},   {5001, 1, "导出", 10004},       {5002, 2, "删除", 10004},
    {5003, 3, "修改", 10004},       {5004, 1, "操作员设置", 10001}, {5005, 2, "修改权限", 10001},
    {5006, 3, "控制台设置", 10001}, {5007, 4, "报警设置", 10001},   {5008, 5, "权限细分", 10001},
    {5009, 1, "查询", 10003},       {5010, 2, "删除", 10003},       {5011, 3, "打印", 10003},
    {5012, 4, "导出", 10003},       {5013, 1, "创建备份", 10002},   {5014, 2, "恢复备份", 10002},
    {5015, 3, "删除备份", 10002},   {5016, 4, "清除单据", 10002},   {5017, 1, "批量审核", 10005},
    {5018, 2, "结帐", 10005},
};

constexpr SystemFunction kSystemFunctions[] = {
    {"建账向导", 10000}, {"账套管理", 10004}, {"权限设置", 10001}, {"操作日志", 10003},
    {"数据备份", 10002}, {"月末结账", 10005}, {"程序接口", 10006},
};

// In these lists a name's position is its number under the module: 审核 is right 5 of a bill.
// Reordering a list would change what a number means.
constexpr std::string_view kListRights[] = {"新增", "修改", "打印", "导出"};
constexpr std::string_view kTreeRights[] = {"新增",     "修改",     "打印",    "导出",
                                            "成品权限", "原料权限", "其他权限"};
constexpr std::string_view kBillRights[] = {"新建", "修改", "打印", "导出", "审核", "反审核"};
constexpr std::string_view kQueryRights[] = {"查询", "打印", "导出"};
constexpr std::string_view kBomRights[] = {"修改", "打印", "导出"};

// The part of l_Right the login reads.
constexpr size_t kRightsTextLimit = 5999;

}  // namespace

std::optional<SessionHolding> HoldingOf(const Variant& answer) {
  const std::optional<PackedGrid> grid = PackedGrid::FromVariant(answer);
  // No grid means no answer to judge by. A grid without rows is different: it yields a holding
  // with no ids and property 0.
  if (!grid) return std::nullopt;
  SessionHolding holding;
  if (grid->Rows() > 0) {
    holding.rightsText = grid->CellString(0, 0).substr(0, kRightsTextLimit);
    holding.property = text::LeadingInt(grid->Cell(0, 1));
  }
  holding.ids = HeldIdsOf(holding.rightsText);
  return holding;
}

std::vector<int32_t> HeldIdsOf(std::string_view rightsText) {
  // Cutting before parsing means an id split by the limit has lost its comma and is not counted.
  // For text HoldingOf has already cut, this changes nothing. "5000,5019,50" yields 5000 and 5019.
  rightsText = rightsText.substr(0, kRightsTextLimit);
  std::vector<int32_t> ids;
  for (size_t comma = rightsText.find(','); comma != std::string_view::npos;
       comma = rightsText.find(',')) {
    ids.push_back(text::LeadingInt(rightsText.substr(0, comma)));
    rightsText.remove_prefix(comma + 1);
  }
  return ids;
}

bool Allows(int32_t rightId, const std::vector<int32_t>& held) {
  return rightId == 0 || std::find(held.begin(), held.end(), rightId) != held.end();
}

// The span views a static table, so it stays valid for the whole run.
std::span<const SystemRight> SystemRights() {
  return kSystemRights;
}

std::span<const SystemFunction> SystemFunctions() {
  return kSystemFunctions;
}

std::string_view SystemFunctionName(int32_t id) {
  for (const SystemFunction& function : kSystemFunctions)
    if (function.id == id) return function.name;
  return {};
}

std::span<const std::string_view> NamesOfKind(int32_t moduleKind) {
  // Module kinds: 1 basic table, 7 simple tree, 2 tree, 4 bill, 11 order, 6 bill query, 8 and 9
  // tree queries, 10 ledger, 13 bill of materials.
  switch (moduleKind) {
    // Kinds that share a case share one list and so the same numbering.
    case 1:
    case 7:
      return kListRights;
    case 2:
      return kTreeRights;
    case 4:
    case 11:
      return kBillRights;
    case 6:
    case 8:
    case 9:
    case 10:
      return kQueryRights;
    case 13:
      return kBomRights;
    default:
      return {};
  }
}

// Copies the text piece by piece and skips ids from 5000 to 9999: "12,5003,10001," becomes
// "12,10001,". The system functions' own ids, from 10000 up, survive.
std::string WithoutFineRights(std::string_view rightsText) {
  std::string kept;
  size_t start = 0;
  for (size_t comma = rightsText.find(','); comma != std::string_view::npos;
       start = comma + 1, comma = rightsText.find(',', start)) {
    const std::string_view piece = rightsText.substr(start, comma - start);
    const int id = text::LeadingInt(piece);
    // An empty piece is kept with its comma, so the text changes only where a fine right is
    // dropped.
    if (!piece.empty() && id >= kFirstFineRight && id < kFirstSystemFunction) continue;
    kept.append(piece).push_back(',');
  }
  // What follows the last comma is no id the client reads; it stays as it was.
  kept.append(rightsText.substr(start));
  return kept;
}

}  // namespace koval::fineright
