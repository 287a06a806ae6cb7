#pragma once
// The older finance program as the programs that hand it vouchers find it: a file in the system
// folder (sqserver.txt) names the program's folder, whose subfolder "zwgl" is taken when it has
// one; the folder keeps the list of the program's account sets (system/zt.mdb, table zt:
// ztName, ztNumber, EnterpriseTag) and, per account set and year, the ledger the vouchers go
// into (Data/zt<number>/<year>/ly.mdb, see OldFinLedger.h).
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "standins/oldfin/AccessFile.h"

namespace koval::oldfin {

struct AccountSet {
  std::string number;
  std::string name;
};

// Where the file naming the program's folder is kept: KOVAL_SYSTEM_DIR when it is set; else the
// installation's own folder, so that installations made from one build each name their own
// program; else (no install folder known) the programs' own folder.
std::filesystem::path FolderFileDirectory(const std::filesystem::path& installFolder);

// The program's folder as the file in `systemFolder` names it; nullopt when there is no such
// file (the program is not installed), an empty path when the file names none.
std::optional<std::filesystem::path> ProgramFolder(const std::filesystem::path& systemFolder);

// What the operator is told when the file in `systemFolder` names `folder` and no such folder is
// there; nullopt when it is.
std::optional<std::string> FolderGone(const std::filesystem::path& systemFolder,
                                      const std::filesystem::path& folder);

// The account sets of the program in `folder`, in the order of their numbers. Throws AccessError
// when the list cannot be read.
std::vector<AccountSet> AccountSets(const std::filesystem::path& folder);

// The ledger of an account set and a year.
std::filesystem::path LedgerPath(const std::filesystem::path& folder, std::string_view number,
                                 int year);

// Sets aside what the program in `folder` keeps of its account sets, for a rebuild that replaces
// every account set whose vouchers it holds: the list (system/zt.mdb) and the ledgers (Data) are
// renamed with `suffix` added (and a number after it when that name is taken), where no account
// set made later looks, and an empty list takes the list's place. The paths they now have; none
// when the folder holds neither. Throws AccessError when one cannot be renamed or made.
std::vector<std::filesystem::path> SetAsideAccountSets(const std::filesystem::path& folder,
                                                       const std::string& suffix);

// The program's folder Install worked in, and what it found missing and made.
struct Installed {
  std::filesystem::path folder;
  bool folderFile = false;
  bool accountSet = false;
  bool ledger = false;
};

// Sets the program up as its own installer and its opening of a year do, keeping whatever is
// there: the file in `systemFolder` naming `folder` (a program already named there keeps its
// own folder; one named there whose folder is gone is an AccessError), the account-set list with
// `set`, and the set's ledger of `year`. Throws AccessError when a file cannot be made or read.
Installed Install(const std::filesystem::path& systemFolder, const std::filesystem::path& folder,
                  const AccountSet& set, int year);

}  // namespace koval::oldfin
