/*
 * Gives window models the client's session in two forms. AppSession holds no data: each call goes
 * to theApp at that moment, so all AppSession objects see the same state. LocalSession carries
 * values of its own, and FromApp fills one with a single copy of theApp's; after that neither side
 * sees the other's changes. What comes from the session row becomes an empty string, 0 or nullopt
 * while theApp has no SessionHostInfo.
 */
#include "client/shell/ClientSession.h"

#include <algorithm>

#include "client/shell/CTradedeskApp.h"
#include "platform/system/ComputerName.h"

namespace koval::client {

int32_t AppSession::EditState() const {
  return theApp.EditState;
}

void AppSession::SetEditState(int32_t state) {
  theApp.EditState = state;
}

bool AppSession::LoggedIn() const {
  return theApp.HasSession();
}

bool AppSession::SuperUser() const {
  return theApp.IsSuperUser();
}

bool AppSession::HoldsRight(int32_t rightId) const {
  return theApp.HasRight(rightId);
}

std::string AppSession::UserName() const {
  return theApp.SessionHostInfo ? theApp.SessionHostInfo->userName : std::string();
}

std::string AppSession::StartDate() const {
  return theApp.SessionHostInfo ? theApp.SessionHostInfo->startDate : std::string();
}

// Comes from theApp itself and not from the session row, so a missing row does not empty it as it
// does StartDate and LoginTime.
std::string AppSession::LoginDate() const {
  return theApp.LoginDate;
}

std::string AppSession::LoginTime() const {
  return theApp.SessionHostInfo ? theApp.SessionHostInfo->loginTime : std::string();
}

int32_t AppSession::ZtId() const {
  return theApp.SessionHostInfo ? theApp.SessionHostInfo->ztId : 0;
}

std::optional<AccountSetServer> AppSession::Server() const {
  if (!theApp.SessionHostInfo) return std::nullopt;
  const HostInfoRecord& host = *theApp.SessionHostInfo;
  return AccountSetServer{host.server, host.serverUser, host.serverPassword};
}

std::string AppSession::Extern() const {
  return theApp.SessionHostInfo ? theApp.SessionHostInfo->extern_ : std::string();
}

int32_t AppSession::HostID() const {
  return theApp.HostID;
}

std::string AppSession::SoftPath() const {
  return theApp.SoftPath;
}

bool AppSession::TwoHeaderRows() const {
  return theApp.TwoHeaderRows != 0;
}

int32_t AppSession::ModuleOrderFlag() const {
  return theApp.ModuleOrderFlag;
}

int32_t AppSession::CurrentModuleKind() const {
  return theApp.CurrentModuleKind;
}

std::string AppSession::CopiedRows() const {
  return theApp.CopiedRows;
}

std::vector<std::string> AppSession::CopiedRowIds() const {
  return {theApp.CopiedRowIds.begin(), theApp.CopiedRowIds.end()};
}

// The number of id slots stays as it is. With six slots and two ids, slots 0 and 1 are overwritten
// and 2 to 5 keep what they held; ids beyond the last slot are dropped.
void AppSession::SetCopiedRows(const std::string& rows, const std::vector<std::string>& ids) {
  theApp.CopiedRows = rows;
  for (size_t n = 0; n < theApp.CopiedRowIds.size() && n < ids.size(); ++n)
    theApp.CopiedRowIds[n] = ids[n];
}

void AppSession::WriteOperationLog(const std::string& text) {
  theApp.WriteOperationLog(text, 1);
}

// As the client's own log writes it: only for a session of an operator.
std::optional<OperationLogLine> AppSession::LogLineForServer(const std::string& text) const {
  if (theApp.SessionProperty != 1) return std::nullopt;
  // The computer name is cut to 255 bytes: a name of 300 loses its last 45, a shorter or empty one
  // stays whole.
  return OperationLogLine{theApp.OperatorId(), text, sys::ComputerName().substr(0, 255)};
}

// Looks only at the list: superUser is not consulted, so an empty list answers false for a super
// user as well.
bool LocalSession::HoldsRight(int32_t rightId) const {
  return std::find(rightIds.begin(), rightIds.end(), rightId) != rightIds.end();
}

// copiedRowIds does not grow here. A session that starts with an empty list keeps the rows but no
// ids; one made by FromApp has as many slots as theApp.
void LocalSession::SetCopiedRows(const std::string& rows, const std::vector<std::string>& ids) {
  copiedRows = rows;
  for (size_t n = 0; n < copiedRowIds.size() && n < ids.size(); ++n) copiedRowIds[n] = ids[n];
}

LocalSession LocalSession::FromApp() {
  AppSession app;
  LocalSession local;
  local.editState = app.EditState();
  local.loggedIn = app.LoggedIn();
  local.superUser = app.SuperUser();
  // Taken from theApp directly, since the session interface can only be asked for one right at a
  // time.
  local.rightIds = theApp.RightIdList;
  local.userName = app.UserName();
  local.startDate = app.StartDate();
  local.loginDate = app.LoginDate();
  local.loginTime = app.LoginTime();
  local.ztId = app.ZtId();
  local.server = app.Server();
  local.extern_ = app.Extern();
  local.hostId = app.HostID();
  local.softPath = app.SoftPath();
  local.twoHeaderRows = app.TwoHeaderRows();
  local.moduleOrderFlag = app.ModuleOrderFlag();
  local.currentModuleKind = app.CurrentModuleKind();
  local.copiedRows = app.CopiedRows();
  local.copiedRowIds = app.CopiedRowIds();
  local.operatorId = app.OperatorId();
  local.ztName = app.ZtName();
  return local;
}

// What the administration and master-data windows read.

int32_t AppSession::OperatorId() const {
  return theApp.OperatorId();
}

std::string AppSession::ZtName() const {
  return theApp.SessionHostInfo ? theApp.SessionHostInfo->ztName : std::string();
}

}  // namespace koval::client
