/*
 * Names are converted to GBK and measured there, because a limit of 20 bytes means ten Chinese
 * characters in GBK but only six in UTF-8.
 */
#include "common/ShownNames.h"

#include "platform/text/Gbk.h"

namespace koval {
namespace {

constexpr std::string_view kMark = "…";

}  // namespace

std::string NameMisfit(std::string_view name, std::string_view what, size_t bytes) {
  const std::string gbk = text::Utf8ToGbk(name);
  // A character GBK lacks comes back changed.
  if (text::GbkToUtf8(gbk) != name)
    return std::string(what) + "中有不能显示的字符: " + std::string(name);
  if (gbk.size() > bytes)
    return std::string(what) + "最长" + std::to_string(bytes) + "个字节(" +
           std::to_string(bytes / 2) + "个汉字): " + std::string(name);
  return {};
}

std::string ShortenedName(std::string_view name, size_t bytes) {
  const std::string gbk = text::Utf8ToGbk(name);
  if (gbk.size() <= bytes) return text::GbkToUtf8(gbk);
  // The mark takes 2 of the bytes: a limit of 20 leaves 18 for the name.
  const size_t markBytes = text::Utf8ToGbk(kMark).size();
  return text::GbkToUtf8(text::GbkTruncate(gbk, bytes - markBytes)) + std::string(kMark);
}

}  // namespace koval
