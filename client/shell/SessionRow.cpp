#include "client/shell/SessionRow.h"

#include <optional>

#include "client/widgets/ServerAsk.h"
#include "platform/system/ComputerName.h"
#include "platform/ui/MessageHook.h"
#include "server/session/ICNewInfo.h"

namespace koval::client {
namespace {

// While it lives, messages are answered unseen.
class Unseen {
 public:
  Unseen()
      : previous_(ui::SetMessageHandler([](const ui::Message&) { return ui::MessageResult::Ok; })) {
  }
  ~Unseen() { ui::SetMessageHandler(std::move(previous_)); }
  Unseen(const Unseen&) = delete;
  Unseen& operator=(const Unseen&) = delete;

 private:
  ui::MessageHandler previous_;
};

enum class Removal { NoGatehouse, Failed, Done };

Removal RemoveRow(const std::string& computerName, RemovalFailure failure) {
  std::optional<Unseen> unseen;
  if (failure == RemovalFailure::Silent) unseen.emplace();
  const ServerAsk<ICNewInfo> info("gatehouse.cnewinfo");
  if (!info) return Removal::NoGatehouse;
  return info([&](ICNewInfo& i) { i.DelInfo(computerName); }) ? Removal::Done : Removal::Failed;
}

enum class Added { Yes, Told, No };

// A call that failed has been told by Gatehouse (a refused password, say): no more words then.
Added AddRow(const GlobalInfoBlock& block) {
  const std::optional<Variant> added = AskServer<ICNewInfo>(
      "gatehouse.cnewinfo", [&](ICNewInfo& i) { return i.AddInfo(block.ToVariant()); });
  if (!added) return Added::Told;
  return *added == Variant::Int(1) ? Added::Yes : Added::No;
}

}  // namespace

SessionRow::Stored SessionRow::Store(const GlobalInfoBlock& login) {
  stored_.reset();
  // An earlier row that cannot be removed would stand beside the new one: no new row then, and
  // the session in force keeps its own.
  if (RemoveRow(login.computerName, RemovalFailure::Told) != Removal::Done)
    return Stored::OldRowStays;
  const Added added = AddRow(login);
  if (added == Added::Yes) {
    stored_ = login;
    return Stored::Yes;
  }
  PutBack();
  return added == Added::Told ? Stored::Refused : Stored::NotWritten;
}

void SessionRow::Confirm() {
  if (!stored_) return;
  inForce_ = std::move(stored_);
  stored_.reset();
  lost_ = false;
}

void SessionRow::Withdraw() {
  if (!stored_) return;
  const std::string computerName = stored_->computerName;
  stored_.reset();
  if (RemoveRow(computerName, RemovalFailure::Told) != Removal::Done && inForce_) {
    // The refused login's row still stands where the session's should.
    lost_ = true;
    return;
  }
  PutBack();
}

void SessionRow::PutBack() {
  // A session whose row is already gone (new server settings) has ended.
  if (!inForce_ || lost_) return;
  lost_ = AddRow(*inForce_) != Added::Yes;
}

void SessionRow::End(RemovalFailure failure) {
  RemoveRow(inForce_ ? inForce_->computerName : sys::ComputerName(), failure);
  Forget();
}

bool SessionRow::Lose() {
  const Removal removal =
      RemoveRow(inForce_ ? inForce_->computerName : sys::ComputerName(), RemovalFailure::Told);
  if (removal == Removal::NoGatehouse) return false;
  if (inForce_) lost_ = true;
  return true;
}

void SessionRow::PasswordChanged(int32_t ztId, int32_t userId, const std::string& password) {
  for (std::optional<GlobalInfoBlock>* kept : {&inForce_, &stored_})
    if (*kept && (*kept)->ztId == ztId && (*kept)->userId == userId) (*kept)->password = password;
}

void SessionRow::Forget() {
  inForce_.reset();
  stored_.reset();
  lost_ = false;
}

}  // namespace koval::client
