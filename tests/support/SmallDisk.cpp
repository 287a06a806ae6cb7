/*
 * Mounts a size-limited tmpfs on a fresh temp folder, so that a test can run it out of space and
 * give the space back. Mount hands over an object only once the mount has succeeded, and its
 * destructor unmounts the disk and removes the folder. FillLeaving measures with FreeBytes as it
 * grows one filler file, which Free deletes.
 */
#include "tests/support/SmallDisk.h"

#include <fcntl.h>
#include <pwd.h>
#include <stdlib.h>
#include <sys/mount.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <stdexcept>
#include <vector>

namespace koval::test {
namespace {

constexpr const char* kFiller = "filler";

// The user the database server runs as when the tests run as root (see scripts/pg.sh).
constexpr const char* kServerUser = "postgres";

}  // namespace

std::unique_ptr<SmallDisk> SmallDisk::Mount(uint64_t bytes, std::string& why) {
  if (::geteuid() != 0) {
    why = "a file system can be mounted for the test only as root (CI runs the tests as root)";
    return nullptr;
  }
  std::string pattern = (std::filesystem::temp_directory_path() / "koval-disk-XXXXXX").string();
  // mkdtemp puts the folder's real name in place of the X's in pattern, which the mount and the
  // object then use.
  if (!::mkdtemp(pattern.data())) {
    why = "cannot make a mount point: " + std::string(std::strerror(errno));
    return nullptr;
  }
  // Open to the database server, which runs as another user.
  const std::string options = "size=" + std::to_string(bytes) + ",mode=0755";
  if (::mount("tmpfs", pattern.c_str(), "tmpfs", MS_NOSUID | MS_NODEV, options.c_str()) != 0) {
    why = "tmpfs cannot be mounted on " + pattern + ": " + std::strerror(errno);
    ::rmdir(pattern.c_str());
    return nullptr;
  }
  // The constructor is private, so make_unique could not reach it.
  return std::unique_ptr<SmallDisk>(new SmallDisk(pattern));
}

SmallDisk::~SmallDisk() {
  // A plain unmount fails while a file there is still open; the lazy one detaches the folder at
  // once, so that rmdir can remove it.
  if (::umount(path_.c_str()) != 0) ::umount2(path_.c_str(), MNT_DETACH);
  ::rmdir(path_.c_str());
}

std::filesystem::path SmallDisk::ServerFolder(const std::string& name) const {
  const std::filesystem::path folder = path_ / name;
  std::filesystem::create_directory(folder);
  if (const passwd* server = ::getpwnam(kServerUser))
    if (::chown(folder.c_str(), server->pw_uid, server->pw_gid) != 0)
      throw std::runtime_error("cannot give " + folder.string() + " to the database server");
  return folder;
}

uint64_t SmallDisk::FreeBytes() const {
  struct statvfs disk {};
  if (::statvfs(path_.c_str(), &disk) != 0) return 0;
  // Counts the blocks open to unprivileged users, widened before the multiplication.
  return static_cast<uint64_t>(disk.f_bavail) * disk.f_frsize;
}

void SmallDisk::FillLeaving(uint64_t left) {
  const int fd = ::open((path_ / kFiller).c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0600);
  if (fd < 0) throw std::runtime_error("cannot write the filler: " + std::string(strerror(errno)));
  const std::vector<char> block(4096, 'x');
  while (FreeBytes() > left) {
    const uint64_t want = FreeBytes() - left;
    // The last write is cut to what is wanted, yet tmpfs hands out whole pages: with 4096-byte
    // pages, 8192 free and 6000 to leave, 2192 bytes are written and 4096 stay free.
    const size_t size = want < block.size() ? static_cast<size_t>(want) : block.size();
    if (::write(fd, block.data(), size) <= 0) break;
  }
  ::close(fd);
}

void SmallDisk::Free() {
  std::filesystem::remove(path_ / kFiller);
}

}  // namespace koval::test
