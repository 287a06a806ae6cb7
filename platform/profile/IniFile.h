#pragma once
// Reading and rewriting whole ini files. Reads are cached by the file's identity and time stamp,
// since every server call reads the same few settings files; writes lock the file so two
// processes never interleave a rewrite, and write a new file renamed over the old one, so a crash
// or a full disk never leaves half a file.
#include <filesystem>
#include <functional>
#include <memory>
#include <string_view>

#include "platform/profile/IniDocument.h"

namespace koval::profile {

enum class FileEncoding { Gbk, Utf8 };

// nullptr when the file does not exist or cannot be read.
std::shared_ptr<const IniDocument> LoadIni(const std::filesystem::path& path,
                                           FileEncoding encoding);

// Runs edit on the current contents (empty when the file is new) and writes the result back when
// edit answers true. Answers false when the file cannot be created or written.
bool EditIni(const std::filesystem::path& path, FileEncoding encoding, std::string_view newline,
             const std::function<bool(IniDocument&)>& edit);

}  // namespace koval::profile
