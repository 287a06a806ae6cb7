/*
 * Keeps a tree of keys and string values in one ini file: a key is a section named by its full
 * backslash path, a value is an entry in it. NormalizeKey brings keys to one form before they are
 * looked up or stored, since sections are matched by their whole name. Reads load the document and
 * answer from it; changes go through Edit, which saves when the function it is given returns true.
 * Batch gathers changes and applies them in one rewrite, and the free SetValue is a batch of one.
 */
#include "platform/registry/Registry.h"

#include <cstdlib>

#include "platform/profile/IniFile.h"
#include "platform/text/Trim.h"

namespace koval::registry {
namespace {

using profile::FileEncoding;
using profile::IniDocument;

// An empty key marks a line that is no entry in IniDocument, so the unnamed value needs a name of
// its own.
constexpr std::string_view kDefaultValueName = "@";

// "A\\B\" and "A\B" name one key.
std::string NormalizeKey(std::string_view key) {
  std::string out;
  for (char c : key) {
    // Forward slashes count as separators too, and leading or doubled ones are dropped: "/A//B/"
    // becomes "A\B".
    if (c == '/') c = '\\';
    if (c == '\\' && (out.empty() || out.back() == '\\')) continue;
    out += c;
  }
  while (!out.empty() && out.back() == '\\') out.pop_back();
  return out;
}

std::string ValueName(std::string_view name) {
  return name.empty() ? std::string(kDefaultValueName) : std::string(name);
}

// "A\B\C" is below "A\B", but "A\BCD" is not, because no separator follows the prefix. The length
// test keeps the index in range and rules out the key itself.
bool IsBelow(std::string_view candidate, std::string_view key) {
  return candidate.size() > key.size() + 1 &&
         text::EqualsNoCase(candidate.substr(0, key.size()), key) && candidate[key.size()] == '\\';
}

bool Edit(const std::function<bool(IniDocument&)>& edit) {
  std::filesystem::path path = StorePath();
  std::error_code ec;
  // EditIni creates the file but not its folder. An error here needs no check, since opening the
  // file then fails and EditIni answers false.
  if (path.has_parent_path()) std::filesystem::create_directories(path.parent_path(), ec);
  return profile::EditIni(path, FileEncoding::Utf8, "\n", edit);
}

void EraseTree(IniDocument& doc, const std::string& key) {
  // Sections returns copies of the names, so erasing during the loop is fine. A name that occurs
  // twice is listed twice, and each call removes one of its sections.
  for (const std::string& section : doc.Sections())
    if (text::EqualsNoCase(section, key) || IsBelow(section, key)) doc.EraseSection(section);
}

}  // namespace

std::filesystem::path StorePath() {
  // The first variable that is set and not empty decides. The environment is read on each call, so
  // the path is not fixed at startup.
  if (const char* path = std::getenv("TOVRANE_REGISTRY"); path && *path) return path;
  if (const char* config = std::getenv("XDG_CONFIG_HOME"); config && *config)
    return std::filesystem::path(config) / "koval" / "registry.ini";
  const char* home = std::getenv("HOME");
  return std::filesystem::path(home && *home ? home : "/tmp") / ".config" / "koval" /
         "registry.ini";
}

std::optional<std::string> GetValue(std::string_view key, std::string_view name) {
  auto doc = profile::LoadIni(StorePath(), FileEncoding::Utf8);
  if (!doc) return std::nullopt;
  return doc->Find(NormalizeKey(key), ValueName(name));
}

bool KeyExists(std::string_view key) {
  auto doc = profile::LoadIni(StorePath(), FileEncoding::Utf8);
  return doc && doc->HasSection(NormalizeKey(key));
}

std::vector<std::string> SubKeys(std::string_view key) {
  std::vector<std::string> names;
  auto doc = profile::LoadIni(StorePath(), FileEncoding::Utf8);
  if (!doc) return names;
  std::string parent = NormalizeKey(key);
  for (const std::string& section : doc->Sections()) {
    if (!IsBelow(section, parent)) continue;
    std::string rest = section.substr(parent.size() + 1);
    // Only direct children count: for the parent "A", "A\B" gives "B" and "A\B\C" is passed over,
    // so "B" is listed only if it has a section of its own.
    if (rest.find('\\') == std::string::npos) names.push_back(rest);
  }
  return names;
}

bool SetValue(std::string_view key, std::string_view name, std::string_view value) {
  Batch batch;
  batch.SetValue(key, name, value);
  return batch.Commit();
}

bool CreateKey(std::string_view key) {
  std::string k = NormalizeKey(key);
  return Edit([&](IniDocument& doc) {
    doc.AddSection(k);
    return true;
  });
}

bool DeleteValue(std::string_view key, std::string_view name) {
  std::string k = NormalizeKey(key);
  bool found = false;
  // An absent value leaves the file unwritten, but EditIni still answers true, so found has to be
  // checked as well.
  bool written = Edit([&](IniDocument& doc) { return found = doc.EraseKey(k, ValueName(name)); });
  return written && found;
}

bool DeleteKey(std::string_view key) {
  std::string k = NormalizeKey(key);
  bool found = false;
  bool written = Edit([&](IniDocument& doc) {
    // Asked before EraseTree, which removes the very section this looks for.
    found = doc.HasSection(k);
    EraseTree(doc, k);
    return found;
  });
  return written && found;
}

void Batch::SetValue(std::string_view key, std::string_view name, std::string_view value) {
  changes_.push_back(Change{false, NormalizeKey(key), ValueName(name), std::string(value)});
}

void Batch::DeleteKey(std::string_view key) {
  changes_.push_back(Change{true, NormalizeKey(key), {}, {}});
}

// The changes stay in the batch afterwards, so a second Commit applies them again.
bool Batch::Commit() {
  // A line break would end the entry early, and the rest would be read back as further lines.
  // Checking all values first means a refused batch changes nothing.
  for (const Change& change : changes_)
    if (change.value.find_first_of("\r\n") != std::string::npos) return false;
  return Edit([&](IniDocument& doc) {
    // Order matters: deleting a key and then setting a value in it leaves just that value, while
    // the reverse leaves nothing.
    for (const Change& change : changes_) {
      if (change.deleteKey)
        EraseTree(doc, change.key);
      else
        doc.Set(change.key, change.name, change.value);
    }
    return true;
  });
}

}  // namespace koval::registry
