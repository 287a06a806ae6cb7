#pragma once
// The files a print job keeps beside its layout path (the ".sam" file the client creates): the two
// named page setups, the setup snapshot and the printer block, and the reads and writes of their
// records. A layout path must name a file with a three-letter extension: without one (an empty
// path, say) no file is derived from it, so nothing is ever read from or written to the working
// folder by accident.
#include <map>
#include <string>
#include <string_view>

namespace koval::pressroom {

// Whether the path names a file "<name>.<ext>" with a three-character extension.
bool IsLayoutPath(std::string_view path);
// The path with its last three characters (its extension) replaced by ext: "12.sam" + "sty".
// Empty when the path is no layout path.
std::string WithExtension(std::string_view path, std::string_view ext);
// The snapshot the preview saves after every painted page: "12.sam" gives "12.renewprt".
std::string SnapshotPath(std::string_view layoutPath);
// The printer block beside the layout file: "12.sam" gives "12.PRT". Only the file name's own
// extension is replaced, so a dot in a folder name (".local") never moves the file.
std::string PrinterSettingsPath(std::string_view layoutPath);

// A job title as one file name of its own folder: path separators and control characters are
// replaced, and a name of dots alone (".", "..") or nothing becomes "_".
std::string SafeFileName(std::string_view title);

enum class RecordFileState {
  Missing,    // no path, or nothing of that name
  Malformed,  // not a regular file, unreadable, or not exactly the size of its records
  Read,
};

struct RecordFile {
  RecordFileState state = RecordFileState::Missing;
  std::string bytes;  // exactly the size asked for when Read
};

// The whole file when it holds exactly size bytes.
RecordFile ReadRecordFile(const std::string& path, size_t size);

// The damaged files a window has told the operator of: a file read again as it was (a print run
// reloads its setup, a preview starts again) is refused quietly; one that changed meanwhile is
// told of again.
class RefusedFiles {
 public:
  // True the first time the file, as it is now, is refused.
  bool FirstTime(const std::string& path);

 private:
  std::map<std::string, std::string> seen_;  // path: what it held when it was refused
};
// Writes bytes to a new file beside the path and renames it into place, so a failed write never
// leaves a half-written or emptied file; false when the path is empty or the file cannot be
// written.
bool WriteFileBytes(const std::string& path, std::string_view bytes);

}  // namespace koval::pressroom
