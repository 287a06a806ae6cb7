#pragma once
// Private-profile (ini) files with the Windows behaviour the callers rely on: sections and keys
// match without regard to case, a missing file or key gives the default, values lose blanks and
// one pair of surrounding quotes, and a caller's buffer size cuts long values. Files are GBK.
#include <filesystem>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace koval::profile {

// bufferSize as the Windows call takes it: at most bufferSize - 1 bytes (GBK) are answered;
// 0 means no limit.
std::string GetString(const std::filesystem::path& file, std::string_view section,
                      std::string_view key, std::string_view defaultValue, size_t bufferSize = 0);

// Several values of one file with GetString's rules and empty defaults, the file read once;
// nullopt when there is no such file.
using ProfileValues = std::vector<std::string>;
std::optional<ProfileValues> GetStrings(
    const std::filesystem::path& file,
    std::initializer_list<std::pair<std::string_view, std::string_view>> sectionsAndKeys,
    size_t bufferSize = 0);

// The value's leading integer, or the default when the key is missing.
int GetInt(const std::filesystem::path& file, std::string_view section, std::string_view key,
           int defaultValue);

std::vector<std::string> GetSectionNames(const std::filesystem::path& file);

// nullopt deletes the key. Creates the file and the section when missing.
bool WriteString(const std::filesystem::path& file, std::string_view section, std::string_view key,
                 std::optional<std::string_view> value);

bool DeleteSection(const std::filesystem::path& file, std::string_view section);

}  // namespace koval::profile
