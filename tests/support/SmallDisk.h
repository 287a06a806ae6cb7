#pragma once
// A file system of a few megabytes mounted for one test (tmpfs with a size limit), which the test
// fills to see what a full disk does: a backup written to it, or a tablespace of the test server
// on it. Only root may mount one; elsewhere Mount says why it cannot.
//
//   std::string why;
//   auto disk = test::SmallDisk::Mount(16 << 20, why);
//   if (!disk) GTEST_SKIP() << why;
//   disk->FillLeaving(64 << 10);   // ... the disk is all but full
//   disk->Free();                  // ... and has room again
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>

namespace koval::test {

class SmallDisk {
 public:
  // A disk of `bytes`; null, with the reason in `why`, when none can be mounted here.
  static std::unique_ptr<SmallDisk> Mount(uint64_t bytes, std::string& why);
  // Unmounts it (whatever it still holds goes with it).
  ~SmallDisk();
  SmallDisk(const SmallDisk&) = delete;
  SmallDisk& operator=(const SmallDisk&) = delete;

  const std::filesystem::path& path() const { return path_; }
  // A new folder on the disk that the database server may write (a tablespace's location).
  std::filesystem::path ServerFolder(const std::string& name) const;

  uint64_t FreeBytes() const;
  // Writes a filler file until only `left` bytes (or less) are free.
  void FillLeaving(uint64_t left);
  // Removes the filler.
  void Free();

 private:
  explicit SmallDisk(std::filesystem::path path) : path_(std::move(path)) {}
  std::filesystem::path path_;
};

}  // namespace koval::test
