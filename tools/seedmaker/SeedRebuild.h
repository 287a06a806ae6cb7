#pragma once
// The rebuild behind "创建数据": a new system database and a first account set on the database
// server, in place of every account set and the system database it held. Both are made under
// names of their own first; only when they are complete are the old databases dropped and the
// new ones renamed, so a rebuild that fails leaves the server as it found it.
//
// The new sets are numbered from the first id again, and what the finance programs keep of a set
// is found by its id: whatever belonged to the old sets goes with them, or no new set could be
// told from an old one there. Their finance side (the finance databases and directory entries,
// as a deleted set's) is removed; the older finance program's account sets and ledgers, files of
// an outside program, are set aside under names of their own.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace koval::seedmaker {

// The databases a rebuild makes, and what it replaces: the system database and every database
// whose name starts with the account-set prefix.
struct SeedTarget {
  std::string systemDatabase;
  std::string accountSetPrefix;
  // The first account set's id in the directory; its database is the prefix followed by the id
  // in four digits ("Nadrel0001" for the installation, where the servers look for it).
  int32_t firstAccountSet = 1;
  // Where only some of the prefix's databases are to go (a test beside other tests' account
  // sets on one server): the start of the names replaced; empty, the prefix.
  std::string replacedPrefix;

  // The installation's: the system database of this workstation, account set 1, and every
  // "Nadrel" database replaced.
  static SeedTarget Installation();
  std::string FirstAccountSetName() const;
};

// Where the database server is, how to log in, and what the account-set directory is told of it
// (the server's address and the user; never the password).
struct SeedLogin {
  std::string connectionString;
  std::string server;
  std::string user;
  std::string password;
};

// The backup in the install folder's data folder that the first account set is restored from: a
// backup of that set (named after its database) or else the account-set template; nullopt when
// there is neither, and the set is built from the delivered bill set instead.
std::optional<std::filesystem::path> AccountSetBackup(const std::string& installFolder,
                                                      const SeedTarget& target);

// The whole rebuild; the directory's account set is the new first set (under its id), on this
// server for this user, starting on 1 January of this year. A database that cannot be dropped
// is left as it is. Answers the older finance program's files set aside (their new paths).
// Throws db::Error.
std::vector<std::filesystem::path> RebuildDatabases(const SeedLogin& login,
                                                    const SeedTarget& target,
                                                    const std::string& installFolder);

}  // namespace koval::seedmaker
