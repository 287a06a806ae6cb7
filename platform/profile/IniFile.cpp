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

 private:
  void Reset() {
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
  }
  int fd_;
};

// True while the locked descriptor is still the file the path names: a writer that held the
// lock before may have renamed a new file over it.
bool StillThePath(const LockedFile& file, const std::filesystem::path& path) {
  struct stat held {
  }, named{};
  return ::fstat(file.fd(), &held) == 0 && ::stat(path.c_str(), &named) == 0 &&
         held.st_dev == named.st_dev && held.st_ino == named.st_ino;
}

// The whole new content in a file of its own beside the old one, with the old one's permissions,
// renamed over it once it is on disk: a crash or a full disk leaves the old file as it was.
bool ReplaceFile(const std::filesystem::path& path, const LockedFile& old, std::string_view data) {
  struct stat st {};
  if (::fstat(old.fd(), &st) != 0) return false;
  const std::string temporary = path.string() + ".new" + std::to_string(::getpid());
  const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
  if (fd < 0) return false;
  bool ok = ::fchmod(fd, st.st_mode & 07777) == 0;
  for (size_t written = 0; ok && written < data.size();) {
    const ssize_t n = ::write(fd, data.data() + written, data.size() - written);
    ok = n > 0;
    if (ok) written += static_cast<size_t>(n);
  }
  ok = ::fsync(fd) == 0 && ok;
  ok = ::close(fd) == 0 && ok;
  ok = ok && ::rename(temporary.c_str(), path.c_str()) == 0;
  if (!ok) ::unlink(temporary.c_str());
  return ok;
}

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
  for (;;) {
    LockedFile file(path, O_RDWR | O_CREAT, LOCK_EX);
    if (!file.ok()) return false;
    if (!StillThePath(file, path)) continue;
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
    // The rename happens under the lock, so the next writer waiting on it finds it and starts
    // again on the new file.
    return ReplaceFile(path, file, Encode(doc.Serialize(newline), encoding));
  }
}

}  // namespace koval::profile
