/*
 * Derives the file names that belong to a layout path, and reads and writes those files whole. A
 * path that fails IsLayoutPath gives an empty name, which ReadRecordFile reports as Missing and
 * WriteFileBytes refuses. Reads accept one exact size; writes go through a temporary file.
 * RefusedFiles remembers the contents of refused files, so that a changed file counts as new.
 */
#include "print/SetupFiles.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>

namespace koval::pressroom {
namespace {

std::string_view FileName(std::string_view path) {
  const size_t slash = path.find_last_of('/');
  return slash == std::string_view::npos ? path : path.substr(slash + 1);
}

// write may take just part of the bytes, so the rest is offered again until none is left. A result
// of 0 counts as failure, which keeps the loop from running forever.
bool WriteAll(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t written = ::write(fd, bytes.data(), bytes.size());
    if (written <= 0) return false;
    bytes.remove_prefix(static_cast<size_t>(written));
  }
  return true;
}

}  // namespace

bool IsLayoutPath(std::string_view path) {
  const std::string_view name = FileName(path);
  // The size test demands at least one character before the dot: "12.sam" passes, ".sam" does not.
  return name.size() > 4 && name[name.size() - 4] == '.';
}

std::string WithExtension(std::string_view path, std::string_view ext) {
  if (!IsLayoutPath(path)) return "";
  std::string result(path.substr(0, path.size() - 3));
  result += ext;
  return result;
}

std::string SnapshotPath(std::string_view layoutPath) {
  if (!IsLayoutPath(layoutPath)) return "";
  std::string result(layoutPath.substr(0, layoutPath.size() - 4));
  result += ".renewprt";
  return result;
}

std::string PrinterSettingsPath(std::string_view layoutPath) {
  if (!IsLayoutPath(layoutPath)) return "";
  const size_t nameStart = layoutPath.size() - FileName(layoutPath).size();
  // The search starts at the file name and takes its first dot. In "/a.b/12.sam" the name starts
  // at 5 and the dot found is at 7, giving "/a.b/12.PRT"; "12.x.sam" gives "12.PRT", where
  // SnapshotPath gives "12.x.renewprt".
  const size_t dot = layoutPath.find('.', nameStart);
  std::string result(layoutPath.substr(0, dot));
  result += ".PRT";
  return result;
}

std::string SafeFileName(std::string_view title) {
  std::string name(title);
  for (char& c : name)
    if (c == '/' || c == '\\' || static_cast<unsigned char>(c) < 0x20 || c == 0x7F) c = '_';
  if (name.find_first_not_of('.') == std::string::npos) name = "_";
  return name;
}

RecordFile ReadRecordFile(const std::string& path, size_t size) {
  namespace fs = std::filesystem;
  std::error_code ec;
  if (path.empty() || !fs::exists(path, ec)) return {};
  // The error_code forms report a failed query through ec instead of throwing; a failed size query
  // ends as Malformed.
  if (!fs::is_regular_file(path, ec) || fs::file_size(path, ec) != size || ec)
    return {RecordFileState::Malformed, {}};
  std::ifstream in(path, std::ios::binary);
  if (!in) return {RecordFileState::Malformed, {}};
  std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  // The file can change between the size query and the read, so the bytes actually read are
  // counted again.
  if (bytes.size() != size) return {RecordFileState::Malformed, {}};
  return {RecordFileState::Read, std::move(bytes)};
}

bool WriteFileBytes(const std::string& path, std::string_view bytes) {
  if (path.empty() || FileName(path).empty()) return false;
  // The temporary file lies in the target's own folder, because rename cannot move a file across
  // file systems.
  std::string temporary = path + ".XXXXXX";
  const int fd = ::mkstemp(temporary.data());
  if (fd < 0) return false;
  // mkstemp makes the file readable by its owner alone, hence the fchmod. fsync comes before the
  // rename so that the new name does not reach the disk ahead of its contents.
  const bool written = WriteAll(fd, bytes) && ::fchmod(fd, 0644) == 0 && ::fsync(fd) == 0;
  // close stands first so that the descriptor is released even after a failed write; the rename is
  // reached only if everything before it succeeded.
  if (::close(fd) != 0 || !written || std::rename(temporary.c_str(), path.c_str()) != 0) {
    std::remove(temporary.c_str());
    return false;
  }
  return true;
}

bool RefusedFiles::FirstTime(const std::string& path) {
  // What a folder or an unreadable file holds is taken as nothing.
  std::string held;
  std::error_code ec;
  if (std::filesystem::is_regular_file(path, ec))
    if (std::ifstream file{path, std::ios::binary})
      held.assign(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
  // held is copied into the map, not moved, because it is still compared below when the path is
  // already known.
  const auto [it, added] = seen_.try_emplace(path, held);
  if (added) return true;
  if (it->second == held) return false;
  it->second = std::move(held);
  return true;
}

}  // namespace koval::pressroom
