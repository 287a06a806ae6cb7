/*
 * Lists the account sets and runs deletion, modification and export on them, with a new IEnter
 * service object for each load or deletion. The shared state is rows_: LoadList refills it, and
 * the row numbers the actions take are indexes into it, good only until the next load or deletion.
 * OnInitDialog has to run first, since the right ids the actions check are 0 until it reads them.
 * A modification comes in two halves, StartModify before the information dialog and FinishModify
 * after it.
 */
#include "client/admin/AccountManageModel.h"

#include "client/admin/FineRight.h"
#include "client/admin/ListAnswer.h"
#include "client/admin/SetWorkstations.h"
#include "client/widgets/Prompt.h"
#include "client/widgets/ServerAsk.h"
#include "server/session/IEnter.h"

namespace koval::client {
namespace {

using ui::MessageIcon;

constexpr int32_t kAccountSetsFunction = 10004;

ServerAsk<IEnter> CreateEnter() {
  return ServerAsk<IEnter>("gatehouse.Enter");
}

}  // namespace

const std::vector<std::string>& AccountManageModel::Headings() {
  static const std::vector<std::string> headings = {"",         "账套编码",   "单位名称",
                                                    "账套名称", "所在服务器", "创建日期"};
  return headings;
}

void AccountManageModel::OnInitDialog() {
  LoadList(0);
  ReadFineRights(kAccountSetsFunction,
                 {{"导出", &ExportRight}, {"删除", &DeleteRight}, {"修改", &ModifyRight}});
}

// The counter goes up and the rows are cleared before the server is asked, so a load that fails
// leaves an empty list and still counts as a new one.
void AccountManageModel::LoadList(int flag) {
  ++loads_;
  rows_.clear();
  auto enter = CreateEnter();
  if (!enter) return;
  const std::optional<Variant> answer =
      enter([&](IEnter& e) { return flag == 1 ? e.NewAccount() : e.NewAccountIsUse(); });
  if (auto grid = ListAnswer(answer)) rows_ = AccountSetRowsOf(*grid);
}

bool AccountManageModel::OnDeleteSet(int row) {
  if (!CheckFineRight(session_, DeleteRight) || !ValidRow(row)) return false;
  auto enter = CreateEnter();
  if (!enter) return false;
  const std::optional<Variant> total = enter([&](IEnter& e) { return e.ZtTotal(); });
  if (!total) return false;
  // Asked of the server rather than taken from rows_, which may hold only the sets in use.
  if (total->asInt() == 1) {
    Prompt("最后一个账套不能删除!否则您将无法登录程序!", MessageIcon::Warning);
    return false;
  }
  // A copy, not a reference: the log line is written after the erase, when a reference to row 1 of
  // 3 would name the set that moved up into its place.
  const AccountSetRow set = rows_[row];
  // A set is never deleted under a workstation working in it, this one included.
  if (const std::vector<std::string> working = WorkstationsInSet(set.ztId); !working.empty()) {
    Prompt("工作站 " + JoinedNames(working) + " 正在使用此账套,不能删除!请先让其退出。",
           MessageIcon::Warning);
    return false;
  }
  if (Prompt("您确认删除 " + set.number + " 号账套 [" + set.name +
                 "] 吗,一旦删除,此账套将永远消失,请慎重!",
             MessageIcon::Question, ui::MessageButtons::OkCancel) != ui::MessageResult::Ok)
    return false;
  // A set whose database cannot be dropped stays in the directory: the list then shows the
  // directory as it is.
  const bool failed = !enter([&](IEnter& e) { e.Delete(set.ztId); });
  const std::optional<Variant> left =
      enter([&](IEnter& e) { return e.SingleZtInformation(set.ztId); });
  auto rows = ListAnswer(left);
  if (failed || !rows || rows->Rows() > 0) {
    // A failed deletion was told by the service; only a set still listed after it is not.
    if (!failed) Prompt("删除账套失败!", MessageIcon::Error);
    LoadList(0);
    return false;
  }
  // Only the one row goes, without a reload, so Loads() stays the same after a successful
  // deletion.
  rows_.erase(rows_.begin() + row);
  session_.WriteOperationLog(AccountSetLogText("删除", set.number, set.name));
  return true;
}

std::optional<AccountManageModel::Modification> AccountManageModel::StartModify(int row) {
  if (!CheckFineRight(session_, ModifyRight) || !ValidRow(row)) return std::nullopt;
  const AccountSetRow& set = rows_[row];
  std::optional<ZtAidValues> values = ZtAidModel::Read(set.ztId);
  if (!values) return std::nullopt;
  // The number and name are copied because FinishModify reloads rows_ before it writes them to the
  // log.
  return Modification{set.number, set.name, ZtAidModel(set.ztId, *values)};
}

void AccountManageModel::FinishModify(const Modification& modification) {
  LoadList(0);
  if (modification.information.Changed())
    session_.WriteOperationLog(
        AccountSetLogText("修改", modification.number, modification.setName));
}

bool AccountManageModel::MayExport() const {
  return CheckFineRight(session_, ExportRight);
}

ExportRowTexts AccountManageModel::ExportTexts() const {
  const std::vector<std::string>& h = Headings();
  ExportRowTexts rows = {{h.begin() + 1, h.end()}};
  for (const AccountSetRow& set : rows_)
    rows.push_back({set.number, set.unitName, set.name, set.server, set.startDate});
  return rows;
}

bool AccountManageModel::Export(const std::string& path) {
  return ExportRows(path, "账套管理", ExportTexts());
}

}  // namespace koval::client
