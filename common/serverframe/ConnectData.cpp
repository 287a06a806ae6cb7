#include "common/serverframe/ConnectData.h"

#include <cstdio>
#include <filesystem>

#include "common/serverframe/IDataBase.h"
#include "common/serverframe/SystemSettings.h"
#include "platform/com/Ask.h"
#include "platform/com/CreateObject.h"
#include "platform/profile/PrivateProfile.h"
#include "platform/registry/Registry.h"
#include "platform/text/Trim.h"

namespace koval::server {
namespace {

constexpr size_t kNameBuffer = 256;  // provider and network-library names: 255 characters

}  // namespace

std::optional<HostInfoRecord> ConnectData::GetHostInfo(int32_t hostId) {
  auto database = com::CreateInstance<IDataBase>("gatehouse.Database");
  if (!database) return std::nullopt;
  const std::optional<Variant> answer =
      com::Ask(database, [&](IDataBase& d) { return d.HostInfo(hostId); });
  // A failed call read nothing: the session rows could not be read, which says nothing of them.
  if (!answer) throw UnreadableSessionRow();
  // An integer answer (or anything that is no string) means: no login on this workstation.
  if (!answer->isString()) return std::nullopt;
  return HostInfoRecord::FromHostBlock(answer->str());
}

std::string ConnectData::GetConnectString(const std::string& server) {
  ReadInstallPathOnce();
  // One reading of the file for both names, once a call: every server call builds this string.
  if (!connectNames_)
    connectNames_ = profile::GetStrings(installFolder_ + "/Pelmarix/ConnectData.ini",
                                        {{"PROVIDER", "name"}, {"NETLIB", "name"}}, kNameBuffer);
  const std::optional<profile::ProfileValues>& names = *connectNames_;
  if (!names)
    return "provider = sqloledb;network address = " + server + ";network library=dbmssocn";

  std::string provider(text::Trim((*names)[0]));
  std::string library(text::Trim((*names)[1]));
  if (library.empty()) return "provider = " + provider + ";network address = " + server;
  return "provider = " + provider + ";network address = " + server + ";network library=" + library;
}

void ConnectData::ReadInstallPathOnce() {
  if (!installRead_) GetInstallPath();
}

void ConnectData::GetInstallPath() {
  installRead_ = true;
  connectNames_.reset();
  settings_.reset();
  installFolder_.clear();
  auto value = registry::GetValue(registry::kProductKey, "FilePath");
  if (!value) return;
  std::string folder = *value;
  // One trailing separator goes, only one; the root folder keeps its slash.
  if (folder.size() > 1 && (folder.back() == '\\' || folder.back() == '/')) folder.pop_back();
  std::error_code ec;
  if (!folder.empty() && std::filesystem::is_directory(folder, ec)) installFolder_ = folder;
}

const std::optional<SystemSettings>& ConnectData::Settings() {
  ReadInstallPathOnce();
  if (!settings_) settings_ = ReadSystemSettings(installFolder_);
  return *settings_;
}

std::string ConnectData::DatabasePassword() {
  const std::optional<SystemSettings>& settings = Settings();
  return settings ? settings->password : std::string();
}

std::string ConnectData::PasswordFor(std::string_view server, std::string_view user,
                                     std::string_view given) {
  if (!given.empty()) return std::string(given);
  const std::optional<SystemSettings>& settings = Settings();
  if (!settings || !text::EqualsNoCase(text::Trim(settings->service), text::Trim(server)) ||
      !text::EqualsNoCase(text::Trim(settings->user), text::Trim(user)))
    return {};
  return settings->password;
}

std::string AccountSetDatabaseName(int32_t ztId) {
  char name[32];
  std::snprintf(name, sizeof name, "Nadrel%04d", ztId);
  return name;
}

}  // namespace koval::server
