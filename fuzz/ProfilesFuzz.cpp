// Ini files (KovalDataUpdate.ini, ConnectData.ini and the other profiles, read as GBK) and the
// registry's store (UTF-8), read from a file as the programs read them.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>

#include "platform/profile/IniDocument.h"
#include "platform/profile/PrivateProfile.h"
#include "platform/registry/Registry.h"

using namespace koval;

namespace {

// The path is made once per process, on the first call. The process id in the name keeps fuzzers
// running side by side from overwriting each other's input.
const std::filesystem::path& File() {
  static const std::filesystem::path path = [] {
    const std::filesystem::path p = std::filesystem::temp_directory_path() /
                                    ("koval_fuzz_profile_" + std::to_string(getpid()) + ".ini");
    // This runs before the first registry read, because each input calls File() before it touches
    // the registry.
    setenv("TOVRANE_REGISTRY", p.c_str(), 1);
    return p;
  }();
  return path;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const profile::IniDocument document = profile::IniDocument::Parse(text);
  // Names the parser itself reported are looked up again, so Find also meets odd names from the
  // input.
  for (const std::string& section : document.Sections())
    for (const std::string& key : document.Keys(section)) document.Find(section, key);

  // The temporary stream closes at the end of this statement, so the reads below see the whole
  // input; truncating drops the tail of a longer earlier one.
  std::ofstream(File(), std::ios::binary | std::ios::trunc).write(text.data(), text.size());
  for (const std::string& section : profile::GetSectionNames(File())) {
    profile::GetString(File(), section, "Ver", "", 8);
    profile::GetInt(File(), section, "Server", 0);
  }
  profile::GetStrings(File(), {{"Pelmarix", "Ver"}, {"DataBase", "Server"}});
  for (const std::string& key : registry::SubKeys(registry::kMachineRoot))
    registry::GetValue(std::string(registry::kMachineRoot) + "\\" + key, "");
  registry::GetValue(registry::kProductKey, "FilePath");
  return 0;
}
