/*
 * Prepares and runs the creation of an account set through server components. OnInitDialog lists
 * the sets to copy and reads the creation right, which OnOK checks later, so it has to run first.
 * OnOK then passes login, right, input and server connection in turn, and asks for the creation
 * only when all of them hold. Success is told and logged at the very end.
 */
#include "client/admin/CreateZtModel.h"

#include "client/admin/FineRight.h"
#include "client/admin/ListAnswer.h"
#include "client/widgets/Prompt.h"
#include "client/widgets/ServerAsk.h"
#include "client/widgets/WaitingProgram.h"
#include "common/serverframe/IDataBase.h"
#include "platform/system/ComputerName.h"
#include "platform/text/Trim.h"
#include "server/admin/booksetup/ICreateDatabase.h"
#include "server/session/IEnter.h"

namespace koval::client {
namespace {

using ui::MessageIcon;

constexpr int32_t kWizardFunction = 10000;

}  // namespace

int CreateZtModel::OnInitDialog() {
  FillCopySourceCombo();
  // The right is written into CreateRight through the pointer; the return value only says whether
  // it could be read.
  return ReadFineRights(kWizardFunction, {{"新建帐套", &CreateRight}}) ? 1 : 0;
}

void CreateZtModel::FillCopySourceCombo() {
  // Cleared first, so a failed request leaves an empty list and no old sets.
  sources_.clear();
  ServerAsk<IEnter> enter("gatehouse.Enter");
  if (!enter) return;
  const std::optional<Variant> answer = enter([&](IEnter& e) { return e.NewAccountIsUse(); });
  if (auto sets = ListAnswer(answer))
    for (int r = 0; r < sets->Rows(); ++r)
      sources_.push_back({text::LeadingInt(sets->Cell(r, 5)), sets->CellString(r, 1)});
}

int32_t CreateZtModel::SourceValue(bool copying, int chosen) const {
  if (!copying) return 0;
  // With two sources, 0 and 1 give a set's id, while -1 and 2 give -1. That keeps a missing choice
  // apart from 0, which means no copy.
  if (chosen < 0 || chosen >= static_cast<int>(sources_.size())) return -1;
  return sources_[static_cast<size_t>(chosen)].ztId;
}

std::vector<std::string> CreateZtModel::Problems(const NewAccountSetInput& input) const {
  std::vector<std::string> problems = EmptyInputProblems(input);
  // Without a server name there is nothing to connect to, so only the empty fields are reported.
  if (input.server.empty()) return problems;
  // Silent, because the failure joins the list and is told in the one message with the others.
  const ServerAsk<IDataBase> database("gatehouse.Database.1", CreationFailure::Silent());
  if (!database) {
    problems.push_back("创建中间层组件失败1");
    return problems;
  }
  const std::optional<Variant> reached =
      database([&](IDataBase& d) { return d.DataBase(input.server, input.user, input.password); });
  // No answer and any answer but 0 both count as not connected.
  if (!reached || *reached != Variant::Int(0)) problems.push_back("与制定的数据库连接失败");
  return problems;
}

bool CreateZtModel::OnOK(const NewAccountSetInput& input) {
  // Operator 0 passes the right check; a workstation without a login is no operator at all.
  if (!session_.LoggedIn()) {
    Prompt("您没有操作此功能的权限!", MessageIcon::Warning);
    return false;
  }
  if (!CheckFineRight(session_, CreateRight)) return false;
  // Started before the checks, since they include a connection to the server.
  WaitingProgram waiting("建立账套");
  if (const std::vector<std::string> problems = Problems(input); !problems.empty()) {
    waiting.End();
    Prompt(ProblemsMessage(problems), MessageIcon::Warning);
    return false;
  }
  // The waiting program ends before the failure is told (it would stand over the message).
  const ServerAsk<ICreateDatabase> creator("booksetup.CreateDatabase");
  if (!creator) return false;
  // The computer name is cut to at most 255 bytes.
  const CreateZtArguments a = CreateZtArgumentsOf(input, sys::ComputerName().substr(0, 255));
  const std::optional<Variant> answer = creator([&](ICreateDatabase& c) {
    return c.CreateZt(a.HostName, a.ZtName, a.UnitName, a.ServerAddress, a.ServerUser,
                      a.ServerPassword, a.Trade, a.IsBuildSubject, a.StartSession, a.Session,
                      a.User, a.Password, a.ComputerName, a.Bwb, a.CopyZtID, a.CalSort);
  });
  // Ended before the success message, which it would otherwise cover.
  waiting.End();
  // The service tells every failure of the creation itself: the window adds nothing.
  if (!answer || *answer != Variant::Int(1)) return false;
  Prompt("创建新账套成功!", MessageIcon::Information);
  // Logged only after the service has answered 1.
  session_.WriteOperationLog("执行建新账套操作");
  return true;
}

}  // namespace koval::client
