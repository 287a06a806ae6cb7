/*
 * Answers the bill window's questions about the session in two ways. The application session reads
 * theApp at each call, so it follows changes made elsewhere in the client, and its setter and log
 * write go straight back there. The local session holds its own values, and FromApp fills one by
 * asking the application session field by field.
 */
#include "client/bill/BillSession.h"

#include <algorithm>

#include "client/shell/CTradedeskApp.h"

namespace koval::client {

int32_t AppBillSession::EditState() const {
  return theApp.EditState;
}

void AppBillSession::SetEditState(int32_t state) {
  theApp.EditState = state;
}

bool AppBillSession::HoldsRight(int32_t rightId) const {
  return theApp.HasRight(rightId);
}

std::string AppBillSession::UserName() const {
  // SessionHostInfo may be null; the name is then empty, as is the start date below, and ZtId
  // answers 0.
  return theApp.SessionHostInfo ? theApp.SessionHostInfo->userName : std::string();
}

std::string AppBillSession::StartDate() const {
  return theApp.SessionHostInfo ? theApp.SessionHostInfo->startDate : std::string();
}

std::string AppBillSession::LoginDate() const {
  return theApp.LoginDate;
}

int32_t AppBillSession::ZtId() const {
  return theApp.SessionHostInfo ? theApp.SessionHostInfo->ztId : 0;
}

int32_t AppBillSession::HostID() const {
  return theApp.HostID;
}

std::string AppBillSession::SoftPath() const {
  return theApp.SoftPath;
}

bool AppBillSession::TwoHeaderRows() const {
  return theApp.TwoHeaderRows != 0;
}

int32_t AppBillSession::ModuleOrderFlag() const {
  return theApp.ModuleOrderFlag;
}

int32_t AppBillSession::CurrentModuleKind() const {
  return theApp.CurrentModuleKind;
}

std::string AppBillSession::CopiedRows() const {
  return theApp.CopiedRows;
}

std::vector<std::string> AppBillSession::CopiedRowIds() const {
  // The ids are copied into a new vector, so the caller's list stays as it is when theApp's
  // changes.
  return {theApp.CopiedRowIds.begin(), theApp.CopiedRowIds.end()};
}

void AppBillSession::WriteOperationLog(const std::string& text) {
  theApp.WriteOperationLog(text, 1);
}

bool LocalBillSession::HoldsRight(int32_t rightId) const {
  return std::find(rightIds.begin(), rightIds.end(), rightId) != rightIds.end();
}

// A snapshot: later changes in theApp do not reach the returned session.
LocalBillSession LocalBillSession::FromApp() {
  AppBillSession app;
  LocalBillSession local;
  local.editState = app.EditState();
  // Taken from theApp directly, since HoldsRight answers for one id at a time and the whole list
  // is needed here.
  local.rightIds = theApp.RightIdList;
  local.userName = app.UserName();
  local.startDate = app.StartDate();
  local.loginDate = app.LoginDate();
  local.ztId = app.ZtId();
  local.hostId = app.HostID();
  local.softPath = app.SoftPath();
  local.twoHeaderRows = app.TwoHeaderRows();
  local.moduleOrderFlag = app.ModuleOrderFlag();
  local.currentModuleKind = app.CurrentModuleKind();
  local.copiedRows = app.CopiedRows();
  local.copiedRowIds = app.CopiedRowIds();
  return local;
}

}  // namespace koval::client
