#pragma once
// The files a print job keeps beside its layout path (the ".sam" file the client creates): the two
// named page setups, the setup snapshot and the printer block, and the raw reads and writes of
// their records.
#include <string>
#include <string_view>

namespace koval::pressroom {

// The path with its last three characters (its extension) replaced by ext: "12.sam" + "sty".
std::string WithExtension(std::string_view path, std::string_view ext);
// The snapshot the preview saves after every painted page: "12.sam" gives "12.renewprt".
std::string SnapshotPath(std::string_view layoutPath);
// The printer block beside the layout file: "12.sam" gives "12.PRT". Only the file name's own
// extension is replaced, so a dot in a folder name (".local") never moves the file.
std::string PrinterSettingsPath(std::string_view layoutPath);

// Reads the front of a file over bytes (a short file leaves the rest as it was); false when the
// file cannot be opened.
bool ReadFileFront(const std::string& path, std::string& bytes);
// Creates or truncates the file and writes bytes; false when it cannot be created or written.
bool WriteFileBytes(const std::string& path, std::string_view bytes);

}  // namespace koval::pressroom
