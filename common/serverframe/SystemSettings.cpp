#include "common/serverframe/SystemSettings.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <memory>
#include <mutex>

#include "platform/text/Gbk.h"

namespace koval::server {
namespace {

constexpr size_t kLineChars = 254;

bool IsSpace(char c) {
  return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v' || c == '\f';
}

// A line's key (its first word) and its value: the rest of the line after the blanks or tabs
// that follow the key, without the line's CR and LF. A value may hold blanks (a password may).
std::pair<std::string, std::string> KeyAndValue(std::string_view line) {
  size_t i = 0;
  while (i < line.size() && IsSpace(line[i])) ++i;
  const size_t keyStart = i;
  while (i < line.size() && !IsSpace(line[i])) ++i;
  std::string key(line.substr(keyStart, i - keyStart));
  while (i < line.size() && (line[i] == ' ' || line[i] == '\t')) ++i;
  std::string_view value = line.substr(i);
  while (!value.empty() && (value.back() == '\r' || value.back() == '\n')) value.remove_suffix(1);
  return {std::move(key), std::string(value)};
}

// The bytes of a settings file. Every server call reads SysSet.DAT, so a file's bytes are kept
// while its identity, size and time stamp stay the same: a rewritten file is read again.
std::shared_ptr<const std::string> FileBytes(const std::filesystem::path& file) {
  struct Entry {
    dev_t device;
    ino_t inode;
    off_t size;
    timespec modified;
    std::shared_ptr<const std::string> bytes;
  };
  static std::mutex mutex;
  static std::map<std::string, Entry> kept;
  struct stat st {};
  if (::stat(file.c_str(), &st) != 0) return nullptr;
  const auto same = [&](const Entry& e) {
    return e.device == st.st_dev && e.inode == st.st_ino && e.size == st.st_size &&
           e.modified.tv_sec == st.st_mtim.tv_sec && e.modified.tv_nsec == st.st_mtim.tv_nsec;
  };
  {
    std::lock_guard lock(mutex);
    auto it = kept.find(file.string());
    if (it != kept.end() && same(it->second)) return it->second.bytes;
  }
  std::ifstream in(file, std::ios::binary);
  if (!in) return nullptr;
  auto bytes = std::make_shared<const std::string>(std::istreambuf_iterator<char>(in),
                                                   std::istreambuf_iterator<char>());
  std::lock_guard lock(mutex);
  kept[file.string()] = Entry{st.st_dev, st.st_ino, st.st_size, st.st_mtim, bytes};
  return bytes;
}

}  // namespace

std::filesystem::path SystemSettingsPath(const std::string& installFolder) {
  return std::filesystem::path(installFolder + "/Pelmarix/SysParameter/SysSet.DAT");
}

std::optional<std::map<std::string, std::string>> ReadKeyFile(
    const std::filesystem::path& file, std::initializer_list<std::string_view> keys) {
  const std::shared_ptr<const std::string> content = FileBytes(file);
  if (!content) return std::nullopt;
  const std::string& bytes = *content;

  std::map<std::string, std::string> values;
  size_t pos = 0;
  while (pos < bytes.size()) {
    // One read of the line reader: up to and including a line feed, at most 254 characters.
    size_t end = pos;
    while (end < bytes.size() && end - pos < kLineChars && bytes[end] != '\n') ++end;
    if (end < bytes.size() && bytes[end] == '\n' && end - pos < kLineChars) ++end;
    auto [key, value] = KeyAndValue(std::string_view(bytes).substr(pos, end - pos));
    pos = end;
    for (std::string_view wanted : keys)
      if (key == wanted) values[key] = text::GbkToUtf8(value);
  }
  return values;
}

std::optional<SystemSettings> ReadSystemSettings(const std::string& installFolder) {
  auto values =
      ReadKeyFile(SystemSettingsPath(installFolder), {"#Server", "#Service", "#User", "#Password"});
  if (!values) return std::nullopt;
  return SystemSettings{(*values)["#Server"], (*values)["#Service"], (*values)["#User"],
                        (*values)["#Password"]};
}

std::string SystemDatabaseName() {
  const char* name = std::getenv("KOVAL_SYSTEM_DATABASE");
  return name && *name ? name : "Gatehouse";
}

bool WriteSystemSettings(const std::string& installFolder, const SystemSettings& settings) {
  std::filesystem::path path = SystemSettingsPath(installFolder);
  std::error_code ec;
  std::filesystem::create_directories(path.parent_path(), ec);
  std::string content = "#Server\t\t" + settings.server + "\r\n#Service\t" + settings.service +
                        "\r\n#User\t\t" + settings.user + "\r\n#Password\t" + settings.password +
                        "\r\n";
  content = text::Utf8ToGbk(content);
  // A new file renamed over the old one: a reader sees the old settings or the new ones, never
  // half of them, and a file of its own (owner-only from the start) replaces one an older
  // version may have left readable by others.
  const std::filesystem::path temporary = path.string() + ".new" + std::to_string(::getpid());
  int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
  if (fd < 0) return false;
  bool ok = ::fchmod(fd, 0600) == 0;
  size_t written = 0;
  while (ok && written < content.size()) {
    ssize_t n = ::write(fd, content.data() + written, content.size() - written);
    if (n <= 0)
      ok = false;
    else
      written += static_cast<size_t>(n);
  }
  ok = ::fsync(fd) == 0 && ok;
  ok = ::close(fd) == 0 && ok;
  ok = ok && ::rename(temporary.c_str(), path.c_str()) == 0;
  if (!ok) ::unlink(temporary.c_str());
  return ok;
}

}  // namespace koval::server
