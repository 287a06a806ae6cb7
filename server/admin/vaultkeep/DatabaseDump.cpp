#include "server/admin/vaultkeep/DatabaseDump.h"

#include <stdlib.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>

#include "common/BackupFile.h"
#include "common/serverframe/MethodFrame.h"
#include "common/serverframe/ServerLog.h"
#include "platform/db/Error.h"
#include "platform/db/Pool.h"
#include "platform/text/Trim.h"
#include "server/admin/vaultkeep/ToolProcess.h"
#include "server/base/DefinitionNames.h"

namespace koval::vaultkeep {
namespace {

constexpr const char* kConnectTimeoutSeconds = "15";
constexpr std::uintmax_t kSmallestWrite = 64 * 1024;

// A file the caller named that is not there, or is no dump, is named rather than met as the
// tool's failure.
void RequireDumpFile(const std::string& file) {
  switch (LookAtBackupFile(file)) {
    case BackupFileFound::Missing:
      throw db::Error("备份文件不存在或不能读取: " + file);
    case BackupFileFound::NotABackup:
      throw db::Error("所选的文件不是备份文件: " + file);
    case BackupFileFound::Backup:
      return;
  }
}

std::string Quoted(const std::string& name) {
  return db::Connection::QuoteIdentifier(name);
}

std::vector<std::string> LoginArguments(const ServerLogin& login) {
  std::vector<std::string> arguments;
  if (!login.endpoint.host.empty()) arguments.push_back("--host=" + login.endpoint.host);
  if (!login.endpoint.port.empty()) arguments.push_back("--port=" + login.endpoint.port);
  arguments.push_back("--username=" + login.user);
  arguments.push_back("--no-password");
  return arguments;
}

// The tool with the login's arguments first; its failure becomes a database error with the
// tool's own message (which never holds the password: that was never given to it as text).
void RunServerTool(const std::string& name, const ServerLogin& login,
                   const std::vector<std::string>& arguments, Environment environment = {}) {
  std::vector<std::string> all = LoginArguments(login);
  all.insert(all.end(), arguments.begin(), arguments.end());
  environment.insert(environment.end(), {{"PGPASSWORD", login.password},
                                         {"PGCONNECT_TIMEOUT", kConnectTimeoutSeconds}});
  ToolResult result;
  try {
    result = RunTool(ServerProgram(name), all, environment);
  } catch (const std::runtime_error& e) {
    throw db::Error::FromLibrary(e.what());
  }
  if (result.exitCode == 0) return;
  // The tool's own words are for the log.
  std::string message(text::Trim(result.errorOutput));
  if (message.empty()) message = name + " 执行失败。";
  // The dump takes every table first, each within the lock wait it was given; a table that stays
  // held cancels it there.
  if (message.find("LOCK TABLE") != std::string::npos &&
      message.find("timeout") != std::string::npos)
    throw db::Error(message, db::kLockNotAvailableState, db::ErrorOrigin::Database);
  throw db::Error::FromLibrary(message);
}

// A file of its own beside the target, so the finished dump takes the target's place in one step.
std::string TemporaryBeside(const std::string& file) {
  std::string pattern = file + ".XXXXXX";
  const int fd = ::mkstemp(pattern.data());
  if (fd < 0) throw db::Error("无法写入文件 " + file + ": " + std::strerror(errno));
  ::close(fd);
  return pattern;
}

// Whether the folder of `file` has no room left for a write (less than 64 KiB).
bool NoRoomLeft(const std::string& file) {
  std::error_code failed;
  const std::filesystem::space_info room =
      std::filesystem::space(std::filesystem::path(file).parent_path(), failed);
  return !failed && room.available < kSmallestWrite;
}

}  // namespace

ServerLogin ServerLoginFor(server::ConnectData& helper, const std::string& server,
                           const std::string& user, const std::string& password) {
  return ServerLogin{db::ParseConnectionString(helper.GetConnectString(server)), user, password};
}

std::string CheckedDatabaseName(std::string_view name) {
  const bool valid = !name.empty() && name.size() <= server::kIdentifierLimit &&
                     name.find_first_not_of(
                         "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ"
                         "0123456789_") == std::string_view::npos;
  if (!valid) throw db::Error("无效的数据库名称: " + std::string(name));
  return text::AsciiLower(name);
}

void DumpDatabase(const ServerLogin& login, const std::string& database, const std::string& file,
                  std::chrono::milliseconds lockWait, std::string_view sessionName) {
  const std::string partial = TemporaryBeside(file);
  std::vector<std::string> arguments{"--format=custom", "--file=" + partial,
                                     "--dbname=" + database};
  if (lockWait.count() > 0)
    arguments.push_back("--lock-wait-timeout=" + std::to_string(lockWait.count()));
  Environment environment;
  if (!sessionName.empty()) environment.emplace_back("PGAPPNAME", std::string(sessionName));
  try {
    RunServerTool("pg_dump", login, arguments, environment);
  } catch (const db::Error& e) {
    // The tool's words name the full disk only in the workstation's language; the disk itself
    // tells whatever the language.
    const bool full = NoRoomLeft(file);
    std::remove(partial.c_str());
    if (full) throw db::Error(e.what(), db::kDiskFullState, db::ErrorOrigin::Database);
    throw;
  } catch (...) {
    std::remove(partial.c_str());
    throw;
  }
  if (std::rename(partial.c_str(), file.c_str()) != 0) {
    const std::string why = std::strerror(errno);
    std::remove(partial.c_str());
    throw db::Error("无法写入文件 " + file + ": " + why);
  }
}

// The whole archive read through without a database: a file with the backup mark that is
// damaged or cut short is named as such (the tool's words go to the log), before anything is
// restored from it.
namespace {
void RequireWholeDump(const std::string& file) {
  ToolResult result;
  try {
    result = RunTool(ServerProgram("pg_restore"), {"--file=/dev/null", "--", file}, {});
  } catch (const std::runtime_error& e) {
    throw db::Error::FromLibrary(e.what());
  }
  if (result.exitCode == 0) return;
  server::LogServerError("", db::Error::FromLibrary(std::string(text::Trim(result.errorOutput))));
  throw db::Error("所选的备份文件已损坏或不完整,不能恢复: " + file);
}
}  // namespace

void RestoreDump(const ServerLogin& login, const std::string& file, const std::string& database) {
  RequireDumpFile(file);
  RequireWholeDump(file);
  // The objects become the restoring login's, whoever owned them where the dump was made.
  RunServerTool("pg_restore", login,
                {"--dbname=" + database, "--no-owner", "--exit-on-error", "--single-transaction",
                 "--", file});
}

bool DatabaseExists(db::Connection& admin, const std::string& name) {
  return !admin.Execute("select 1 from pg_database where datname = $1", {name}).IsEOF();
}

void CreateEmptyDatabase(db::Connection& admin, const std::string& name) {
  admin.Execute("create database " + Quoted(name) + " template template0 encoding 'UTF8'");
}

void CopyDatabaseContent(const ServerLogin& login, const std::string& source,
                         const std::string& name) {
  const std::string staging =
      TemporaryBeside((std::filesystem::temp_directory_path() / ("koval-copy-" + source)).string());
  try {
    RunServerTool("pg_dump", login, {"--format=custom", "--file=" + staging, "--dbname=" + source});
    RestoreDump(login, staging, name);
  } catch (...) {
    std::remove(staging.c_str());
    throw;
  }
  std::remove(staging.c_str());
}

void RenameDatabase(db::Connection& admin, const std::string& from, const std::string& to) {
  db::Pool::Instance().CloseDatabase(from);
  admin.Execute("alter database " + Quoted(from) + " rename to " + Quoted(to));
}

void DropDatabase(db::Connection& admin, const std::string& name) {
  db::Pool::Instance().CloseDatabase(name);
  admin.Execute("drop database if exists " + Quoted(name) + " with (force)");
}

std::optional<db::Error> DatabaseUnderConstruction::Drop() {
  if (kept_ || dropped_) return std::nullopt;
  dropped_ = true;
  // The failed work may have used up its call's bound for waiting (a refused rename waits for the
  // sessions in the database it names); something starting on this database a moment (one of
  // the server's own workers) must not make the drop give up at once.
  admin_.SetLockWait(server::kLongWorkLockWait);
  try {
    DropDatabase(admin_, name_);
    return std::nullopt;
  } catch (const db::Error& e) {
    server::LogServerError(name_, e);
    return e;
  }
}

void DatabaseUnderConstruction::Abandon(const db::Error& failure, const std::string& leftover) {
  const std::optional<db::Error> notDropped = Drop();
  if (!notDropped || failure.origin() == db::ErrorOrigin::Connection) return;
  server::LogServerError(name_, failure);
  throw db::Error(leftover);
}

DatabaseUnderConstruction::~DatabaseUnderConstruction() {
  Drop();
}

}  // namespace koval::vaultkeep
