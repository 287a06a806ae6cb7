#pragma once
// A named file mapping of this workstation ("ERP-3.0-ENTER", "ERP-3.0-MS"): POSIX shared memory
// named after it. Like the original's, a mapping lives while any holder, in any process, keeps
// it open: each holder keeps a shared lock on the mapping's liveness file, and the last one to
// close removes the memory. A crashed holder's lock goes with it, so memory it leaves behind is
// taken for what it is, no mapping.
#include <cstddef>
#include <memory>
#include <string>
#include <string_view>

namespace koval::ipc {

class SharedMapping {
 public:
  enum class Access { Read, ReadWrite };

  // CreateFileMapping: the mapping of that name when a holder keeps one (at its size), else a
  // new one of `size` zero bytes. Read and write. nullptr when it cannot be had.
  static std::unique_ptr<SharedMapping> Create(std::string_view name, size_t size);
  // OpenFileMapping: nullptr when no holder keeps a mapping of that name.
  static std::unique_ptr<SharedMapping> Open(std::string_view name, Access access);

  ~SharedMapping();
  SharedMapping(const SharedMapping&) = delete;
  SharedMapping& operator=(const SharedMapping&) = delete;

  size_t size() const { return size_; }
  // The bytes from offset on, at most length of them (fewer where the mapping ends).
  std::string Read(size_t offset, size_t length) const;
  // False for a read-only mapping or bytes that would not fit.
  bool Write(size_t offset, std::string_view bytes);

 private:
  SharedMapping() = default;
  static std::unique_ptr<SharedMapping> Attach(std::string_view name, Access access,
                                               size_t createSize);

  std::string shmName_;
  std::string guardFile_;
  std::string liveFile_;
  int liveFd_ = -1;
  void* memory_ = nullptr;
  size_t size_ = 0;
  bool writable_ = false;
};

}  // namespace koval::ipc
