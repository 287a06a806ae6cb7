#include "client/admin/FineRightRows.h"

#include "platform/text/Trim.h"

namespace koval::client {
namespace {

struct SystemFineRight {
  int32_t id;
  int32_t number;
  std::string_view name;
  int32_t function;
};

constexpr SystemFineRight kSystemFineRights[] = {
    {5000, 1, "新建帐套", 10000},   {5001, 1, "导出", 10004},       {5002, 2, "删除", 10004},
    {5003, 3, "修改", 10004},       {5004, 1, "操作员设置", 10001}, {5005, 2, "修改权限", 10001},
    {5006, 3, "控制台设置", 10001}, {5007, 4, "报警设置", 10001},   {5008, 5, "权限细分", 10001},
    {5009, 1, "查询", 10003},       {5010, 2, "删除", 10003},       {5011, 3, "打印", 10003},
    {5012, 4, "导出", 10003},       {5013, 1, "创建备份", 10002},   {5014, 2, "恢复备份", 10002},
    {5015, 3, "删除备份", 10002},   {5016, 4, "清除单据", 10002},   {5017, 1, "批量审核", 10005},
    {5018, 2, "结帐", 10005},
};

std::string Row(int32_t id, int32_t number, std::string_view name, int32_t parent) {
  return std::to_string(id) + "," + std::to_string(number) + ",'" + std::string(name) + "'," +
         std::to_string(parent) + ";";
}

}  // namespace

const std::vector<std::string_view>& FineRightNamesOfKind(int32_t kind) {
  static const std::vector<std::string_view> kLists = {"新增", "修改", "打印", "导出"};
  static const std::vector<std::string_view> kProducts = {"新增",     "修改",     "打印",    "导出",
                                                          "成品权限", "原料权限", "其他权限"};
  static const std::vector<std::string_view> kBills = {"新建", "修改", "打印",
                                                       "导出", "审核", "反审核"};
  static const std::vector<std::string_view> kQueries = {"查询", "打印", "导出"};
  static const std::vector<std::string_view> kBillsOfMaterial = {"修改", "打印", "导出"};
  static const std::vector<std::string_view> kNone;
  switch (kind) {
    case 1:
    case 7:
      return kLists;
    case 2:
      return kProducts;
    case 4:
    case 11:
      return kBills;
    case 6:
    case 8:
    case 9:
    case 10:
      return kQueries;
    case 13:
      return kBillsOfMaterial;
    default:
      return kNone;
  }
}

std::string ModuleFineRightRows(int32_t kind, int32_t moduleId, int32_t& nextId) {
  std::string rows;
  int32_t number = 0;
  for (std::string_view name : FineRightNamesOfKind(kind))
    rows += Row(nextId++, ++number, name, moduleId);
  return rows;
}

std::string SystemFineRightRows() {
  std::string rows;
  for (const SystemFineRight& right : kSystemFineRights)
    rows += Row(right.id, right.number, right.name, right.function);
  return rows;
}

std::string WithoutFineRights(std::string_view rightsText) {
  std::string kept;
  size_t start = 0;
  for (size_t comma = rightsText.find(','); comma != std::string_view::npos;
       start = comma + 1, comma = rightsText.find(',', start)) {
    const std::string_view piece = rightsText.substr(start, comma - start);
    const int id = text::LeadingInt(piece);
    if (!piece.empty() && id >= kFirstFineRight && id < kFirstSystemFunction) continue;
    kept.append(piece).push_back(',');
  }
  // What follows the last comma is no id the client reads; it stays as it was.
  kept.append(rightsText.substr(start));
  return kept;
}

std::string WholeSetFineRightRows(const std::vector<RightsModule>& modules) {
  std::string rows = SystemFineRightRows();
  int32_t nextId = kFirstModuleFineRight;
  for (const RightsModule& module : modules)
    rows += ModuleFineRightRows(module.kind, module.id, nextId);
  return rows;
}

}  // namespace koval::client
