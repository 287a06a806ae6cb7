/*
 * Finds the older finance program through a small text file, reads its list of account sets, and
 * makes or sets aside the files it keeps. ProgramFolder gives the folder from which SetsFile and
 * LedgerPath derive their paths. Install works in a fixed order, folder file, list, account set,
 * ledger, since each step needs the one before. It looks before it makes each piece, so a second
 * run with the same arguments keeps what the first one made. Failures are thrown as AccessError
 * with a text for the operator.
 */
#include "standins/oldfin/OldFinProgram.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <system_error>

#include "platform/system/SystemFolder.h"
#include "platform/text/Gbk.h"
#include "platform/text/Trim.h"
#include "standins/oldfin/OldFinLedger.h"

namespace koval::oldfin {
namespace {

constexpr const char* kFolderFile = "sqserver.txt";
// The program reads no more of the file than a Windows path holds.
constexpr size_t kFolderFileLimit = 260;
constexpr const char* kWorkFolder = "zwgl";
constexpr const char* kSetsTable = "zt";

std::filesystem::path SetsFile(const std::filesystem::path& folder) {
  return folder / "system" / "zt.mdb";
}

const TableDef& SetsTable() {
  // Install and SetAsideAccountSets both create the list from this definition, so a new list has
  // the same columns either way.
  static const TableDef table{kSetsTable,
                              {{"ztName", ColumnType::Text, 50},
                               {"ztNumber", ColumnType::Text, 10},
                               {"EnterpriseTag", ColumnType::Integer}}};
  return table;
}

int ColumnOf(const TableDef& table, std::string_view name) {
  // Rows hold their values by position, so the position is looked up in the file's own declaration
  // and the columns may stand in any order there.
  for (size_t c = 0; c < table.columns.size(); ++c)
    if (text::EqualsNoCase(table.columns[c].name, name)) return static_cast<int>(c);
  throw AccessError("账套表缺少字段 " + std::string(name));
}

void MakeFolders(const std::filesystem::path& folder) {
  std::error_code ec;
  // A folder that is already there is no error, so callers need not test for it.
  std::filesystem::create_directories(folder, ec);
  if (ec) throw AccessError("无法建立文件夹 " + folder.string() + ": " + ec.message());
}

}  // namespace

std::filesystem::path FolderFileDirectory(const std::filesystem::path& installFolder) {
  // A variable that is set but empty counts as not set.
  if (const char* folder = std::getenv("KOVAL_SYSTEM_DIR"); folder && *folder) return folder;
  if (!installFolder.empty()) return installFolder;
  return system::SystemFolder();
}

std::optional<std::filesystem::path> ProgramFolder(const std::filesystem::path& systemFolder) {
  std::ifstream in(systemFolder / kFolderFile, std::ios::binary);
  if (!in) return std::nullopt;
  std::string bytes(kFolderFileLimit, '\0');
  in.read(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  // The file is normally shorter than the limit, so the buffer is cut to the bytes read: ten for
  // "/srv/fin" with CR LF. Zero bytes left in would become part of the path.
  bytes.resize(static_cast<size_t>(in.gcount()));
  std::filesystem::path folder(std::string(text::TrimRight(text::GbkToUtf8(bytes))));
  // Returned before the subfolder test, which with an empty path would look for zwgl in the
  // current directory.
  if (folder.empty()) return folder;
  std::error_code ec;
  if (std::filesystem::is_directory(folder / kWorkFolder, ec)) folder /= kWorkFolder;
  return folder;
}

std::optional<std::string> FolderGone(const std::filesystem::path& systemFolder,
                                      const std::filesystem::path& folder) {
  std::error_code ec;
  if (std::filesystem::is_directory(folder, ec)) return std::nullopt;
  return (systemFolder / kFolderFile).string() + " 所指的财务软件文件夹 " + folder.string() +
         " 不存在";
}

std::vector<AccountSet> AccountSets(const std::filesystem::path& folder) {
  const AccessFile file = AccessFile::Open(SetsFile(folder), /*forWriting=*/false);
  const TableDef& table = file.Table(kSetsTable);
  const int name = ColumnOf(table, "ztName");
  const int number = ColumnOf(table, "ztNumber");
  std::vector<AccountSet> sets;
  for (const Row& row : file.Rows(kSetsTable))
    sets.push_back({row[number].value_or(""), row[name].value_or("")});
  // Compared as numbers, so 9 comes before 10. Sets whose numbers compare equal keep their order
  // in the file.
  std::stable_sort(sets.begin(), sets.end(), [](const AccountSet& a, const AccountSet& b) {
    return text::LeadingInt(a.number) < text::LeadingInt(b.number);
  });
  return sets;
}

std::filesystem::path LedgerPath(const std::filesystem::path& folder, std::string_view number,
                                 int year) {
  char yearText[16];
  // Account set "1" and year 2024 give Data/zt1/2024/ly.mdb below the program's folder.
  std::snprintf(yearText, sizeof yearText, "%04d", year);
  return folder / "Data" / ("zt" + std::string(number)) / yearText / "ly.mdb";
}

std::vector<std::filesystem::path> SetAsideAccountSets(const std::filesystem::path& folder,
                                                       const std::string& suffix) {
  std::vector<std::filesystem::path> setAside;
  const std::filesystem::path list = SetsFile(folder);
  for (const std::filesystem::path& kept : {list, folder / "Data"}) {
    std::error_code ec;
    if (!std::filesystem::exists(kept, ec)) continue;
    std::filesystem::path aside = kept.string() + suffix;
    // Looks for a free name, since a rename would replace a file of that name, here an earlier
    // copy. With suffix ".old" the names tried are zt.mdb.old, zt.mdb.old-2, zt.mdb.old-3.
    for (int n = 2; std::filesystem::exists(aside, ec); ++n)
      aside = kept.string() + suffix + "-" + std::to_string(n);
    std::filesystem::rename(kept, aside, ec);
    if (ec) throw AccessError("无法将 " + kept.string() + " 改名为 " + aside.string());
    setAside.push_back(aside);
  }
  // Also done when only Data was there. The list's path is free in either case, as Create
  // requires.
  if (!setAside.empty()) {
    MakeFolders(list.parent_path());
    AccessFile::Create(list, {SetsTable()});
  }
  return setAside;
}

Installed Install(const std::filesystem::path& systemFolder, const std::filesystem::path& folder,
                  const AccountSet& set, int year) {
  Installed made;
  const std::optional<std::filesystem::path> named = ProgramFolder(systemFolder);
  // A missing file and one that names no folder are treated alike: both are written anew below.
  if (named && !named->empty()) {
    // The folder this installation makes is made again when it went; another one is not made
    // up where the file says the program is.
    if (*named != folder)
      if (std::optional<std::string> gone = FolderGone(systemFolder, *named))
        throw AccessError(*gone);
    made.folder = *named;
  } else {
    MakeFolders(systemFolder);
    std::ofstream out(systemFolder / kFolderFile, std::ios::binary | std::ios::trunc);
    out << text::Utf8ToGbk(folder.string()) << "\r\n";
    // The flush brings a failed write to light here; otherwise it would come only when the stream
    // closes, where nothing checks it.
    if (!out.flush()) throw AccessError("无法写入 " + (systemFolder / kFolderFile).string());
    made.folderFile = true;
    made.folder = folder;
  }
  const std::filesystem::path list = SetsFile(made.folder);
  MakeFolders(list.parent_path());
  std::error_code ec;
  if (!std::filesystem::exists(list, ec)) AccessFile::Create(list, {SetsTable()});
  // The numbers are compared as text below, as LedgerPath uses them: "01" and "1" have different
  // ledger folders.
  const std::vector<AccountSet> sets = AccountSets(made.folder);
  if (std::none_of(sets.begin(), sets.end(),
                   [&](const AccountSet& s) { return s.number == set.number; })) {
    // AccountSets has closed the list by now. Its shared lock, if still held, would keep this
    // exclusive one waiting for ever.
    AccessFile file = AccessFile::Open(list, /*forWriting=*/true);
    file.Insert(kSetsTable,
                {{"ztName", set.name}, {"ztNumber", set.number}, {"EnterpriseTag", "1"}});
    file.Commit();
    made.accountSet = true;
  }
  const std::filesystem::path ledger = LedgerPath(made.folder, set.number, year);
  // A ledger already there is kept with its vouchers.
  if (!std::filesystem::exists(ledger, ec)) {
    MakeFolders(ledger.parent_path());
    CreateLedger(ledger);
    made.ledger = true;
  }
  return made;
}

}  // namespace koval::oldfin
