#include "platform/profile/IniFile.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <map>
#include <mutex>
#include <string>

#include "platform/text/Gbk.h"

namespace koval::profile {
namespace {

struct Stamp {
  dev_t device = 0;
  ino_t inode = 0;
  off_t size = 0;
  long long modifiedNs = 0;
  bool operator==(const Stamp&) const = default;
};

Stamp StampOf(const struct stat& st) {
  return Stamp{st.st_dev, st.st_ino, st.st_size,
               static_cast<long long>(st.st_mtim.tv_sec) * 1000000000LL + st.st_mtim.tv_nsec};
}

struct CacheEntry {
  Stamp stamp;
  std::shared_ptr<const IniDocument> doc;
};

std::mutex cacheMutex;
std::map<std::pair<std::string, FileEncoding>, CacheEntry> cache;

// Holds an open descriptor and its flock for the lifetime of a read or a rewrite.
class LockedFile {
 public:
  LockedFile(const std::filesystem::path& path, int flags, int lockMode)
      : fd_(::open(path.c_str(), flags | O_CLOEXEC, 0644)) {
    if (fd_ >= 0 && ::flock(fd_, lockMode) != 0) Reset();
  }
  ~LockedFile() { Reset(); }
  LockedFile(const LockedFile&) = delete;
  LockedFile& operator=(const LockedFile&) = delete;

  bool ok() const { return fd_ >= 0; }
  int fd() const { return fd_; }

  bool ReadAll(std::string& out) const {
    out.clear();
    char buffer[8192];
    off_t offset = 0;
    for (;;) {
      ssize_t n = ::pread(fd_, buffer, sizeof buffer, offset);
      if (n < 0) return false;
      if (n == 0) return true;
      out.append(buffer, static_cast<size_t>(n));
      offset += n;
    }
  }

  bool ReplaceAll(std::string_view data) const {
    if (::ftruncate(fd_, 0) != 0) return false;
    size_t written = 0;
    while (written < data.size()) {
      ssize_t n =
          ::pwrite(fd_, data.data() + written, data.size() - written, static_cast<off_t>(written));
      if (n <= 0) return false;
      written += static_cast<size_t>(n);
    }
    return ::fsync(fd_) == 0;
  }

 private:
  void Reset() {
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
  }
  int fd_;
};

std::string Decode(std::string bytes, FileEncoding encoding) {
  return encoding == FileEncoding::Gbk ? text::GbkToUtf8(bytes) : bytes;
}

std::string Encode(const std::string& utf8, FileEncoding encoding) {
  return encoding == FileEncoding::Gbk ? text::Utf8ToGbk(utf8) : utf8;
}

}  // namespace

std::shared_ptr<const IniDocument> LoadIni(const std::filesystem::path& path,
                                           FileEncoding encoding) {
  struct stat st {};
  if (::stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return nullptr;
  auto key = std::make_pair(path.string(), encoding);
  {
    std::lock_guard lock(cacheMutex);
    auto it = cache.find(key);
    if (it != cache.end() && it->second.stamp == StampOf(st)) return it->second.doc;
  }
  LockedFile file(path, O_RDONLY, LOCK_SH);
  if (!file.ok() || ::fstat(file.fd(), &st) != 0) return nullptr;
  std::string bytes;
  if (!file.ReadAll(bytes)) return nullptr;
  auto doc =
      std::make_shared<const IniDocument>(IniDocument::Parse(Decode(std::move(bytes), encoding)));
  std::lock_guard lock(cacheMutex);
  cache[key] = CacheEntry{StampOf(st), doc};
  return doc;
}

bool EditIni(const std::filesystem::path& path, FileEncoding encoding, std::string_view newline,
             const std::function<bool(IniDocument&)>& edit) {
  LockedFile file(path, O_RDWR | O_CREAT, LOCK_EX);
  if (!file.ok()) return false;
  std::string bytes;
  if (!file.ReadAll(bytes)) return false;
  IniDocument doc = IniDocument::Parse(Decode(std::move(bytes), encoding));
  if (!edit(doc)) return true;
  {
    // File time stamps are coarse; never trust a cached read of a file this process rewrites.
    std::lock_guard lock(cacheMutex);
    cache.erase(std::make_pair(path.string(), FileEncoding::Gbk));
    cache.erase(std::make_pair(path.string(), FileEncoding::Utf8));
  }
  return file.ReplaceAll(Encode(doc.Serialize(newline), encoding));
}

}  // namespace koval::profile
