/*
 * Gives processes a named block of shared memory whose life is tied to its holders through two
 * lock files in the runtime folder. Create and Open both go through Attach, which locks the guard
 * file, tests the liveness file for holders, then joins the existing memory or clears a leftover
 * and, when given a size, makes a new block. A successful mapping keeps a shared lock through
 * liveFd_ until its destructor, which takes the guard again and unlinks the memory when no holder
 * is left. Read and Write stay within size_ but take no lock, so callers must order their own
 * accesses.
 */
#include "platform/ipc/SharedMapping.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <functional>

#include "platform/ipc/RuntimeFolder.h"

namespace koval::ipc {
namespace {

// Holds the mapping's guard file locked: every change of who holds a mapping happens under it,
// so testing "is anyone holding it" and acting on the answer cannot interleave.
class GuardLock {
 public:
  explicit GuardLock(const std::string& file)
      : fd_(::open(file.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600)) {
    if (fd_ >= 0 && ::flock(fd_, LOCK_EX) != 0) {
      ::close(fd_);
      fd_ = -1;
    }
  }
  ~GuardLock() {
    // Closing the descriptor also gives up the flock.
    if (fd_ >= 0) ::close(fd_);
  }
  GuardLock(const GuardLock&) = delete;
  GuardLock& operator=(const GuardLock&) = delete;
  bool held() const { return fd_ >= 0; }

 private:
  int fd_;
};

// True when some holder keeps the liveness file locked. On false, `probe` holds it exclusively.
bool AnyHolder(const std::string& liveFile, int& probe) {
  probe = ::open(liveFile.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
  if (probe < 0) return false;
  // An flock belongs to the open file description, so this fresh open conflicts even with a holder
  // in the same process.
  if (::flock(probe, LOCK_EX | LOCK_NB) == 0) return false;
  ::close(probe);
  probe = -1;
  return true;
}

// Named per user and per runtime folder, so workstations simulated with their own runtime
// folders never see each other's mappings.
std::string ShmNameOf(std::string_view name, const std::filesystem::path& folder) {
  char scope[32];
  // The mask keeps 32 bits of the hash, so the text is eight hex digits and fits the buffer.
  std::snprintf(scope, sizeof scope, "%08zx",
                std::hash<std::string>{}(folder.string()) & 0xffffffffu);
  return "/koval-" + std::to_string(getuid()) + "-" + scope + "-" + FileNameOf(name);
}

}  // namespace

std::unique_ptr<SharedMapping> SharedMapping::Create(std::string_view name, size_t size) {
  // Attach takes a createSize of 0 to mean "do not create", so a size of 0 cannot be passed on.
  if (size == 0) return nullptr;
  return Attach(name, Access::ReadWrite, size);
}

std::unique_ptr<SharedMapping> SharedMapping::Open(std::string_view name, Access access) {
  return Attach(name, access, 0);
}

std::unique_ptr<SharedMapping> SharedMapping::Attach(std::string_view name, Access access,
                                                     size_t createSize) {
  std::filesystem::path folder = RuntimeFolder();
  if (folder.empty()) return nullptr;
  std::unique_ptr<SharedMapping> mapping(new SharedMapping);
  mapping->shmName_ = ShmNameOf(name, folder);
  mapping->guardFile_ = (folder / (FileNameOf(name) + ".map-guard")).string();
  mapping->liveFile_ = (folder / (FileNameOf(name) + ".map-live")).string();
  mapping->writable_ = access == Access::ReadWrite;

  // Declared after mapping, the guard is released first when a failure return destroys both. The
  // destructor of mapping takes the same lock and would otherwise wait for itself.
  GuardLock guard(mapping->guardFile_);
  if (!guard.held()) return nullptr;
  int live = -1;
  const bool held = AnyHolder(mapping->liveFile_, live);
  int fd = -1;
  if (held) {
    // createSize plays no part here: the size comes from fstat below, so a joining caller may get
    // another size than it asked for.
    fd = ::shm_open(mapping->shmName_.c_str(), mapping->writable_ ? O_RDWR : O_RDONLY, 0600);
    if (fd >= 0) live = ::open(mapping->liveFile_.c_str(), O_RDWR | O_CLOEXEC);
  } else {
    // Whatever memory is left under the name belongs to no holder.
    ::shm_unlink(mapping->shmName_.c_str());
    if (createSize > 0) {
      fd = ::shm_open(mapping->shmName_.c_str(), O_RDWR | O_CREAT | O_EXCL, 0600);
      if (fd >= 0 && ::ftruncate(fd, static_cast<off_t>(createSize)) != 0) {
        ::close(fd);
        fd = -1;
        ::shm_unlink(mapping->shmName_.c_str());
      }
    }
  }
  struct stat st {};
  // For a new block, live still has the exclusive lock from AnyHolder and this turns it into a
  // shared one, so that later holders can join. The guard keeps other Attach calls out during the
  // change.
  if (fd >= 0 && live >= 0 && ::fstat(fd, &st) == 0 && st.st_size > 0 &&
      ::flock(live, LOCK_SH) == 0) {
    mapping->size_ = static_cast<size_t>(st.st_size);
    void* memory = ::mmap(nullptr, mapping->size_,
                          PROT_READ | (mapping->writable_ ? PROT_WRITE : 0), MAP_SHARED, fd, 0);
    if (memory != MAP_FAILED) {
      mapping->memory_ = memory;
      mapping->liveFd_ = live;
      // The object owns the descriptor now; -1 keeps the cleanup below from closing it and
      // dropping the lock.
      live = -1;
    }
  }
  if (fd >= 0) ::close(fd);
  if (live >= 0) ::close(live);
  if (!mapping->memory_) {
    // With no other holder the name can go; otherwise the memory still belongs to those who hold
    // it.
    if (!held) ::shm_unlink(mapping->shmName_.c_str());
    return nullptr;
  }
  return mapping;
}

SharedMapping::~SharedMapping() {
  if (memory_) ::munmap(memory_, size_);
  GuardLock guard(guardFile_);
  // Our own shared lock must be gone before the probe, or AnyHolder would count this mapping as a
  // holder and the memory would stay.
  if (liveFd_ >= 0) ::close(liveFd_);
  int probe = -1;
  if (guard.held() && !AnyHolder(liveFile_, probe)) ::shm_unlink(shmName_.c_str());
  if (probe >= 0) ::close(probe);
}

std::string SharedMapping::Read(size_t offset, size_t length) const {
  if (offset >= size_) return {};
  // With size_ 100 and offset 90, a length of 20 is cut to 10.
  const size_t n = std::min(length, size_ - offset);
  return std::string(static_cast<const char*>(memory_) + offset, n);
}

bool SharedMapping::Write(size_t offset, std::string_view bytes) {
  // Subtracting from size_ cannot wrap, since offset was checked first, while adding offset and
  // length could. With size_ 100 and offset 90, 10 bytes fit and 11 are refused.
  if (!writable_ || offset > size_ || bytes.size() > size_ - offset) return false;
  std::memcpy(static_cast<char*>(memory_) + offset, bytes.data(), bytes.size());
  return true;
}

}  // namespace koval::ipc
