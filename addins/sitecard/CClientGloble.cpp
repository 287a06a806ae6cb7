#include "addins/sitecard/CClientGloble.h"

#include <cstdint>
#include <cstring>
#include <filesystem>
#include <string>

#include "common/serverframe/IDataBase.h"
#include "platform/com/Ask.h"
#include "platform/com/CallStatus.h"
#include "platform/com/CreateObject.h"
#include "platform/ipc/SharedMapping.h"
#include "platform/ipc/WindowMessage.h"
#include "platform/registry/Registry.h"

namespace koval::sitecard {
namespace {

constexpr int32_t kNoLogin = -1;

// The companion program's main window, and the message that asks it to answer a request block.
constexpr std::string_view kReceiverCaption = "OxwendERP3.0";
constexpr uint32_t kGlobleGetData = 1124;  // WM_USER + 100

// The call did not complete.
Variant Failed() {
  com::FailCall();
  return Variant();
}

}  // namespace

Variant CClientGloble::GetHostID() {
  auto mapping = ipc::SharedMapping::Open(kLoginMapping, ipc::SharedMapping::Access::Read);
  if (!mapping) return Variant::Int(kNoLogin);
  std::string bytes = mapping->Read(0, sizeof(int32_t));
  if (bytes.size() < sizeof(int32_t)) return Variant::Int(kNoLogin);
  int32_t hostId = 0;
  std::memcpy(&hostId, bytes.data(), sizeof hostId);
  return Variant::Int(hostId);
}

Variant CClientGloble::GetGlobleInfo() {
  auto database = com::CreateInstance<IDataBase>("gatehouse.Database");
  if (!database) return Failed();
  // A failed call's answer (an integer, "no login") goes on with the failure marked.
  const int32_t hostId = GetHostID().asInt();
  Variant record;
  if (!com::Ask(database, [&](IDataBase& d) { record = d.HostInfo(hostId); }))
    com::FailCall();
  return record;
}

Variant CClientGloble::GetData(int32_t Type, const Variant& para) {
  // Only a whole request is relayed: a shorter one would be read past its end.
  if (!para.isString() || para.str().size() < kRequestBlockSize) return Failed();
  const std::string request = para.str().substr(0, kRequestBlockSize);
  auto mapping = ipc::SharedMapping::Create(kRequestMapping, kRequestBlockSize);
  if (!mapping || !mapping->Write(0, request)) return Failed();
  // The receiver writes its answer into the block before the message returns. Without a
  // receiver the message goes nowhere and the block stays as the request left it.
  ipc::SendWindowMessage(kReceiverCaption, {.message = kGlobleGetData, .wParam = Type});
  std::string answer = mapping->Read(0, kRequestBlockSize);
  if (answer.size() < kRequestBlockSize) return Failed();
  return Variant::Bytes(std::move(answer));
}

Variant CClientGloble::GetSoftPath() {
  auto value = registry::GetValue(registry::kProductKey, "FilePath");
  if (!value) return Variant::Text("");
  std::string folder = *value;
  // One trailing separator goes, only one; blanks stay.
  if (folder.size() > 1 && (folder.back() == '\\' || folder.back() == '/')) folder.pop_back();
  std::error_code ec;
  if (folder.empty() || !std::filesystem::is_directory(folder, ec)) return Variant::Text("");
  return Variant::Text(folder);
}

}  // namespace koval::sitecard
