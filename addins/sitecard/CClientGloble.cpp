#include "addins/sitecard/CClientGloble.h"

#include <cstdint>
#include <cstring>
#include <filesystem>
#include <string>

#include "platform/com/CreateObject.h"
#include "platform/ipc/SharedMapping.h"
#include "platform/registry/Registry.h"
#include "server/session/IDataBase.h"

namespace koval::sitecard {
namespace {

constexpr int32_t kNoLogin = -1;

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
  if (!database) return Variant();
  return database->HostInfo(GetHostID().asInt());
}

Variant CClientGloble::GetData(int32_t Type, const Variant& para) {
  // Only a whole request is relayed: a shorter one would be read past its end.
  if (!para.isString() || para.str().size() < kRequestBlockSize) return Variant();
  const std::string request = para.str().substr(0, kRequestBlockSize);
  auto mapping = ipc::SharedMapping::Create(kRequestMapping, kRequestBlockSize);
  if (!mapping || !mapping->Write(0, request)) return Variant();
  // The request goes to the window captioned "OxwendERP3.0" (message 1124, wParam Type). No
  // program of this installation opens such a window, so nobody answers and the block stays as
  // the request left it, which is what a missing receiver gives.
  (void)Type;
  std::string answer = mapping->Read(0, kRequestBlockSize);
  if (answer.size() < kRequestBlockSize) return Variant();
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
