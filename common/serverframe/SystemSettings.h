#pragma once
// SysSet.DAT, the workstation's settings file naming the server of the system database and its
// login: lines "#Server", "#Service", "#User", "#Password", each a key and a value. It is also the
// only place the database password is kept, so the file is written readable by its owner only.
#include <filesystem>
#include <initializer_list>
#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace koval::server {

struct SystemSettings {
  std::string server;    // "#Server": the database kind, read by nobody
  std::string service;   // "#Service": address of the database server
  std::string user;      // "#User"
  std::string password;  // "#Password"
};

std::filesystem::path SystemSettingsPath(const std::string& installFolder);

// Lines are read as the C library's line reader read them (254 characters at a time): the first
// word is the key, the rest of the line after the blanks or tabs that follow it (without CR and
// LF) the value; keys match case-sensitively and a later line replaces an earlier one.
// nullopt when the file cannot be opened.
std::optional<SystemSettings> ReadSystemSettings(const std::string& installFolder);

// The same reading for any file of such lines (BookCost.DAT too): the value of each wanted key
// that the file names. nullopt when the file cannot be opened.
std::optional<std::map<std::string, std::string>> ReadKeyFile(
    const std::filesystem::path& file, std::initializer_list<std::string_view> keys);

// Writes the four lines anew (GBK, CR LF) with owner-only permissions. False when it cannot.
bool WriteSystemSettings(const std::string& installFolder, const SystemSettings& settings);

// The system database's name: "Gatehouse", or the value of KOVAL_SYSTEM_DATABASE when that is set
// (tests give each simulated installation a copy of its own).
std::string SystemDatabaseName();

}  // namespace koval::server
