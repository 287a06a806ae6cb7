#pragma once
// How a middle-tier server finds out where it runs and how to reach its database: the install
// folder from the registry, the connection string from ConnectData.ini, and the host record of
// the login on this workstation from Gatehouse. One helper serves one call: it reads each of the
// files once (GetInstallPath alone reads the registry again).
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

#include "common/HostInfoRecord.h"
#include "common/serverframe/SystemSettings.h"
#include "platform/profile/PrivateProfile.h"

namespace koval::server {

struct UnreadableSessionRow : std::runtime_error {
  UnreadableSessionRow() : std::runtime_error("the session row could not be read") {}
};

class ConnectData {
 public:
  ConnectData() = default;
  virtual ~ConnectData() = default;

  // The host block (the first 436 bytes of the host record) of this workstation's login, or
  // nullopt when Gatehouse cannot be created or knows no login here. hostId is handed on. Throws
  // UnreadableSessionRow when Gatehouse could not read the session rows (the system database out
  // of reach, its settings unreadable): that is no answer about the login.
  std::optional<HostInfoRecord> GetHostInfo(int32_t hostId);

  std::string GetConnectString(const std::string& server);

  // Sets the install folder: the registry value FilePath with one trailing separator removed,
  // kept only when it names an existing folder; empty otherwise.
  void GetInstallPath();
  const std::string& InstallPath() const { return installFolder_; }

  // This installation's SysSet.DAT; nullopt when it cannot be read.
  const std::optional<SystemSettings>& Settings();

  // The database password: never part of the host record, it comes from this workstation's
  // SysSet.DAT.
  std::string DatabasePassword();

  // The password for a login a caller named (a server and user it was told, for example from
  // the account-set directory): the one given; or, when none is given and the login is the one
  // SysSet.DAT names, that file's, since no answer carries a database password.
  std::string PasswordFor(std::string_view server, std::string_view user, std::string_view given);

 private:
  void ReadInstallPathOnce();

  std::string installFolder_;
  bool installRead_ = false;
  std::optional<std::optional<profile::ProfileValues>> connectNames_;
  std::optional<std::optional<SystemSettings>> settings_;
};

// "Nadrel%04d": the account-set database of an account-set number.
std::string AccountSetDatabaseName(int32_t ztId);

}  // namespace koval::server
