/*
 * Keeps the notes of a job title in a GBK text file and works on them as UTF-8 in memory. PathFor
 * gives the place of the file; Read converts its bytes and hands them to Parse, and Write sends
 * the result of Format back through the opposite conversion.
 */
#include "print/NoteFile.h"

#include <fstream>
#include <iterator>

#include "platform/text/Gbk.h"
#include "print/SetupFiles.h"

namespace koval::pressroom {
namespace {

// Takes the text up to the next TAB and moves rest behind it. Without a TAB it takes everything
// and leaves rest empty, so further calls give empty fields.
std::string_view NextField(std::string_view& rest) {
  size_t tab = rest.find('\t');
  std::string_view field = rest.substr(0, tab);
  rest = tab == std::string_view::npos ? std::string_view() : rest.substr(tab + 1);
  return field;
}

}  // namespace

std::filesystem::path NoteFile::RootFolder(const std::filesystem::path& installFolder) {
  return installFolder / "Pelmarix" / "SysParameter" / "IllustrateFile";
}

std::filesystem::path NoteFile::PathFor(const std::filesystem::path& installFolder, int accountSet,
                                        std::string_view title) {
  return RootFolder(installFolder) / std::to_string(accountSet) / (SafeFileName(title) + ".ilf");
}

std::optional<std::vector<NoteLine>> NoteFile::Read(const std::filesystem::path& path) {
  std::error_code ec;
  // The error code overload reports a failure as false instead of throwing, so a missing file or a
  // folder at this path gives nullopt.
  if (!std::filesystem::is_regular_file(path, ec)) return std::nullopt;
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  std::string gbk((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  return Parse(text::GbkToUtf8(gbk));
}

bool NoteFile::Write(const std::filesystem::path& path, const std::vector<NoteLine>& lines) {
  return WriteFileBytes(path.string(), text::Utf8ToGbk(Format(lines)));
}

std::vector<NoteLine> NoteFile::Parse(std::string_view utf8) {
  std::vector<NoteLine> lines;
  // An empty line in the middle still becomes a note with three empty fields, but nothing is added
  // after a closing line end: "a\r\n\r\nb\r\n" gives three notes.
  while (!utf8.empty()) {
    const size_t end = utf8.find_first_of("\r\n");
    std::string_view line = utf8.substr(0, end);
    size_t next = end == std::string_view::npos ? utf8.size() : end + 1;
    // Only the LF of a CR LF goes with its CR: after a bare CR the next line starts at once.
    if (end != std::string_view::npos && utf8[end] == '\r' && next < utf8.size() &&
        utf8[next] == '\n')
      ++next;
    utf8.remove_prefix(next);
    NoteLine note;
    // Each call shortens line, so the three calls must stay in the order of the fields in the
    // file. Anything after a third TAB is ignored.
    note.text = NextField(line);
    note.alignment = NextField(line);
    note.visibility = NextField(line);
    lines.push_back(std::move(note));
  }
  return lines;
}

std::string NoteFile::Format(const std::vector<NoteLine>& lines) {
  std::string text;
  for (const NoteLine& line : lines)
    text += line.text + "\t" + line.alignment + "\t" + line.visibility + "\r\n";
  return text;
}

std::optional<int> NoteFile::AlignmentCode(std::string_view alignment) {
  // The words must match exactly, as nothing is trimmed here; a blank beside the word already
  // gives nullopt.
  if (alignment == "居左") return 0;
  if (alignment == "居中") return 1;
  if (alignment == "居右") return 2;
  return std::nullopt;
}

}  // namespace koval::pressroom
