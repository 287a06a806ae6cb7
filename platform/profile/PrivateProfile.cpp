/*
 * Answers settings from ini files and changes them, on top of IniDocument's lookups. Reads take a
 * shared, unchangeable document from LoadIni, strip one pair of quotes from a value and cut it to
 * the caller's buffer. Writes hand EditIni a function that changes the current contents and
 * returns whether they need saving. Text is UTF-8 in memory and GBK on disk, which is why the
 * limits are counted on the GBK form.
 */
#include "platform/profile/PrivateProfile.h"

#include "platform/profile/IniFile.h"
#include "platform/text/Gbk.h"
#include "platform/text/Trim.h"

namespace koval::profile {
namespace {

std::string_view StripQuotes(std::string_view value) {
  // The length test keeps a lone quote from serving as both ends. The result points into the
  // argument, which must outlive it.
  if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') &&
      value.back() == value.front())
    return value.substr(1, value.size() - 2);
  return value;
}

std::string Limit(std::string_view utf8, size_t bufferSize) {
  if (bufferSize == 0) return std::string(utf8);
  // One byte of the buffer is for the terminating zero, so a size of 1 leaves no room for text.
  if (bufferSize == 1) return {};
  std::string gbk = text::Utf8ToGbk(utf8);
  // With a bufferSize of 5 the limit is 4 bytes: two Chinese characters fit, while three take 6
  // bytes and are cut.
  if (gbk.size() <= bufferSize - 1) return std::string(utf8);
  return text::GbkToUtf8(text::GbkTruncate(gbk, bufferSize - 1));
}

}  // namespace

std::string GetString(const std::filesystem::path& file, std::string_view section,
                      std::string_view key, std::string_view defaultValue, size_t bufferSize) {
  auto doc = LoadIni(file, FileEncoding::Gbk);
  std::optional<std::string> value = doc ? doc->Find(section, key) : std::nullopt;
  // A default loses only its trailing blanks; quotes around it stay, unlike those of a stored
  // value.
  if (!value) return Limit(text::TrimRight(defaultValue), bufferSize);
  return Limit(StripQuotes(*value), bufferSize);
}

std::optional<ProfileValues> GetStrings(
    const std::filesystem::path& file,
    std::initializer_list<std::pair<std::string_view, std::string_view>> sectionsAndKeys,
    size_t bufferSize) {
  auto doc = LoadIni(file, FileEncoding::Gbk);
  if (!doc) return std::nullopt;
  ProfileValues values;
  for (const auto& [section, key] : sectionsAndKeys) {
    std::optional<std::string> value = doc->Find(section, key);
    // A missing key still adds an empty string, so the results line up with the requested pairs.
    values.push_back(value ? Limit(StripQuotes(*value), bufferSize) : std::string());
  }
  return values;
}

int GetInt(const std::filesystem::path& file, std::string_view section, std::string_view key,
           int defaultValue) {
  auto doc = LoadIni(file, FileEncoding::Gbk);
  std::optional<std::string> value = doc ? doc->Find(section, key) : std::nullopt;
  if (!value) return defaultValue;
  // The default stands for a missing key only; a value that is present goes to LeadingInt,
  // whatever its text.
  return text::LeadingInt(StripQuotes(*value));
}

std::vector<std::string> GetSectionNames(const std::filesystem::path& file) {
  auto doc = LoadIni(file, FileEncoding::Gbk);
  return doc ? doc->Sections() : std::vector<std::string>{};
}

bool WriteString(const std::filesystem::path& file, std::string_view section, std::string_view key,
                 std::optional<std::string_view> value) {
  return EditIni(file, FileEncoding::Gbk, "\r\n", [&](IniDocument& doc) {
    // For an absent key this returns false, so nothing is rewritten, yet EditIni answers true:
    // success does not tell that the key existed.
    if (!value) return doc.EraseKey(section, key);
    doc.Set(section, key, *value);
    return true;
  });
}

bool DeleteSection(const std::filesystem::path& file, std::string_view section) {
  return EditIni(file, FileEncoding::Gbk, "\r\n",
                 [&](IniDocument& doc) { return doc.EraseSection(section); });
}

}  // namespace koval::profile
