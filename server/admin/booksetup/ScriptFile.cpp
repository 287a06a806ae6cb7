/*
 * Maps a script number to a file under the install folder, then decodes that file from GBK to
 * UTF-8 in one piece and cuts it into batches held in memory.
 */
#include "server/admin/booksetup/ScriptFile.h"

#include <fstream>
#include <iterator>
#include <string_view>

#include "platform/text/Gbk.h"
#include "platform/text/Trim.h"
#include "platform/ui/MessageHook.h"

namespace koval::booksetup {

std::filesystem::path ScriptPath(const std::string& installFolder, int which) {
  switch (which) {
    case 1:
      return installFolder + "/Pelmarix/MosrikPara/MosrikSoft.sql";
    case 2:
      return installFolder + "/MosrikSoft/MosrikPara/AddToMosrikSoft.sql";
    case 3:
      return installFolder + "/MosrikSoft/MosrikPara/AddToMosrikSystem.sql";
    default:
      return {};
  }
}

std::optional<std::vector<std::string>> LoadScript(const std::string& installFolder, int which) {
  const std::filesystem::path path = ScriptPath(installFolder, which);
  // Binary mode keeps each CR LF as stored, which the search for line ends below relies on.
  std::ifstream file(path, std::ios::binary);
  // An unknown number gives an empty path and ends here too, with an empty name in the message.
  if (path.empty() || !file) {
    ui::ShowMessage("提示", "打开文件'" + path.string() + "'失败", ui::MessageIcon::None);
    return std::nullopt;
  }
  const std::string text = text::GbkToUtf8(std::string(std::istreambuf_iterator<char>(file), {}));
  std::vector<std::string> batches;
  std::string batch;
  std::string_view rest = text;
  for (size_t end = rest.find("\r\n"); end != std::string_view::npos; end = rest.find("\r\n")) {
    const std::string_view line = text::Trim(rest.substr(0, end));
    rest.remove_prefix(end + 2);
    // The match is exact after trimming: " GO " closes a batch, "go" joins it as text, and two GO
    // lines running add an empty batch.
    if (line == "GO") {
      batches.push_back(std::move(batch));
      batch.clear();
    } else {
      batch.append(line).append(" ");
    }
  }
  return batches;
}

}  // namespace koval::booksetup
