#pragma once
// The auxiliary notes of a job title (".ilf"): under the install folder's
// Pelmarix/SysParameter/IllustrateFile/<account set>/<title>.ilf, GBK text, one note a line:
// text TAB alignment ("居左", "居中", "居右") TAB visibility ("显示" draws it), lines closed by
// CR LF.
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace koval::pressroom {

struct NoteLine {
  std::string text;
  std::string alignment;
  std::string visibility;
  bool operator==(const NoteLine&) const = default;
};

class NoteFile {
 public:
  static constexpr std::string_view kShown = "显示";

  // The folder of every account set's note files.
  static std::filesystem::path RootFolder(const std::filesystem::path& installFolder);
  // The title becomes one file name: a path separator in it, or a title of "." or "..", is
  // replaced so the file always lies in the account set's own folder.
  static std::filesystem::path PathFor(const std::filesystem::path& installFolder, int accountSet,
                                       std::string_view title);

  // The lines of a file; nullopt when it cannot be opened.
  static std::optional<std::vector<NoteLine>> Read(const std::filesystem::path& path);
  // Replaces the file whole (a new file renamed into place); false when it cannot be written.
  static bool Write(const std::filesystem::path& path, const std::vector<NoteLine>& lines);

  // Lines are closed by CR LF, or by a CR or LF alone; a last line without an end counts too.
  static std::vector<NoteLine> Parse(std::string_view utf8);
  static std::string Format(const std::vector<NoteLine>& lines);

  // 0 left, 1 centred, 2 right; nullopt for any other word.
  static std::optional<int> AlignmentCode(std::string_view alignment);
};

}  // namespace koval::pressroom
