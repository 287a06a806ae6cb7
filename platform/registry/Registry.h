#pragma once
// The registry stand-in: keys such as "HKEY_LOCAL_MACHINE\SOFTWARE\Tovrane" with named string
// values, kept in one ini-style file (TOVRANE_REGISTRY, else a per-user default). Key paths and
// value names match without regard to case; "" names a key's default value.
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace koval::registry {

inline constexpr std::string_view kMachineRoot = "HKEY_LOCAL_MACHINE";
inline constexpr std::string_view kClassesRoot = "HKEY_CLASSES_ROOT";
// Where the install folder (FilePath) and the installed data version (Ver) live.
inline constexpr std::string_view kProductKey = "HKEY_LOCAL_MACHINE\\SOFTWARE\\Tovrane";

std::filesystem::path StorePath();

std::optional<std::string> GetValue(std::string_view key, std::string_view name);
bool KeyExists(std::string_view key);
std::vector<std::string> SubKeys(std::string_view key);

// Creates the key and its parents as needed. Values hold one line: a line break is refused.
bool SetValue(std::string_view key, std::string_view name, std::string_view value);
bool CreateKey(std::string_view key);
bool DeleteValue(std::string_view key, std::string_view name);
// Removes the key with every key below it; answers false when it was not there.
bool DeleteKey(std::string_view key);

// Several changes under one lock, for registration that must not interleave with another.
class Batch {
 public:
  void SetValue(std::string_view key, std::string_view name, std::string_view value);
  void DeleteKey(std::string_view key);
  bool Commit();

 private:
  struct Change {
    bool deleteKey;
    std::string key, name, value;
  };
  std::vector<Change> changes_;
};

}  // namespace koval::registry
